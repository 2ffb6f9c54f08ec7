// decode_seeds FOLDER: writes a seed corpus for decode_fuzz into FOLDER, streams of the test
// encoder that use every block type, repeat-count form, sub-mode, escape and plane flag.
#include <algorithm>
#include <cstdio>
#include <string>

#include "mash_encoder.h"
#include "ostrel_seedfile.h"

// Exits with 2 when no folder is given, 1 when at least one seed could not be written, 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    using ostrel_test::MashEncodeOptions;
    using ostrel_test::MashImage;
    bool ok = true;
    int n = 0;
    // Numbers the files from one counter shared by both plane counts, so no name repeats: 37 seeds
    // per plane count, seed0.mash to seed73.mash.
    auto seed = [&](const MashImage& image, const MashEncodeOptions& options) {
        // The write stands left of && so that it still runs after an earlier failure, while ok,
        // once false, stays false.
        ok = ostrel_test::writeSeed(folder, "seed" + std::to_string(n++) + ".mash",
                                    ostrel_test::mashEncode(image, options).bytes) &&
             ok;
    };
    for (unsigned planes : {1u, 3u}) {
        seed(ostrel_test::mashTestPage(90, 40, planes), {});
        MashEncodeOptions flags;
        flags.flags = 0x1A00;
        seed(ostrel_test::mashTestPage(70, 30, planes), flags);
        MashEncodeOptions escapes;
        escapes.escapes = true;
        seed(ostrel_test::mashNoise(33, 3, planes, 1), escapes);
        MashEncodeOptions raw;
        raw.blockType = 4;
        seed(ostrel_test::mashNoise(37, 2, planes, 2), raw);
        for (unsigned type = 0; type < 3; ++type) {
            for (unsigned subMode = 0; subMode < 10; ++subMode) {
                MashEncodeOptions forced;
                forced.blockType = static_cast<int>(type);
                forced.subMode = static_cast<int>(subMode);
                forced.position32 = subMode == 2;
                // One bit set in every group of four, moved by the sub-mode: 1 gives 0x22222222, 7
                // gives 0x88888888. Sub-mode 3 alone gets no bits at all.
                const uint32_t positions = subMode == 3 ? 0 : 0x11111111u << (subMode % 4);
                seed(ostrel_test::mashSynthesize(40, 3, planes, type, positions, subMode), forced);
            }
        }
        MashImage rows = ostrel_test::mashNoise(65, 30, planes, 3);
        // Copies row 0 over each later row, making all 30 equal. Starting at 1 keeps copy_n from
        // copying a row onto itself.
        for (uint32_t y = 1; y < rows.height; ++y)
            std::copy_n(rows.pixels.begin(), rows.rowBytes(),
                        rows.pixels.begin() + y * rows.rowBytes());
        for (unsigned limit : {1u, 17u, 81u}) {
            MashEncodeOptions copies;
            copies.maxRepeat = limit;
            seed(rows, copies);
        }
    }
    // Counts the seeds attempted, failed writes included.
    std::printf("%d seeds in %s\n", n, folder.c_str());
    return ok ? 0 : 1;
}
