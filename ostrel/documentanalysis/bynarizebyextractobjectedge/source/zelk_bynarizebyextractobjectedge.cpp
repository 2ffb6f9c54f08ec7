#include "zelk_bynarizebyextractobjectedge.h"

#include <algorithm>

namespace zelk {

double ZELK_BynarizeByExtractObjectEdgeOption::gain(unsigned int level) const
{
    if (level == 0)
        return upper_gain;
    const double ratio = static_cast<double>(target_level) / static_cast<double>(level);
    return std::min(upper_gain, std::max(ratio, lower_gain));
}

}  // namespace zelk
