/*
 * Leaves both construction and initiation of the labelled line reader to create_initiated and
 * hands its result straight on.
 */
#include "zelk_vyrlenline.h"

#include "zelk_memory.h"

namespace zelk {

ZELK_VYRLENLine<unsigned int>* create_vyrlen_line(ZELK_Manager* manager, ZELK_SrcBuffer* src,
                                                  const ZELK_Header* header)
{
    return create_initiated<ZELK_VYRLENLine<unsigned int>>(manager, src, header);
}

}  // namespace zelk
