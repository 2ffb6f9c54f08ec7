// ZELK_Object: the engines and buffers. Their lifetime is kept by the manager's relation: destroy
// hands the object to ZELK_Relation::end, which terminates, destructs and frees it only when
// nothing depends on it any more. initiated records a successful initiate.
#pragma once

#include "zelk_root.h"

namespace zelk {

class ZELK_Object : public ZELK_Root {
public:
    explicit ZELK_Object(ZELK_Manager* manager) : manager_(manager) {}
    ZELK_Object(const ZELK_Object&) = delete;
    ZELK_Object& operator=(const ZELK_Object&) = delete;

    bool destroy() override;
    virtual bool terminate() = 0;

    // Records through the manager's relation that this object depends on other.
    bool depend(ZELK_Object* other);

    ZELK_Manager* manager() const { return manager_; }
    bool initiated() const { return initiated_; }
    void set_initiated(bool value = true) { initiated_ = value; }

private:
    ZELK_Manager* manager_;
    bool initiated_ = false;
};

}  // namespace zelk
