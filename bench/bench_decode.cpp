// Decode against libpng: the same A4 page at 300 dots per inch (2480 x 3508, 24 bits, a
// photograph and lines of text) as a mash stream from the test encoder and as a PNG written by
// libpng with its default settings, both decoded from memory into the same unpadded rows. Prints
// the output throughput of each in MB/s (10^6 bytes per second) and their ratio.
#include <benchmark/benchmark.h>

#include "bench_reporter.h"
#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "mash_decoder.h"
#include "mash_encoder.h"
#include "ostrel.h"

namespace {

// Times two decoders over one shared page. The page is built once, encoded as both streams, and
// kept for the whole run. Each benchmark decodes its own stream repeatedly into one buffer the
// size of the image, then compares that buffer with the source pixels after the timed loop. Both
// report their rate in decoded bytes, and main looks the rates up by benchmark name to print the
// ratio.
constexpr uint32_t WIDTH = 2480;
constexpr uint32_t HEIGHT = 3508;

struct Page {
    ostrel_test::MashImage image;
    std::vector<uint8_t> mash;
    std::vector<uint8_t> png;
};

// libpng calls this for each piece of output. The io pointer is the vector that writePng
// registered, so the PNG grows in memory in write order.
void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<uint8_t> writePng(const ostrel_test::MashImage& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With null error callbacks libpng uses its default handler, which jumps back here with a
    // nonzero value instead of returning to the failing call.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng cannot write the page");
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, image.width, image.height, 8,
                 image.planes == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The image is not interlaced, so a single pass from the top row down is enough.
    for (uint32_t y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + y * image.rowBytes());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Read cursor over a PNG held in memory. It does not own the bytes, so the vector must outlive the
// read; at is the offset of the next unread byte.
struct PngReader {
    const std::vector<uint8_t>* data;
    size_t at;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // A read that ends exactly at the last byte passes. png_error does not return: it jumps to the
    // setjmp in readPng, so the copy below is skipped.
    if (reader->at + length > reader->data->size())
        png_error(png, "truncated");
    std::memcpy(out, reader->data->data() + reader->at, length);
    reader->at += length;
}

// Returns false on any libpng error. No transformations are requested, so samples arrive as
// stored, and rows must have room for the height in the PNG header times rowBytes.
bool readPng(const std::vector<uint8_t>& data, uint8_t* rows, size_t rowBytes)
{
    PngReader reader{&data, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readPngBytes);
    png_read_info(png, info);
    const uint32_t height = png_get_image_height(png, info);
    for (uint32_t y = 0; y < height; ++y)
        png_read_row(png, rows + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The first call does the encoding. Both benchmarks call it before their loops, which keeps that
// work out of the timings.
const Page& page()
{
    static const Page built = [] {
        Page p;
        p.image = ostrel_test::mashTestPage(WIDTH, HEIGHT, 3);
        ostrel_test::MashEncodeOptions options;
        options.flags = 0x1A00;  // red and blue coded relative to green
        p.mash = ostrel_test::mashEncode(p.image, options).bytes;
        p.png = writePng(p.image);
        return p;
    }();
    return built;
}

void BM_Decode(benchmark::State& state)
{
    const Page& p = page();
    std::vector<uint8_t> out(p.image.pixels.size());
    for (auto _ : state) {
        if (ostrel::mashDecode(p.mash.data(), out.data(), static_cast<uint32_t>(p.mash.size())) !=
            OSTREL_S_OK)
            state.SkipWithError("Decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    // The buffer is overwritten on each pass, so this checks the result of the last one, outside
    // the timed loop.
    if (out != p.image.pixels)
        state.SkipWithError("Decode gave other pixels");
    // Counts output, not stream size: 2480 x 3508 x 3 = 26,099,520 bytes per iteration, so
    // different compression does not skew the comparison.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["stream_bytes"] = static_cast<double>(p.mash.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LibPng(benchmark::State& state)
{
    const Page& p = page();
    std::vector<uint8_t> out(p.image.pixels.size());
    for (auto _ : state) {
        if (!readPng(p.png, out.data(), p.image.rowBytes()))
            state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(out.data());
    }
    if (out != p.image.pixels)
        state.SkipWithError("libpng gave other pixels");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["stream_bytes"] = static_cast<double>(p.png.size());
}
BENCHMARK(BM_LibPng)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::ResultReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registered functions.
    const double decode = reporter.megabytesPerSecond("BM_Decode");
    const double png = reporter.megabytesPerSecond("BM_LibPng");
    // Both rates are needed for the ratio, so nothing is printed unless both are positive.
    if (decode > 0 && png > 0) {
        std::printf("page %ux%u, 24 bits: mash %zu bytes, PNG %zu bytes\n", WIDTH, HEIGHT,
                    page().mash.size(), page().png.size());
        std::printf("Decode %.0f MB/s, libpng %.0f MB/s, ratio %.2f\n", decode, png, decode / png);
    }
    benchmark::Shutdown();
    return 0;
}
