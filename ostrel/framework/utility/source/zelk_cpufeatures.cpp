/*
 * Asks the processor at the first cpu_features() call and keeps the answer in a function-local
 * static, which C++ initializes once even when several threads arrive together.
 */
#include "zelk_cpufeatures.h"

namespace zelk {

namespace {

ZELK_CpuFeatures ask_processor()
{
    ZELK_CpuFeatures features;
#if defined(__i386__) || defined(__x86_64__)
    // __builtin_cpu_supports reads data that this call fills in, so it has to come first.
    __builtin_cpu_init();
    features.ssse3 = __builtin_cpu_supports("ssse3") != 0;
    features.avx2 = __builtin_cpu_supports("avx2") != 0;
#endif
    return features;
}

}  // namespace

const ZELK_CpuFeatures& cpu_features()
{
    static const ZELK_CpuFeatures features = ask_processor();
    return features;
}

}  // namespace zelk
