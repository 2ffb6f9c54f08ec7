#include "vyrleline.h"

#include <cstring>

VYRLELine::VYRLELine(std::uint32_t* words, std::uint32_t capacity)
    : words_(words), capacity_(words != nullptr ? capacity : 0)
{
}

void VYRLELine::reset()
{
    VYRLE::reset();
    size_ = 0;
}

bool VYRLELine::write(std::uint32_t word)
{
    if (size_ >= capacity_) {
        set_status(stream_error);
        return false;
    }
    words_[size_++] = word;
    return true;
}

bool VYRLELine::assign(const VYRLELine& other)
{
    if (&other == this)
        return true;
    if (other.size_ > capacity_) {
        set_status(bad_argument);
        return false;
    }
    if (other.size_ != 0)
        std::memmove(words_, other.words_, std::size_t{other.size_} * 4);
    size_ = other.size_;
    return true;
}
