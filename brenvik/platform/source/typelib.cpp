// Type libraries: the text form of the resource, the library object and its registration.
#include "typelib.h"

#include "com_object.h"
#include "module.h"
#include "platform_internal.h"
#include "registry.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Coclass {
    std::u16string name;
    GUID clsid;
    std::u16string help;
};

struct LibraryText {
    std::u16string name;
    std::u16string help;
    TLIBATTR attributes{};
    std::vector<Coclass> coclasses;
};

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first word of `s`, removed from it.
std::string_view word(std::string_view& s)
{
    s = trim(s);
    std::size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
    return w;
}

bool quoted(std::string_view s, std::u16string& out)
{
    s = trim(s);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return false;
    out = platform_internal::widen_utf8(s.substr(1, s.size() - 2));
    return true;
}

bool guid(std::string_view s, GUID& g)
{
    return guid_text::parse(trim(s), g);
}

bool number(std::string_view s, unsigned long limit, unsigned long& out)
{
    s = trim(s);
    if (s.empty())
        return false;
    std::string text(s);
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 0);
    return end != nullptr && *end == '\0' && out <= limit && text[0] != '-';
}

bool parse(std::string_view text, LibraryText& lib)
{
    bool has_name = false, has_uuid = false;
    lib.attributes.syskind = SYS_WIN64;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::string_view key = word(line);
        unsigned long n = 0;
        if (key == "library" && !line.empty() && line.find(' ') == std::string_view::npos) {
            lib.name = platform_internal::widen_utf8(line);
            has_name = true;
        } else if (key == "uuid" && guid(line, lib.attributes.guid)) {
            has_uuid = true;
        } else if (key == "version") {
            std::size_t dot = line.find('.');
            unsigned long minor = 0;
            if (dot == std::string_view::npos || !number(line.substr(0, dot), 0xFFFF, n) ||
                !number(line.substr(dot + 1), 0xFFFF, minor))
                return false;
            lib.attributes.wMajorVerNum = static_cast<WORD>(n);
            lib.attributes.wMinorVerNum = static_cast<WORD>(minor);
        } else if (key == "lcid" && number(line, 0xFFFFFFFFul, n)) {
            lib.attributes.lcid = static_cast<LCID>(n);
        } else if (key == "helpstring" && quoted(line, lib.help)) {
        } else if (key == "importlib" && !line.empty()) {
        } else if (key == "coclass") {
            Coclass c;
            c.name = platform_internal::widen_utf8(word(line));
            if (c.name.empty() || !guid(word(line), c.clsid) || !quoted(line, c.help))
                return false;
            lib.coclasses.push_back(std::move(c));
        } else {
            return false;
        }
    }
    return has_name && has_uuid;
}

class TypeLibrary final : public ITypeLib {
public:
    explicit TypeLibrary(LibraryText text) : text_(std::move(text)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        bool known = iid == IID_IUnknown || iid == IID_ITypeLib;
        return com_support::answer_interface(known ? static_cast<ITypeLib*>(this) : nullptr, this,
                                             object);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return com_support::release_counted(refs_, this); }
    UINT GetTypeInfoCount() override { return static_cast<UINT>(text_.coclasses.size()); }
    HRESULT GetTypeInfoGuid(UINT index, GUID* guid) override
    {
        if (guid == nullptr)
            return E_INVALIDARG;
        if (index >= text_.coclasses.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *guid = text_.coclasses[index].clsid;
        return S_OK;
    }
    HRESULT GetLibAttr(TLIBATTR** attributes) override
    {
        if (attributes == nullptr)
            return E_INVALIDARG;
        *attributes = new (std::nothrow) TLIBATTR(text_.attributes);
        return *attributes == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc_string, DWORD* help_context,
                             BSTR* help_file) override
    {
        if (index < -1 || index >= static_cast<INT>(text_.coclasses.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const std::u16string& n = index < 0 ? text_.name : text_.coclasses[index].name;
        const std::u16string& d = index < 0 ? text_.help : text_.coclasses[index].help;
        if (name != nullptr)
            *name = SysAllocString(n.c_str());
        if (doc_string != nullptr)
            *doc_string = d.empty() ? nullptr : SysAllocString(d.c_str());
        if (help_context != nullptr)
            *help_context = 0;
        if (help_file != nullptr)
            *help_file = nullptr;
        return S_OK;
    }
    void ReleaseTLibAttr(TLIBATTR* attributes) override { delete attributes; }

private:
    LibraryText text_;
    ULONG refs_ = 1;
};

// Creates `path` below `parent` and sets its default value to `text`.
LONG write_key(HKEY parent, const std::u16string& path, const std::u16string& text,
               HKEY* opened = nullptr)
{
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    if (opened != nullptr && rc == ERROR_SUCCESS)
        *opened = key;
    else
        RegCloseKey(key);
    return rc;
}

std::u16string hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lx", value);
    return platform_internal::widen(text);
}

std::u16string decimal(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", value);
    return platform_internal::widen(text);
}

}  // namespace

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** library)
{
    if (library == nullptr)
        return E_INVALIDARG;
    *library = nullptr;
    HMODULE module = GetModuleHandleW(path);
    HRSRC resource = module ? FindResourceW(module, MAKEINTRESOURCEW(1), u"TYPELIB") : nullptr;
    const void* data = LockResource(LoadResource(module, resource));
    if (data == nullptr)
        return TYPE_E_CANTLOADLIBRARY;
    LibraryText text;
    if (!parse(std::string_view(static_cast<const char*>(data), SizeofResource(module, resource)),
               text))
        return TYPE_E_INVDATAREAD;
    *library = new (std::nothrow) TypeLibrary(std::move(text));
    return *library == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR path, LPCOLESTR help_folder)
{
    if (library == nullptr || path == nullptr)
        return E_INVALIDARG;
    TLIBATTR* attributes = nullptr;
    if (HRESULT hr = library->GetLibAttr(&attributes); FAILED(hr))
        return hr;
    OLECHAR libid[39];
    StringFromGUID2(attributes->guid, libid, 39);
    std::u16string version =
        decimal(attributes->wMajorVerNum) + u"." + decimal(attributes->wMinorVerNum);
    std::u16string lcid = hex(attributes->lcid);
    library->ReleaseTLibAttr(attributes);

    BSTR name = nullptr, help = nullptr;
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    std::u16string title = help != nullptr ? help : name != nullptr ? name : u"";
    SysFreeString(name);
    SysFreeString(help);

    std::u16string file(path);
    std::u16string folder = help_folder != nullptr ? std::u16string(help_folder)
                                                   : file.substr(0, file.find_last_of(u"/\\") + 1);
    HKEY key = nullptr;
    LONG rc = write_key(HKEY_CLASSES_ROOT, u"TypeLib\\" + std::u16string(libid) + u"\\" + version,
                        title, &key);
    if (rc == ERROR_SUCCESS) {
        rc = write_key(key, u"FLAGS", u"0");
        if (rc == ERROR_SUCCESS)
            rc = write_key(key, u"HELPDIR", folder);
        if (rc == ERROR_SUCCESS)
            rc = write_key(key, lcid + u"\\win64", file);
        RegCloseKey(key);
    }
    return HRESULT_FROM_WIN32(rc);
}
