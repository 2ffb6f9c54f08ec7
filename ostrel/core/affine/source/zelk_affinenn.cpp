/*
 * Checks the input engine and builds a ZELK_AffineNNEngine on it from the caller's affine data;
 * both public overloads run through one template and differ only in the fill value type and the
 * line number used for error reports.
 */
#include "zelk_affinenn.h"

#include "zelk_affinennengine.h"
#include "zelk_buildengine.h"
#include "zelk_openingchecks.h"

namespace zelk {

namespace {

template <class T>
ZELK_Engine* affine_engine(ZELK_Manager* manager, ZELK_Engine* input,
                           const ZELK_AffineData<T>* data, std::int32_t line)
{
    if (!input_given(manager, input, {"ZELK_AffineNN::engine()", "zelk_affinenn", line}))
        return nullptr;
    return build_engine<ZELK_AffineNNEngine>(manager, input, data);
}

}  // namespace

ZELK_Engine* ZELK_AffineNN::engine(ZELK_Engine* input, const ZELK_AffineData<int>* data)
{
    return affine_engine(manager(), input, data, 71);
}

ZELK_Engine* ZELK_AffineNN::engine(ZELK_Engine* input, const ZELK_AffineData<unsigned int>* data)
{
    return affine_engine(manager(), input, data, 45);
}

}  // namespace zelk
