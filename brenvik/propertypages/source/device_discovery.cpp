// Device discovery: the selection's item names, the WIA device, and the instance key whose
// "DeviceID" names the device.
#include "device_discovery.h"

#include "debug_output.h"
#include "oleauto.h"
#include "registry.h"
#include "unknwn.h"

#include <algorithm>
#include <cstring>

namespace {

// Buffer sizes of the lookup: subkey names up to 260 characters, "DeviceID" up to 520 bytes,
// instance key paths up to 260 characters.
constexpr DWORD kNameChars = 261;
constexpr DWORD kDeviceIdBytes = 520;
constexpr std::size_t kKeyPathChars = 260;

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

void Trace(const std::u16string& text)
{
    OutputDebugStringW(text.c_str());
}

// The "DeviceID" text of an open instance key: the buffer cleared before the read and the text
// ended at the length read, so a failed read gives "" and never an earlier key's text.
std::u16string ReadDeviceId(HKEY key)
{
    char16_t buffer[kDeviceIdBytes / 2 + 1] = {};
    DWORD bytes = kDeviceIdBytes;
    if (RegQueryValueExW(key, u"DeviceID", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                         &bytes) != ERROR_SUCCESS)
        return {};
    std::u16string_view text(buffer, bytes / sizeof(char16_t));
    return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace

std::optional<std::u16string> ClassKeyPath(std::u16string_view device_path,
                                           std::u16string_view subkey, std::size_t buffer_chars)
{
    std::u16string path = kClassKeyPath;
    path += u'\\';
    path += device_path;
    if (!subkey.empty()) {
        path += u'\\';
        path += subkey;
    }
    if (path.size() + 1 > buffer_chars)
        return std::nullopt;
    return path;
}

WiaItemNames GetWiaItemNames(IDataObject* data)
{
    WiaItemNames names;
    if (data == nullptr)
        return names;
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"WIAItemNames")), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return names;
    const auto* bytes = medium.tymed == TYMED_HGLOBAL
                            ? static_cast<const BYTE*>(GlobalLock(medium.hGlobal))
                            : nullptr;
    if (bytes != nullptr) {
        // Only whole characters inside the block count; the names must close inside it.
        std::size_t units = GlobalSize(medium.hGlobal) / sizeof(char16_t);
        std::vector<char16_t> text(units);
        if (units != 0)
            std::memcpy(text.data(), bytes, units * sizeof(char16_t));
        std::size_t i = 0;
        int count = 0;
        while (i < units && text[i] != u'\0') {
            ++count;
            while (i < units && text[i] != u'\0')
                ++i;
            ++i;  // past the name's terminator
        }
        if (i < units) {  // text[i] is the closing empty string
            text.resize(i + 1);
            names.block = std::move(text);
            names.count = count;
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return names;
}

HRESULT CreateWiaDevice(const char16_t* device_id, IWiaItem** item)
{
    IWiaDevMgr* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WiaDevMgr, nullptr, CLSCTX_LOCAL_SERVER, IID_IWiaDevMgr,
                                  reinterpret_cast<void**>(&manager));
    if (FAILED(hr))
        return hr;
    BSTR id = SysAllocString(device_id);
    if (id == nullptr) {
        manager->Release();
        return E_OUTOFMEMORY;
    }
    hr = manager->CreateDevice(id, item);
    SysFreeString(id);
    manager->Release();
    return hr;
}

std::optional<std::u16string> FindDeviceInstanceKey(const char16_t* device_id)
{
    const std::u16string wanted = device_id != nullptr ? device_id : u"";
    if (wanted.empty())
        return std::nullopt;  // would match every instance without a "DeviceID"
    const std::u16string class_path = std::u16string(kClassKeyPath) + u"\\" + kImagingClassGuid;
    HKEY class_key_handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, class_path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS,
                      &class_key_handle) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::u16string> found;
    char16_t name[kNameChars];
    for (DWORD index = 0; !found; ++index) {
        DWORD chars = kNameChars;
        if (RegEnumKeyExW(class_key_handle, index, name, &chars, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS)
            break;
        const std::u16string device_path = std::u16string(kImagingClassGuid) + u"\\" + name;
        std::optional<std::u16string> path = ClassKeyPath(device_path, u"", kKeyPathChars);
        HKEY instance = nullptr;
        if (path) {
            Trace(*path);
            Trace(u"\n");
        }
        if (!path || RegOpenKeyExW(HKEY_LOCAL_MACHINE, path->c_str(), 0, KEY_ALL_ACCESS,
                                   &instance) != ERROR_SUCCESS) {
            Trace(u"Subkey open error\n");
            continue;
        }
        std::u16string value = ReadDeviceId(instance);
        RegCloseKey(instance);
        if (EqualIgnoringCase(value, wanted)) {
            Trace(u"found ClassId: ");
            Trace(wanted);
            Trace(u"->");
            Trace(device_path);
            Trace(u"\n");
            found = device_path;
        } else {
            Trace(u"unmatch ClassId:");
            Trace(wanted);
            Trace(u"->");
            Trace(value);
            Trace(u"\n");
        }
    }
    RegCloseKey(class_key_handle);
    return found;
}
