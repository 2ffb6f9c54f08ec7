// ZELK_FirstErrorHandler: keeps the first report of a run. A report with code 0 or without a
// method name is dropped; once an error is recorded nothing replaces it; a recorded report
// without the error bit (a warning, or a bare category code) gives way only to an error, and
// only when it carries the warning bit. Report and reset hold the mutex; status reads without it.
#pragma once

#include "zelk_errorhandler.h"
#include "zelk_mutex.h"

namespace zelk {

class ZELK_FirstErrorHandler : public ZELK_ErrorHandler {
public:
    explicit ZELK_FirstErrorHandler(ZELK_Manager* manager);

    const ZELK_Status& status() const override { return status_; }
    using ZELK_ErrorHandler::report;
    void report(std::uint32_t code, const char* function, const char* file,
                std::int32_t line) override;
    bool reset() override;

private:
    ZELK_Manager* manager_;
    ZELK_Status status_;
    ZELK_Mutex mutex_;
};

}  // namespace zelk
