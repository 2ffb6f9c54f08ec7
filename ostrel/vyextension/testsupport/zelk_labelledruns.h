// Test support for the run-length operators of the extension filters: lines of (start, end,
// label) runs, the vy_rle and vy_rlen streams written from them word by word, the streams
// parsed back, and test images that carry such a stream.
//
//   RunLines lines = {{{0, 3, 1}, {6, 6, 2}}, {}};           // two lines, the second empty
//   TestImage image = vyrlen_image(10, 2, lines);            // or vyrle_image (labels ignored)
//   RunLines back = parse_vyrlen(result.bytes);              // no lines when it does not parse
//   expect_refusal(result, code, method, file, line, where);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zelk_encodetype.h"
#include "zelk_testimage.h"

namespace zelk_test {

struct LabelRun {
    std::uint32_t start, end, label;
    bool operator==(const LabelRun&) const = default;
};
using RunLines = std::vector<std::vector<LabelRun>>;

inline void put_word(std::vector<unsigned char>& out, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(word >> (8 * i)));
}

// with_labels: 12-byte vy_rlen records, else 8-byte vy_rle records.
inline std::vector<unsigned char> run_stream(const RunLines& lines, bool with_labels)
{
    std::vector<unsigned char> out;
    for (const auto& line : lines) {
        for (const LabelRun& r : line) {
            put_word(out, r.start);
            put_word(out, r.end);
            if (with_labels)
                put_word(out, r.label);
        }
        put_word(out, 0xFFFFFFFFu);
        put_word(out, 0xFFFFFFFFu);
        if (with_labels)
            put_word(out, 0);
    }
    return out;
}

inline std::vector<unsigned char> vyrle_stream(const RunLines& lines)
{
    return run_stream(lines, false);
}

inline std::vector<unsigned char> vyrlen_stream(const RunLines& lines)
{
    return run_stream(lines, true);
}

// The lines of a stream (labels 0 for vy_rle); a stream that does not parse gives no lines.
inline RunLines parse_runs(const std::vector<unsigned char>& bytes, bool with_labels)
{
    const std::size_t r = with_labels ? 12 : 8;
    if (bytes.size() % r != 0)
        return {};
    RunLines lines(1);
    for (std::size_t i = 0; i < bytes.size(); i += r) {
        std::uint32_t w[3] = {0, 0, 0};
        std::memcpy(w, bytes.data() + i, r);
        if (w[0] == 0xFFFFFFFFu && w[1] == 0xFFFFFFFFu) {
            if (w[2] != 0)
                return {};
            lines.emplace_back();
        } else {
            lines.back().push_back({w[0], w[1], w[2]});
        }
    }
    lines.pop_back();  // after the last end record
    return lines;
}

inline RunLines parse_vyrlen(const std::vector<unsigned char>& bytes)
{
    return parse_runs(bytes, true);
}

inline RunLines parse_vyrle(const std::vector<unsigned char>& bytes)
{
    return parse_runs(bytes, false);
}

inline std::string runs_text(const RunLines& lines)
{
    std::ostringstream s;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        s << y << ":";
        for (const LabelRun& r : lines[y])
            s << " (" << r.start << "," << r.end << ")=" << r.label;
        s << "\n";
    }
    return s.str();
}

inline TestImage encoded_image(std::uint32_t width, std::uint32_t height,
                               std::vector<unsigned char> bytes, const zelk::ZELK_EncodeType* type,
                               std::uint16_t bits, std::uint32_t block = 24)
{
    TestImage image{width, height, 1, bits, std::move(bytes)};
    image.encode_type = type;
    image.encoded_block = block;
    return image;
}

inline TestImage vyrlen_image(std::uint32_t width, std::uint32_t height, const RunLines& lines,
                              std::uint32_t block = 24)
{
    return encoded_image(width, height, vyrlen_stream(lines),
                         zelk::ZELK_EncodeType_vy_rlen::instance(), 32, block);
}

inline TestImage vyrle_image(std::uint32_t width, std::uint32_t height, const RunLines& lines,
                             std::uint32_t block = 24)
{
    return encoded_image(width, height, vyrle_stream(lines),
                         zelk::ZELK_EncodeType_vy_rle::instance(), 1, block);
}

// A front end that refused: no engine, the report (code, method, file, line), nothing left.
inline void expect_refusal(const PipelineResult& got, std::uint32_t code, const char* function,
                           const char* file, std::int32_t line, const std::string& where)
{
    EXPECT_FALSE(got.built) << where;
    EXPECT_EQ(got.status, code) << where << ": " << got.function;
    EXPECT_EQ(got.function, function) << where;
    EXPECT_EQ(got.file, file) << where;
    EXPECT_EQ(got.line, line) << where;
    EXPECT_EQ(got.leaked, 0u) << where;
}

}  // namespace zelk_test
