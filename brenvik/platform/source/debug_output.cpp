// The debugger-output sink: every string passed to OutputDebugString, in order.
#include "debug_output.h"

#include "platform_internal.h"
#include "platform_test.h"

#include <mutex>

namespace {

std::mutex sink_lock;
std::vector<std::u16string> sink;

}  // namespace

void OutputDebugStringW(LPCWSTR text)
{
    std::lock_guard guard(sink_lock);
    sink.emplace_back(text != nullptr ? text : u"");
}

void OutputDebugStringA(LPCSTR text)
{
    std::u16string wide = platform_internal::widen(text != nullptr ? text : "");
    OutputDebugStringW(wide.c_str());
}

namespace platform_internal {

void reset_debug_output()
{
    std::lock_guard guard(sink_lock);
    sink.clear();
}

}  // namespace platform_internal

namespace platform_test {

std::vector<std::u16string> debug_output()
{
    std::lock_guard guard(sink_lock);
    return sink;
}

std::string debug_text()
{
    std::lock_guard guard(sink_lock);
    std::string text;
    for (const std::u16string& s : sink)
        text += platform_internal::to_utf8(s);
    return text;
}

void clear_debug_output()
{
    platform_internal::reset_debug_output();
}

void reset()
{
    platform_internal::reset_registry();
    platform_internal::reset_com();
    platform_internal::reset_debug_output();
    platform_internal::reset_modules();
    platform_internal::reset_windows_and_services();
}

}  // namespace platform_test
