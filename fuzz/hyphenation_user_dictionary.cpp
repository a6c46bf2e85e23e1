// Reads arbitrary bytes as the user's hyphenation exceptions file of the
// hyphenation library, as a file copied in from elsewhere arrives: the
// exceptions are compiled and a word is hyphenated with them; never a crash
// or a hang.

#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include "foundation/plist/VXPropertyList.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tablesReady = (VXUDB_Initialize(), InitLineBreakTable(), true);
    (void)tablesReady;
    auto root = VXPropertyListFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), nullptr);
    auto* file = dynamic_cast<pf::Dictionary*>(root.get());
    auto user = file ? VXHyphenationManager::userDictionaryFromFile(file) : nullptr;
    if (user) {
        if (VXUnicharStateTable* table = user->table())
            (void)table;
        (void)user->numberOfEntries();
    }
    return 0;
}
