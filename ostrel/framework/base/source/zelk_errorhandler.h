// ZELK_ErrorHandler: where reports go. Every failing operation reports one status record here and
// also tells its caller by a false or null result.
#pragma once

#include <cstdint>

#include "zelk_status.h"

namespace zelk {

class ZELK_ErrorHandler {
public:
    // The recorded status; the reference stays valid as long as the handler.
    virtual const ZELK_Status& status() const = 0;
    // Offers a report; file may be a whole path (only its base name is kept).
    virtual void report(std::uint32_t code, const char* function, const char* file,
                        std::int32_t line) = 0;
    // The same without a file: the empty name and line 0.
    virtual void report(std::uint32_t code, const char* function) { report(code, function, "", 0); }
    // Back to SUCCESS.
    virtual bool reset() = 0;
    virtual ~ZELK_ErrorHandler() = default;
};

}  // namespace zelk
