// This test program starts as the preview and thumbnail programs do; each
// test starts from what the start-up registered (see ScopedRegistrations).

#include "preview/startup/VXPreviewStartUp.h"

#include <gtest/gtest.h>

namespace {

class PreviewTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXPreviewStartUp(); }
};

[[maybe_unused]] auto* const previewTestEnvironment = ::testing::AddGlobalTestEnvironment(new PreviewTestEnvironment);

} // namespace
