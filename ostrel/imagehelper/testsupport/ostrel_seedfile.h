// Test support for the seed writers of the fuzz targets: one seed is one file of bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ostrel_test {

// Writes bytes as the file folder/name; false when that fails.
inline bool writeSeed(const std::string& folder, const std::string& name,
                      const std::vector<std::uint8_t>& bytes)
{
    const std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace ostrel_test
