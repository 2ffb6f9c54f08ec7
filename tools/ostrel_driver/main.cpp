// ostrel_driver [library] [output folder]: plays the scanner's driver. It loads the library by
// file name, runs every job on built-in sample data, writes the results as BMP files and prints
// one line per job. Exits non-zero when the library cannot be loaded or a job fails.
#include <cstdio>
#include <filesystem>
#include <map>

#include "driver.h"

namespace ostrel_driver {

static std::map<std::string, Job>& jobs()
{
    static std::map<std::string, Job> table;
    return table;
}

JobRegistrar::JobRegistrar(const char* name, Job job)
{
    jobs().emplace(name, std::move(job));
}

}  // namespace ostrel_driver

int main(int argc, char** argv)
{
    const std::string libraryPath = argc > 1 ? argv[1] : OSTREL_DEFAULT_LIBRARY;
    const std::string outDir = argc > 2 ? argv[2] : "ostrel-output";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 2;
    }
    ostrel_test::OstrelLibrary library(libraryPath);
    if (!library.loaded()) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        return 2;
    }
    int failures = 0;
    for (auto& [name, job] : ostrel_driver::jobs()) {
        const ostrel_driver::JobResult result = job(library, outDir);
        std::printf("%-24s %s %s\n", name.c_str(), result.ok ? "ok  " : "FAIL",
                    result.summary.c_str());
        failures += result.ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
