// What a program does at start-up before it lays anything out: the
// character database, the line-break table, the font class and the
// hyphenation dictionaries. Done once before any test, so that styles made
// by one test (and kept for the process, as the default styles are) never
// resolve their fonts before the font class is in place. The engines that
// lay out notes and tables inside lines are the programs' too.

#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/testing/LineSettingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LayoutTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        linetest::startUp();
        VXTarsinLayoutServices::installEngines();
    }
};

[[maybe_unused]] auto* const layoutTestEnvironment = ::testing::AddGlobalTestEnvironment(new LayoutTestEnvironment);

} // namespace
