// Test support: an error handler that keeps the run's status by the first-report rule (as
// ZELK_FirstErrorHandler) and also logs every report offered to it, in order, so tests can see
// reports that the first-report rule hides (the container's ZELK_Status::ERROR after the
// manager's ZELK_Status::ERROR_MEMORY).
//
//   zelk::ZELK_ManagerImpl<ZELK_CountingMemoryManager, RecordingErrorHandler, Workflow> m(ledger);
//   m.error_handler()->reports()   every offered report: code, function, file, line
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelk_firsterrorhandler.h"

namespace zelk_test {

struct ReportRecord {
    std::uint32_t code;
    std::string function;
    std::string file;
    std::int32_t line;
};

class RecordingErrorHandler : public zelk::ZELK_ErrorHandler {
public:
    explicit RecordingErrorHandler(zelk::ZELK_Manager* manager) : first_(manager) {}

    const zelk::ZELK_Status& status() const override { return first_.status(); }
    using zelk::ZELK_ErrorHandler::report;
    void report(std::uint32_t code, const char* function, const char* file,
                std::int32_t line) override
    {
        reports_.push_back({code, function != nullptr ? function : "",
                            zelk::ZELK_Status(nullptr, code, "", file, line).file(), line});
        first_.report(code, function, file, line);
    }
    bool reset() override
    {
        reports_.clear();
        return first_.reset();
    }

    const std::vector<ReportRecord>& reports() const { return reports_; }

private:
    zelk::ZELK_FirstErrorHandler first_;
    std::vector<ReportRecord> reports_;
};

}  // namespace zelk_test
