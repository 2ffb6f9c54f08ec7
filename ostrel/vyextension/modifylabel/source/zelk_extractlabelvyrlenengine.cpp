/*
 * Fills the table through which the base class maps each run. The base initiate copies and
 * range-checks the list and allocates the table, then calls one of the two build methods, so they
 * index by label without a check of their own.
 */
#include "zelk_extractlabelvyrlenengine.h"

#include "zelk_dstbuffer.h"
#include "zelk_openingchecks.h"
#include "zelk_srcbuffer.h"

namespace zelk {

bool ZELK_ExtractLabelVYRLENEngine::initiate(const ZELK_Header* header, ZELK_SrcBuffer* src,
                                             ZELK_DstBuffer* dst,
                                             const ZELK_Vector<unsigned int>* labels,
                                             unsigned int max_label, bool renumber)
{
    if (!check_version(manager(), {"ZELK_ExtractLabelVYRLENEngine::initiate()",
                                   "zelk_extractlabelvyrlenengine", 48}))
        return false;
    if (!ZELK_ModifyLabelVYRLENEngine::initiate(header, src, dst, labels, max_label, renumber))
        return false;
    return dst->block_bytes(src->block_bytes());
}

void ZELK_ExtractLabelVYRLENEngine::build_keep_table()
{
    // A listed label 0 writes 0 here, so its runs are dropped like unlisted ones; renumbering
    // gives it a position instead, so [0, 6] maps 0 to 1.
    for (std::uint32_t i = 0; i < labels().size(); ++i)
        table()[labels()[i]] = labels()[i];
}

void ZELK_ExtractLabelVYRLENEngine::build_renumber_table()
{
    // Positions start at 1 because 0 in the table means drop.
    for (std::uint32_t i = 0; i < labels().size(); ++i)
        table()[labels()[i]] = i + 1;
}

}  // namespace zelk
