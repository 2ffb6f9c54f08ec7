// Dialog templates: the data of a module's RT_DIALOG resources.
//
// A template is UTF-8 text, one line per element, fields separated by spaces, texts in double
// quotes (\" \\ and \n escaped), numbers in decimal or 0x-hexadecimal:
//   DIALOG <x> <y> <cx> <cy> <style> "<caption>" "<font>" <points>
//   CONTROL <id> <class> <x> <y> <cx> <cy> <style> "<text>"
// Positions and sizes are dialog units; the classes are BUTTON, STATIC and EDIT. The first line
// is the DIALOG line; the controls follow in z-order (the first on top) and tab order.
#pragma once

#include "winuser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_internal {

struct DialogItemTemplate {
    int id = 0;
    std::u16string window_class;  // upper case
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    std::u16string text;
};

struct DialogTemplate {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    std::u16string caption;
    std::u16string font;
    int points = 0;
    std::vector<DialogItemTemplate> items;
};

// Null for text that does not follow the format, a class it does not know, or no DIALOG line.
std::optional<DialogTemplate> parse_dialog_template(std::string_view text);

// The template of dialog `id` in the module's resources (user's language first, as
// FindResourceW looks), parsed; null when missing or malformed.
std::optional<DialogTemplate> load_dialog_template(HINSTANCE instance, LPCWSTR id);

// Creates the dialog window and its controls as children of `parent` (may be null), with the
// procedure (may be null), without sending any message. Null when `dialog` is malformed.
HWND create_dialog_window(const DialogTemplate& dialog, HWND parent, DLGPROC procedure);

}  // namespace platform_internal
