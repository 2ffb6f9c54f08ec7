#include "zelk_relationforst.h"

namespace zelk {

ZELK_RelationForST::ZELK_RelationForST(ZELK_Manager* manager)
    : manager_(manager), table_(manager), map_(manager)
{
}

ZELK_RelationForST::~ZELK_RelationForST()
{
    table_.clear();
}

bool ZELK_RelationForST::clear()
{
    table_.clear();
    return true;
}

int ZELK_RelationForST::reserved(const void*, const void*)
{
    return 0;
}

ZELK_Engine* ZELK_RelationForST::regist(ZELK_Engine* engine, ZELK_DstBuffer* dst)
{
    return table_.regist(engine, dst);
}

bool ZELK_RelationForST::unregist(ZELK_Engine* engine)
{
    return table_.unregist(engine);
}

ZELK_Engine* ZELK_RelationForST::find_engine(const ZELK_DstBuffer* dst)
{
    return table_.find_engine(dst);
}

bool ZELK_RelationForST::depend(ZELK_Object* object, ZELK_Object* other)
{
    return map_.depend(object, other);
}

bool ZELK_RelationForST::end(ZELK_Object* object)
{
    return map_.end(object);
}

}  // namespace zelk
