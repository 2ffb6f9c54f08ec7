// Dialog templates: parsing and building the dialog window with its controls (see
// dialog_template.h).
#include "dialog_template.h"

#include "platform_internal.h"
#include "window_internal.h"

#include <cstdlib>

namespace platform_internal {
namespace {

// Reads the fields of one line: bare words, and quoted texts with their escapes undone.
class Fields {
public:
    explicit Fields(std::string_view line) : line_(line) {}

    bool word(std::string& out)
    {
        skip_spaces();
        if (pos_ >= line_.size() || line_[pos_] == '"') {
            return false;
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ') {
            ++pos_;
        }
        out = std::string(line_.substr(start, pos_ - start));
        return true;
    }

    bool number(long long& out)
    {
        std::string text;
        if (!word(text)) {
            return false;
        }
        char* end = nullptr;
        out = std::strtoll(text.c_str(), &end, 0);
        return end != nullptr && *end == '\0' && out >= -0x80000000LL && out <= 0xFFFFFFFFLL;
    }

    template <typename T> bool number_as(T& out)
    {
        long long value = 0;
        if (!number(value)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    }

    bool quoted(std::u16string& out)
    {
        skip_spaces();
        if (pos_ >= line_.size() || line_[pos_] != '"') {
            return false;
        }
        std::string bytes;
        for (++pos_; pos_ < line_.size(); ++pos_) {
            char c = line_[pos_];
            if (c == '"') {
                ++pos_;
                out = widen_utf8(bytes);
                return true;
            }
            if (c == '\\' && pos_ + 1 < line_.size()) {
                c = line_[++pos_];
                c = c == 'n' ? '\n' : c;
            }
            bytes += c;
        }
        return false;
    }

    bool at_end()
    {
        skip_spaces();
        return pos_ >= line_.size();
    }

private:
    void skip_spaces()
    {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) {
            ++pos_;
        }
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

bool parse_dialog_line(Fields& f, DialogTemplate& out)
{
    return f.number_as(out.x) && f.number_as(out.y) && f.number_as(out.cx) && f.number_as(out.cy) &&
           f.number_as(out.style) && f.quoted(out.caption) && f.quoted(out.font) &&
           f.number_as(out.points) && f.at_end();
}

bool parse_control_line(Fields& f, DialogItemTemplate& out)
{
    std::string window_class;
    if (!f.number_as(out.id) || !f.word(window_class) || !f.number_as(out.x) ||
        !f.number_as(out.y) || !f.number_as(out.cx) || !f.number_as(out.cy) ||
        !f.number_as(out.style) || !f.quoted(out.text) || !f.at_end()) {
        return false;
    }
    if (window_class != "BUTTON" && window_class != "STATIC" && window_class != "EDIT") {
        return false;
    }
    out.window_class = widen(window_class);
    return true;
}

RECT pixels(int x, int y, int cx, int cy)
{
    const LONG left = MulDiv(x, 6, 4);
    const LONG top = MulDiv(y, 13, 8);
    return RECT{left, top, left + MulDiv(cx, 6, 4), top + MulDiv(cy, 13, 8)};
}

}  // namespace

std::optional<DialogTemplate> parse_dialog_template(std::string_view text)
{
    DialogTemplate result;
    bool have_dialog = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        Fields fields(line);
        std::string keyword;
        if (!fields.word(keyword)) {
            if (fields.at_end()) {
                continue;
            }
            return std::nullopt;
        }
        if (keyword == "DIALOG" && !have_dialog) {
            if (!parse_dialog_line(fields, result)) {
                return std::nullopt;
            }
            have_dialog = true;
        } else if (keyword == "CONTROL" && have_dialog) {
            DialogItemTemplate item;
            if (!parse_control_line(fields, item)) {
                return std::nullopt;
            }
            result.items.push_back(item);
        } else {
            return std::nullopt;
        }
    }
    if (!have_dialog) {
        return std::nullopt;
    }
    return result;
}

HWND create_dialog_window(const DialogTemplate& dialog, HWND parent, DLGPROC procedure)
{
    HWND window = create_window(HWND__::Kind::dialog, parent, 0, dialog.caption, dialog.style,
                                pixels(dialog.x, dialog.y, dialog.cx, dialog.cy));
    window->procedure = procedure;
    for (const DialogItemTemplate& item : dialog.items) {
        HWND__::Kind kind = HWND__::Kind::static_text;
        if (item.window_class == u"BUTTON") {
            kind = HWND__::Kind::button;
        } else if (item.window_class == u"EDIT") {
            kind = HWND__::Kind::edit;
        }
        create_window(kind, window, item.id, item.text, item.style,
                      pixels(item.x, item.y, item.cx, item.cy));
    }
    return window;
}

}  // namespace platform_internal
