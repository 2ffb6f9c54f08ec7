// VYRLE: the base of the plain run-length codec classes (VYRLELine, VYRLEEncoder, VYRLEDecoder).
//
// They work on one line in memory and exchange 32-bit words with an abstract word stream; they
// know no manager and report through a status word of their own, which the pipeline engines
// turn into a manager report. Once the status is not ok every further encode or decode sets
// not_ready and fails, until reset. Codec objects built in manager memory
// (zelk::create_vyrle_encoder, zelk::create_vyrle_decoder) end with zelk::destroy_vyrle.
#pragma once

#include <cstdint>
#include <new>

#include "zelk_manager.h"

class VYRLE {
public:
    enum Status : std::int32_t {
        ok = 1,
        bad_argument = -1,      // null stream, width 0 or not below 2^31, or a null line
        stream_error = -2,      // writing or reading a word failed
        run_out_of_range = -3,  // decoder: a run ends at or beyond the width, or ends before
                                // its start
        not_ready = -10,        // encode or decode called while the status was not ok
    };

    VYRLE() = default;
    VYRLE(const VYRLE&) = default;
    VYRLE& operator=(const VYRLE&) = default;
    virtual void reset() { status_ = ok; }
    virtual ~VYRLE() = default;

    std::int32_t status() const { return status_; }

protected:
    void set_status(std::int32_t status) { status_ = status; }
    // The stream and width rule of the encoder and the decoder: false (bad_argument) for a null
    // stream, width 0 or width >= 2^31.
    bool accepts(const void* stream, std::uint32_t width);
    // True when the status is ok; otherwise it becomes not_ready.
    bool ready();

private:
    std::int32_t status_ = ok;
};

namespace zelk {

// A codec object of type Codec(stream, width) in manager memory, or null.
template <class Codec, class Stream>
Codec* create_vyrle_codec(ZELK_Manager* manager, Stream* stream, std::uint32_t width)
{
    void* storage = manager->allocate(sizeof(Codec));
    return storage != nullptr ? ::new (storage) Codec(stream, width) : nullptr;
}

// Runs the codec object's destructor and gives its memory back to the manager; null does
// nothing.
void destroy_vyrle(ZELK_Manager* manager, VYRLE* codec);

}  // namespace zelk
