#pragma once
// The fixture of tests that flow documents through the document model on
// the real layout: the layout services installed, the editing note class
// registered (other tests may have put theirs in its place since the first
// install) and an edit delegate in place; each test leaves the note class
// and the old page layout as it found them.

#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/testing/LineSettingTestSupport.h"

#include "document/legacy/VXOldBinaryDocument.h"
#include "model/structures/notes/VXNote.h"
#include "model/structures/testing/TextModelTestSupport.h"

#include <gtest/gtest.h>

namespace realflowtest {

class RealLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        previousNoteClass_ = VXNote::concreteSubclass();
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXTarsinLayoutServices::install();
        VXNoteEditingImp::registerAsConcreteNoteClass();
    }
    void TearDown() override
    {
        VXSetOldPageLayoutFunction(nullptr);
        VXNote::setConcreteSubclass(previousNoteClass_);
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }

    structurestest::TextModelEditDelegate delegate_;

private:
    VXNote::ConcreteSubclass previousNoteClass_ = nullptr;
};

} // namespace realflowtest
