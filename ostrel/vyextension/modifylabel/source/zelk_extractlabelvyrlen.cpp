#include "zelk_extractlabelvyrlen.h"

#include "zelk_buildengine.h"
#include "zelk_extractlabelvyrlenengine.h"
#include "zelk_report.h"

namespace zelk {

ZELK_Engine* ZELK_ExtractLabelVYRLEN::engine(ZELK_Engine* input,
                                             const ZELK_Vector<unsigned int>* labels,
                                             unsigned int max_label, bool renumber)
{
    if (input == nullptr || input->header() == nullptr) {
        report(manager(), ZELK_Status::ERROR_ARGUMENT,
               {"ZELK_ExtractLabelVYRLEN::engine()", "zelk_extractlabelvyrlen", 65});
        return nullptr;
    }
    return build_engine<ZELK_ExtractLabelVYRLENEngine>(manager(), input, labels, max_label,
                                                       renumber);
}

}  // namespace zelk
