// ostrel_frame.h - the frame every pipeline job follows.
//
//   1. the export puts its wrapper on the stack and a per-call manager beside it;
//   2. the source: readDibIntoPipeline (no source: straight to 4);
//   3. the stages of the job's chain, each given the previous engine; a null engine ends the
//      chain; then the sink, writePipelineToDib, which runs the pipeline to the end;
//   4. the code of the status the manager has recorded is read (finishFrame), then the
//      manager is cleared: every engine and buffer left is destroyed.
//
// The jobs take the manager and their stages as arguments: the exports give the library's
// manager and chain, tests give a counting manager or stages of their own. A job that reads
// the status succeeds only when the code is SUCCESS (a recorded warning fails it too) and its
// sink was built: a chain that stopped without a report, for example at a stage the library
// does not have, must not read as a success with nothing written.
#pragma once

#include <cstdint>

#include "ostrel.h"
#include "zelk_blockworkflow.h"
#include "zelk_firsterrorhandler.h"
#include "zelk_mallocmemorymanager.h"
#include "zelk_managerimpl.h"

namespace ostrel {

using FrameManager = zelk::ZELK_ManagerImpl<zelk::ZELK_MallocMemoryManager,
                                            zelk::ZELK_FirstErrorHandler, zelk::ZELK_BlockWorkflow>;

// Every export runs its body through this barrier: the caller is C code over the stdcall
// boundary, so an exception that would leave the body gives the export's failure result
// instead (the wrapper and the manager live inside the body and are ended on the way out).
template <class Body> std::int32_t exportBarrier(std::int32_t failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// The code of the recorded status (low 16 bits cleared); then the manager is cleared.
std::uint32_t finishFrame(zelk::ZELK_Manager& manager);

// The image in the caller's rows that a job reads.
struct DibSource {
    const void* data = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    bool bgr = false;
};

// The source as the plain arguments of an export give it (sizes and depths read as unsigned).
DibSource dibSource(const void* data, std::int32_t width, std::int32_t height,
                    std::int32_t bitsPerSample, std::int32_t samplesPerPixel, bool bgr);
// The source fields of a parameter record; bgr as its sourceBgr says.
DibSource dibSourceOf(const ScanImageParams& params);

}  // namespace ostrel
