// The registry-script interpreter: tokens, then a tree of key entries, then registry calls.
#include "registrar.h"

#include "module.h"
#include "platform_internal.h"
#include "registry.h"

#include <optional>
#include <string>
#include <vector>

using platform_internal::equal_ignoring_case;

namespace {

// ---- Tokens

enum class TokenKind { word, quoted, open, close, equals };

struct Token {
    TokenKind kind;
    std::u16string raw;   // as written: keywords and roots are recognised on this
    std::u16string text;  // after substitution of the replacement variables
};

bool is_space(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool tokenise(std::u16string_view s, std::vector<Token>& tokens)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (is_space(s[i])) {
            ++i;
        } else if (s[i] == u'=') {
            tokens.push_back({TokenKind::equals, u"=", u"="});
            ++i;
        } else if (s[i] == u'\'') {
            std::u16string text;
            for (++i;; ++i) {
                if (i >= s.size())
                    return false;  // unterminated quote
                if (s[i] == u'\'') {
                    if (i + 1 < s.size() && s[i + 1] == u'\'') {
                        text += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i];
            }
            tokens.push_back({TokenKind::quoted, text, text});
        } else {
            std::size_t start = i;
            while (i < s.size() && !is_space(s[i]) && s[i] != u'=' && s[i] != u'\'')
                ++i;
            std::u16string word(s.substr(start, i - start));
            TokenKind kind = word == u"{"   ? TokenKind::open
                             : word == u"}" ? TokenKind::close
                                            : TokenKind::word;
            tokens.push_back({kind, word, word});
        }
    }
    return true;
}

// Replaces %NAME% in one token's text; false for an unknown or unterminated variable.
bool substitute(Token& token, const RegistrarReplacement* replacements, std::size_t count)
{
    const std::u16string& in = token.raw;
    std::u16string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'%') {
            out += in[i];
            continue;
        }
        std::size_t end = in.find(u'%', i + 1);
        if (end == std::u16string::npos)
            return false;
        std::u16string_view name(in.data() + i + 1, end - i - 1);
        if (name.empty()) {
            out += u'%';
        } else {
            const RegistrarReplacement* found = nullptr;
            for (std::size_t r = 0; r < count; ++r)
                if (replacements[r].name != nullptr &&
                    equal_ignoring_case(replacements[r].name, name))
                    found = &replacements[r];
            if (found == nullptr)
                return false;
            out += found->value != nullptr ? found->value : u"";
        }
        i = end;
    }
    token.text = out;
    return true;
}

// ---- Script tree

enum class KeyFlag { plain, no_remove, force_remove, remove };

struct ScriptValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

struct KeyEntry {
    KeyFlag flag = KeyFlag::plain;
    std::u16string name;
    std::optional<ScriptValue> default_value;
    std::vector<std::pair<std::u16string, ScriptValue>> values;
    std::vector<KeyEntry> keys;
};

struct RootEntry {
    HKEY root;
    std::vector<KeyEntry> keys;
};

class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool parse(std::vector<RootEntry>& roots)
    {
        while (pos_ < tokens_.size()) {
            const Token* name = take(TokenKind::word);
            HKEY root = name ? root_of(name->raw) : nullptr;
            if (root == nullptr || !take(TokenKind::open))
                return false;
            RootEntry entry{root, {}};
            KeyEntry holder;
            if (!body(holder, false))
                return false;
            entry.keys = std::move(holder.keys);
            roots.push_back(std::move(entry));
        }
        return true;
    }

private:
    static HKEY root_of(const std::u16string& name)
    {
        if (equal_ignoring_case(name, u"HKCR") || equal_ignoring_case(name, u"HKEY_CLASSES_ROOT"))
            return HKEY_CLASSES_ROOT;
        if (equal_ignoring_case(name, u"HKLM") || equal_ignoring_case(name, u"HKEY_LOCAL_MACHINE"))
            return HKEY_LOCAL_MACHINE;
        if (equal_ignoring_case(name, u"HKCU") || equal_ignoring_case(name, u"HKEY_CURRENT_USER"))
            return HKEY_CURRENT_USER;
        return nullptr;
    }

    const Token* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }

    const Token* take(TokenKind kind)
    {
        const Token* t = peek();
        if (t == nullptr || t->kind != kind)
            return nullptr;
        ++pos_;
        return t;
    }

    const Token* take_name()
    {
        const Token* t = peek();
        if (t == nullptr || (t->kind != TokenKind::word && t->kind != TokenKind::quoted))
            return nullptr;
        ++pos_;
        return t;
    }

    // Keys and, when allowed, named values up to the closing brace.
    bool body(KeyEntry& owner, bool values_allowed)
    {
        for (;;) {
            const Token* t = peek();
            if (t == nullptr)
                return false;
            if (t->kind == TokenKind::close) {
                ++pos_;
                return true;
            }
            if (t->kind == TokenKind::word && equal_ignoring_case(t->raw, u"val")) {
                ++pos_;
                const Token* name = take_name();
                ScriptValue v;
                if (!values_allowed || name == nullptr || !take(TokenKind::equals) || !value(v))
                    return false;
                owner.values.emplace_back(name->text, std::move(v));
                continue;
            }
            KeyEntry key;
            if (!key_entry(key))
                return false;
            owner.keys.push_back(std::move(key));
        }
    }

    bool key_entry(KeyEntry& key)
    {
        const Token* t = peek();
        if (t != nullptr && t->kind == TokenKind::word) {
            if (equal_ignoring_case(t->raw, u"NoRemove"))
                key.flag = KeyFlag::no_remove;
            else if (equal_ignoring_case(t->raw, u"ForceRemove"))
                key.flag = KeyFlag::force_remove;
            else if (equal_ignoring_case(t->raw, u"Delete"))
                key.flag = KeyFlag::remove;
            if (key.flag != KeyFlag::plain)
                ++pos_;
        }
        const Token* name = take_name();
        if (name == nullptr || name->text.empty())
            return false;
        key.name = name->text;
        if (take(TokenKind::equals)) {
            ScriptValue v;
            if (!value(v))
                return false;
            key.default_value = std::move(v);
        }
        if (take(TokenKind::open))
            return body(key, true);
        return true;
    }

    bool value(ScriptValue& v)
    {
        const Token* kind = take(TokenKind::word);
        const Token* text = take(TokenKind::quoted);
        if (kind == nullptr || text == nullptr)
            return false;
        if (equal_ignoring_case(kind->raw, u"s")) {
            v.type = REG_SZ;
            const auto* p = reinterpret_cast<const BYTE*>(text->text.c_str());
            v.bytes.assign(p, p + (text->text.size() + 1) * sizeof(char16_t));
            return true;
        }
        if (equal_ignoring_case(kind->raw, u"d"))
            return dword(text->text, v);
        if (equal_ignoring_case(kind->raw, u"b"))
            return binary(text->text, v);
        return false;
    }

    static bool dword(const std::u16string& text, ScriptValue& v)
    {
        bool hex = text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
        std::uint64_t n = 0;
        std::size_t start = hex ? 2 : 0;
        if (text.size() <= start)
            return false;
        for (std::size_t i = start; i < text.size(); ++i) {
            int d = hex ? guid_hex(text[i])
                        : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
            if (d < 0)
                return false;
            n = n * (hex ? 16 : 10) + static_cast<unsigned>(d);
            if (n > 0xFFFFFFFFu)
                return false;
        }
        DWORD value = static_cast<DWORD>(n);
        v.type = REG_DWORD;
        const auto* p = reinterpret_cast<const BYTE*>(&value);
        v.bytes.assign(p, p + sizeof value);
        return true;
    }

    static bool binary(const std::u16string& text, ScriptValue& v)
    {
        if (text.size() % 2 != 0)
            return false;
        v.type = REG_BINARY;
        for (std::size_t i = 0; i < text.size(); i += 2) {
            int hi = guid_hex(text[i]), lo = guid_hex(text[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            v.bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
        }
        return true;
    }

    static int guid_hex(char16_t c)
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    const std::vector<Token>& tokens_;
    std::size_t pos_ = 0;
};

// ---- Running the tree

constexpr REGSAM script_rights = KEY_READ | KEY_WRITE;

// Deletes a key with all its subkeys; ERROR_FILE_NOT_FOUND when it is absent.
LONG delete_tree(HKEY parent, const std::u16string& name)
{
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS)
        return rc;
    std::vector<std::u16string> children;
    WCHAR child[256];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 256;
        rc = RegEnumKeyExW(key, i, child, &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        children.emplace_back(child, chars);
    }
    if (rc == ERROR_NO_MORE_ITEMS)
        rc = ERROR_SUCCESS;
    for (const std::u16string& c : children) {
        if (rc != ERROR_SUCCESS)
            break;
        rc = delete_tree(key, c);
        if (rc == ERROR_FILE_NOT_FOUND)
            rc = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return rc != ERROR_SUCCESS ? rc : RegDeleteKeyW(parent, name.c_str());
}

LONG set(HKEY key, const char16_t* name, const ScriptValue& v)
{
    return RegSetValueExW(key, name, 0, v.type, v.bytes.data(), static_cast<DWORD>(v.bytes.size()));
}

LONG register_key(HKEY parent, const KeyEntry& entry)
{
    if (entry.flag == KeyFlag::remove || entry.flag == KeyFlag::force_remove) {
        LONG rc = delete_tree(parent, entry.name);
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
            return rc;
        if (entry.flag == KeyFlag::remove)
            return ERROR_SUCCESS;
    }
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(parent, entry.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              script_rights, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (entry.default_value)
        rc = set(key, nullptr, *entry.default_value);
    for (std::size_t i = 0; rc == ERROR_SUCCESS && i < entry.values.size(); ++i)
        rc = set(key, entry.values[i].first.c_str(), entry.values[i].second);
    for (std::size_t i = 0; rc == ERROR_SUCCESS && i < entry.keys.size(); ++i)
        rc = register_key(key, entry.keys[i]);
    RegCloseKey(key);
    return rc;
}

// Keeps the first real failure; absent keys and values are none.
void note(LONG rc, LONG& first)
{
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND && first == ERROR_SUCCESS)
        first = rc;
}

void unregister_key(HKEY parent, const KeyEntry& entry, LONG& first)
{
    if (entry.flag == KeyFlag::remove)
        return;
    if (entry.flag == KeyFlag::force_remove) {
        note(delete_tree(parent, entry.name), first);
        return;
    }
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(parent, entry.name.c_str(), 0, script_rights, &key);
    if (rc != ERROR_SUCCESS) {
        note(rc, first);
        return;
    }
    for (const KeyEntry& sub : entry.keys)
        unregister_key(key, sub, first);
    bool empty = false;
    if (entry.flag == KeyFlag::plain) {
        WCHAR name[256];
        DWORD chars = 256;
        rc = RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        empty = rc == ERROR_NO_MORE_ITEMS;
        if (!empty && rc != ERROR_SUCCESS)
            note(rc, first);
    }
    if (!empty)
        for (const auto& [name, value] : entry.values)
            note(RegDeleteValueW(key, name.c_str()), first);
    RegCloseKey(key);
    if (empty)
        note(RegDeleteKeyW(parent, entry.name.c_str()), first);
}

}  // namespace

HRESULT RegistrarRunScript(LPCOLESTR script, BOOL do_register,
                           const RegistrarReplacement* replacements, std::size_t count)
{
    if (script == nullptr)
        return E_INVALIDARG;
    std::vector<Token> tokens;
    if (!tokenise(script, tokens))
        return E_INVALIDARG;
    for (Token& t : tokens)
        if ((t.kind == TokenKind::word || t.kind == TokenKind::quoted) &&
            !substitute(t, replacements, count))
            return E_INVALIDARG;
    std::vector<RootEntry> roots;
    if (!Parser(tokens).parse(roots))
        return E_INVALIDARG;
    LONG first = ERROR_SUCCESS;
    for (const RootEntry& root : roots)
        for (const KeyEntry& key : root.keys) {
            if (do_register) {
                if (LONG rc = register_key(root.root, key); rc != ERROR_SUCCESS)
                    return HRESULT_FROM_WIN32(rc);
            } else {
                unregister_key(root.root, key, first);
            }
        }
    return HRESULT_FROM_WIN32(first);
}

HRESULT RegistrarRunResource(HINSTANCE module, UINT id, BOOL do_register,
                             const RegistrarReplacement* replacements, std::size_t count)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), u"REGISTRY");
    const void* data = LockResource(LoadResource(module, resource));
    if (data == nullptr)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    std::u16string script = platform_internal::widen_utf8(
        std::string_view(static_cast<const char*>(data), SizeofResource(module, resource)));
    return RegistrarRunScript(script.c_str(), do_register, replacements, count);
}
