// The processor features the vector rows may use beyond the build's baseline (SSE2 on i386
// and x86-64), asked once per process. Every vector row chooses its path through this one
// helper; a build for another processor answers no features, and the rows run their scalar
// form. Whatever is chosen, the bytes are those of the scalar rows.
#pragma once

namespace zelk {

struct ZELK_CpuFeatures {
    bool ssse3 = false;
    bool avx2 = false;
};

// The features of the processor running the library (constant after the first call).
const ZELK_CpuFeatures& cpu_features();

}  // namespace zelk
