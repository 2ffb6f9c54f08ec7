// ZELK_Relation: the manager's record of who owns what during a run: which engines exist, which
// engine writes a destination buffer, and which object depends on which (an object is freed by
// end only when nothing depends on it any more).
#pragma once

namespace zelk {

class ZELK_DstBuffer;
class ZELK_Engine;
class ZELK_Object;

class ZELK_Relation {
public:
    // Destroys every registered engine.
    virtual bool clear() = 0;
    // Not used by the library; the single-thread relation answers 0.
    virtual int reserved(const void* first, const void* second) = 0;
    // Records engine, as the writer of dst when dst is not null; the engine, or null.
    virtual ZELK_Engine* regist(ZELK_Engine* engine, ZELK_DstBuffer* dst) = 0;
    virtual bool unregist(ZELK_Engine* engine) = 0;
    // The engine registered as the writer of dst, or null.
    virtual ZELK_Engine* find_engine(const ZELK_DstBuffer* dst) = 0;
    // Records that object depends on other.
    virtual bool depend(ZELK_Object* object, ZELK_Object* other) = 0;
    // Ends object when nothing depends on it: terminate, destruct, free.
    virtual bool end(ZELK_Object* object) = 0;
    virtual ~ZELK_Relation() = default;
};

}  // namespace zelk
