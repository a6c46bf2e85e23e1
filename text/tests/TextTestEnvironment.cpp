// The character database is made ready at program start, as the products do
// before any text is touched.

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class CharacterDatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXUDB_Initialize(); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new CharacterDatabaseEnvironment);

} // namespace
