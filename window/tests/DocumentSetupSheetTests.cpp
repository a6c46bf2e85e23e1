// The document setup sheet: what it shows of a document's setup and info,
// what it hands back after Save (and that Cancel and a blocked document
// change nothing), the background colour kept while it is switched off, and
// the twenty variable rows.

#include "window/tests/DocumentTestSupport.h"

#include "window/sheets/VXDocumentSetupColorWell.h"
#include "window/sheets/VXDocumentSetupSheet.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popups/VXAttributePopups.h"

#include "pf/String.h"
#include "pf/ui/TextField.h"

namespace {

using doctest::DocumentTest;

// A null colour gives -1 in all four components. That lies outside 0 to 1, so the near-comparisons
// in the tests fail cleanly instead of dereferencing null.
std::array<double, 4> rgbaOf(const VXColor* color)
{
    std::array<double, 4> rgba{-1, -1, -1, -1};
    if (color)
        VXFColorGetRGBA(color->fColor(), rgba.data());
    return rgba;
}

// Types into a field as a person would: its text replaced.
void typeInto(pf::ui::TextField* field, const QString& text)
{
    // Selecting the whole text first is what makes the next call replace all of it; otherwise only
    // the current selection would give way to the new text.
    field->selectText();
    field->replaceSelection(text);
}

class DocumentSetupSheetTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // QFile::copy refuses to overwrite, so a leftover file of this name stops the test here. A
        // failed assertion in SetUp skips the test body but still runs TearDown, hence the null
        // check on the document there.
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        model_ = document_->documentModel();
        defaults_ = pf::UserDefaults::withPath(path(QStringLiteral("defaults.ini")));
    }
    void TearDown() override
    {
        // The runner is set on the class, not on one document, so it would outlive this test and
        // be called by the next one unless cleared.
        VXTarsinDocument::setDocumentSetupSheetRunner(nullptr);
        if (document_)
            document_->close();
    }
    // The document's command, the sheet filled by `steps` and then saved or
    // cancelled.
    void runCommand(const std::function<void(VXDocumentSetupSheet&)>& steps, bool save)
    {
        // Both arguments are captured by copy because the runner stays installed after this method
        // returns, until the next runCommand or TearDown replaces it.
        VXTarsinDocument::setDocumentSetupSheetRunner([steps, save](VXDocumentSetupSheet& sheet, pf::ui::Window*) {
            steps(sheet);
            // The sheet has to be ended one way or the other before setupSaved is read, since that
            // answer is the runner's result.
            save ? sheet.save() : sheet.cancel();
            return sheet.setupSaved();
        });
        // Callers look at the model as soon as this returns, so the runner has to have finished
        // within the call.
        document_->tarsinShowDocumentSetup();
    }

    pf::Ref<VXTarsinDocument> document_;
    // Borrowed from document_, which must stay open while this is used.
    VXTarsinDocumentModel* model_ = nullptr;
    pf::Ref<pf::UserDefaults> defaults_;
};

TEST_F(DocumentSetupSheetTest, ValuesTypedReachTheModelAfterSaveAndThePaperSizeGoesThroughUnchanged)
{
    // Taken before the command runs. No step below touches the paper size, so equality afterwards
    // shows that the sheet carried it through.
    const pf::Size paper = model_->documentSetup()->paperSize();
    const QStringList before = model_->documentInfo()->variablesArray();
    runCommand(
        [](VXDocumentSetupSheet& sheet) {
            sheet.bindingDirectionPopup()->setValue(VXParagraphDirection::rightToLeft());
            sheet.backgroundColorCheckbox()->setOn(true);
            // The checkbox state is set before its handler runs, and the colour is picked only
            // once the background is on.
            sheet.backgroundColorCheckboxClicked();
            sheet.backgroundColorWellPicked(0.2, 0.4, 0.6, 1);
            // Rows count from zero, so 4 is the fifth variable.
            typeInto(sheet.variableField(4), QStringLiteral("Fifth value"));
            typeInto(sheet.keywordsField(), QStringLiteral("quokka, wombat"));
            typeInto(sheet.categoryField(), QStringLiteral("Marsupials"));
            typeInto(sheet.commentsField(), QStringLiteral("Seen on an island"));
        },
        true);
    VXTarsinDocumentSetup* setup = model_->documentSetup();
    EXPECT_TRUE(setup->bindingDirection()->isRTL());
    EXPECT_TRUE(setup->backgroundColorOn());
    const auto rgba = rgbaOf(setup->backgroundColor());
    EXPECT_NEAR(rgba[0], 0.2, 0.01);
    EXPECT_NEAR(rgba[1], 0.4, 0.01);
    EXPECT_NEAR(rgba[2], 0.6, 0.01);
    EXPECT_EQ(setup->paperSize().width, paper.width);
    EXPECT_EQ(setup->paperSize().height, paper.height);
    // Only the fifth variable changed.
    QStringList expected = before;
    // Needs at least five variables in the list already. Comparing whole lists also catches a
    // changed length or an edit that landed in another row.
    expected[4] = QStringLiteral("Fifth value");
    EXPECT_EQ(model_->documentInfo()->variablesArray(), expected);
    EXPECT_EQ(model_->documentInfo()->keywords(), QStringLiteral("quokka, wombat"));
    EXPECT_EQ(model_->documentInfo()->category(), QStringLiteral("Marsupials"));
    EXPECT_EQ(model_->documentInfo()->comments(), QStringLiteral("Seen on an island"));
}

TEST_F(DocumentSetupSheetTest, CancelAndABlockedDocumentLeaveSetupAndInfoAsTheyWere)
{
    // The checks below compare object identity. Holding references keeps the old objects alive, so
    // a replacement cannot turn up at the same address and pass as unchanged.
    pf::Ref<VXTarsinDocumentSetup> setup(model_->documentSetup());
    pf::Ref<VXTarsinDocumentInfo> info(model_->documentInfo());
    auto edits = [](VXDocumentSetupSheet& sheet) {
        typeInto(sheet.variableField(0), QStringLiteral("Changed title"));
        typeInto(sheet.keywordsField(), QStringLiteral("changed"));
        sheet.bindingDirectionPopup()->setValue(VXParagraphDirection::rightToLeft());
    };
    runCommand(edits, false);
    EXPECT_EQ(model_->documentSetup(), setup.get());
    EXPECT_EQ(model_->documentInfo(), info.get());
    // Saved while editing is blocked: nothing changes either (it beeps).
    document_->blockEditing();
    runCommand(edits, true);
    EXPECT_EQ(model_->documentSetup(), setup.get());
    EXPECT_EQ(model_->documentInfo(), info.get());
    document_->unblockEditing();
    // The same edits go through once the block is lifted, which shows that the block, and not the
    // edits, kept the model unchanged before.
    runCommand(edits, true);
    EXPECT_EQ(model_->documentInfo()->variableWithIndex(0), QStringLiteral("Changed title"));
}

TEST_F(DocumentSetupSheetTest, TheBackgroundColourIsKeptWhileSwitchedOffAndTheWellShowsWhite)
{
    VXDocumentSetupSheet sheet(defaults_.get());
    pf::Ref<VXTarsinDocumentSetup> red = VXTarsinDocumentSetup::initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
        VXParagraphDirection::leftToRight(), true, VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get(),
        pf::makeSize(595, 842));
    sheet.setDocumentSetupDocumentInfo(red.get(), VXTarsinDocumentInfo::create().get());
    EXPECT_TRUE(sheet.backgroundColorCheckbox()->isOn());
    EXPECT_TRUE(sheet.backgroundColorWell()->isEnabled());
    // Green tells the two colours apart: red has 0 there and white has 1, while their red
    // components are both 1.
    EXPECT_NEAR(rgbaOf(sheet.backgroundColorWell()->color())[1], 0, 0.01);

    sheet.backgroundColorCheckbox()->setOn(false);
    sheet.backgroundColorCheckboxClicked();
    EXPECT_FALSE(sheet.backgroundColorWell()->isEnabled());
    const auto shown = rgbaOf(sheet.backgroundColorWell()->color());
    // With components of at most 1, a sum of 3 needs all three to be full.
    EXPECT_NEAR(shown[0] + shown[1] + shown[2], 3, 0.01);   // white
    pf::Ref<VXTarsinDocumentSetup> off = sheet.documentSetup();
    EXPECT_FALSE(off->backgroundColorOn());
    const auto kept = rgbaOf(off->backgroundColor());
    EXPECT_NEAR(kept[0], 1, 0.01);
    // Had the setup taken its colour from the well, which shows white now, green would be 1 here.
    EXPECT_NEAR(kept[1], 0, 0.01);

    sheet.backgroundColorCheckbox()->setOn(true);
    sheet.backgroundColorCheckboxClicked();
    EXPECT_NEAR(rgbaOf(sheet.backgroundColorWell()->color())[0], 1, 0.01);
    EXPECT_NEAR(rgbaOf(sheet.backgroundColorWell()->color())[1], 0, 0.01);
}

TEST_F(DocumentSetupSheetTest, TwentyRowsNamedByTheDefaultsAndAShortListLeavesTheRestBlank)
{
    VXDocumentSetupSheet sheet(defaults_.get());
    const QStringList names = sheet.variableNames();
    // Fatal on purpose, as the at(19) below would be out of range on a shorter list.
    ASSERT_EQ(names.size(), VXDocumentSetupSheet::kVariableRows);
    EXPECT_EQ(names.at(0), QStringLiteral("Title"));
    EXPECT_EQ(names.at(2), QStringLiteral("Author"));
    EXPECT_EQ(names.at(19), QStringLiteral("Variable #20"));
    ASSERT_TRUE(sheet.variableField(19));
    // Index 20 is one past the last row and gives null rather than a field.
    EXPECT_FALSE(sheet.variableField(20));

    sheet.setVariableValues({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(sheet.variableField(1)->stringValue(), QStringLiteral("b"));
    EXPECT_EQ(sheet.variableField(2)->stringValue(), QString());
    // Two values went in, yet one per row comes back, blanks included.
    EXPECT_EQ(sheet.variableValues().size(), VXDocumentSetupSheet::kVariableRows);
}

} // namespace
