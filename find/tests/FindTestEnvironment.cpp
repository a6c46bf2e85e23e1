// What the find tests need at start-up: the character database and a note
// class for the notes replacements make.

#include "model/structures/testing/StructuresTestSupport.h"

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class FindTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
    }
};

[[maybe_unused]] auto* const findTestEnvironment = ::testing::AddGlobalTestEnvironment(new FindTestEnvironment);

} // namespace
