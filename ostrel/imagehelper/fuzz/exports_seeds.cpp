// exports_seeds FOLDER: writes a seed corpus for exports_fuzz into FOLDER: for each export,
// calls a driver makes (every row layout, sizes where the rows change their rounding, scaling
// up and down, windows inside, across and outside the image, the chain's depths, rotations,
// indexes and margins, skewed and upright regions, a page with objects), depths outside the row
// table or reached by odd factors, and sizes at the 32-bit edges.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "export_fuzz_case.h"
#include "ostrel_seedfile.h"

namespace {

using ostrel_test::ExportFuzzCase;
using ostrel_test::ExportKind;

// Writes each case as the next seed file of the folder.
class Seeds {
public:
    explicit Seeds(std::string folder) : folder_(std::move(folder)) {}
    void write(const ExportFuzzCase& c)
    {
        ok_ = ostrel_test::writeSeed(folder_, "seed" + std::to_string(count_++) + ".case",
                                     encodeExportFuzzCase(c)) &&
              ok_;
    }
    int finish() const
    {
        std::printf("%d seeds in %s\n", count_, folder_.c_str());
        return ok_ ? 0 : 1;
    }

private:
    std::string folder_;
    int count_ = 0;
    bool ok_ = true;
};

// Depth indexes (export_fuzz_case.h) of the five row layouts, and of the products outside the
// table and the odd factors.
const std::uint8_t LAYOUTS[] = {0, 1, 2, 3, 4};
const std::uint8_t ODD_DEPTHS[] = {5, 6, 7, 8, 9, 10, 11};

ExportFuzzCase base(ExportKind kind, std::uint16_t width, std::uint16_t height, std::uint8_t depth)
{
    ExportFuzzCase c;
    c.kind = kind;
    c.srcWidthCode = width;
    c.srcHeightCode = height;
    c.dstWidthCode = width;
    c.dstHeightCode = height;
    c.srcDepth = depth;
    c.dstDepth = depth;
    c.marker = 0xA7;
    c.srcResolution = 300;
    c.dstResolution = 300;
    c.clipWidth = width;
    c.clipHeight = height;
    // A page: dark background, a lighter block in the middle, some texture.
    for (int i = 0; i < 97; ++i)
        c.pattern.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0xF0 : 0x10 + i));
    return c;
}

void zoomSeeds(Seeds& seeds)
{
    for (const std::uint8_t depth : LAYOUTS) {
        for (const auto& size : {std::pair<int, int>{33, 10}, {1, 1}, {40, 7}}) {
            ExportFuzzCase c = base(ExportKind::imageZoomed, static_cast<std::uint16_t>(size.first),
                                    static_cast<std::uint16_t>(size.second), depth);
            seeds.write(c);  // the same size: a copy
            c.dstWidthCode = static_cast<std::uint16_t>(size.first * 2 + 1);
            c.dstHeightCode = static_cast<std::uint16_t>(size.second + 3);
            c.bgr = true;
            seeds.write(c);
            c.dstWidthCode = static_cast<std::uint16_t>(size.first / 3 + 1);
            seeds.write(c);
        }
    }
    ExportFuzzCase huge = base(ExportKind::imageZoomed, 2, 35, 1);
    huge.dstWidthCode = 0xFF03;  // 1 << 20
    huge.dstHeightCode = 0xFF03;
    seeds.write(huge);
}

void clipSeeds(Seeds& seeds)
{
    struct Window {
        std::int32_t x, y, width, height;
    };
    const Window windows[] = {{0, 0, 64, 20}, {3, 2, 17, 9},  {8, 0, 100, 100}, {-5, -1, 9, 4},
                              {64, 3, 5, 5},  {70, 30, 4, 4}, {5, 5, 0, 3},     {1, 1, -1, -1},
                              {63, 19, 1, 1}, {0, 20, 4, 4}};
    for (const std::uint8_t depth : LAYOUTS) {
        for (const Window& w : windows) {
            ExportFuzzCase c = base(ExportKind::imageClip, 64, 20, depth);
            c.x = w.x;
            c.y = w.y;
            c.clipWidth = w.width;
            c.clipHeight = w.height;
            seeds.write(c);
        }
    }
    ExportFuzzCase wide = base(ExportKind::imageClip, 0xFF05, 1, 1);  // width 0x80000000
    wide.x = 1;
    seeds.write(wide);
}

void processingSeeds(Seeds& seeds)
{
    const std::int32_t rotations[] = {0, 90, 180, 270, -90, 450, 45};
    int n = 0;
    for (const std::uint8_t src : {1, 3, 0, 2}) {
        for (const std::uint8_t dst : {0, 1, 3}) {
            ExportFuzzCase c = base(ExportKind::imageProcessing, 30, 12, src);
            c.dstDepth = dst;
            c.dstWidthCode = static_cast<std::uint16_t>(30 + n % 3 * 7);
            c.dstHeightCode = static_cast<std::uint16_t>(12 + n % 2 * 5);
            c.rotation = rotations[n % 7];
            c.mirror = n % 2;
            c.errorDiffusion = n % 3 == 0;
            c.contrastIndex = n % 11 - 5;
            c.brightnessIndex = 5 - n % 11;
            c.thresholdIndex = n % 5 - 2;
            c.toneTableSet = n % 2;
            c.srcResolution = 150 + 100 * (n % 6);
            c.bgr = n % 2 == 1;
            if (n % 3 == 1) {
                c.margins[0] = 2;
                c.margins[1] = 1;
                c.margins[2] = 3;
                c.margins[3] = 1;
                c.margins[4] = n % 2;
            }
            seeds.write(c);
            ++n;
        }
    }
}

void deskewSeeds(Seeds& seeds)
{
    struct Region {
        std::int32_t x, y, width, height, top, left;
    };
    const Region regions[] = {{0, 0, 50, 30, 0, 0},    {5, 3, 50, 30, 10, 15},
                              {2, 2, 40, 24, 30, 6},   {0, 0, 1, 1, 0, 0},
                              {10, 5, 20, 20, 10, 10}, {0, 0, 60, 40, 61, 0},
                              {55, 35, 10, 10, 2, 3},  {1, 1, -1, 5, 0, 0}};
    for (const std::uint8_t depth : {0, 1, 3}) {
        for (const Region& r : regions) {
            ExportFuzzCase c = base(ExportKind::clipDeskewImage, 60, 40, depth);
            c.x = r.x;
            c.y = r.y;
            c.clipWidth = r.width;
            c.clipHeight = r.height;
            c.topCornerOffset = r.top;
            c.leftCornerOffset = r.left;
            seeds.write(c);
        }
    }
}

// A grey page 240 pixels wide and 3000 high (the edge dimension) on which a light platen
// carries a dark card turned a little every 160 lines: large enough to be analysed, with
// objects to find. The target writes pattern[i % n] ^ i into byte i, so a pattern of a whole
// number of 256-byte steps is the tile with that XOR undone.
ExportFuzzCase pageWithObjects()
{
    constexpr int WIDTH = 240, TILE = 160;
    ExportFuzzCase c = base(ExportKind::segmentation, WIDTH, 0xFF07, 1);
    c.pattern.assign(std::size_t{WIDTH} * TILE, 0);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // A 150 x 120 card around (120, 80), its sides sloping by 1 in 16.
            const double u = (x - 120) + (y - 80) / 16.0, v = (y - 80) - (x - 120) / 16.0;
            const bool card = u > -75 && u < 75 && v > -60 && v < 60;
            const int tone = card ? 60 + (x * 7 + y * 3) % 40 : 225 + (x + y) % 8;
            const std::size_t i = std::size_t(y) * WIDTH + x;
            c.pattern[i] = static_cast<std::uint8_t>(tone ^ static_cast<int>(i & 0xFF));
        }
    }
    return c;
}

void segmentationSeeds(Seeds& seeds)
{
    for (const std::uint8_t depth : LAYOUTS) {
        for (const auto& size : {std::pair<int, int>{120, 60}, {8, 8}, {1, 1}}) {
            seeds.write(base(ExportKind::segmentation, static_cast<std::uint16_t>(size.first),
                             static_cast<std::uint16_t>(size.second), depth));
        }
    }
    seeds.write(pageWithObjects());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Seeds seeds(argv[1]);
    zoomSeeds(seeds);
    clipSeeds(seeds);
    processingSeeds(seeds);
    deskewSeeds(seeds);
    segmentationSeeds(seeds);
    for (int kind = 0; kind < 5; ++kind) {
        for (const std::uint8_t depth : ODD_DEPTHS)
            seeds.write(base(static_cast<ExportKind>(kind), 16, 4, depth));
    }
    return seeds.finish();
}
