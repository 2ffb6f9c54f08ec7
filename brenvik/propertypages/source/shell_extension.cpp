// The shell extension: Initialize finds the device, AddPages adds its two pages.
#include "shell_extension.h"

#include "com_object.h"
#include "device_discovery.h"
#include "module.h"
#include "page_procedures.h"
#include "prsht.h"
#include "registry.h"
#include "server_module.h"

#include <string_view>

namespace {

// Key paths of Initialize are formatted into buffers of this many characters.
constexpr std::size_t kSettingsPathChars = 256;

struct PageDescription {
    WORD dialog;
    UINT title;
    DLGPROC PageProcedures::*procedure;
};

// The pages in the order they are added: "Preference", then "Connection".
const PageDescription pages[] = {
    {106, 3000, &PageProcedures::preference},
    {107, 5000, &PageProcedures::connection},
};

// The first ':'-separated token of a name and whether another one follows (empty parts between
// separators count as none).
struct NameTokens {
    std::u16string first;
    bool second = false;
};

NameTokens SplitName(std::u16string_view name)
{
    NameTokens tokens;
    std::size_t start = name.find_first_not_of(u':');
    if (start == std::u16string_view::npos)
        return tokens;
    std::size_t end = name.find(u':', start);
    tokens.first = std::u16string(name.substr(start, end - start));
    if (end != std::u16string_view::npos)
        tokens.second = name.find_first_not_of(u':', end) != std::u16string_view::npos;
    return tokens;
}

}  // namespace

ShellPropertyExtension::ShellPropertyExtension()
{
    GetServerModule().Lock();
}

ShellPropertyExtension::~ShellPropertyExtension()
{
    HoldItem(nullptr);
    GetServerModule().Unlock();
}

void* ShellPropertyExtension::interface_for(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IShellExtInit)
        return static_cast<IShellExtInit*>(this);
    if (iid == IID_IContextMenu)
        return static_cast<IContextMenu*>(this);
    if (iid == IID_IShellPropSheetExt)
        return static_cast<IShellPropSheetExt*>(this);
    return nullptr;
}

HRESULT ShellPropertyExtension::Create(IUnknown* outer, REFIID iid, void** object)
{
    return com_support::create_com_object<ShellPropertyExtension>(outer, iid, object);
}

void ShellPropertyExtension::HoldItem(IWiaItem* item)
{
    if (item_ != nullptr)
        item_->Release();
    item_ = item;
}

bool ShellPropertyExtension::ItemIsRoot() const
{
    LONG type = 0;
    return item_ != nullptr && SUCCEEDED(item_->GetItemType(&type)) &&
           (type & WiaItemTypeRoot) != 0;
}

HRESULT ShellPropertyExtension::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY)
{
    if (data == nullptr)
        return E_INVALIDARG;
    IWiaItem* answered = nullptr;
    bool has_item =
        SUCCEEDED(data->QueryInterface(IID_IWiaItem, reinterpret_cast<void**>(&answered))) &&
        answered != nullptr;
    HoldItem(has_item ? answered : nullptr);
    if (has_item && device_path_)
        return ItemIsRoot() ? S_OK : E_FAIL;

    // The selection's name is outside input: only a path the lookup produced is ever held.
    device_path_.reset();
    WiaItemNames names = GetWiaItemNames(data);
    if (names.count != 1)
        return E_FAIL;
    NameTokens tokens = SplitName(names.block.data());
    HRESULT result = E_FAIL;
    if (!tokens.first.empty() && !tokens.second) {
        IWiaItem* root = nullptr;
        result = CreateWiaDevice(tokens.first.c_str(), &root);
        HoldItem(root);
    }
    device_path_ = FindDeviceInstanceKey(tokens.first.c_str());
    if (!device_path_)
        return E_FAIL;
    std::optional<std::u16string> settings =
        ClassKeyPath(*device_path_, u"DeviceData", kSettingsPathChars);
    HKEY key = nullptr;
    if (!settings || RegOpenKeyExW(HKEY_LOCAL_MACHINE, settings->c_str(), 0, KEY_ALL_ACCESS,
                                   &key) != ERROR_SUCCESS)
        return E_FAIL;
    RegCloseKey(key);
    if (FAILED(result))
        return result;
    return ItemIsRoot() ? result : E_FAIL;
}

HRESULT ShellPropertyExtension::QueryContextMenu(HMENU, UINT, UINT, UINT, UINT)
{
    return E_NOTIMPL;
}

HRESULT ShellPropertyExtension::InvokeCommand(CMINVOKECOMMANDINFO*)
{
    return E_NOTIMPL;
}

HRESULT ShellPropertyExtension::GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT)
{
    return E_NOTIMPL;
}

// Every page that is created and taken by the host holds a reference on this object. The
// result is E_FAIL even when both pages were added, as hosts of this extension expect.
HRESULT ShellPropertyExtension::AddPages(LPFNADDPROPSHEETPAGE add_page, LPARAM value)
{
    const PageProcedures procedures = InstalledPageProcedures();
    for (const PageDescription& page : pages) {
        WCHAR title[64] = {};
        LoadStringW(GetServerModule().Instance(), page.title, title, 64);
        PROPSHEETPAGEW description{};
        description.dwSize = sizeof description;
        description.dwFlags = PSP_USETITLE;
        description.hInstance = GetServerModule().Instance();
        description.pszTemplate = MAKEINTRESOURCEW(page.dialog);
        description.pfnDlgProc = procedures.*page.procedure;
        description.pszTitle = title;
        description.lParam = reinterpret_cast<LPARAM>(this);
        HPROPSHEETPAGE created = CreatePropertySheetPageW(&description);
        if (created == nullptr)
            continue;
        if (add_page != nullptr && add_page(created, value))
            AddRef();
        else
            DestroyPropertySheetPage(created);  // a page no host took is ours to destroy
    }
    return E_FAIL;
}

HRESULT ShellPropertyExtension::ReplacePage(UINT, LPFNADDPROPSHEETPAGE, LPARAM)
{
    return E_NOTIMPL;
}
