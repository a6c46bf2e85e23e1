// Header… and Footer… in a pane on Qt's offscreen platform: the dialog opens
// on the header of the page at the caret, writes a saved text back as the
// page range's own header for that kind of page, and leaves the document as
// it was after Cancel.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/document/VXTarsinDocument.h"
#include "window/fields/VXHooterTextEditorDialog.h"
#include "window/fields/VXHooterView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXHyperlink.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/MutableAttributedString.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

using doctest::PaneWindowFixture;

// Its size, 12, also serves as the caret position right after the words, and its first seven
// characters are "Running".
const QString kOddHeader = QStringLiteral("Running head");

// A header is kept as an attribute over the main text and not as text of its own, so the helpers
// below write it over the whole text and read it back at offset 0.
class HooterDialogPane : public doctest::DocumentTest {
protected:
    void SetUp() override { uitest::application(); }

    // The sample with a header of its own on its odd pages, and no footer.
    std::unique_ptr<PaneWindowFixture> openHeadedSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        VXTarsinDocumentModel* model = document->documentModel();
        pf::Ref<pf::MutableAttributedString> text = model->mainTextString()->mutableCopy();
        // The header's characters take the look of the document's first character. Its attributes
        // are fetched before the two header keys are added to the text.
        const pf::Ref<pf::Dictionary> around(text->attributesAtIndex(0, nullptr));
        const pf::Range whole = pf::makeRange(0, text->length());
        // Showing a header and its words are separate attributes, and both are set here. In the
        // key functions 1 picks the odd pages and true the header; the footer is left alone, which
        // the first test relies on.
        text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(1, true),
                                     pf::Ref<pf::Object>(VXBool::yes()), whole);
        // The stored text ends with the character 0x0003, which the readers below take out before
        // they compare words.
        text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(1, true),
                                     pf::Ref<pf::Object>(pf::AttributedString::create(kOddHeader + QChar(0x0003), around.get())),
                                     whole);
        // The changes were made on a copy, so they reach the document only here, before the window
        // fixture is built over it.
        model->mainTextWrapper()->setString(text.get());
        return std::make_unique<PaneWindowFixture>(document);
    }

    // Null when the text carries no such header at its start.
    static pf::AttributedString* oddHeaderText(VXTarsinDocumentModel* model)
    {
        return pf::as<pf::AttributedString>(
            model->mainTextString()->attributeAtIndex(hooterTextOverrideKeyForPageTypeHeader(1, true), 0, nullptr));
    }
    // A missing header reads as an empty string, so comparing it with the expected words fails
    // without touching a null pointer.
    static QString oddHeader(VXTarsinDocumentModel* model)
    {
        auto* text = oddHeaderText(model);
        return text ? text->string().remove(QChar(0x0003)) : QString();
    }
    // The link in the header and whether the header holds a table.
    static QString linkInHeader(const pf::AttributedString* header)
    {
        // Looks at each character in turn and stops at the first link. A null header ends the loop
        // at once and gives an empty address.
        for (uint64_t i = 0; header && i < header->length(); ++i)
            if (auto* link = pf::as<VXHyperlink>(header->attributeAtIndex(kHyperlinkKey, i, nullptr)))
                return link->urlString();
        return QString();
    }
    static bool tableInHeader(const pf::AttributedString* header)
    {
        // A table may start anywhere after the words, so each offset is asked until one lies in a
        // table. A null header holds none.
        for (uint64_t i = 0; header && i < header->length(); ++i)
            if (getTableRangeAtOffset(header, i).length > 0)
                return true;
        return false;
    }
};

TEST_F(HooterDialogPane, SavedTextBecomesThePagesHeaderAndCancelLeavesTheDocumentAsItWas)
{
    std::unique_ptr<PaneWindowFixture> fixture = openHeadedSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    ASSERT_EQ(oddHeader(model), kOddHeader);
    EXPECT_TRUE(pane.validateEditHooter(true));
    EXPECT_FALSE(pane.validateEditHooter(false)) << "the page shows no footer";
    // Validation and the command agree: with no footer on the page the command is refused, so no
    // callback is needed to end a dialog.
    EXPECT_FALSE(pane.performEditHooter(false));

    // What the dialog shows, and an edit that is then cancelled.
    QString shown;
    QString title;
    // Builds the callback that works the dialog, so the cancelled and the saved run make the same
    // edit and differ only in how they end. The flag is copied because it is a parameter of the
    // outer lambda, which has returned by the time the dialog calls the inner one.
    auto typeAndEnd = [&](bool save) {
        return [&, save](VXHooterTextEditorDialog& dialog) {
            // Taken before the typing, so it shows what the dialog opened with.
            shown = dialog.hooterText()->string().remove(QChar(0x0003));
            title = dialog.panel()->title();
            VXTextEditor* editor = dialog.editorView()->hooterView()->editor();
            // Offset 12 lies after the words but before the closing 0x0003, so the new text joins
            // the header's line.
            editor->setSelectedRange(pf::makeRange(uint64_t(kOddHeader.size()), 0));
            editor->insertStringAtSelection(QStringLiteral(" \u05E2\u05D1\u05E8\u05D9\u05EA and more"));
            save ? dialog.save() : dialog.cancel();
        };
    };
    // Taken right before the cancelled run, so that even a change undone again would show as a
    // difference.
    const uint64_t changes = model->changeCount();
    EXPECT_FALSE(pane.performEditHooter(true, typeAndEnd(false)));
    EXPECT_EQ(shown, kOddHeader);
    EXPECT_TRUE(title.endsWith(QStringLiteral(": Odd Pages: Header"))) << title.toStdString();
    EXPECT_EQ(oddHeader(model), kOddHeader);
    EXPECT_EQ(model->changeCount(), changes) << "Cancel changes nothing";
    EXPECT_FALSE(model->hooterOverride()) << "nothing is left open for editing";

    // The command's answer tells the endings apart: true after a save, false after a cancel.
    EXPECT_TRUE(pane.performEditHooter(true, typeAndEnd(true)));
    EXPECT_EQ(oddHeader(model), kOddHeader + QStringLiteral(" \u05E2\u05D1\u05E8\u05D9\u05EA and more"));
    EXPECT_FALSE(model->hooterOverride());
    fixture->document()->undo();
    EXPECT_EQ(oddHeader(model), kOddHeader) << "one undo takes the saved header back";
}

// The mention pop-up lists the document's structure streams; an item
// chosen puts a mention of its stream at the selection, saved with the
// header.
TEST_F(HooterDialogPane, AMentionChosenFromThePopupIsSavedInTheHeader)
{
    std::unique_ptr<PaneWindowFixture> fixture = openHeadedSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentModel* model = fixture->model();
    QStringList offered;
    bool enabled = false;
    // The callback only collects what it sees, and the checks follow once the dialog has closed.
    // Had it never run, the flag would still be false and the list empty.
    EXPECT_TRUE(fixture->pane(0).performEditHooter(true, [&](VXHooterTextEditorDialog& dialog) {
        pf::ui::PopUpButton* mentions = dialog.insertMentionPopup();
        enabled = mentions->isEnabled();
        for (const auto& item : mentions->menu().items())
            offered << item->title;
        // With the caret at the very start the mention becomes the header's first character, which
        // is checked below.
        dialog.editorView()->hooterView()->editor()->setSelectedRange(pf::makeRange(0, 0));
        // Index 0 is the menu's title, so 1 is the first real stream.
        dialog.chooseMentionAtIndex(1);
        dialog.save();
    }));
    EXPECT_TRUE(enabled);
    ASSERT_GE(offered.size(), 2) << "only the title";
    EXPECT_EQ(offered[0], QStringLiteral("Insert Mention"));
    const pf::AttributedString* header = oddHeaderText(model);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->string().at(0), QChar(0xF6FD)) << header->string().toStdString();
    EXPECT_TRUE(header->string().contains(kOddHeader));
}

// A table and a link put into the header's field are saved with the
// header, go into the package and come back from it.
TEST_F(HooterDialogPane, ATableAndALinkInTheHeaderAreSavedIntoThePackage)
{
    std::unique_ptr<PaneWindowFixture> fixture = openHeadedSample();
    ASSERT_TRUE(fixture);
    VXTarsinDocumentModel* model = fixture->model();
    const QString address = QStringLiteral("https://example.org/running-head");
    bool offered = false;
    EXPECT_TRUE(fixture->pane(0).performEditHooter(true, [&](VXHooterTextEditorDialog& dialog) {
        VXHooterView* field = dialog.editorView()->hooterView();
        offered = field->validateAction(QStringLiteral("tarsinInsertTable:"));
        // Placed after the words, the table leaves the offsets of "Running" as they were, and the
        // range 0 to 7 used below still fits.
        field->editor()->setSelectedRange(pf::makeRange(uint64_t(kOddHeader.size()), 0));
        // Accepts the sheet as it opens, with its own numbers of rows and columns.
        field->tarsinInsertTable([](VXInsertTableSheet& sheet) { sheet.insertTable(); });
        // The caret was left in the new table's first cell: back to the header's words.
        field->leaveTableCell(pf::makeRange(0, 7));
        // Answers in place of the link dialog, so it has to be set before the insert command runs.
        // It keeps the display text it is handed and changes only the address.
        field->hyperlinkEditor = [&](const VXHyperlink& link, const pf::Dictionary*) {
            return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(link.displayText(), address, true, 0);
        };
        // Selects "Running", the words the link is laid over.
        field->editor()->setSelectedRange(pf::makeRange(0, 7));
        field->tarsinInsertHyperlink();
        dialog.save();
    }));
    EXPECT_TRUE(offered) << "the header's styles hold table styles";
    EXPECT_TRUE(tableInHeader(oddHeaderText(model)));
    EXPECT_EQ(linkInHeader(oddHeaderText(model)), address);

    // The switch is static and so shared by all documents. It is turned off right after the save
    // and before the assertion, which would leave the test early on failure and carry the setting
    // into later tests.
    VXTarsinDocument::setSaveDocumentsAsPackages(true);
    const bool saved = fixture->document()->saveToURLOfTypeForSaveOperationError(
        path(QStringLiteral("Headed.tarsin")), VXTarsinDocumentDocumentType, VXTarsinDocument::kSaveToOperation, nullptr);
    VXTarsinDocument::setSaveDocumentsAsPackages(false);
    ASSERT_TRUE(saved);
    // Opened anew from disk, so the table and the link are looked for in what was written and not
    // in the model still in memory.
    pf::Ref<VXTarsinDocument> reread = open(path(QStringLiteral("Headed.tarsin")));
    ASSERT_TRUE(reread);
    EXPECT_TRUE(tableInHeader(oddHeaderText(reread->documentModel())));
    EXPECT_EQ(linkInHeader(oddHeaderText(reread->documentModel())), address);
    reread->close();
}

} // namespace
