// Loading and saving the device settings of the two pages (see device_settings.h).
#include "device_settings.h"

#include "blowfish.h"
#include "debug_output.h"
#include "device_discovery.h"
#include "password.h"
#include "shell_extension.h"
#include "wia_service.h"
#include "winsvc.h"

#include <string>

namespace brenvik {
namespace {

constexpr std::size_t kKeyPathChars = 260;
constexpr std::size_t kFriendlyNameChars = 300;

constexpr char kOpenError[] = "[UI] ERROR: RegOpenKeyEx DeviceData\n";
constexpr char kFirstValueError[] = "[UI] ERROR: RegQueryValueEx/RegSetValueEx\n";
constexpr char kSecondValueError[] = "[UI] ERROR: RegQueryValueEx/RegSetValueEx #2\n";

const WCHAR* DevicePath(ShellPropertyExtension* object)
{
    return object != nullptr ? object->DevicePath() : nullptr;
}

// The key path of the device (with its `subkey`), or empty when it does not fit its buffer.
std::u16string KeyPath(const WCHAR* device_path, const char16_t* subkey)
{
    return ClassKeyPath(device_path, subkey, kKeyPathChars).value_or(std::u16string());
}

// Opens the settings key with full access, tracing its path first.
HRESULT OpenSettingsKey(ShellPropertyExtension* object, HKEY* key)
{
    const WCHAR* device_path = DevicePath(object);
    if (device_path == nullptr) {
        return E_FAIL;
    }
    const std::u16string path = KeyPath(device_path, u"DeviceData");
    if (!path.empty()) {
        OutputDebugStringW((u"[UI] Registory = " + path + u"\n").c_str());
    }
    if (path.empty() ||
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, key) != ERROR_SUCCESS) {
        OutputDebugStringA(kOpenError);
        return E_FAIL;
    }
    return S_OK;
}

// A check-box value; 1 when it is missing or unreadable (traced with `error`).
DWORD ReadFlag(HKEY key, LPCWSTR name, const char* error)
{
    DWORD value = 1;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS) {
        OutputDebugStringA(error);
        value = 1;
    }
    return value;
}

bool WriteFlag(HKEY key, LPCWSTR name, HWND page, int check_box, const char* error)
{
    const DWORD value = IsDlgButtonChecked(page, check_box) == BST_CHECKED ? 1 : 0;
    if (RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) != ERROR_SUCCESS) {
        OutputDebugStringA(error);
        return false;
    }
    return true;
}

LONG WriteText(HKEY key, LPCWSTR name, const std::u16string& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

void MoveControl(HWND page, int control, int x, int y)
{
    SetWindowPos(GetDlgItem(page, control), nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HRESULT LoadPreferenceSettings(ShellPropertyExtension* object, HWND page)
{
    HKEY key = nullptr;
    if (FAILED(OpenSettingsKey(object, &key))) {
        return E_FAIL;
    }
    if (ReadFlag(key, u"sRGB Conversion", kFirstValueError) != 0) {
        CheckDlgButton(page, kSrgbCheckBox, BST_CHECKED);
    }
    if (ReadFlag(key, u"Edge erase", kSecondValueError) != 0) {
        CheckDlgButton(page, kEdgeEraseCheckBox, BST_CHECKED);
    }
    RegCloseKey(key);
    return S_OK;
}

HRESULT SavePreferenceSettings(ShellPropertyExtension* object, HWND page)
{
    HKEY key = nullptr;
    if (FAILED(OpenSettingsKey(object, &key))) {
        return E_FAIL;
    }
    const bool saved = WriteFlag(key, u"sRGB Conversion", page, kSrgbCheckBox, kFirstValueError) &&
                       WriteFlag(key, u"Edge erase", page, kEdgeEraseCheckBox, kSecondValueError);
    RegCloseKey(key);
    return saved ? S_OK : E_FAIL;
}

HRESULT LoadConnectionSettings(ShellPropertyExtension* object, HWND page)
{
    HKEY key = nullptr;
    if (FAILED(OpenSettingsKey(object, &key))) {
        return E_FAIL;
    }
    WCHAR password[kPasswordTextChars] = {};
    LoadPassword(password, key);
    SetDlgItemTextW(page, kPasswordEdit, password);
    WipeBytes(password, sizeof password);
    SendDlgItemMessageW(page, kPasswordEdit, EM_LIMITTEXT, 127, 0);

    // At most 520 bytes are read; the extra character keeps the text terminated even when the
    // value has no terminator of its own.
    WCHAR address[261] = {};
    DWORD size = 520;
    if (RegQueryValueExW(key, u"IP Address", nullptr, nullptr, reinterpret_cast<BYTE*>(address),
                         &size) == ERROR_SUCCESS) {
        address[size / sizeof(WCHAR)] = u'\0';
        SendDlgItemMessageW(page, kAddressEdit, EM_LIMITTEXT, 256, 0);
        SetDlgItemTextW(page, kAddressEdit, address);
    } else {
        HideNetworkControls(object, page);
    }
    RegCloseKey(key);
    return S_OK;
}

void HideNetworkControls(ShellPropertyExtension*, HWND page)
{
    OutputDebugStringA("[UI] Show Connection tab without network controls\n");
    for (int control : {kAddressLabel, kAddressEdit}) {
        HWND window = GetDlgItem(page, control);
        ShowWindow(window, SW_HIDE);
        EnableWindow(window, FALSE);
    }
    MoveControl(page, kPasswordNote, 10, 6);
    MoveControl(page, kPasswordLabel, 10, 33);
    MoveControl(page, kPasswordEdit, 10, 49);
}

HRESULT SaveConnectionSettings(ShellPropertyExtension* object, HWND page)
{
    HKEY key = nullptr;
    if (FAILED(OpenSettingsKey(object, &key))) {
        return E_FAIL;
    }
    WCHAR password[kPasswordTextChars] = {};
    GetDlgItemTextW(page, kPasswordEdit, password, kPasswordTextChars);
    HRESULT result = SavePassword(password, key);
    WipeBytes(password, sizeof password);

    if (SUCCEEDED(result) && IsWindowEnabled(GetDlgItem(page, kAddressEdit))) {
        WCHAR address[260] = {};
        GetDlgItemTextW(page, kAddressEdit, address, 260);
        if (WriteText(key, u"IP Address", address) != ERROR_SUCCESS) {
            OutputDebugStringA("[UI] ERROR: RegQueryValueEx/SetIPAddress\n");
            result = E_FAIL;
        } else {
            result = WriteFriendlyName(object, kModelName, address);
        }
    }
    RegCloseKey(key);
    return result;
}

HRESULT WriteFriendlyName(ShellPropertyExtension* object, LPCWSTR model, LPCWSTR address)
{
    const WCHAR* device_path = DevicePath(object);
    if (device_path == nullptr || model == nullptr || address == nullptr) {
        return E_FAIL;
    }
    const std::u16string name = std::u16string(model) + u" (" + address + u")";
    if (name.size() + 1 > kFriendlyNameChars) {
        return kInsufficientBuffer;
    }
    const std::u16string path = KeyPath(device_path, u"");
    HKEY key = nullptr;
    if (path.empty() ||
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        OutputDebugStringA(kOpenError);
        return E_FAIL;
    }
    const LONG written = WriteText(key, u"FriendlyName", name);
    RegCloseKey(key);
    if (written != ERROR_SUCCESS) {
        OutputDebugStringA("[UI] ERROR: RegQueryValueEx/SetFriendryName\n");
        return E_FAIL;
    }
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == nullptr) {
        return E_FAIL;
    }
    RestartWIAService(manager);
    CloseServiceHandle(manager);
    return S_OK;
}

}  // namespace brenvik
