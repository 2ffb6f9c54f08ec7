// The module's object table.
#include "served_classes.h"

#include "shell_extension.h"
#include "wia_dialog_extension.h"

namespace {

// The shell extension's keys are written by the dialog extension's script.
HRESULT NoRegistration(BOOL)
{
    return S_OK;
}

const ServedClass table[] = {
    {&CLSID_ShellPropertyExtension, &ShellPropertyExtension::Create, &NoRegistration},
    {&CLSID_WiaDialogExtension, &WiaDialogExtension::Create, &WiaDialogExtension::UpdateRegistry},
};

}  // namespace

std::span<const ServedClass> ServedClasses()
{
    return table;
}
