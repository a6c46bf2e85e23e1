// What the programs register before any page is drawn and that every test
// here relies on: the engines that lay out notes and tables inside lines.
// Registered once before any test; each test gets them back as they were.

#include "layout/engine/VXTarsinLayoutServices.h"

#include <gtest/gtest.h>

namespace {

class PagesTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VXTarsinLayoutServices::installEngines(); }
};

[[maybe_unused]] auto* const pagesTestEnvironment = ::testing::AddGlobalTestEnvironment(new PagesTestEnvironment);

} // namespace
