/*
 * Checks that the input engine yields a header, then passes the list, the maximum and the mode
 * unchanged to the new engine, whose initiate tests the list; without a header the result is null.
 */
#include "zelk_extractlabelvyrlen.h"

#include "zelk_buildengine.h"
#include "zelk_extractlabelvyrlenengine.h"
#include "zelk_openingchecks.h"

namespace zelk {

ZELK_Engine* ZELK_ExtractLabelVYRLEN::engine(ZELK_Engine* input,
                                             const ZELK_Vector<unsigned int>* labels,
                                             unsigned int max_label, bool renumber)
{
    if (input_header(manager(), input,
                     {"ZELK_ExtractLabelVYRLEN::engine()", "zelk_extractlabelvyrlen", 65}) ==
        nullptr)
        return nullptr;
    return build_engine<ZELK_ExtractLabelVYRLENEngine>(manager(), input, labels, max_label,
                                                       renumber);
}

}  // namespace zelk
