// ZELK_Utility: a plain library object that belongs to a manager. Its destroy runs the destructor
// and gives the storage back to the manager. Utilities on the stack or embedded in another
// object end with their owner's scope instead; destroy is only for those created in manager
// memory.
#pragma once

#include "zelk_root.h"

namespace zelk {

class ZELK_Utility : public ZELK_Root {
public:
    explicit ZELK_Utility(ZELK_Manager* manager) : manager_(manager) {}

    bool destroy() override;

    ZELK_Manager* manager() const { return manager_; }

protected:
    ZELK_Utility(const ZELK_Utility&) = default;
    ZELK_Utility& operator=(const ZELK_Utility&) = default;

private:
    ZELK_Manager* manager_;
};

}  // namespace zelk
