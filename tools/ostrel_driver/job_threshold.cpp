// Asks for the default binarisation threshold, as the driver does before it offers the
// threshold control.
#include "driver.h"

namespace {

ostrel_driver::JobRegistrar registrar("GetDefaultThreshold", [](ostrel_test::OstrelLibrary& library,
                                                                const std::string&) {
    const int32_t threshold = library.getDefaultThreshold();
    return ostrel_driver::JobResult{threshold == 195,
                                    "default threshold " + std::to_string(threshold)};
});

}  // namespace
