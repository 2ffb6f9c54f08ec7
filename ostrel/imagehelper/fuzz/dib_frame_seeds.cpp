// dib_frame_seeds FOLDER: writes a seed corpus for dib_frame_fuzz into FOLDER: every entry of
// its depth table (the five row layouts, 32 bits, 4 bits and 0) at the widths where the row
// bytes and the stride change their rounding (0, 1, 7, 8, 9, 31, 32, 33, 2999), at heights 0, 1,
// 2 and 39, in both channel orders, with a short and a long fill pattern.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ostrel_seedfile.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::uint32_t widths[] = {0, 1, 7, 8, 9, 31, 32, 33, 2999};
    const std::uint8_t heights[] = {0, 1, 2, 39};
    int n = 0;
    for (std::uint8_t depth = 0; depth < 8; ++depth) {
        for (const std::uint32_t width : widths) {
            for (const std::uint8_t height : heights) {
                std::vector<std::uint8_t> seed = {static_cast<std::uint8_t>(width & 0xFF),
                                                  static_cast<std::uint8_t>(width >> 8),
                                                  height,
                                                  depth,
                                                  static_cast<std::uint8_t>(n & 1),
                                                  static_cast<std::uint8_t>(0x5A + n)};
                const int pattern = (n % 3 == 0) ? 61 : 3;
                for (int i = 0; i < pattern; ++i)
                    seed.push_back(static_cast<std::uint8_t>(i * 37 + n));
                if (!ostrel_test::writeSeed(argv[1], "seed" + std::to_string(n++), seed))
                    return 1;
            }
        }
    }
    std::printf("%d seeds in %s\n", n, argv[1]);
    return 0;
}
