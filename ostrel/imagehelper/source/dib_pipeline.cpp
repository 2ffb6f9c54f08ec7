#include "dib_pipeline.h"

#include "cmemoryreadwritedibimage.h"

namespace ostrel {

bool dibRowCallback(zelk::ZELK_MemoryCallbackInfo* info)
{
    const auto* walk = reinterpret_cast<const DibRowWalk*>(info->user);
    if (info->call_number < 0 || static_cast<std::uint32_t>(info->call_number) >= walk->rows)
        return false;
    info->data = static_cast<unsigned char*>(info->data) + walk->stride;
    return true;
}

}  // namespace ostrel
