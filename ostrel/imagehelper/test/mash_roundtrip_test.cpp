// Encode then decode gives the image back, for every coding choice the test encoder can force,
// over the widths around the 32-pixel block size, several heights, 8 and 24 bits per pixel.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "mash_decode_check.h"
#include "mash_decoder.h"
#include "mash_encoder.h"
#include "mash_reference_decoder.h"
#include "ostrel.h"

namespace {

using ostrel_test::MashEncodeOptions;
using ostrel_test::MashEncodeStats;
using ostrel_test::MashImage;

// Blocks per row are the width divided by 32, rounded up: 1 for widths up to 32, 2 for 33 and 3
// for 65. Widths 33 and 65 end in a block that holds a single pixel.
constexpr uint32_t WIDTHS[] = {1, 5, 31, 32, 33, 65};
// A height of 1 leaves no row above to copy from, so the copy cases expect zero copies there.
constexpr uint32_t HEIGHTS[] = {1, 2, 7};

// Positions of the sub-modes that code none of their own.
uint32_t fixedPositions(unsigned subMode)
{
    // Indexed by subMode - 4, so the argument must be 4 to 9; a smaller one would wrap around and
    // index outside the array. Sub-modes 4 and 5 give the even and odd positions (0x55555555 and
    // 0xAAAAAAAA), 6 to 8 every third position starting at 0, 1 or 2, and 9 all 32.
    const unsigned first[6] = {0, 1, 0, 1, 2, 0};
    const unsigned step[6] = {2, 2, 3, 3, 3, 1};
    uint32_t set = 0;
    for (unsigned j = first[subMode - 4]; j < 32; j += step[subMode - 4])
        set |= 1u << j;
    return set;
}

struct Sizes {
    uint32_t width, height;
    unsigned planes;
    // A block is up to 32 pixels of one row and covers all planes together, so 33 x 7 has 2 * 7 =
    // 14 blocks at either depth. Counts kept per plane have to be multiplied by planes by the
    // caller.
    uint64_t blocks() const { return uint64_t{(width + 31) / 32} * height; }
};

struct CodingCase {
    std::string name;
    // The returned image may be larger than the sizes asked for, so later steps take the
    // dimensions from the image itself.
    std::function<MashImage(const Sizes&, uint32_t seed)> image;
    std::function<MashEncodeOptions(const Sizes&)> options;
    // Checks that the encoder really made the choice the case is about.
    std::function<void(const Sizes&, const MashEncodeStats&)> used;
    bool spillsAt24Bits = false;  // position 32 must carry values into the next plane
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const CodingCase& coding, std::ostream* os)
{
    *os << coding.name;
}

// Images that block type `type` codes with residuals at `positions` only.
std::function<MashImage(const Sizes&, uint32_t)> synthesized(unsigned type, uint32_t positions)
{
    return [type, positions](const Sizes& s, uint32_t seed) {
        return ostrel_test::mashSynthesize(s.width, s.height, s.planes, type, positions, seed);
    };
}

uint64_t predictedBlocks(const MashEncodeStats& s)
{
    return s.blockTypes[0] + s.blockTypes[1] + s.blockTypes[2];
}

std::vector<CodingCase> codingCases()
{
    std::vector<CodingCase> cases;
    auto noise = [](const Sizes& s, uint32_t seed) {
        return ostrel_test::mashNoise(s.width, s.height, s.planes, seed);
    };
    auto defaults = [](const Sizes&) { return MashEncodeOptions{}; };
    // Every predicted type with every sub-mode, on images whose residuals fit the sub-mode.
    for (unsigned type = 0; type < 3; ++type) {
        for (unsigned subMode = 0; subMode < 10; ++subMode) {
            CodingCase c;
            c.name = "Type" + std::to_string(type) + "SubMode" + std::to_string(subMode);
            c.image = [type, subMode](const Sizes& s, uint32_t seed) {
                // Sub-modes 0 to 2 take an arbitrary position set that changes with the image
                // size; the product wraps at 32 bits. Sub-mode 3 gets an image with no residuals
                // at all, and the rest get exactly the set their sub-mode implies.
                const uint32_t positions = subMode <= 2   ? 0x9A5C3B61u * (seed + 1)
                                           : subMode == 3 ? 0u
                                                          : fixedPositions(subMode);
                return ostrel_test::mashSynthesize(s.width, s.height, s.planes, type, positions,
                                                   seed);
            };
            c.options = [type, subMode](const Sizes&) {
                MashEncodeOptions o;
                o.blockType = static_cast<int>(type);
                o.subMode = static_cast<int>(subMode);
                return o;
            };
            c.used = [type, subMode](const Sizes& s, const MashEncodeStats& stats) {
                // Equality with the block count means that not one block fell back to another type
                // or sub-mode.
                EXPECT_EQ(stats.blockTypes[type], s.blocks());
                EXPECT_EQ(stats.subModes[subMode], s.blocks());
            };
            cases.push_back(c);
        }
    }
    for (unsigned k = 0; k <= 6; ++k) {
        // Residuals at all 32 positions together with sub-mode 9 make every plane of every block
        // code values, so the parameter is counted once per plane: 14 * 3 = 42 times for 33 x 7 at
        // 24 bits.
        cases.push_back({"RiceParameter" + std::to_string(k), synthesized(0, 0xFFFFFFFFu),
                         [k](const Sizes&) {
                             MashEncodeOptions o;
                             o.riceParameter = static_cast<int>(k);
                             o.blockType = 0;
                             o.subMode = 9;
                             return o;
                         },
                         [k](const Sizes& s, const MashEncodeStats& stats) {
                             EXPECT_EQ(stats.riceParameters[k], s.blocks() * s.planes);
                         }});
    }
    for (unsigned spare = 0; spare < 2; ++spare) {
        cases.push_back({"EscapesWithSpareBit" + std::to_string(spare), noise,
                         [spare](const Sizes&) {
                             MashEncodeOptions o;
                             o.blockType = 2;
                             o.escapes = true;
                             o.escapeSpareBit = spare;
                             return o;
                         },
                         [](const Sizes& s, const MashEncodeStats& stats) {
                             // A lower bound, since one plane of a block may hold several escapes;
                             // noise is expected to give at least one in each.
                             EXPECT_GE(stats.escapes, s.blocks() * s.planes);
                             EXPECT_EQ(predictedBlocks(stats), s.blocks());
                         }});
    }
    cases.push_back({"Raw", noise,
                     [](const Sizes&) {
                         MashEncodeOptions o;
                         o.blockType = 4;
                         o.dropped = 0x5A;
                         return o;
                     },
                     [](const Sizes& s, const MashEncodeStats& stats) {
                         EXPECT_EQ(stats.blockTypes[4], s.blocks());
                     }});
    // Copies: every row repeats the first, runs cut at each repeat-count form's limits.
    for (unsigned limit : {1u, 2u, 17u, 18u, 81u}) {
        cases.push_back(
            {"CopiesUpTo" + std::to_string(limit),
             [](const Sizes& s, uint32_t seed) {
                 MashImage image = ostrel_test::mashNoise(s.width, s.height, s.planes, seed);
                 // Starts at row 1 because row 0 is the source. The rows must be byte for byte
                 // equal for the blocks below the first row to be codable as copies.
                 for (uint32_t y = 1; y < s.height; ++y)
                     std::copy_n(image.pixels.begin(), image.rowBytes(),
                                 image.pixels.begin() +
                                     static_cast<ptrdiff_t>(y * image.rowBytes()));
                 return image;
             },
             [limit](const Sizes&) {
                 MashEncodeOptions o;
                 o.maxRepeat = limit;
                 return o;
             },
             [limit](const Sizes& s, const MashEncodeStats& stats) {
                 // Everything except the blocks of the first row: 65 x 7 has 21 blocks, 3 of them
                 // in row 0, which leaves 18 copies.
                 const uint64_t copies = s.blocks() - (s.width + 31) / 32;
                 EXPECT_EQ(stats.copiedBlocks, copies);
                 // The repeat form is only demanded when there are enough copies to fill a run of
                 // the limit's length. With 18 copies and a limit of 18, form 2 must appear; with
                 // a limit of 17, form 1.
                 if (copies >= limit) {
                     EXPECT_GT(stats.repeatForms[limit == 1 ? 0 : limit <= 17 ? 1 : 2], 0u);
                 }
             }});
    }
    // The encoder chooses freely here, so there is no choice to check and the last member stays
    // empty; the test skips an empty function.
    cases.push_back({"ChosenOnNoise", noise, defaults, {}});
    cases.push_back({"ChosenOnPage",
                     [](const Sizes& s, uint32_t) {
                         // Nine times the size each way, so 65 x 7 becomes a page of 585 x 63.
                         return ostrel_test::mashTestPage(s.width * 9, s.height * 9, s.planes);
                     },
                     defaults,
                     {}});
    // Plane flags: reference plane 0, 1 or 2 added to the others, or to itself (no effect).
    for (uint16_t flags : {0x0A00, 0x1A00, 0x2C00, 0x1E00, 0x1100, 0xF000}) {
        // The number in the name is decimal: 0x0A00 gives PlaneFlags2560.
        cases.push_back({"PlaneFlags" + std::to_string(flags),
                         synthesized(1, 0x0F0F00FFu),
                         [flags](const Sizes&) {
                             MashEncodeOptions o;
                             o.flags = flags;
                             return o;
                         },
                         {}});
    }
    // Sub-mode 2 naming position 32: its value lands at position 0 of the next plane.
    for (uint32_t positions : {0x00000001u, 0x80000001u, 0xC0000000u, 0x40000006u}) {
        cases.push_back({"Position32With" + std::to_string(positions), synthesized(2, positions),
                         [](const Sizes&) {
                             MashEncodeOptions o;
                             o.blockType = 2;
                             o.subMode = 2;
                             o.position32 = true;
                             o.dropped = 0x77;
                             return o;
                         },
                         [](const Sizes& s, const MashEncodeStats& stats) {
                             // Position 32 is counted once per block, not once per plane.
                             EXPECT_EQ(stats.position32, s.blocks());
                         }});
    }
    // Plane 0 needs nothing at position 0 and the later planes do: their values travel in
    // position 32 of the plane before.
    CodingCase spill = cases.back();
    spill.name = "Position32CarriesPositionZero";
    spill.image = [](const Sizes& s, uint32_t seed) {
        MashImage image = ostrel_test::mashSynthesize(s.width, s.height, s.planes, 2, 1, seed);
        // Samples of a pixel lie side by side, so stepping by the plane count clears plane 0
        // alone. At 8 bits that clears the whole image.
        for (size_t i = 0; i < image.pixels.size(); i += s.planes)
            image.pixels[i] = 0;
        return image;
    };
    // Only demanded at 24 bits, because a single plane has no next plane to receive the value.
    spill.spillsAt24Bits = true;
    cases.push_back(spill);
    return cases;
}

class MashRoundTrip : public ::testing::TestWithParam<std::tuple<CodingCase, unsigned>> {};

TEST_P(MashRoundTrip, DecodesTheEncodedImage)
{
    const CodingCase& coding = std::get<0>(GetParam());
    const unsigned planes = std::get<1>(GetParam());
    // Summed over all sizes, since a single small image need not spill.
    uint64_t spilled = 0;
    for (uint32_t width : WIDTHS) {
        for (uint32_t height : HEIGHTS) {
            const Sizes sizes{width, height, planes};
            // Distinct for each size, because the heights differ by less than 31, and the same on
            // every run, so a failure can be repeated.
            const uint32_t seed = width * 31 + height;
            const MashImage image = coding.image(sizes, seed);
            const MashEncodeOptions options = coding.options(sizes);
            const ostrel_test::MashStream stream = ostrel_test::mashEncode(image, options);
            SCOPED_TRACE(coding.name + " at " + std::to_string(8 * planes) + " bits, " +
                         std::to_string(image.width) + " x " + std::to_string(image.height));
            // Calling an empty std::function would throw, hence the test. The image's own
            // dimensions are passed because they can exceed the requested sizes.
            if (coding.used)
                coding.used({image.width, image.height, planes}, stream.stats);
            spilled += stream.stats.spilledToNextPlane;
            const auto decoded = ostrel_test::decodeGuarded(stream.bytes, image.pixels.size());
            EXPECT_EQ(decoded.result, OSTREL_S_OK);
            EXPECT_TRUE(decoded.guardIntact);
            EXPECT_EQ(ostrel_test::firstDifference(decoded.out, image.pixels, image.rowBytes()),
                      "");
            // A second, independent check on the same stream: the round trip alone would not show
            // an encoder and decoder that agree on a wrong format.
            EXPECT_EQ(ostrel_test::mashCompareWithReference(stream.bytes).difference, "");
        }
    }
    if (coding.spillsAt24Bits && planes == 3) {
        EXPECT_GT(spilled, 0u);
    }
}

// GoogleTest requires unique names made of letters, digits and underscores, for example
// RiceParameter3_24bits.
std::string caseName(const ::testing::TestParamInfo<MashRoundTrip::ParamType>& info)
{
    return std::get<0>(info.param).name + "_" + std::to_string(8 * std::get<1>(info.param)) +
           "bits";
}

// Each coding case runs once with 1 plane and once with 3, and each such test walks through all
// width and height pairs.
INSTANTIATE_TEST_SUITE_P(EveryChoice, MashRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(codingCases()),
                                            ::testing::Values(1u, 3u)),
                         caseName);

}  // namespace

namespace {

TEST(MashConcurrency, CallsOnSeveralThreadsShareNothing)
{
    std::vector<ostrel_test::MashImage> images;
    std::vector<ostrel_test::MashStream> streams;
    for (unsigned i = 0; i < 4; ++i) {
        // Even indexes get 8-bit pages and odd ones 24-bit pages with plane flags, each of a
        // different width, so state leaking between calls would mix unlike images.
        images.push_back(ostrel_test::mashTestPage(150 + 7 * i, 80, i % 2 ? 3 : 1));
        MashEncodeOptions options;
        options.flags = i % 2 ? 0x1A00 : 0;
        streams.push_back(ostrel_test::mashEncode(images.back(), options));
    }
    // Outputs and results are sized before any thread starts, so no vector grows while threads
    // hold references into it, and each thread writes only its own element.
    std::vector<std::vector<uint8_t>> outputs(4);
    std::vector<int32_t> results(4, -1);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            outputs[i].assign(images[i].pixels.size(), 0);
            // Repeated decoding makes overlap between threads more likely. Stopping at
            // OSTREL_E_FAIL keeps a later success from overwriting the failure.
            for (int round = 0; round < 5 && results[i] != OSTREL_E_FAIL; ++round)
                results[i] = ostrel::mashDecode(streams[i].bytes.data(), outputs[i].data(),
                                                static_cast<uint32_t>(streams[i].bytes.size()));
        });
    }
    // Joining comes before the results are read, and destroying a std::thread that is still
    // joinable would end the program.
    for (std::thread& t : threads)
        t.join();
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i], OSTREL_S_OK) << "thread " << i;
        EXPECT_EQ(ostrel_test::firstDifference(outputs[i], images[i].pixels, images[i].rowBytes()),
                  "")
            << "thread " << i;
    }
}

}  // namespace
