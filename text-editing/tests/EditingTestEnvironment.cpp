// This test program starts as a program that edits and draws documents
// does; each test starts from what this start-up registered.

#include "text-editing/testing/EditScript.h"
#include "text-editing/tests/EditingTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class EditingTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Pasted HTML is read as the interface reads it, which needs the
        // interface's application (on Qt's offscreen platform here).
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "editing_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication application(argc, argv);
        }
        editingtest::prepareEditingProgram();
        editingtest::prepareEditScripts();
    }
};

[[maybe_unused]] auto* const editingTestEnvironment = ::testing::AddGlobalTestEnvironment(new EditingTestEnvironment);

} // namespace
