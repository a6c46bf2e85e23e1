// What the find tests need at start-up: the character database.

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class FindTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXUDB_Initialize(); }
};

[[maybe_unused]] auto* const findTestEnvironment = ::testing::AddGlobalTestEnvironment(new FindTestEnvironment);

} // namespace
