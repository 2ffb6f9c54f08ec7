// The library's side of the operator benchmarks: the A4 pages at 300 dpi (2480 x 3508; 8-bit
// grey, 24-bit RGB, 16-bit grey and a second grey page, the operand of the sum), the pipeline
// from a memory source through one operator to a memory sink, and the chain's operators as
// stages of it. bench_operators times them beside OpenCV (64-bit build); bench_stages times
// them alone, so that the 32-bit and the 64-bit builds can be compared.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "zelk_colormatrix.h"
#include "zelk_convertdatatype.h"
#include "zelk_convertgrayto1bit.h"
#include "zelk_convolution.h"
#include "zelk_datatype.h"
#include "zelk_header.h"
#include "zelk_kernel.h"
#include "zelk_matrix.h"
#include "zelk_oppixels_templ.h"
#include "zelk_pixeloperator.h"
#include "zelk_readmemory.h"
#include "zelk_rotate90.h"
#include "zelk_samplenoise.h"
#include "zelk_testengines.h"
#include "zelk_vector.h"
#include "zelk_writememory.h"

namespace bench {

using namespace zelk;

inline constexpr std::uint32_t WIDTH = 2480;
inline constexpr std::uint32_t HEIGHT = 3508;

// The sharpening kernel of the scan chain at 300 dpi.
inline const double KERNEL[25] = {
    -0.00214, -0.07439, -0.06146, -0.07439, -0.00214, -0.07439, 0.04081,  0.19278, 0.04081,
    -0.07439, -0.06146, 0.19278,  0.91517,  0.19278,  -0.06146, -0.07439, 0.04081, 0.19278,
    0.04081,  -0.07439, -0.00214, -0.07439, -0.06146, -0.07439, -0.00214};

inline const std::vector<unsigned char>& page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT);
        const auto noise = zelk_test::noise_bytes(b.size(), 5);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>((i % 977) / 4 + noise[i] % 16);
        return b;
    }();
    return bytes;
}

// The same picture in three channels (a colour shift per channel) and in 16 bits.
inline const std::vector<unsigned char>& rgb_page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT * 3);
        const auto& grey = page();
        for (std::size_t i = 0; i < grey.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                b[3 * i + c] = static_cast<unsigned char>(grey[i] + 40 * c);
        return b;
    }();
    return bytes;
}

inline const std::vector<unsigned char>& page16()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT * 2);
        const auto& grey = page();
        for (std::size_t i = 0; i < grey.size(); ++i) {
            const auto v = static_cast<unsigned short>(grey[i] * 257 + i % 199);
            std::memcpy(&b[2 * i], &v, 2);
        }
        return b;
    }();
    return bytes;
}

// A second grey page, the operand of the sum: another ramp and other noise.
inline const std::vector<unsigned char>& operand_page()
{
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(std::size_t{WIDTH} * HEIGHT);
        const auto noise = zelk_test::noise_bytes(b.size(), 6);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>((i % 631) / 3 + noise[i] % 64);
        return b;
    }();
    return bytes;
}

// What a pipeline reads: the bytes and their shape.
struct Source {
    const std::vector<unsigned char>& (*bytes)();
    std::uint16_t channels;
    std::uint16_t bits;
};
inline const Source GREY{page, 1, 8};
inline const Source RGB{rgb_page, 3, 8};
inline const Source GREY16{page16, 1, 16};

// One operator between the source and the sink; null when it cannot be built.
using Stage = std::function<ZELK_Engine*(ZELK_Manager*, ZELK_Engine*)>;

// Runs the pipeline once over the manager; false when it could not be built or failed.
inline bool run(ZELK_Manager& manager, const Source& source, const Stage& stage,
                std::vector<unsigned char>& out)
{
    ZELK_Header header(&manager);
    zelk_test::set_header(header, WIDTH, HEIGHT, source.channels, source.bits);
    const std::vector<unsigned char>& in = source.bytes();
    ZELK_Engine* image =
        ZELK_ReadMemory(&manager).engine(&header, in.data(), static_cast<std::uint32_t>(in.size()));
    if (image != nullptr && stage)
        image = stage(&manager, image);
    ZELK_Engine* sink =
        image != nullptr ? ZELK_WriteMemory(&manager).engine(image, out.data(),
                                                             static_cast<std::uint32_t>(out.size()))
                         : nullptr;
    if (sink == nullptr)
        return false;
    while (sink->execute()) {
    }
    return manager.status().code() == ZELK_Status::SUCCESS;
}

inline ZELK_Engine* convolve(ZELK_Manager* manager, ZELK_Engine* image)
{
    ZELK_Kernel<double> kernel(manager);
    kernel.width = 5;
    kernel.height = 5;
    kernel.anchor_x = 2;
    kernel.anchor_y = 2;
    if (!kernel.value(KERNEL))
        return nullptr;
    return ZELK_Convolution(manager).engine(image, &kernel, false, false);
}

// sRGB to YCbCr (full range, chroma about 128) as the colour-space conversion builds it.
inline const double YCBCR[9] = {0.298992944, 0.587015974, 0.113991082,  -0.16873191, -0.331273123,
                                0.500005033, 0.500005033, -0.418698983, -0.08130605};
inline const double CHROMA[3] = {0.0, 128.0, 128.0};

inline ZELK_Engine* to_ycbcr(ZELK_Manager* manager, ZELK_Engine* image, bool fixed)
{
    ZELK_Matrix<double> matrix(manager);
    ZELK_Vector<double> post(manager);
    if (!matrix.resize(3, 3))
        return nullptr;
    std::copy(YCBCR, YCBCR + 9, matrix.data());
    for (double c : CHROMA)
        if (!post.push_back(c))
            return nullptr;
    return ZELK_ColorMatrix(manager).engine(image, &matrix, nullptr, &post, nullptr, fixed);
}

// The image plus the operand page, from a memory source of its own, saturated at 255.
inline ZELK_Engine* add_operand(ZELK_Manager* manager, ZELK_Engine* image)
{
    ZELK_Header header(manager);
    zelk_test::set_header(header, WIDTH, HEIGHT, 1, 8);
    const std::vector<unsigned char>& bytes = operand_page();
    ZELK_Engine* operand = ZELK_ReadMemory(manager).engine(
        &header, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (operand == nullptr)
        return nullptr;
    return ZELK_OpPixelsUnMasked<ZELK_PixelOperator::Add>(manager).engine(image, operand, 0, 0);
}

// One operator of the chain between the source and the sink, and the bytes it writes.
struct LibraryStage {
    const char* name;
    Source source;
    Stage stage;
    std::size_t out_bytes;
};

inline const std::vector<LibraryStage>& library_stages()
{
    static const std::vector<LibraryStage> list = {
        {"convolution_5x5", GREY, convolve, std::size_t{WIDTH} * HEIGHT},
        {"threshold", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertGrayTo1bit(m).engine(image, 120, false);
         },
         std::size_t{(WIDTH + 7) / 8} * HEIGHT},
        {"rotate_90", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) { return ZELK_Rotate90(m).engine(image, 90); },
         std::size_t{WIDTH} * HEIGHT},
        {"source_to_sink", GREY, Stage(), std::size_t{WIDTH} * HEIGHT},
        {"matrix_double", RGB,
         [](ZELK_Manager* m, ZELK_Engine* image) { return to_ycbcr(m, image, false); },
         std::size_t{WIDTH} * HEIGHT * 3},
        {"matrix_q12", RGB,
         [](ZELK_Manager* m, ZELK_Engine* image) { return to_ycbcr(m, image, true); },
         std::size_t{WIDTH} * HEIGHT * 3},
        {"convert_8_to_16", GREY,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertDataType(m).engine(image, ZELK_DataType::u_integer, 16, 257.0, 0.0);
         },
         std::size_t{WIDTH} * HEIGHT * 2},
        {"convert_16_to_8", GREY16,
         [](ZELK_Manager* m, ZELK_Engine* image) {
             return ZELK_ConvertDataType(m).engine(image, ZELK_DataType::u_integer, 8, 1.0 / 257.0,
                                                   0.0);
         },
         std::size_t{WIDTH} * HEIGHT},
        {"add", GREY, add_operand, std::size_t{WIDTH} * HEIGHT},
    };
    return list;
}

}  // namespace bench
