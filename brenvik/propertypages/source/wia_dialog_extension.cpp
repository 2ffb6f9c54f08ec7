// The WIA dialog extension and the registration of the module's registry script.
#include "wia_dialog_extension.h"

#include "com_object.h"
#include "registrar.h"
#include "served_classes.h"
#include "server_module.h"

// Supplies a COM object whose interface lookup succeeds while its dialog and icon methods answer
// E_NOTIMPL, plus the static routines that create it and run the registry script. Each live object
// holds one lock on the server module, taken in the constructor and given back in the destructor,
// so the two must stay paired.
WiaDialogExtension::WiaDialogExtension()
{
    GetServerModule().Lock();
}

WiaDialogExtension::~WiaDialogExtension()
{
    GetServerModule().Unlock();
}

void* WiaDialogExtension::interface_for(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IWiaUIExtension)
        return static_cast<IWiaUIExtension*>(this);
    return nullptr;
}

HRESULT WiaDialogExtension::DeviceDialog(PDEVICEDIALOGDATA)
{
    return E_NOTIMPL;
}

HRESULT WiaDialogExtension::GetDeviceIcon(BSTR, HICON*, ULONG)
{
    return E_NOTIMPL;
}

HRESULT WiaDialogExtension::GetDeviceBitmapLogo(BSTR, HBITMAP*, ULONG, ULONG)
{
    return E_NOTIMPL;
}

HRESULT WiaDialogExtension::Create(IUnknown* outer, REFIID iid, void** object)
{
    return com_support::create_com_object<WiaDialogExtension>(outer, iid, object);
}

HRESULT WiaDialogExtension::UpdateRegistry(BOOL do_register)
{
    std::u16string path = GetServerModule().FileName();
    // An empty path would fill MODULE with nothing, so registration stops before the script runs.
    if (path.empty())
        return E_FAIL;
    const RegistrarReplacement replacements[] = {{u"MODULE", path.c_str()}};
    return RegistrarRunResource(GetServerModule().Instance(), IDR_REGISTRY_SCRIPT, do_register,
                                replacements, 1);
}
