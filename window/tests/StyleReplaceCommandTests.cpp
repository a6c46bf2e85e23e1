// Replacing attribute combinations by styles from the document: the command
// is enabled only while the document may be edited, the sheet it shows
// lists the document's combinations, and after OK the chosen replacement
// changes the main text in one undo step; Cancel changes nothing.

#include "window/tests/DocumentTestSupport.h"
#include "foundation/undo/VXUndoManager.h"

#include "find-ui/strip/VXAttributeReplaceSheet.h"
#include "palettes/character/VXCharacterStylePopups.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structure-operations/replace/VXAttributeReplaceItem.h"

namespace {

using doctest::DocumentTest;

// Each test gets its own copy of the sample and closes it in TearDown. document_ holds the
// reference; model_ is a plain pointer into that document, so it may be used only while document_
// is open.
class StyleReplaceCommandTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // QFile::copy refuses to overwrite, so a Sample.tarsin already in the test's folder would
        // stop the setup here.
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        model_ = document_->documentModel();
        // A second character style to replace the sample's one by.
        model_->styleSet()->characterStylesArray()->addStyle(
            VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Emphasis")).get());
        // Adding the style may leave an undo group or action behind. Both tests of canUndo() need
        // a history that starts empty, so the open groups are closed first and the recorded
        // actions dropped after.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->undoManager()->removeAllActions();
    }
    void TearDown() override
    {
        // The runner is static and captures a test's locals by reference, so it must not outlive
        // the test that set it.
        VXTarsinDocument::setStyleReplaceSheetRunner(nullptr);
        if (document_)
            document_->close();
    }

    // The first combination of the document text gets another character
    // style of the set; answers whether the sheet offered one.
    static bool chooseAnotherStyleForTheFirstTextCombination(VXAttributeReplaceSheet& sheet)
    {
        VXNewTableView& table = *sheet.characterCombinationsTable();
        // The code pairs table row 1 with array item 0, hence the demand for two rows as well as
        // one combination.
        if (sheet.rowCountInTableView(table) < 2 || !sheet.characterCombinations()->count())
            return false;
        VXAttributeReplaceItem* item = sheet.characterCombinations()->objectAtIndex(0);
        if (item->area() != 0)
            return false;
        table.setSelectionNotify({1}, true);
        // The styles are compared by pointer: the item showing the style already in use is passed
        // over, as are items that carry no character style.
        const pf::Object* source = item->sourceAttributes()->objectForKey(kCharacterStyleKey);
        VXCharacterStylePopup& popup = *sheet.characterStylePopupButton();
        for (int i = 0; i < popup.numberOfItems(); ++i) {
            auto* style = dynamic_cast<VXCharacterStyle*>(popup.itemAtIndex(i)->representedObject.get());
            if (!style || style == source)
                continue;
            popup.selectItemAtIndex(i);
            // The item is selected first and the pop-up's action then run by hand, as a person's
            // choice would do.
            popup.action(popup);
            return sheet.okButtonEnabled();
        }
        return false;
    }

    pf::Ref<VXTarsinDocument> document_;
    VXTarsinDocumentModel* model_ = nullptr;
};

} // namespace

TEST_F(StyleReplaceCommandTest, EnabledOnlyWhileTheDocumentMayBeEdited)
{
    EXPECT_TRUE(document_->validateDocumentCommand(QStringLiteral("tarsinShowStyleReplaceSheet:")).enabled);
    // While editing is blocked the command must report itself disabled; the block is lifted again
    // before TearDown closes the document.
    document_->blockEditing();
    EXPECT_FALSE(document_->validateDocumentCommand(QStringLiteral("tarsinShowStyleReplaceSheet:")).enabled);
    document_->unblockEditing();
}

TEST_F(StyleReplaceCommandTest, OKReplacesInOneUndoStepAndCancelChangesNothing)
{
    // A copy is needed because the replacement changes the main text itself; a mere reference
    // would compare equal to it whatever happened.
    const pf::Ref<pf::MutableAttributedString> original = model_->mainTextString()->mutableCopy();
    bool offered = false;
    // The runner takes the place of showing the sheet. Its result tells the command how the sheet
    // ended: false for Cancel here, true for OK below.
    VXTarsinDocument::setStyleReplaceSheetRunner([&](VXAttributeReplaceSheet& sheet, pf::ui::Window* parent) {
        EXPECT_EQ(parent, document_->textEditorWindow());
        offered = chooseAnotherStyleForTheFirstTextCombination(sheet);
        sheet.cancelButton();
        return false;
    });
    document_->tarsinShowStyleReplaceSheet();
    ASSERT_TRUE(offered) << "the sample's text has a combination";
    EXPECT_TRUE(model_->mainTextString()->isEqual(original.get()));
    // A replacement had been chosen before Cancel, so an empty history shows that the choice alone
    // records nothing.
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());

    VXTarsinDocument::setStyleReplaceSheetRunner([&](VXAttributeReplaceSheet& sheet, pf::ui::Window*) {
        offered = chooseAnotherStyleForTheFirstTextCombination(sheet);
        return true;
    });
    document_->tarsinShowStyleReplaceSheet();
    ASSERT_TRUE(offered);
    EXPECT_FALSE(model_->mainTextString()->isEqual(original.get()));
    // The open group is closed so that undo() takes back the whole replacement. If one undo
    // restores the original and leaves nothing more to undo, the change was a single step.
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->undo();
    EXPECT_TRUE(model_->mainTextString()->isEqual(original.get()));
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
}
