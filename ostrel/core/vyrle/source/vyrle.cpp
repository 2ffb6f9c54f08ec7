#include "vyrle.h"

#include "zelk_manager.h"

bool VYRLE::ready()
{
    if (status_ == ok)
        return true;
    status_ = not_ready;
    return false;
}

bool VYRLE::accepts(const void* stream, std::uint32_t width)
{
    if (stream != nullptr && width != 0 && width < 0x80000000u)
        return true;
    status_ = bad_argument;
    return false;
}

namespace zelk {

void destroy_vyrle(ZELK_Manager* manager, VYRLE* codec)
{
    if (codec == nullptr)
        return;
    // The storage starts at the complete object, whichever base the pointer names.
    void* storage = dynamic_cast<void*>(codec);
    codec->~VYRLE();
    manager->deallocate(storage);
}

}  // namespace zelk
