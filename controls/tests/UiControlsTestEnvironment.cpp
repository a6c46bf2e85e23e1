// The interface tests' application, made before the first test, and the
// user's libraries behind the pickers and tag badges, as the window
// installs them.
#include "platform-ui/testing/UiTestApplication.h"
#include "window/controls/VXControlLibraryStores.h"

#include <gtest/gtest.h>

UITEST_APPLICATION_ENVIRONMENT()

namespace {

struct ControlLibraryStoresEnvironment : ::testing::Environment {
    void SetUp() override { VXInstallControlLibraryStores(); }
};
[[maybe_unused]] ::testing::Environment* const controlLibraryStoresEnvironment =
    ::testing::AddGlobalTestEnvironment(new ControlLibraryStoresEnvironment);

} // namespace
