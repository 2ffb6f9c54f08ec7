// Device discovery: from the shell's selection to the WIA root item and the device's instance
// key under the imaging device class.
//
// The device path is the instance key's path relative to HKLM\<kClassKeyPath>: the imaging
// class GUID in braces, a backslash and the instance subkey name ("{6BDD...}\0001").
#pragma once

#include "data_object.h"
#include "wia.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char16_t kClassKeyPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Class";
inline constexpr char16_t kImagingClassGuid[] = u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}";

// HKLM-relative path of <kClassKeyPath>\<device_path>, followed by "\<subkey>" when a subkey
// is given, if it fits in a buffer of `buffer_chars` characters with its terminator; nothing
// when it would not (a path is never cut short).
std::optional<std::u16string> ClassKeyPath(std::u16string_view device_path,
                                           std::u16string_view subkey, std::size_t buffer_chars);

// The "WIAItemNames" data of the selection: NUL-terminated UTF-16 names closed by an empty
// string. `block` holds a copy up to and with the closing empty string; no data, a failed
// request, or names not closed inside the medium's block give count 0 and an empty block.
struct WiaItemNames {
    std::vector<char16_t> block;
    int count = 0;
};
WiaItemNames GetWiaItemNames(IDataObject* data);

// The root item of the device, created through the WIA device manager (a local server).
HRESULT CreateWiaDevice(const char16_t* device_id, IWiaItem** item);

// The device path of the imaging-class instance whose "DeviceID" equals `device_id` ignoring
// case, or nothing. Traces each instance key it opens and what it compared.
std::optional<std::u16string> FindDeviceInstanceKey(const char16_t* device_id);
