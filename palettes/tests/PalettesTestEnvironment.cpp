// The user's libraries behind the palettes' colour pickers and tag badges,
// as the window installs them, before the first test.
#include "window/controls/VXControlLibraryStores.h"

#include <gtest/gtest.h>

namespace {

struct ControlLibraryStoresEnvironment : ::testing::Environment {
    void SetUp() override { VXInstallControlLibraryStores(); }
};
[[maybe_unused]] ::testing::Environment* const controlLibraryStoresEnvironment =
    ::testing::AddGlobalTestEnvironment(new ControlLibraryStoresEnvironment);

} // namespace
