// The device's settings as values of its registry keys, read into and written from the
// controls of the two property pages.
//
// Settings key: HKLM\SYSTEM\CurrentControlSet\Control\Class\<device path>\DeviceData; instance
// key: the same without "\DeviceData" (the device path comes from the shell extension). Every
// open asks for full access; a path that does not fit its 260-character buffer fails like a key
// that cannot be opened. Values read back fall back to their defaults: "sRGB Conversion" and
// "Edge erase" to 1 (checked), "Password" to empty, and a missing "IP Address" hides the
// address controls. The registry traces begin "[UI] ".
#pragma once

#include "registry.h"
#include "winuser.h"

class ShellPropertyExtension;

namespace brenvik {

// Control ids of the page templates.
inline constexpr int kSrgbCheckBox = 1000;
inline constexpr int kEdgeEraseCheckBox = 1001;
inline constexpr int kPasswordNote = 1010;
inline constexpr int kPasswordLabel = 1011;
inline constexpr int kPasswordEdit = 1012;
inline constexpr int kAddressLabel = 1013;
inline constexpr int kAddressEdit = 1014;

inline constexpr WCHAR kModelName[] = u"Ardeno Z40";
inline constexpr HRESULT kInsufficientBuffer = static_cast<HRESULT>(0x8007007A);

HRESULT LoadPreferenceSettings(ShellPropertyExtension* object, HWND page);
HRESULT SavePreferenceSettings(ShellPropertyExtension* object, HWND page);
HRESULT LoadConnectionSettings(ShellPropertyExtension* object, HWND page);
// Saves the password; then, only when that worked and the address edit is enabled, the
// address, the friendly name and the service restart (WriteFriendlyName).
HRESULT SaveConnectionSettings(ShellPropertyExtension* object, HWND page);
// Writes "FriendlyName" = model " (" address ")" on the instance key and restarts the WIA
// service. 0x8007007A when the name does not fit 300 characters with its terminator.
HRESULT WriteFriendlyName(ShellPropertyExtension* object, LPCWSTR model, LPCWSTR address);
// Hides and disables the address controls and moves the password controls up.
void HideNetworkControls(ShellPropertyExtension* object, HWND page);

}  // namespace brenvik
