/*
 * Holds the inputs of an engine from initiate to terminate. Initiate copies the headers one by
 * one, then takes over the source pointers, and stops at the first failure without undoing what it
 * stored. Terminate does that undoing, so it also has to work on a half-filled object.
 */
#include "zelk_nbuffersinputengine.h"

#include "zelk_header.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_srcbuffer.h"

namespace zelk {

ZELK_NBuffersInputEngine::ZELK_NBuffersInputEngine(ZELK_Manager* manager)
    : manager_(manager), headers_(manager), srcs_(manager)
{
}

bool ZELK_NBuffersInputEngine::initiate(const ZELK_Vector<const ZELK_Header*>& headers,
                                        const ZELK_Vector<ZELK_SrcBuffer*>& srcs)
{
    const ZELK_ReportSite site{"ZELK_NBuffersInputEngine::initiate()", "zelk_nbuffersinputengine",
                               55};
    if (headers.size() == 0 || headers.size() != srcs.size()) {
        report(manager_, ZELK_Status::ERROR_ARGUMENT, site);
        return false;
    }
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (headers[i] == nullptr) {
            report(manager_, ZELK_Status::ERROR_ARGUMENT, {site.function, site.file, 66});
            return false;
        }
        ZELK_Header* copy = ZELK_Header::create(manager_, *headers[i]);
        if (copy == nullptr)
            return false;
        // A copy that did not get into headers_ would not be found by terminate, so it is
        // destroyed here.
        if (!headers_.push_back(copy)) {
            copy->destroy();
            return false;
        }
    }
    for (std::size_t i = 0; i < srcs.size(); ++i) {
        if (srcs[i] == nullptr) {
            report(manager_, ZELK_Status::ERROR_ARGUMENT, {site.function, site.file, 83});
            return false;
        }
    }
    // The assignment's result is not tested directly; a size that differs afterwards is taken as a
    // failed copy.
    srcs_ = srcs;
    if (srcs_.size() != srcs.size())
        return false;
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        if (!headers_[i]->is_valid()) {
            report(manager_, ZELK_Status::ERROR_ARGUMENT, {site.function, site.file, 96});
            return false;
        }
    }
    return true;
}

bool ZELK_NBuffersInputEngine::terminate(bool initiated)
{
    bool result = true;
    // destroy() stands left of &&, so it runs for each header even after an earlier one has
    // failed.
    for (std::size_t i = 0; i < headers_.size(); ++i)
        result = const_cast<ZELK_Header*>(headers_[i])->destroy() && result;
    // An engine that was not initiated leaves the sources alone: regist_engine, called without an
    // engine, destroys them, and doing it here too would destroy them twice.
    if (initiated) {
        for (std::size_t i = 0; i < srcs_.size(); ++i)
            result = srcs_[i]->destroy() && result;
    }
    // With both vectors empty, a repeated terminate finds nothing to destroy.
    headers_.clear();
    srcs_.clear();
    return result;
}

}  // namespace zelk
