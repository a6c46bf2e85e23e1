#pragma once
// The fixture of tests that flow documents through the document model on
// the real layout: the layout services installed, the editing note class
// registered (other tests may have put theirs in its place since the first
// install) and an edit delegate in place; each test leaves what it
// registered as it found it.

#include "foundation/testing/ScopedRegistrations.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/testing/LineSettingTestSupport.h"

#include "document/legacy/VXOldBinaryDocument.h"
#include "structures/notes/VXNote.h"
#include "structures/testing/TextModelTestSupport.h"

#include <gtest/gtest.h>

namespace realflowtest {

class RealLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXTarsinLayoutServices::install();
        VXNoteEditingImp::registerAsConcreteNoteClass();
    }

    // Puts back the note class, the delegate and the old page layout.
    testsupport::ScopedRegistrations registrations_;
    structurestest::TextModelEditDelegate delegate_;
};

} // namespace realflowtest
