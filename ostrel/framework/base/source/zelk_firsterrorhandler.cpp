/*
 * Filters reports under the mutex and copies the chosen one into status_ in place, so references
 * handed out by status() stay valid.
 */
#include "zelk_firsterrorhandler.h"

namespace zelk {

ZELK_FirstErrorHandler::ZELK_FirstErrorHandler(ZELK_Manager* manager)
    : manager_(manager), status_(manager)
{
}

void ZELK_FirstErrorHandler::report(std::uint32_t code, const char* function, const char* file,
                                    std::int32_t line)
{
    if (code == ZELK_Status::SUCCESS || function == nullptr || function[0] == '\0')
        return;
    mutex_.lock();
    if (!status_.has_error()) {
        ZELK_Status offered(manager_, code, function, file, line);
        // code() ignores the low 16 bits, so a recorded 0x00000005 still counts as clean and the
        // next report replaces it.
        const bool clean = status_.code() == ZELK_Status::SUCCESS;
        if (clean || (status_.has_warning() && offered.has_error()))
            status_.copy(offered);
    }
    mutex_.unlock();
}

bool ZELK_FirstErrorHandler::reset()
{
    mutex_.lock();
    status_.copy(ZELK_Status(manager_));
    mutex_.unlock();
    return true;
}

}  // namespace zelk
