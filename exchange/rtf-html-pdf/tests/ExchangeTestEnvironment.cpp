// What a program does at start-up before it reads RTF: the character
// database, the installed fonts, a note class, the document format and the
// RTF reader behind the text model's seam.

#include "exchange/rtf-html-pdf/rtfimport/VXRTFImport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "model/structures/notes/VXNote.h"
#include "model/structures/objects/VXImageCodecImp.h"
#include "model/structures/testing/StructuresTestSupport.h"
#include "model/structures/testing/TextModelTestSupport.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class ExchangeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXTarsinDocumentFormat::registerShared();
        VXRTFImportRegister();
        VXImageCodecImp::registerShared();
        static structurestest::TextModelEditDelegate delegate;
        VXEditGlobalDelegateManager::setDelegate(&delegate);
    }
};

[[maybe_unused]] auto* const exchangeTestEnvironment = ::testing::AddGlobalTestEnvironment(new ExchangeTestEnvironment);

} // namespace
