// ZELK_Status: one status record (code, reporting method, source file base name, line) and the
// library's status codes. Bit 31 of a code is the error bit (an error code is negative as a
// signed word), bit 30 the warning bit, bits 16 to 26 the category; the low 16 bits carry no
// meaning and code() clears them, so callers compare code() with SUCCESS.
#pragma once

#include <cstdint>

#include "zelk_utility.h"

namespace zelk {

class ZELK_Status : public ZELK_Utility {
public:
    static constexpr std::uint32_t SUCCESS = 0x00000000u;
    static constexpr std::uint32_t WARNING = 0x40000000u;
    static constexpr std::uint32_t WARNING_MEMORY = 0x40010000u;
    static constexpr std::uint32_t WARNING_OUTPUT = 0x40020000u;
    static constexpr std::uint32_t WARNING_VERSION = 0x40040000u;
    static constexpr std::uint32_t WARNING_ILLEGAL_OPERATION = 0x40080000u;
    static constexpr std::uint32_t WARNING_RESERVED_20 = 0x40100000u;
    static constexpr std::uint32_t WARNING_RESERVED_21 = 0x40200000u;
    static constexpr std::uint32_t WARNING_DATA = 0x40400000u;
    static constexpr std::uint32_t WARNING_ARGUMENT = 0x40800000u;
    static constexpr std::uint32_t WARNING_UNSUPPORTED = 0x41000000u;
    static constexpr std::uint32_t WARNING_RESERVED_25 = 0x42000000u;
    static constexpr std::uint32_t WARNING_RESERVED_26 = 0x44000000u;
    static constexpr std::uint32_t ERROR = 0x80000000u;
    static constexpr std::uint32_t ERROR_MEMORY = 0x80010000u;
    static constexpr std::uint32_t ERROR_OUTPUT = 0x80020000u;
    static constexpr std::uint32_t ERROR_VERSION = 0x80040000u;
    static constexpr std::uint32_t ERROR_ILLEGAL_OPERATION = 0x80080000u;
    static constexpr std::uint32_t ERROR_RESERVED_20 = 0x80100000u;
    static constexpr std::uint32_t ERROR_RESERVED_21 = 0x80200000u;
    static constexpr std::uint32_t ERROR_DATA = 0x80400000u;
    static constexpr std::uint32_t ERROR_ARGUMENT = 0x80800000u;
    static constexpr std::uint32_t ERROR_UNSUPPORTED = 0x81000000u;
    static constexpr std::uint32_t ERROR_RESERVED_25 = 0x82000000u;
    static constexpr std::uint32_t ERROR_RESERVED_26 = 0x84000000u;

    static constexpr std::uint32_t ERROR_BIT = 0x80000000u;
    static constexpr std::uint32_t WARNING_BIT = 0x40000000u;
    // Longest method or file name kept; longer ones are cut.
    static constexpr unsigned NAME_LENGTH = 255;

    // SUCCESS with both names empty and line 0.
    explicit ZELK_Status(ZELK_Manager* manager);
    // The file name is the part of path after its last '/' or '\'.
    ZELK_Status(ZELK_Manager* manager, std::uint32_t code, const char* function, const char* path,
                std::int32_t line);
    ZELK_Status(const ZELK_Status& other);
    ZELK_Status& operator=(const ZELK_Status& other);

    // The code with its low 16 bits cleared.
    std::uint32_t code() const { return static_cast<std::uint32_t>(code_) & 0xFFFF0000u; }
    // The code as it was reported.
    std::int32_t raw_code() const { return code_; }
    bool has_error() const { return code_ < 0; }
    bool has_warning() const { return (static_cast<std::uint32_t>(code_) & WARNING_BIT) != 0; }
    const char* function() const { return function_; }
    const char* file() const { return file_; }
    std::int32_t line() const { return line_; }

    // Takes over code, names and line of other; onto itself it changes nothing.
    void copy(const ZELK_Status& other);

private:
    std::int32_t code_;
    char function_[NAME_LENGTH + 1];
    char file_[NAME_LENGTH + 1];
    std::int32_t line_;
};

}  // namespace zelk
