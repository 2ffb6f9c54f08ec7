// clipdeskew_seeds FOLDER: writes a seed corpus for clipdeskew_fuzz into FOLDER: small grey and
// colour pages with one object drawn turned both ways, each with the region that straightens it.
#include <cstdio>
#include <string>
#include <vector>

#include "ostrel_seedfile.h"
#include "zelk_drawnobject.h"

namespace {

// A coordinate in the fuzz target's short form: (v + 4) x 4 + 1, for v in -4 .. 59.
void put_coordinate(std::vector<unsigned char>& out, std::int32_t v)
{
    out.push_back(static_cast<unsigned char>(((v + 4) << 2) | 1));
    out.insert(out.end(), 4, 0);
}

std::vector<unsigned char> seed(double degrees, std::uint16_t channels)
{
    const zelk_test::DrawnObject o =
        zelk_test::draw_object({44, 36, 26, 16, degrees, 22.5, 18.3}, channels, 8);
    std::vector<unsigned char> out = {44, 36, 0, static_cast<unsigned char>(channels == 3 ? 1 : 0)};
    for (const std::int32_t v : {o.x, o.y, o.width, o.height, o.top_offset, o.left_offset})
        put_coordinate(out, v);
    // The page's rows as the caller gives them: padded to 4 bytes.
    const std::size_t used = std::size_t{44} * channels;
    for (std::uint32_t y = 0; y < 36; ++y) {
        out.insert(out.end(), o.page.begin() + y * used, o.page.begin() + (y + 1) * used);
        out.insert(out.end(), (4 - used % 4) % 4, 0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    int n = 0;
    for (const std::uint16_t channels : {1, 3})
        for (const double degrees : {-20.0, -4.0, 0.0, 4.0, 20.0})
            if (!ostrel_test::writeSeed(argv[1], "seed" + std::to_string(n++),
                                        seed(degrees, channels)))
                return 1;
    return 0;
}
