// ZELK_ManagerImpl: the per-call manager. It lives on the stack of one export call and owns, in
// its own memory, the first-error handler, the workflow and the relation.
//
// Template arguments:
//   MemoryManager  a ZELK_MemoryManager, embedded; the manager's constructor arguments are its
//                  constructor arguments (tests pass a counting one).
//   ErrorHandler   a ZELK_ErrorHandler constructible from the ZELK_Manager*.
//   Workflow       a ZELK_Workflow constructible from the ZELK_Manager*, with
//                    using relation_type = ...;                 the relation that goes with it
//                    static P* as_proxy(ZELK_DstBuffer* dst);   dst as a proxy, or null
//                    B* create_dst_buffer(ZELK_Engine* engine); the real buffer for its output
//                    bool execute(ZELK_Engine* engine);         one step; ends the engine on false
//                  where P has bool attach(B*) and B has destroy().
//   Relation       a ZELK_Relation constructible from the ZELK_Manager*.
//
// A part that could not be allocated stays null and the operations that need it answer false,
// null or 0. Without a handler the status is a fixed out-of-memory record, so such a run never
// reads as a success.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "zelk_manager.h"
#include "zelk_object.h"

namespace zelk {

template <class MemoryManager, class ErrorHandler, class Workflow,
          class Relation = typename Workflow::relation_type>
class ZELK_ManagerImpl final : public ZELK_Manager {
public:
    template <class... Args> explicit ZELK_ManagerImpl(Args&&... memory_arguments);
    ZELK_ManagerImpl(const ZELK_ManagerImpl&) = delete;
    ZELK_ManagerImpl& operator=(const ZELK_ManagerImpl&) = delete;
    ~ZELK_ManagerImpl() override;

    // Memory
    void* allocate(std::size_t bytes) override;
    void deallocate(void* pointer) override;

    // The run
    bool finish(ZELK_Status& out) override;
    bool pull(ZELK_DstBuffer* dst) override;

    // Error handler
    const ZELK_Status& status() const override;
    using ZELK_ErrorHandler::report;
    void report(std::uint32_t code, const char* function, const char* file,
                std::int32_t line) override;
    bool reset() override;

    // Workflow
    ZELK_DstBuffer* create_buffer() override;
    std::uint32_t default_block_bytes() override;

    // Relation
    bool clear() override;
    int reserved(const void* first, const void* second) override;
    ZELK_Engine* regist(ZELK_Engine* engine, ZELK_DstBuffer* dst) override;
    bool unregist(ZELK_Engine* engine) override;
    ZELK_Engine* find_engine(const ZELK_DstBuffer* dst) override;
    bool depend(ZELK_Object* object, ZELK_Object* other) override;
    bool end(ZELK_Object* object) override;

    MemoryManager& memory_manager() { return memory_; }
    ErrorHandler* error_handler() const { return handler_; }
    Workflow* workflow() const { return workflow_; }
    Relation* relation() const { return relation_; }

private:
    template <class T> T* make();
    template <class T> void unmake(T*& part);

    MemoryManager memory_;
    ErrorHandler* handler_ = nullptr;
    Workflow* workflow_ = nullptr;
    Relation* relation_ = nullptr;
    ZELK_Status out_of_memory_;
};

template <class M, class H, class W, class R>
template <class... Args>
ZELK_ManagerImpl<M, H, W, R>::ZELK_ManagerImpl(Args&&... memory_arguments)
    : memory_(std::forward<Args>(memory_arguments)...),
      out_of_memory_(this, ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()",
                     "zelk_managerimpl", 62)
{
    handler_ = make<H>();
    workflow_ = make<W>();
    if (workflow_ != nullptr)
        relation_ = make<R>();
}

template <class M, class H, class W, class R> ZELK_ManagerImpl<M, H, W, R>::~ZELK_ManagerImpl()
{
    if (relation_ != nullptr) {
        // Engines ending during the relation's destructor still reach it through this manager.
        relation_->~R();
        deallocate(relation_);
        relation_ = nullptr;
    }
    unmake(workflow_);
    unmake(handler_);
}

template <class M, class H, class W, class R>
template <class T>
T* ZELK_ManagerImpl<M, H, W, R>::make()
{
    void* storage = allocate(sizeof(T));
    return storage != nullptr ? ::new (storage) T(this) : nullptr;
}

template <class M, class H, class W, class R>
template <class T>
void ZELK_ManagerImpl<M, H, W, R>::unmake(T*& part)
{
    if (part == nullptr)
        return;
    part->~T();
    deallocate(part);
    part = nullptr;
}

template <class M, class H, class W, class R>
void* ZELK_ManagerImpl<M, H, W, R>::allocate(std::size_t bytes)
{
    void* memory = memory_.allocate(bytes);
    if (memory == nullptr)
        report(ZELK_Status::ERROR_MEMORY, "ZELK_ManagerImpl::allocate()", "zelk_managerimpl", 62);
    return memory;
}

template <class M, class H, class W, class R>
void ZELK_ManagerImpl<M, H, W, R>::deallocate(void* pointer)
{
    memory_.deallocate(pointer);
}

template <class M, class H, class W, class R>
bool ZELK_ManagerImpl<M, H, W, R>::finish(ZELK_Status& out)
{
    out.copy(status());
    if (relation_ != nullptr)
        relation_->clear();
    // A report made while the engines ended counts by the handler's own rule.
    const ZELK_Status& now = status();
    if (out.code() == ZELK_Status::SUCCESS || (out.has_warning() && now.has_error()))
        out.copy(now);
    if (handler_ != nullptr)
        handler_->reset();
    return !out.has_error();
}

template <class M, class H, class W, class R>
bool ZELK_ManagerImpl<M, H, W, R>::pull(ZELK_DstBuffer* dst)
{
    if (workflow_ == nullptr || relation_ == nullptr)
        return false;
    ZELK_Engine* writer = relation_->find_engine(dst);
    return writer != nullptr && workflow_->execute(writer);
}

template <class M, class H, class W, class R>
const ZELK_Status& ZELK_ManagerImpl<M, H, W, R>::status() const
{
    return handler_ != nullptr ? handler_->status() : out_of_memory_;
}

template <class M, class H, class W, class R>
void ZELK_ManagerImpl<M, H, W, R>::report(std::uint32_t code, const char* function,
                                          const char* file, std::int32_t line)
{
    if (handler_ != nullptr)
        handler_->report(code, function, file, line);
}

template <class M, class H, class W, class R> bool ZELK_ManagerImpl<M, H, W, R>::reset()
{
    return handler_ != nullptr && handler_->reset();
}

template <class M, class H, class W, class R>
ZELK_DstBuffer* ZELK_ManagerImpl<M, H, W, R>::create_buffer()
{
    return workflow_ != nullptr ? workflow_->create_buffer() : nullptr;
}

template <class M, class H, class W, class R>
std::uint32_t ZELK_ManagerImpl<M, H, W, R>::default_block_bytes()
{
    return workflow_ != nullptr ? workflow_->default_block_bytes() : 0;
}

template <class M, class H, class W, class R> bool ZELK_ManagerImpl<M, H, W, R>::clear()
{
    ZELK_Status scratch(this);
    return finish(scratch);
}

template <class M, class H, class W, class R>
int ZELK_ManagerImpl<M, H, W, R>::reserved(const void* first, const void* second)
{
    return relation_ != nullptr ? relation_->reserved(first, second) : 0;
}

template <class M, class H, class W, class R>
ZELK_Engine* ZELK_ManagerImpl<M, H, W, R>::regist(ZELK_Engine* engine, ZELK_DstBuffer* dst)
{
    if (workflow_ == nullptr || relation_ == nullptr)
        return nullptr;
    if (relation_->regist(engine, dst) == nullptr)
        return nullptr;
    if (dst == nullptr)
        return engine;
    auto* proxy = W::as_proxy(dst);
    if (proxy == nullptr)
        return engine;
    auto* real = workflow_->create_dst_buffer(engine);
    if (real == nullptr)
        return nullptr;
    if (!proxy->attach(real)) {
        // Nobody would own the real buffer otherwise.
        real->destroy();
        return nullptr;
    }
    return engine;
}

template <class M, class H, class W, class R>
bool ZELK_ManagerImpl<M, H, W, R>::unregist(ZELK_Engine* engine)
{
    return relation_ != nullptr && relation_->unregist(engine);
}

template <class M, class H, class W, class R>
ZELK_Engine* ZELK_ManagerImpl<M, H, W, R>::find_engine(const ZELK_DstBuffer* dst)
{
    return relation_ != nullptr ? relation_->find_engine(dst) : nullptr;
}

template <class M, class H, class W, class R>
bool ZELK_ManagerImpl<M, H, W, R>::depend(ZELK_Object* object, ZELK_Object* other)
{
    return relation_ != nullptr && relation_->depend(object, other);
}

template <class M, class H, class W, class R>
bool ZELK_ManagerImpl<M, H, W, R>::end(ZELK_Object* object)
{
    if (relation_ != nullptr)
        return relation_->end(object);
    // Without a relation nothing can depend on object, so it ends at once instead of staying
    // allocated for good; the answer is false, as for every operation that needs the relation.
    if (object != nullptr) {
        void* storage = storage_of(object);
        object->terminate();
        object->~ZELK_Object();
        deallocate(storage);
    }
    return false;
}

}  // namespace zelk
