// A hyperlink put into the sample's main text, its shown text edited
// through the pane's editor: every keystroke rebuilds the link's run in the
// main text once, the editor keeps its string across its own edits, a
// change made elsewhere drops it, and the saved package holds the new text.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "multipart-editing/adapters/VXHyperlinkEditorAdapter.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXHyperlink.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace {

using namespace multiparttest;

// Position of the link's run in the main text. Offsets inside the shown text are counted
// separately, from 0.
constexpr uint64_t kLinkOffset = 5;

// An empty selection inside the link: inLink(2) stands between "Li" and "nk", while the outer
// position remains kLinkOffset.
pf::Ref<VXDocumentTextRange> inLink(uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_Hyperlink, offset, VXTextLocationMakePlain(kLinkOffset)), 0));
}

VXHyperlink* linkAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    return pf::as<VXHyperlink>(model->mainTextString()->attributeAtIndex(kHyperlinkKey, offset, nullptr));
}

// Gives an empty string when there is no link or it has no shown text, so a comparison with the
// expected text fails instead of crashing.
QString shownText(VXTarsinDocumentModel* model)
{
    VXHyperlink* link = linkAt(model, kLinkOffset);
    return link && link->displayText() ? link->displayText()->string() : QString();
}

// Counts the changes of one text.
class ChangeCounter : public VXStringClient {
public:
    // The text is given this object's address, so the destructor must unregister it, and the text
    // has to outlive the counter.
    explicit ChangeCounter(VXString* text) : text_(text) { text_->registerClient(this); }
    ~ChangeCounter() override { text_->unregisterClient(this); }
    // Counts notifications, whatever their extent: a keystroke that replaced the run in two steps
    // would count as 2.
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage) override { ++changes; }
    int changes = 0;

private:
    VXString* text_;
};

// Unlike the counter above, which a test creates when it needs one, the link and the working
// editor are ready before every test body here.
class HyperlinkEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        pf::Ref<pf::Dictionary> around(doc.model->mainTextString()->attributesAtIndex(kLinkOffset, nullptr));
        pf::Ref<pf::AttributedString> display =
            pf::AttributedString::create(QStringLiteral("Link"), dictionaryByExtractingCharacterAttributes(around.get()));
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
            display.get(), QStringLiteral("https://example.org/"), true, 0);
        // The link goes in before the editor exists, so the editor starts with a text that already
        // holds it.
        rawInsertAttributedCharactersRange(doc.model->mainTextWrapper(), link->modelString(around.get()).get(),
                                           pf::makeRange(kLinkOffset, 0));
        doc.model->flowTextAndUpdateXrefs();
        // Keeps the tests' typing out of any undo group opened during this preparation; otherwise
        // a single undo could reach back past the first typed character.
        doc.model->undoManager()->closeAllOpenGroups();
        ASSERT_EQ(shownText(doc.model.get()), QStringLiteral("Link"));
        owner = std::make_unique<RecordingOwner>(&doc);
        editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(owner.get(), doc.model.get(), 15);
        editor->mainFlowEditor()->startWorking();
    }
    void TearDown() override
    {
        if (editor)
            editor->stop();
        editor = nullptr;
    }
    // Length of the link's whole run in the main text. The tests compare it with an earlier value
    // or use it to cover the run, and do not rely on a fixed number.
    uint64_t runLength()
    {
        return getHyperlinkRangeAtOffset(doc.model->mainTextString(), kLinkOffset).length;
    }

    OpenedDocument doc;
    std::unique_ptr<RecordingOwner> owner;
    pf::Ref<VXMultipartEditor> editor;
};

TEST_F(HyperlinkEditing, EachKeystrokeRebuildsTheLinkOnceAndIsSaved)
{
    // Measured before any typing; two more shown characters must later make the run exactly two
    // longer.
    const uint64_t run = runLength();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inLink(2).get(), 0));
    ASSERT_EQ(editor->currentEditor(), editor->hyperlinkEditor());
    VXHyperlinkEditorAdapter* adapter = editor->hyperlinkAdapter();
    ASSERT_TRUE(adapter);
    // The pointer is kept for its identity: after the typing the adapter must return this same
    // string, with the same generation, and not a rebuilt one.
    VXString* string = adapter->provideStringModelForObject(nullptr);
    const uint64_t generation = adapter->stringModelGeneration();
    // Registered after the selection is made, so changes caused by entering the link are not
    // counted.
    ChangeCounter counter(doc.model->mainTextWrapper());
    for (char16_t c : {u'e', u'e'})
        editor->currentEditor()->typeCharacterAtSelectionTextLanguage(c, nullptr);
    // Two characters, two changes. Typed at offset 2, they turn "Link" into "Li" + "ee" + "nk".
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(shownText(doc.model.get()), QStringLiteral("Lieenk"));
    EXPECT_EQ(runLength(), run + 2);
    EXPECT_EQ(adapter->provideStringModelForObject(nullptr), string);
    EXPECT_EQ(adapter->stringModelGeneration(), generation);

    pf::Ref<VXDocumentTextRange> here = editor->currentDocumentTextRange();
    ASSERT_TRUE(here);
    EXPECT_EQ(here->inlineType(), kILT_Hyperlink);
    // The caret moved from 2 to 4 within the link, while the main text's range stays an empty one
    // at kLinkOffset: the inner offset is not added to it.
    EXPECT_EQ(here->fineOffset(), 4u);
    EXPECT_EQ(editor->currentMainDocumentRange(), pf::makeRange(kLinkOffset, 0));

    // An edit of the main text elsewhere drops the editor's string.
    doc.model->undoManager()->closeAllOpenGroups();
    // One undo takes back both keystrokes, as they share a group: removing 2 characters at index 2
    // of "Lieenk" gives "Link". The generation must grow because this change did not come from the
    // link's editor.
    doc.model->undoManager()->undo();
    EXPECT_GT(adapter->stringModelGeneration(), generation);
    EXPECT_EQ(shownText(doc.model.get()), QStringLiteral("Lieenk").remove(2, 2));
    // Restores "Lieenk", the text that the reopened document is compared with at the end.
    doc.model->undoManager()->redo();

    // Moving to the main text ends the link's editing, after which the editor has no hyperlink
    // adapter to offer. Pointers such as `adapter` and `string` should not be used from here on.
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(),
        0));
    EXPECT_FALSE(editor->hyperlinkAdapter());
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(shownText(reopened.model.get()), QStringLiteral("Lieenk"));
}

TEST_F(HyperlinkEditing, ALinkRemovedUnderItsEditorTakesNoEdit)
{
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(inLink(0).get(), 0));
    const uint64_t run = runLength();
    // The whole run is replaced by nothing through the model, not the editor, so the editor is
    // left pointing at a link that is gone.
    doc.model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                        pf::makeRange(kLinkOffset, run))
            .get(),
        pf::AttributedString::create(QString(), nullptr).get());
    // Taken after the removal, so the comparison covers the keystroke alone.
    const QString before = doc.model->mainTextString()->string();
    // Two outcomes are accepted: the editor has no text left to type into, or it takes the
    // character without effect. Either way the main text must stay as it was.
    if (editor->currentEditor() && editor->currentEditor()->stringModel())
        editor->currentEditor()->typeCharacterAtSelectionTextLanguage(u'x', nullptr);
    EXPECT_EQ(doc.model->mainTextString()->string(), before);
}

} // namespace

namespace celllinktest {

using namespace multiparttest;

// A hyperlink in the first cell of the sample's table, edited through the
// pane's editor: the link is rebuilt in the cell's text and the row group
// put back into the table, once per keystroke.
TEST(HyperlinkInACell, EditingItsTextRewritesTheCellAndIsSaved)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const pf::AttributedString* main = doc.model->mainTextString();
    // Looks for the first character that carries a table row group. If there is none, `table` ends
    // equal to the length and the assertion after the loop stops the test.
    uint64_t table = 0;
    while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
        ++table;
    ASSERT_LT(table, main->length());
    // Addresses cell 0 of the row group found; `offset` counts within the cell, not the main text.
    auto cellAt = [&](uint64_t offset, uint64_t length) {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, offset), length));
    };
    // The range has length 0, yet the result is read at index 0 here and in shownInCell: the call
    // yields the cell's text, not an empty slice.
    pf::Ref<pf::AttributedString> cell = doc.model->attributedStringAtRange(cellAt(0, 0).get());
    ASSERT_TRUE(cell);
    pf::Ref<pf::Dictionary> around(cell->attributesAtIndex(0, nullptr));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Cite"), dictionaryByExtractingCharacterAttributes(around.get())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    // An empty range makes this an insertion at the start of the cell, so what the cell already
    // held follows the link.
    doc.model->replaceTextInRangeWithAttributedString(cellAt(0, 0).get(), link->modelString(around.get()).get());
    doc.model->flowTextAndUpdateXrefs();
    doc.model->undoManager()->closeAllOpenGroups();

    // Declared after the document and before the editor, so the editor, which gets the owner's
    // address, is destroyed first.
    RecordingOwner owner(&doc);
    pf::Ref<VXMultipartEditor> editor = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(&owner, doc.model.get(), 15);
    editor->mainFlowEditor()->startWorking();
    // Two levels of position: the cell's start, and within it offset 4 of the link's text, the end
    // of "Cite". The "s" typed there gives "Cites".
    const VXTextLocation inLink = VXTextLocationMakeByMakingInline(kILT_Hyperlink, 4, VXTextLocationMakeTableCell(table, 0, 0));
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(inLink, 0))
            .get(),
        0));
    ASSERT_EQ(editor->currentEditor(), editor->hyperlinkEditor());
    // Held to compare identities after the edit, as rewriting the cell must not make the adapter
    // replace its string.
    VXString* string = editor->hyperlinkAdapter()->provideStringModelForObject(nullptr);
    ASSERT_TRUE(string);
    EXPECT_TRUE(string->getString().startsWith(QStringLiteral("Cite")));
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("s"), nullptr);
    EXPECT_EQ(editor->hyperlinkAdapter()->provideStringModelForObject(nullptr), string);   // kept across its own edit

    // Takes the model as a parameter so that the edited and the reopened document are read in the
    // same way. Both use the offset `table`, so the row group must be at the same place after
    // saving.
    auto shownInCell = [&](VXTarsinDocumentModel* model, uint64_t at) {
        pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(at, 0, 0), 0))
                .get());
        auto* found = text ? pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, 0, nullptr)) : nullptr;
        return found && found->displayText() ? found->displayText()->string() : QString();
    };
    EXPECT_EQ(shownInCell(doc.model.get(), table), QStringLiteral("Cites"));
    // There is no fixture here to stop the editor, so the test does it before the document is
    // saved.
    editor->stop();
    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    EXPECT_EQ(shownInCell(reopened.model.get(), table), QStringLiteral("Cites"));
}

} // namespace celllinktest
