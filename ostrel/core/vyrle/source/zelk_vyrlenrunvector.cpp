/*
 * Builds an empty labelled run vector through create, with no initiate step.
 */
#include "zelk_vyrlenrunvector.h"

#include "zelk_memory.h"

namespace zelk {

ZELK_VYRLENRunVector<unsigned int>* create_vyrlen_run_vector(ZELK_Manager* manager)
{
    return create<ZELK_VYRLENRunVector<unsigned int>>(manager);
}

}  // namespace zelk
