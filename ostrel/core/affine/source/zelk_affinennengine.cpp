#include "zelk_affinennengine.h"

#include <cmath>
#include <cstring>

#include "zelk_header.h"
#include "zelk_numeric.h"
#include "zelk_report.h"
#include "zelk_version.h"

namespace zelk {

namespace {

// truncate(v + 0.5) kept inside [0, last].
std::uint32_t nearest(double v, std::uint32_t last)
{
    const double p = v + 0.5;
    if (!(p >= 0.0))
        return 0;
    if (p >= static_cast<double>(last))
        return last;
    return static_cast<std::uint32_t>(p);
}

// The pixel of a 16.16 position kept inside [0, last]: a position below 0 has wrapped.
std::uint32_t nearest_fixed(std::uint32_t p, std::uint32_t last)
{
    const std::uint32_t pixel = p >> 16;
    if (pixel <= last)
        return pixel;
    return pixel >= 0x8000u ? 0 : last;
}

std::uint32_t to_fixed(double v)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>((v + 0.5) * 65536.0 + 0.5));
}

}  // namespace

template <class T>
bool ZELK_AffineNNEngine::initiate_nn(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                      ZELK_DstBuffer* dst, const ZELK_AffineData<T>* data,
                                      std::int32_t version_line, std::int32_t header_line)
{
    const char* method = "ZELK_AffineNNEngine::initiate()";
    const char* file = "zelk_affinennengine";
    if (!is_compatible_version(INTERFACE_VERSION)) {
        report(manager(), ZELK_Status::ERROR_VERSION, {method, file, version_line});
        return false;
    }
    if (data == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT, {method, file, version_line});
        return false;
    }
    ZELK_AffineData<T> copy(manager());
    if (!copy.copy(*data))
        return false;
    copy.block = false;
    if (!ZELK_AffineEngine::initiate(header, src, dst, &copy, 0, 0, 0, 0))
        return false;
    const unsigned bits = header->bits_per_sample;
    if (!((bits == 1 && header->channels == 1) || bits == 8 || bits == 16)) {
        report(manager(), ZELK_Status::ERROR_UNSUPPORTED, {method, file, header_line});
        return false;
    }
    return true;
}

bool ZELK_AffineNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst, const ZELK_AffineData<unsigned int>* data)
{
    return initiate_nn(header, src, dst, data, 45, 59);
}

bool ZELK_AffineNNEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                   ZELK_DstBuffer* dst, const ZELK_AffineData<int>* data)
{
    return initiate_nn(header, src, dst, data, 79, 93);
}

void ZELK_AffineNNEngine::put(unsigned char* out, std::uint32_t i, std::uint32_t sx,
                              std::uint32_t sy) const
{
    const unsigned char* line = image() + std::size_t{sy} * in_line_bytes();
    if (one_bit()) {
        const auto bit = static_cast<unsigned char>(0x80u >> (i & 7));
        if ((line[sx >> 3] >> (7 - (sx & 7))) & 1u)
            out[i >> 3] = static_cast<unsigned char>(out[i >> 3] | bit);
        else
            out[i >> 3] = static_cast<unsigned char>(out[i >> 3] & ~bit);
        return;
    }
    std::memcpy(out + std::size_t{i} * pixel_bytes(), line + std::size_t{sx} * pixel_bytes(),
                pixel_bytes());
}

void ZELK_AffineNNEngine::sample(unsigned char* out, std::uint32_t at, double x, double y,
                                 std::uint32_t count)
{
    const std::uint32_t last_x = in_width() - 1;
    const std::uint32_t last_y = in_height() - 1;
    if (wide()) {
        for (std::uint32_t i = 0; i < count; ++i) {
            put(out, at + i, nearest(x, last_x), nearest(y, last_y));
            x += dx_col();
            y += dy_col();
        }
        return;
    }
    std::uint32_t fx = to_fixed(x);
    std::uint32_t fy = to_fixed(y);
    const auto step_x = static_cast<std::uint32_t>(round_half_away(dx_col() * 65536.0));
    const auto step_y = static_cast<std::uint32_t>(round_half_away(dy_col() * 65536.0));
    for (std::uint32_t i = 0; i < count; ++i) {
        put(out, at + i, nearest_fixed(fx, last_x), nearest_fixed(fy, last_y));
        fx += step_x;
        fy += step_y;
    }
}

}  // namespace zelk
