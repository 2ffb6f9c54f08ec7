// The tests a front end's engine() and an engine's initiate open with, in one place. Each caller
// passes its own report site (a fixed identifier, see zelk_report.h) and gets exactly the report
// its own test made: ERROR_VERSION for an incompatible interface version, ERROR_ARGUMENT for a
// missing input. Nothing is allocated and nothing but the report happens on a refusal.
//
//     if (!check_version(manager(), {"ZELK_MyEngine::initiate()", "zelk_myengine", 61}))
//         return false;
//
//     const ZELK_Header* header =
//         input_header(manager(), input, {"ZELK_My::engine()", "zelk_my", 48});
//     if (header == nullptr)
//         return nullptr;
#pragma once

#include <cstdint>

#include "zelk_engine.h"
#include "zelk_manager.h"
#include "zelk_report.h"
#include "zelk_status.h"
#include "zelk_version.h"

namespace zelk {

// An engine's initiate: false, after ERROR_VERSION from the site, when the interface version the
// engine was built for is not compatible.
inline bool check_version(ZELK_Manager* manager, const ZELK_ReportSite& site,
                          std::uint32_t version = INTERFACE_VERSION)
{
    if (is_compatible_version(version))
        return true;
    report(manager, ZELK_Status::ERROR_VERSION, site);
    return false;
}

// A front end that reads its input's header: the header, or null after ERROR_ARGUMENT from the
// site when the input is null or has no header. A front end that refuses other missing arguments
// with the same report passes whether they are all there as `arguments`.
inline const ZELK_Header* input_header(ZELK_Manager* manager, ZELK_Engine* input,
                                       const ZELK_ReportSite& site, bool arguments = true)
{
    const ZELK_Header* header = input != nullptr ? input->header() : nullptr;
    if (header != nullptr && arguments)
        return header;
    report(manager, ZELK_Status::ERROR_ARGUMENT, site);
    return nullptr;
}

// A front end that tests only for a null input (its header is not looked at): false after
// ERROR_ARGUMENT from the site when the input is null.
inline bool input_given(ZELK_Manager* manager, const ZELK_Engine* input,
                        const ZELK_ReportSite& site)
{
    if (input != nullptr)
        return true;
    report(manager, ZELK_Status::ERROR_ARGUMENT, site);
    return false;
}

}  // namespace zelk
