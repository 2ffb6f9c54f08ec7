// The shell property-sheet extension of the scanner device.
//
// Initialize turns the shell's selection into the device's root WIA item and the path of its
// instance key (device_discovery.h); AddPages adds the "Preference" and "Connection" pages,
// each holding a reference on this object as its page value until the page closes. The object
// is apartment-threaded: its reference count is plain.
#pragma once

#include "shell_extensions.h"
#include "wia.h"

#include <optional>
#include <string>

class ShellPropertyExtension : public IShellExtInit,
                               public IContextMenu,
                               public IShellPropSheetExt {
public:
    using PrimaryInterface = IShellExtInit;
    ShellPropertyExtension();
    ~ShellPropertyExtension();
    ShellPropertyExtension(const ShellPropertyExtension&) = delete;
    ShellPropertyExtension& operator=(const ShellPropertyExtension&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override = 0;
    ULONG AddRef() override = 0;
    ULONG Release() override = 0;
    void* interface_for(REFIID iid);

    // IShellExtInit
    HRESULT Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY program_key) override;
    // IContextMenu: not implemented.
    HRESULT QueryContextMenu(HMENU menu, UINT index, UINT first_command, UINT last_command,
                             UINT flags) override;
    HRESULT InvokeCommand(CMINVOKECOMMANDINFO* command) override;
    HRESULT GetCommandString(UINT_PTR command, UINT type, UINT* reserved, CHAR* name,
                             UINT chars) override;
    // IShellPropSheetExt
    HRESULT AddPages(LPFNADDPROPSHEETPAGE add_page, LPARAM value) override;
    HRESULT ReplacePage(UINT page_id, LPFNADDPROPSHEETPAGE replace, LPARAM value) override;

    // The device path after a successful lookup (relative to HKLM\<kClassKeyPath>), else null.
    const WCHAR* DevicePath() const { return device_path_ ? device_path_->c_str() : nullptr; }
    // The device's root item (not counted), or null.
    IWiaItem* item() const { return item_; }

    // Creator of the class object.
    static HRESULT Create(IUnknown* outer, REFIID iid, void** object);

private:
    // Releases the held item and holds `item` (already counted) instead.
    void HoldItem(IWiaItem* item);
    // True when the held item answers its type and the type has the root flag.
    bool ItemIsRoot() const;

    IWiaItem* item_ = nullptr;
    std::optional<std::u16string> device_path_;
};
