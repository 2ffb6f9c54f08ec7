// Test support: the loop of every allocation-failure sweep.
//
//   const std::size_t refused = zelk_test::sweep_failing_allocations(
//       [&](std::size_t n) { ... run with the n-th allocation refused, check it ...;
//                            return the run needed no refusal; },
//       400, "what is swept");
//
// attempt(n) is called for n = 1, 2, ... until it answers true (the run completed: it made
// fewer than n allocations). Each attempt checks its own run; the loop adds a failure when no
// run completed below limit. Answers the number of runs that did not complete.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zelk_test {

template <class Attempt>
std::size_t sweep_failing_allocations(Attempt attempt, std::size_t limit,
                                      const std::string& what = "the sweep")
{
    for (std::size_t n = 1; n < limit; ++n) {
        if (attempt(n))
            return n - 1;
    }
    ADD_FAILURE() << what << ": no run completed below " << limit << " allocations";
    return limit - 1;
}

}  // namespace zelk_test
