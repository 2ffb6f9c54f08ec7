// ZELK_ModifyLabelVYRLENEngine: maps the labels of a vy_rlen image through a table, one line
// per step: table[label] is the new label of a run, 0 drops the run, and labels above the
// table's maximum are dropped too. A line whose runs all go is the end record alone. Derived
// engines build the table from the caller's label list, either keeping the listed labels'
// values or renumbering them. Input: vy_rlen, u_integer, 32 bits, 1 channel, colour type none,
// no palette; the output has the input's header. Cost: the table, 4 x (maximum + 1) bytes
// (refused when that leaves 32 bits), and the current line.
#pragma once

#include <cstdint>

#include "zelk_processengine.h"
#include "zelk_vector.h"
#include "zelk_vyrlenline.h"
#include "zelk_vyrlenrunvector.h"

namespace zelk {

class ZELK_ModifyLabelVYRLENEngine : public ZELK_ProcessEngine {
public:
    explicit ZELK_ModifyLabelVYRLENEngine(ZELK_Manager* manager);

    bool execute() override;
    // Gives back the table, ends the line reader, then the base teardown.
    bool terminate() override;
    using ZELK_ProcessEngine::initiate;
    virtual bool initiate(const ZELK_Header* header, ZELK_SrcBuffer* src, ZELK_DstBuffer* dst,
                          const ZELK_Vector<unsigned int>* labels, unsigned int max_label,
                          bool renumber);

protected:
    // Fill the zeroed table (max_label() + 1 entries) from labels().
    virtual void build_keep_table() = 0;
    virtual void build_renumber_table() = 0;

    const ZELK_Vector<unsigned int>& labels() const { return labels_; }
    unsigned int max_label() const { return max_label_; }
    unsigned int* table() const { return table_; }

private:
    ZELK_Vector<unsigned int> labels_;
    unsigned int max_label_ = 0;
    std::uint32_t height_ = 0;
    unsigned int* table_ = nullptr;
    std::uint32_t lines_done_ = 0;
    ZELK_VYRLENLine<unsigned int>* line_ = nullptr;
    ZELK_VYRLENRunVector<unsigned int> out_;
};

}  // namespace zelk
