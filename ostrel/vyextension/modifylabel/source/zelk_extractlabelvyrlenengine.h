// ZELK_ExtractLabelVYRLENEngine: keeps the runs of the listed labels of a vy_rlen image
// (ZELK_ModifyLabelVYRLENEngine), either with their own label values or renumbered 1..k in list
// order (a label listed twice takes its later position, so [3, 5, 3] maps 5 to 2 and 3 to 3).
#pragma once

#include "zelk_modifylabelvyrlenengine.h"

namespace zelk {

class ZELK_ExtractLabelVYRLENEngine : public ZELK_ModifyLabelVYRLENEngine {
public:
    using ZELK_ModifyLabelVYRLENEngine::ZELK_ModifyLabelVYRLENEngine;

    using ZELK_ModifyLabelVYRLENEngine::initiate;
    bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                  const ZELK_Vector<unsigned int>* labels, unsigned int max_label,
                  bool renumber) override;

protected:
    void build_keep_table() override;
    void build_renumber_table() override;
};

}  // namespace zelk
