// Test support for the filters on masks (expand, shrink, noise reduction): the windows and
// images the tests sweep, the front-end stage over a window, plain images of a given sample
// format and the run of an operator on an input with a palette.
//
//   zelk_test::window_stage<ZELK_ExpandFilter>(window, target, fill)
//   zelk_test::value_image(width, height, seed, {0, 255})   pixels drawn from the given values
//   zelk_test::blank_image(bits, channels, type)            5 x 3, all 0
//   zelk_test::run_on_palette_image(bits, stage)            stage over a grey palette
//                                                           image: what the run left
//   zelk_test::expect_window_filter_refusals<ZELK_ExpandFilter>(sites)
//                                                           every refusal of expand or shrink
//   zelk_test::picture({"..#", "##."})                      '#' is 255, '.' is 0, other
//                                                           characters their code
//   zelk_test::expand_reference(image, window, target, fill)   the plain rules of expand and
//   zelk_test::shrink_reference(image, window, target, fill)   shrink, pixel by pixel
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "zelk_firstdifference.h"
#include "zelk_header.h"
#include "zelk_kernelattr.h"
#include "zelk_samplenoise.h"
#include "zelk_status.h"
#include "zelk_testcase.h"
#include "zelk_testimage.h"

namespace zelk_test {

// Windows of two to sixteen columns and rows with anchors in the corners and in between.
inline std::vector<zelk::ZELK_KernelAttr> test_windows()
{
    return {{2, 2, 0, 0}, {2, 2, 1, 1}, {3, 3, 1, 1}, {3, 3, 0, 0}, {3, 3, 2, 2},  {5, 3, 4, 0},
            {5, 3, 2, 1}, {2, 5, 0, 4}, {7, 7, 3, 3}, {9, 2, 8, 1}, {16, 3, 0, 2}, {4, 6, 1, 5}};
}

// Image sizes from a single pixel to lines narrower and wider than the windows.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> test_sizes()
{
    return {{1, 1}, {2, 3}, {3, 1}, {5, 4}, {7, 2}, {13, 7}, {20, 5}, {33, 3}, {4, 12}};
}

// An 8-bit image whose pixels are drawn from values.
inline TestImage value_image(std::uint32_t width, std::uint32_t height, std::uint32_t seed,
                             const std::vector<unsigned char>& choices)
{
    std::vector<unsigned char> bytes = noise_bytes(std::size_t{width} * height, seed);
    for (unsigned char& b : bytes)
        b = choices[b % choices.size()];
    return TestImage{width, height, 1, 8, bytes};
}

// An 8-bit image drawn as text lines of equal length.
inline TestImage picture(std::initializer_list<const char*> lines)
{
    TestImage image{0, 0, 1, 8, {}};
    for (const char* line : lines) {
        const std::string text(line);
        image.width = static_cast<std::uint32_t>(text.size());
        ++image.height;
        for (char ch : text)
            image.bytes.push_back(ch == '#' ? 255 : ch == '.' ? 0 : static_cast<unsigned char>(ch));
    }
    return image;
}

// Every output pixel from its window (columns x - anchor x .., lines y - anchor y ..):
// rule(window pixels, pixel) with at(x, y) reading the image and its outside.
template <class At, class Rule>
std::vector<unsigned char> window_reference(const TestImage& in, const zelk::ZELK_KernelAttr& w,
                                            const At& at, const Rule& rule)
{
    std::vector<unsigned char> out;
    std::vector<unsigned char> window;
    for (std::uint32_t y = 0; y < in.height; ++y) {
        for (std::uint32_t x = 0; x < in.width; ++x) {
            window.clear();
            for (std::uint32_t r = 0; r < w.height; ++r) {
                for (std::uint32_t c = 0; c < w.width; ++c)
                    window.push_back(
                        at(std::int64_t{x} + c - w.anchor_x, std::int64_t{y} + r - w.anchor_y));
            }
            out.push_back(rule(window, at(x, y)));
        }
    }
    return out;
}

// Expand: fill where any window pixel (coordinates clamped to the image) is the target.
inline std::vector<unsigned char> expand_reference(const TestImage& in,
                                                   const zelk::ZELK_KernelAttr& w,
                                                   unsigned char target, unsigned char fill)
{
    const auto at = [&](std::int64_t x, std::int64_t y) {
        x = std::clamp<std::int64_t>(x, 0, in.width - 1);
        y = std::clamp<std::int64_t>(y, 0, in.height - 1);
        return in.bytes[std::size_t(y) * in.width + std::size_t(x)];
    };
    return window_reference(in, w, at, [&](const std::vector<unsigned char>& window, auto pixel) {
        return std::find(window.begin(), window.end(), target) != window.end() ? fill : pixel;
    });
}

// Shrink: fill on a target pixel with any other value in its window (the outside reads as the
// fill value).
inline std::vector<unsigned char> shrink_reference(const TestImage& in,
                                                   const zelk::ZELK_KernelAttr& w,
                                                   unsigned char target, unsigned char fill)
{
    const auto at = [&](std::int64_t x, std::int64_t y) -> unsigned char {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height)
            return fill;
        return in.bytes[std::size_t(y) * in.width + std::size_t(x)];
    };
    return window_reference(in, w, at, [&](const std::vector<unsigned char>& window, auto pixel) {
        const bool other = std::count(window.begin(), window.end(), target) !=
                           static_cast<std::ptrdiff_t>(window.size());
        return pixel == target && other ? fill : pixel;
    });
}

template <class Filter>
BuildStage window_stage(const zelk::ZELK_KernelAttr& window, unsigned char target,
                        unsigned char fill)
{
    return [window, target, fill](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return Filter(m).engine(in, &window, target, fill);
    };
}

// A 5 x 3 image of zero samples; vy_rle when encoded (its stream is never read).
inline TestImage blank_image(std::uint16_t bits, std::uint16_t channels,
                             const zelk::ZELK_DataType* type = zelk::ZELK_DataType::u_integer,
                             bool encoded = false)
{
    TestImage image{5, 3, channels, bits,
                    std::vector<unsigned char>((std::size_t{bits} * channels * 5 + 7) / 8 * 3, 0)};
    image.data_type = type;
    if (encoded)
        image.encode_type = zelk::ZELK_EncodeType_vy_rle::instance();
    return image;
}

// stage over a 5 x 3 one-channel image of zero samples of bits under a grey palette: whether
// it built, the report the run holds and what it left behind.
inline PipelineResult run_on_palette_image(std::uint16_t bits, const BuildStage& stage)
{
    return run_pipeline(blank_image(bits, 1),
                        [&stage](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
                            return stage(m, with_grey_palette(m, in));
                        });
}

inline std::string window_name(const zelk::ZELK_KernelAttr& w)
{
    return "window " + std::to_string(w.width) + " x " + std::to_string(w.height) + " at (" +
           std::to_string(w.anchor_x) + ", " + std::to_string(w.anchor_y) + ")";
}

// The report sites of a window filter (expand or shrink): front end and engine, and the engine's
// lines for an input that is not 8-bit grey, an empty window or one with its anchor outside, and
// a window of one row or column.
struct WindowFilterSites {
    const char* front;
    const char* front_file;
    int null_line;
    const char* engine;
    const char* engine_file;
    int input_line;
    int window_line;
    int thin_line;
};

// Every refusal of a window filter, each with its code and site and nothing left behind.
template <class Filter> void expect_window_filter_refusals(const WindowFilterSites& s)
{
    constexpr std::uint32_t ARG = zelk::ZELK_Status::ERROR_ARGUMENT;
    constexpr std::uint32_t UNS = zelk::ZELK_Status::ERROR_UNSUPPORTED;
    const zelk::ZELK_KernelAttr box{3, 3, 1, 1};
    const TestImage grey = blank_image(8, 1);
    {
        SCOPED_TRACE("null input");
        const auto r = run_pipeline(grey, [&box](zelk::ZELK_Manager* m, zelk::ZELK_Engine*) {
            return Filter(m).engine(nullptr, &box, 255, 0);
        });
        expect_refused(r, ARG, s.front, s.front_file, s.null_line);
    }
    const struct {
        const char* name;
        TestImage image;
        bool palette;
    } inputs[] = {{"sixteen bits", blank_image(16, 1), false},
                  {"one bit", blank_image(1, 1), false},
                  {"three channels", blank_image(8, 3), false},
                  {"signed samples", blank_image(8, 1, zelk::ZELK_DataType::s_integer), false},
                  {"run length", blank_image(1, 1, zelk::ZELK_DataType::u_integer, true), false},
                  {"palette", grey, true}};
    for (const auto& c : inputs) {
        SCOPED_TRACE(c.name);
        const BuildStage stage = window_stage<Filter>(box, 255, 0);
        const auto r = c.palette ? run_on_palette_image(8, stage) : run_pipeline(c.image, stage);
        expect_refused(r, UNS, s.engine, s.engine_file, s.input_line);
    }
    const struct {
        const char* name;
        zelk::ZELK_KernelAttr window;
        int line;
    } windows[] = {{"empty window", {0, 3, 0, 1}, s.window_line},
                   {"no rows", {3, 0, 1, 0}, s.window_line},
                   {"anchor x at the width", {3, 3, 3, 1}, s.window_line},
                   {"anchor y at the height", {3, 3, 1, 3}, s.window_line},
                   {"one row", {3, 1, 1, 0}, s.thin_line},
                   {"one column", {1, 3, 0, 1}, s.thin_line},
                   {"one pixel", {1, 1, 0, 0}, s.thin_line}};
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        expect_refused(run_pipeline(grey, window_stage<Filter>(c.window, 255, 0)), ARG, s.engine,
                       s.engine_file, c.line);
    }
    SCOPED_TRACE("no window");
    const auto no_window = run_pipeline(grey, [](zelk::ZELK_Manager* m, zelk::ZELK_Engine* in) {
        return Filter(m).engine(in, nullptr, 255, 0);
    });
    expect_refused(no_window, ARG, s.engine, s.engine_file, s.window_line);
}

}  // namespace zelk_test
