// ZELK_Rotate90_8xNEngine<T>: right-angle rotation of raw 8-bit (T = unsigned char) or 16-bit
// (T = unsigned short) integer images of any channel count; see zelk_rotate90_8xnenginebase.h
// for the walk and zelk_rotate90.h for the geometry.
#pragma once

#include <cstdint>

#include "zelk_rotate90_8xnenginebase.h"
#include "zelk_rotate90block.h"

namespace zelk {

template <class T> class ZELK_Rotate90_8xNEngine : public ZELK_Rotate90_8xNEngineBase {
public:
    using ZELK_Rotate90_8xNEngineBase::ZELK_Rotate90_8xNEngineBase;

    bool terminate() override
    {
        destroy_rotator(manager(), rotator_);
        rotator_ = nullptr;
        return ZELK_Rotate90_8xNEngineBase::terminate();
    }

    using ZELK_Rotate90_8xNEngineBase::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          int angle, std::uint32_t tile)
    {
        if (!initiate_rotation(header, src, dst, angle, tile, sizeof(T)))
            return false;
        if (this->angle() == 90)
            rotator_ = create_rotator<Rotate90Block8xN90<T>>(manager());
        else if (this->angle() == 270)
            rotator_ = create_rotator<Rotate90Block8xN270<T>>(manager());
        else
            return true;  // 180 needs no rotator
        return rotator_ != nullptr;
    }

protected:
    void rotate_piece(const unsigned char* src, unsigned char* dst, std::uint32_t count,
                      std::uint32_t rows) override
    {
        rotator_->rotate(src, in_line_bytes(), dst, out_line_bytes(), count, rows, channels());
    }

private:
    Rotate90Block<T>* rotator_ = nullptr;
};

}  // namespace zelk
