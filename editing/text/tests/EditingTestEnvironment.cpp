// This test program starts as a program that edits and draws documents
// does; each test starts from what this start-up registered.

#include "editing/text/testing/EditScript.h"
#include "editing/text/tests/EditingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class EditingTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        editingtest::prepareEditingProgram();
        editingtest::prepareEditScripts();
    }
};

[[maybe_unused]] auto* const editingTestEnvironment = ::testing::AddGlobalTestEnvironment(new EditingTestEnvironment);

} // namespace
