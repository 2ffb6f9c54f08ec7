// The manager of the run-length tests: the library's block workflow and relation over counted
// memory, so that every test can check that nothing is left behind.
#pragma once

#include "zelk_blockworkflow.h"
#include "zelk_countingmemorymanager.h"

namespace zelk_vyrle_test {

using Manager = zelk_test::CountingManager<zelk::ZELK_BlockWorkflow>;

}  // namespace zelk_vyrle_test
