// The WIA dialog extension: answers IWiaUIExtension and implements none of its methods.
#pragma once

#include "wia.h"

class WiaDialogExtension : public IWiaUIExtension {
public:
    using PrimaryInterface = IWiaUIExtension;
    WiaDialogExtension();
    ~WiaDialogExtension();
    WiaDialogExtension(const WiaDialogExtension&) = delete;
    WiaDialogExtension& operator=(const WiaDialogExtension&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override = 0;
    ULONG AddRef() override = 0;
    ULONG Release() override = 0;
    void* interface_for(REFIID iid);

    HRESULT DeviceDialog(PDEVICEDIALOGDATA data) override;
    HRESULT GetDeviceIcon(BSTR device_id, HICON* icon, ULONG size) override;
    HRESULT GetDeviceBitmapLogo(BSTR device_id, HBITMAP* bitmap, ULONG max_width,
                                ULONG max_height) override;

    // Creator of the class object.
    static HRESULT Create(IUnknown* outer, REFIID iid, void** object);
    // Registration routine: runs the module's registry script.
    static HRESULT UpdateRegistry(BOOL do_register);
};
