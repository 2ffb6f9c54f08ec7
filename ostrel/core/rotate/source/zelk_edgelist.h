// ZELK_EdgeList: the runs of every output line of a run-length rotation, collected while the
// input is walked. Each line's ZELK_EdgeVector takes positions in ascending order (add) and
// joins consecutive ones into an open run; a gap stores the open run as a (start, end) pair.
// The pair vector grows by 128 entries whenever it is full.
#pragma once

#include <cstdint>

#include "zelk_object.h"
#include "zelk_vector.h"

namespace zelk {

class ZELK_EdgeList : public ZELK_Object {
public:
    class ZELK_EdgeVector {
    public:
        explicit ZELK_EdgeVector(ZELK_Manager* manager) : bounds_(manager) {}
        ZELK_EdgeVector(const ZELK_EdgeVector&) = delete;
        ZELK_EdgeVector& operator=(const ZELK_EdgeVector&) = delete;
        virtual ~ZELK_EdgeVector() = default;

        // Position p (at least the last one added) joins the open run or opens a new one; a
        // position already covered is ignored.
        bool add(std::uint32_t p);
        // Appends the run (start, end) as it is (the runs of a line, in order).
        bool add_run(std::uint32_t start, std::uint32_t end);
        // Stores the open run, if any.
        bool close();
        // Reverses the pairs and maps each (s, e) to (last - e, last - s).
        void mirror(std::uint32_t last);

        std::uint32_t pairs() const { return count_ / 2; }
        std::uint32_t start(std::uint32_t i) const { return bounds_[2 * std::size_t{i}]; }
        std::uint32_t end(std::uint32_t i) const { return bounds_[2 * std::size_t{i} + 1]; }

    private:
        bool store(std::uint32_t start, std::uint32_t end);

        std::uint32_t count_ = 0;
        bool open_ = false;
        std::uint32_t open_start_ = 0;
        std::uint32_t open_last_ = 0;
        ZELK_Vector<unsigned int> bounds_;
    };

    using ZELK_Object::ZELK_Object;

    bool terminate() override;
    // count edge vectors; false when one cannot be allocated (reported).
    bool initiate(std::uint32_t count);

    std::uint32_t size() const { return count_; }
    ZELK_EdgeVector& at(std::uint32_t i) { return *vectors_[i]; }

private:
    std::uint32_t count_ = 0;
    ZELK_EdgeVector** vectors_ = nullptr;
};

}  // namespace zelk
