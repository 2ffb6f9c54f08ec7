// A second, deliberately plain decoder of mash streams, written apart from the library's decoder
// and its test encoder so that the three cannot share a misreading unnoticed. It reads one bit at
// a time with a bounds check on every bit, matches each prefix code against its bit string as
// written in the format's code lists, keeps every residual plane as its own array and computes
// each pixel with the obvious formula. It is slow and meant only for comparisons in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostrel_test {

struct MashReferenceResult {
    int32_t result = 0;        // 0 or 0x80004005, as Decode returns
    bool headerFailed = true;  // the stream was refused before any row was decoded
    // Where decoding stopped on a failure inside the rows: the failing block's first output byte
    // and its length (the format allows that block to be partly written).
    size_t failedBlockOffset = 0;
    size_t failedBlockBytes = 0;
    uint64_t bitsRead = 0;  // stream bits consumed, counted from byte 0
};

// Decodes src (srcBytes bytes) into dst, which must hold dstBytes bytes; bytes that decoding
// does not reach keep their value. Never touches src at or beyond srcBytes, and fails (without
// writing) when the decoded image would not fit into dstBytes.
MashReferenceResult mashReferenceDecode(const uint8_t* src, uint32_t srcBytes, uint8_t* dst,
                                        size_t dstBytes);

// Output row bytes of a header as the format defines them (0 for no output size).
uint64_t mashReferenceRowBytes(const std::vector<uint8_t>& stream);

struct MashComparison {
    int32_t result = 0;            // what both returned (the library's result when they differ)
    std::string difference;        // empty when the two decoders agree on the result and every byte
    size_t failedBlockOffset = 0;  // the reference's, when it failed inside the rows
    bool skipped = false;          // the output would be too large to compare here
};

// Decodes the first srcBytes bytes of stream with the library under guard (the stream ends at
// an inaccessible page, dst is followed by guard bytes) and with the reference, both into
// buffers of the header's height x output row bytes filled alike, and compares the results and
// the buffers byte for byte, including the bytes a failing decode has or has not written.
MashComparison mashCompareWithReference(const std::vector<uint8_t>& stream, uint32_t srcBytes);
inline MashComparison mashCompareWithReference(const std::vector<uint8_t>& stream)
{
    return mashCompareWithReference(stream, static_cast<uint32_t>(stream.size()));
}

}  // namespace ostrel_test
