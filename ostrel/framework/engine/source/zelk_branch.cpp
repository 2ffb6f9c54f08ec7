#include "zelk_branch.h"

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Vector<ZELK_Engine*> ZELK_Branch::engine(ZELK_Engine* input, std::uint32_t n)
{
    if (input == nullptr || n == 0) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_Branch::engine()", "zelk_branch", 60});
        return ZELK_Vector<ZELK_Engine*>(manager());
    }
    return input->branch(n);
}

}  // namespace zelk
