// The character database is made ready at program start, as the products do
// before any text is touched: packing asks it which characters end paragraphs.

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class ChangesCharacterDatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXUDB_Initialize(); }
};

[[maybe_unused]] auto* const changesDatabaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new ChangesCharacterDatabaseEnvironment);

} // namespace
