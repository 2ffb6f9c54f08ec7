// The module's object table.
#include "served_classes.h"

#include "shell_extension.h"
#include "wia_dialog_extension.h"

namespace {

// The shell extension's keys are written by the dialog extension's script.
HRESULT no_registration(BOOL)
{
    return S_OK;
}

const ServedClass table[] = {
    {&CLSID_ShellPropertyExtension, &ShellPropertyExtension::create, &no_registration},
    {&CLSID_WiaDialogExtension, &WiaDialogExtension::create, &WiaDialogExtension::update_registry},
};

}  // namespace

std::span<const ServedClass> served_classes()
{
    return table;
}
