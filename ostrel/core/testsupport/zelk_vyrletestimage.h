// Test support for vy_rle images: streams written from pixel lines or from runs as given, read
// back into pixel lines, and the test image that carries such a stream.
//
//   Pixels lines = {{true, false, ...}, ...};           // lines of set pixels
//   TestImage image = vyrle_image(width, height, encode(lines));
//   Pixels back = decode(result.bytes, width);          // false on a malformed stream
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "zelk_encodetype.h"
#include "zelk_testimage.h"

namespace zelk_test {

using Pixels = std::vector<std::vector<bool>>;  // lines of set pixels
using Runs = std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>;

inline void put_word(std::vector<unsigned char>& out, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(word >> (8 * i)));
}

// The vy_rle stream of (start, end) lines as given, each closed by its end record.
inline std::vector<unsigned char> encode_runs(const Runs& lines)
{
    std::vector<unsigned char> out;
    for (const auto& line : lines) {
        for (const auto& [s, e] : line) {
            put_word(out, s);
            put_word(out, e);
        }
        put_word(out, 0xFFFFFFFFu);
        put_word(out, 0xFFFFFFFFu);
    }
    return out;
}

// The maximal runs of each pixel line.
inline Runs runs_of(const Pixels& lines)
{
    Runs runs(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j)
        for (std::uint32_t x = 0; x < lines[j].size(); ++x) {
            if (!lines[j][x])
                continue;
            if (x == 0 || !lines[j][x - 1])
                runs[j].push_back({x, x});
            runs[j].back().second = x;
        }
    return runs;
}

// The vy_rle stream of pixel lines: the maximal runs of each line.
inline std::vector<unsigned char> encode(const Pixels& lines)
{
    return encode_runs(runs_of(lines));
}

// The runs of a stream, line by line; false when a line is not closed or a run is not inside
// width columns in ascending, separated order.
inline bool decode_runs(const std::vector<unsigned char>& stream, std::uint32_t width, Runs& out)
{
    out.clear();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> line;
    if (stream.size() % 8 != 0)
        return false;
    for (std::size_t at = 0; at < stream.size(); at += 8) {
        std::uint32_t s = 0;
        std::uint32_t e = 0;
        std::memcpy(&s, stream.data() + at, 4);
        std::memcpy(&e, stream.data() + at + 4, 4);
        if (s == 0xFFFFFFFFu && e == 0xFFFFFFFFu) {
            out.push_back(line);
            line.clear();
            continue;
        }
        if (s > e || e >= width || (!line.empty() && s <= line.back().second + 1))
            return false;
        line.push_back({s, e});
    }
    return line.empty();
}

// The pixel lines of a stream; empty when decode_runs refuses it.
inline Pixels decode(const std::vector<unsigned char>& stream, std::uint32_t width)
{
    Runs runs;
    if (!decode_runs(stream, width, runs))
        return {};
    Pixels out(runs.size(), std::vector<bool>(width, false));
    for (std::size_t j = 0; j < runs.size(); ++j)
        for (const auto& [s, e] : runs[j])
            for (std::uint32_t x = s; x <= e; ++x)
                out[j][x] = true;
    return out;
}

inline TestImage vyrle_image(std::uint32_t width, std::uint32_t height,
                             std::vector<unsigned char> stream, std::uint32_t block = 16)
{
    TestImage image{width, height, 1, 1, std::move(stream)};
    image.encode_type = zelk::ZELK_EncodeType_vy_rle::instance();
    image.encoded_block = block;
    return image;
}

}  // namespace zelk_test
