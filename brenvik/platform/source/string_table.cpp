// LoadStringW over the module's string tables (one RT_STRING resource per language, UTF-8
// lines "<id> <text>" with "\n" and "\\" escaped).
#include "module.h"
#include "platform_internal.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Parsed tables, kept for the lifetime of the process so that LoadStringW can hand out
// read-only pointers as the platform does.
std::mutex cache_lock;
std::map<const BYTE*, std::map<UINT, std::u16string>> cache;

std::u16string unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return platform_internal::widen_utf8(out);
}

const std::map<UINT, std::u16string>& parsed(const BYTE* data, DWORD size)
{
    auto [it, inserted] = cache.try_emplace(data);
    if (!inserted)
        return it->second;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t space = line.find(' ');
        if (space == 0 || space == std::string_view::npos)
            continue;
        UINT id = 0;
        bool digits = true;
        for (char c : line.substr(0, space)) {
            digits = digits && c >= '0' && c <= '9' && id < 0x10000;
            id = id * 10 + static_cast<UINT>(c - '0');
        }
        if (digits && id < 0x10000)
            it->second[id] = unescape(line.substr(space + 1));
    }
    return it->second;
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int chars)
{
    if (buffer == nullptr || chars < 0)
        return 0;
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(1), RT_STRING);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    if (data == nullptr) {
        if (chars > 0)
            buffer[0] = u'\0';
        return 0;
    }
    std::lock_guard guard(cache_lock);
    const auto& table = parsed(data, SizeofResource(instance, resource));
    auto it = table.find(id);
    if (chars == 0) {
        // The caller receives a pointer to the text itself.
        const char16_t* text = it == table.end() ? nullptr : it->second.c_str();
        std::copy_n(reinterpret_cast<const BYTE*>(&text), sizeof text,
                    reinterpret_cast<BYTE*>(buffer));
        return it == table.end() ? 0 : static_cast<int>(it->second.size());
    }
    if (it == table.end()) {
        buffer[0] = u'\0';
        return 0;
    }
    int n = std::min(static_cast<int>(it->second.size()), chars - 1);
    std::copy_n(it->second.begin(), n, buffer);
    buffer[n] = u'\0';
    return n;
}
