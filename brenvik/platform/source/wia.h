// Windows Image Acquisition: the device manager, items and the user-interface extension.
#pragma once

#include "oleauto.h"
#include "unknwn.h"

inline constexpr CLSID CLSID_WiaDevMgr = guid_of("{A1F4E726-8CF1-11D1-BF92-0060081ED811}");
inline constexpr IID IID_IWiaDevMgr = guid_of("{5EB2502A-8CF1-11D1-BF92-0060081ED811}");
inline constexpr IID IID_IWiaItem = guid_of("{4DB1AD10-3391-11D2-9A33-00C04FA36145}");
inline constexpr IID IID_IWiaUIExtension = guid_of("{DA319113-50EE-4C80-B460-57D005D44A2C}");

// Item type flags.
inline constexpr LONG WiaItemTypeFree = 0x00000000;
inline constexpr LONG WiaItemTypeImage = 0x00000001;
inline constexpr LONG WiaItemTypeFile = 0x00000002;
inline constexpr LONG WiaItemTypeFolder = 0x00000004;
inline constexpr LONG WiaItemTypeRoot = 0x00000008;
inline constexpr LONG WiaItemTypeDevice = 0x00000040;

struct IWiaItem : IUnknown {
    virtual HRESULT GetItemType(LONG* type) = 0;

protected:
    ~IWiaItem() = default;
};

struct IWiaDevMgr : IUnknown {
    // The root item of the device with this id.
    virtual HRESULT CreateDevice(BSTR device_id, IWiaItem** root) = 0;

protected:
    ~IWiaDevMgr() = default;
};

struct DEVICEDIALOGDATA;
using PDEVICEDIALOGDATA = DEVICEDIALOGDATA*;

struct IWiaUIExtension : IUnknown {
    virtual HRESULT DeviceDialog(PDEVICEDIALOGDATA data) = 0;
    virtual HRESULT GetDeviceIcon(BSTR device_id, HICON* icon, ULONG size) = 0;
    virtual HRESULT GetDeviceBitmapLogo(BSTR device_id, HBITMAP* bitmap, ULONG max_width,
                                        ULONG max_height) = 0;

protected:
    ~IWiaUIExtension() = default;
};
