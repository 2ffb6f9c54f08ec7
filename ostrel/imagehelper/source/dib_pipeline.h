// dib_pipeline.h - how caller rows enter and leave a pipeline.
//
// dibRowCallback is the chunk callback of both memory engines over caller rows: one chunk is
// one row. Its user value is the address of a (row count, stride) pair of the call's wrapper.
// The first chunk is the row at the image's address; each call with a call number below the
// row count steps the chunk address one stride on and answers true, any later call answers
// false, so exactly row-count rows are moved and the bytes between one row's data and the next
// row are never touched. The chunk size stays the bytes used per row.
#pragma once

#include "zelk_memorycallback.h"

namespace ostrel {

bool dibRowCallback(zelk::ZELK_MemoryCallbackInfo* info);

}  // namespace ostrel
