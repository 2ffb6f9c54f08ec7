// Test support for the sample-type conversions: typed samples in and out of test images, the
// extreme values of each type, names for messages and a walk over a type list. The allocation
// sweep and the refusal checks are the shared ones (zelk_testimage.h, zelk_expectrefusal.h).
//
//   auto image = zelk_test::sample_image<short>(width, height, channels, samples);
//   auto back  = zelk_test::samples_of<float>(result.bytes);
//   zelk_test::for_each_type<zelk::ZELK_SampleTypes>([](auto tag) { using T = ...; });
//   zelk_test::give_palette(input);                    // inside a stage: the source gets one
//   zelk_test::expect_null_refused([](auto* m) { return Front(m).engine(nullptr, ...); },
//                                  "Front::engine()", "zelk_front", 51);
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "zelk_datatype.h"
#include "zelk_expectreport.h"
#include "zelk_header.h"
#include "zelk_samplenoise.h"
#include "zelk_sampletype.h"
#include "zelk_sampletypevisit.h"
#include "zelk_status.h"
#include "zelk_testengines.h"
#include "zelk_testimage.h"

namespace zelk_test {

template <class T> const char* type_name()
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return "unsigned char";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, unsigned short>)
        return "unsigned short";
    else if constexpr (std::is_same_v<T, short>)
        return "short";
    else if constexpr (std::is_same_v<T, unsigned int>)
        return "unsigned int";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else
        return "double";
}

// The (data type, bits) pair that selects T.
template <class T> const zelk::ZELK_DataType* data_type_of()
{
    if constexpr (std::is_floating_point_v<T>)
        return zelk::ZELK_DataType::floating;
    else if constexpr (std::is_signed_v<T>)
        return zelk::ZELK_DataType::s_integer;
    else
        return zelk::ZELK_DataType::u_integer;
}
template <class T> constexpr std::uint16_t bits_of()
{
    return static_cast<std::uint16_t>(8 * sizeof(T));
}

template <class... T, class F> void for_each_type(zelk::ZELK_SampleTypeList<T...>, F&& f)
{
    (f(zelk::ZELK_SampleTag<T>{}), ...);
}
template <class Types, class F> void for_each_type(F&& f)
{
    for_each_type(Types{}, f);
}

template <class T> std::vector<unsigned char> bytes_of(const std::vector<T>& samples)
{
    std::vector<unsigned char> bytes(samples.size() * sizeof(T));
    if (!samples.empty())
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

template <class T> std::vector<T> samples_of(const std::vector<unsigned char>& bytes)
{
    std::vector<T> samples(bytes.size() / sizeof(T));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(T));
    return samples;
}

template <class T>
TestImage sample_image(std::uint32_t width, std::uint32_t height, std::uint16_t channels,
                       const std::vector<T>& samples)
{
    TestImage image{width, height, channels, bits_of<T>(), bytes_of(samples)};
    image.data_type = data_type_of<T>();
    return image;
}

// The values every conversion test meets: the bounds of T, 0, +-1, the halves next to them and,
// for float and double, infinities, NaN, the largest finite values and subnormals.
template <class T> std::vector<T> extreme_samples()
{
    using L = std::numeric_limits<T>;
    std::vector<T> v{
        L::min(), L::max(), T(0), T(1), static_cast<T>(L::max() - 1), static_cast<T>(L::min() + 1)};
    auto add = [&v](std::initializer_list<T> more) {
        for (T x : more)
            v.push_back(x);
    };
    if constexpr (std::is_signed_v<T>)
        add({T(-1), T(-2), T(2)});
    if constexpr (std::is_floating_point_v<T>) {
        add({L::lowest(), L::infinity(), -L::infinity(), L::quiet_NaN(), T(0.5), T(-0.5), T(1.5),
             T(-1.5), T(254.5), T(255.5), T(-128.5), T(65535.5), T(-32768.5), T(2147483647.5),
             T(4294967295.5), T(-2147483648.5), T(3.0e38), L::denorm_min(), -L::denorm_min()});
    }
    return v;
}

// Extremes first, then noise over the whole range of T, count samples in all.
template <class T> std::vector<T> test_samples(std::size_t count, std::uint32_t seed)
{
    std::vector<T> v = extreme_samples<T>();
    if constexpr (std::is_floating_point_v<T>) {
        const auto raw = noise<std::uint32_t>(count, seed);
        for (std::size_t i = 0; v.size() < count; ++i)
            v.push_back(static_cast<T>((static_cast<double>(raw[i]) - 2147483648.0) / 1024.0));
    } else {
        using U = std::make_unsigned_t<T>;
        const auto raw = noise<U>(count, seed);
        for (std::size_t i = 0; v.size() < count; ++i)
            v.push_back(static_cast<T>(raw[i]));
    }
    v.resize(count);
    return v;
}

// The store rule written out: NaN by its column, the bounds, then the rounding.
template <class Dst> Dst reference_store(double v)
{
    using L = std::numeric_limits<Dst>;
    if (std::isnan(v)) {
        if constexpr (std::is_floating_point_v<Dst>)
            return L::quiet_NaN();
        else
            return std::is_same_v<Dst, int> ? L::min() : Dst(0);
    }
    const double hi = static_cast<double>(L::max());
    const double lo = std::is_floating_point_v<Dst> ? -hi : static_cast<double>(L::min());
    if (v < lo)
        return static_cast<Dst>(lo);
    if (v > hi)
        return static_cast<Dst>(hi);
    if constexpr (std::is_floating_point_v<Dst>)
        return static_cast<Dst>(v);
    else if constexpr (std::is_unsigned_v<Dst>)
        return static_cast<Dst>(std::trunc(v + 0.5));
    else
        return static_cast<Dst>(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

// Two samples are the same: equal bits for NaN, equal values otherwise.
template <class T> bool same_sample(T a, T b)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
    }
    return a == b;
}

// Index of the first sample that differs (or the shorter size), or -1.
template <class T> long first_difference(const std::vector<T>& got, const std::vector<T>& want)
{
    const std::size_t n = std::min(got.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!same_sample(got[i], want[i]))
            return static_cast<long>(i);
    }
    return got.size() == want.size() ? -1 : static_cast<long>(n);
}

// The source's header gets a palette of two grey entries, as a palette image would carry.
inline void give_palette(zelk::ZELK_Engine* input)
{
    auto* header = const_cast<zelk::ZELK_Header*>(input->header());
    const unsigned char entries[2] = {0, 255};
    header->palette.bits_per_sample = 8;
    header->palette.channels = 1;
    header->palette.entries = 2;
    header->palette.value(entries, 2);
}

// build (a front end given a null input) gives null with the report at the site, and leaves
// nothing behind.
inline void expect_null_refused(const std::function<zelk::ZELK_Engine*(zelk::ZELK_Manager*)>& build,
                                const char* function, const char* file, int line)
{
    AllocationLedger ledger;
    {
        BlockManager manager(ledger);
        EXPECT_EQ(build(&manager), nullptr) << function;
        expect_report(manager.status(), zelk::ZELK_Status::ERROR_ARGUMENT, function, file, line);
        zelk::ZELK_Status status(&manager);
        manager.finish(status);
    }
    EXPECT_EQ(ledger.live_count(), 0u) << function;
}

}  // namespace zelk_test
