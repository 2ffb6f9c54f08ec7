#include "zelk_status.h"

#include <cstring>

namespace zelk {
namespace {

// Copies at most ZELK_Status::NAME_LENGTH characters of text (null counts as empty).
void copy_name(char* out, const char* text)
{
    std::size_t n = 0;
    if (text != nullptr) {
        while (n < ZELK_Status::NAME_LENGTH && text[n] != '\0')
            ++n;
        std::memmove(out, text, n);
    }
    out[n] = '\0';
}

// The text after the later of the last '/' and the last '\'; the whole path without either.
const char* base_name(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    // Pointers are only ordered when both lie in the path.
    const char* last = slash == nullptr                            ? backslash
                       : backslash == nullptr || slash > backslash ? slash
                                                                   : backslash;
    return last != nullptr ? last + 1 : path;
}

}  // namespace

ZELK_Status::ZELK_Status(ZELK_Manager* manager)
    : ZELK_Utility(manager), code_(0), function_{}, file_{}, line_(0)
{
}

ZELK_Status::ZELK_Status(ZELK_Manager* manager, std::uint32_t code, const char* function,
                         const char* path, std::int32_t line)
    : ZELK_Utility(manager), code_(static_cast<std::int32_t>(code)), line_(line)
{
    copy_name(function_, function);
    copy_name(file_, base_name(path));
}

ZELK_Status::ZELK_Status(const ZELK_Status& other) : ZELK_Status(other.manager())
{
    copy(other);
}

ZELK_Status& ZELK_Status::operator=(const ZELK_Status& other)
{
    copy(other);
    return *this;
}

void ZELK_Status::copy(const ZELK_Status& other)
{
    if (&other == this)
        return;
    code_ = other.code_;
    copy_name(function_, other.function_);
    copy_name(file_, other.file_);
    line_ = other.line_;
}

}  // namespace zelk
