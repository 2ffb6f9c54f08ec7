// Block rotators of the right-angle rotation: each turns one block of samples (a strip of input
// lines, or one square or rectangle of a strip) into its place in the output image. Plain
// objects in manager memory (create_rotator / destroy_rotator), chosen once at initiate.
//
//   rotate(src, src_step, dst, dst_step, count, rows, extra)
//     src, src_step  the block's first input line and the bytes from one line to the next
//     dst, dst_step  where the block lands in the output and the output line bytes
//     count          pixels per input line of the block, rows its lines
//     extra          1 bit: the bit offset of the block in its first output byte (90) or the
//                    input width (180); 8xN: the channel count
//
// 1-bit rotators address bits most significant first (bit 7 of byte 0 is pixel 0) and only
// set bits: the engine clears the output first, so bytes shared by two strips and the bits
// after the last pixel of a line hold nothing else.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "zelk_manager.h"

template <class T> class Rotate90Block {
public:
    Rotate90Block() = default;
    Rotate90Block(const Rotate90Block&) = delete;
    Rotate90Block& operator=(const Rotate90Block&) = delete;
    virtual ~Rotate90Block() = default;
    virtual void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                        std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                        std::uint32_t extra) = 0;
};

// A quarter turn of one block of 1-bit pixels, setting bits only. Clockwise: input column x goes
// to output line x and input line r to bit position offset + rows - 1 - r; anticlockwise: column
// x goes to output line count - 1 - x and line r to bit position offset + r. Eight lines by eight
// columns (one input byte of each line) move as one 8 x 8 bit transpose.
void turn_bit_block(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                    std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                    std::uint32_t offset, bool clockwise);

// The same turn bit by bit: the definition turn_bit_block is tested against.
void turn_bit_block_plain(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                          std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                          std::uint32_t offset, bool clockwise);

// Input column i goes to output line i, input line r to bit (rows + offset - 1 - r).
class Rotate90Block1_90 : public Rotate90Block<unsigned char> {
public:
    void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                std::uint32_t offset) override;
};

// Input column i goes to output line (count - 1 - i), input line r to bit r.
class Rotate90Block1_270 : public Rotate90Block<unsigned char> {
public:
    void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                std::uint32_t offset) override;
};

// Input line r goes to output line (rows - 1 - r) of the block, its bytes in reverse order
// through a bit-reversal table and realigned so that the line starts at bit 7 of its first byte.
class Rotate90Block1_180 : public Rotate90Block<unsigned char> {
public:
    void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                std::uint32_t width) override;
};

// A quarter turn of one block of whole pixels of pixel_bytes bytes. Clockwise: input line r goes
// to output column (rows - 1 - r) and input column x to output line x; anticlockwise: input
// column x goes to output line (count - 1 - x) and input line r to column r. Pixel sizes of 1,
// 2, 3, 4, 6 and 8 bytes move as fixed-size copies, single bytes in 8 x 8 transposes; others
// copy pixel by pixel.
void turn_pixel_block(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                      std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                      std::size_t pixel_bytes, bool clockwise);

// The same turn pixel by pixel with a copy of the run-time pixel size: the definition the
// faster forms of turn_pixel_block are tested against.
void turn_pixel_block_plain(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                            std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                            std::size_t pixel_bytes, bool clockwise);

// Input line r of the piece goes to output column (rows - 1 - r), input column x to output line
// x; all channels of a pixel move together.
template <class T> class Rotate90Block8xN90 : public Rotate90Block<T> {
public:
    void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                std::uint32_t channels) override
    {
        turn_pixel_block(src, src_step, dst, dst_step, count, rows,
                         std::size_t{channels} * sizeof(T), true);
    }
};

// Input column x of the piece goes to output line (count - 1 - x), input line r to column r.
template <class T> class Rotate90Block8xN270 : public Rotate90Block<T> {
public:
    void rotate(const unsigned char* src, std::uint32_t src_step, unsigned char* dst,
                std::uint32_t dst_step, std::uint32_t count, std::uint32_t rows,
                std::uint32_t channels) override
    {
        turn_pixel_block(src, src_step, dst, dst_step, count, rows,
                         std::size_t{channels} * sizeof(T), false);
    }
};

// A rotator in manager memory, or null (the manager has reported).
template <class Rotator> Rotator* create_rotator(zelk::ZELK_Manager* manager)
{
    void* storage = manager->allocate(sizeof(Rotator));
    return storage != nullptr ? ::new (storage) Rotator() : nullptr;
}

template <class T> void destroy_rotator(zelk::ZELK_Manager* manager, Rotate90Block<T>* rotator)
{
    if (rotator == nullptr)
        return;
    // Storage is given back at the start of the complete object, which is the block itself.
    void* storage = dynamic_cast<void*>(rotator);
    rotator->~Rotate90Block<T>();
    manager->deallocate(storage);
}
