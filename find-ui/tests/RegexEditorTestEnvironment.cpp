// The application the editor's tests share, the character database the
// engine's classes read, the font class the attribute filter's null fonts
// are made of, and the memory that outside
// libraries keep until the process ends: fontconfig keeps its parsed
// configuration once the characters have been measured.

#include "platform-ui/testing/UiTestApplication.h"

#include "attributes/testing/TestCharacterFont.h"
#include "unicode/database/VXUDB.h"

UITEST_APPLICATION_ENVIRONMENT()

namespace {

struct RegexEditorDatabaseEnvironment : ::testing::Environment {
    void SetUp() override
    {
        VXUDB_Initialize();
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
    }
};
[[maybe_unused]] ::testing::Environment* const regexEditorDatabaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new RegexEditorDatabaseEnvironment);

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
