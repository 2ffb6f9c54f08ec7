// Dialog templates from a module's RT_DIALOG resources (see dialog_template.h).
#include "dialog_template.h"

#include "module.h"

namespace platform_internal {

std::optional<DialogTemplate> load_dialog_template(HINSTANCE instance, LPCWSTR id)
{
    HRSRC resource = FindResourceW(instance, id, RT_DIALOG);
    const void* data = LockResource(LoadResource(instance, resource));
    if (data == nullptr) {
        return std::nullopt;
    }
    return parse_dialog_template(
        std::string_view(static_cast<const char*>(data), SizeofResource(instance, resource)));
}

}  // namespace platform_internal
