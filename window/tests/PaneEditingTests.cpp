// A document's window with its panes, on the offscreen platform: each pane's
// editor takes the Edit menu's commands as the document forwards them, the
// panes show the pages of every new flow, the editor finds its text on the
// window's page views, and model changes reach the panes once per burst.

#include "window/tests/DocumentTestSupport.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/pages/VXPageView.h"
#include "window/tests/PaneWindowFixture.h"
#include "window/sheets/VXCrossReferenceDialog.h"
#include "palettes/crossrefs/VXCrossReferencePaletteClient.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXBookmark.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "text/locations/VXTextLocation.h"

#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "text-editing/pasteboard/VXPasteboard.h"
#include "find/expressions/VXRegexGroup.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModelOwner.h"
#include "text/parts/VXDocumentPart.h"
#include "structures/notes/VXNote.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "rendering/page/VXTextShowingPage.h"
#include "controls/colors/VXTarsinUIColorManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/objects/VXAnnotation.h"
#include "attributes/colors/VXColor.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/objects/VXHyperlink.h"
#include "text/locations/VXDocumentTextRange.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/ScrollView.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXCommandTable.h"
#include "window/container/VXSplitView.h"
#include "window/views/VXTextDocumentView.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Every page view of the pane shows the page of the model's last flow.
void expectPaneShowsTheLastFlow(VXDocumentAspect& pane, VXTarsinDocumentModel* model)
{
    // Compares by identity: the page the view lists at an index and the page view it hands out
    // there must be the same object. The counts are compared first with an ASSERT, so the loop
    // does not ask for a page that one side lacks.
    const pf::Array* planned = model->plannedPages();
    ASSERT_TRUE(planned);
    ASSERT_EQ(pane.documentView()->pageCount(), planned->count());
    for (size_t i = 0; i < planned->count(); ++i)
        EXPECT_EQ(pane.documentView()->documentPageForIndex(i), pane.documentView()->getPageViewWithIndex(i)) << i;
}

// Gives the offset of the first occurrence in the main text. Words not found fail the expectation
// and give 0 instead of -1, which as an unsigned number would be a huge offset.
uint64_t offsetOf(VXTarsinDocumentModel* model, const QString& words)
{
    const qsizetype at = model->mainTextString()->string().indexOf(words);
    EXPECT_GE(at, 0) << words.toStdString();
    return uint64_t(std::max<qsizetype>(at, 0));
}

// Replaces what the pasteboard holds with one plain string. It is cleared first so that no other
// form of an earlier copy is left beside the new text.
void putOnGeneralPasteboard(const QString& text)
{
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
    pasteboard->clear();
    pasteboard->setStringForType(text, VXPasteboardTypeString);
}

class PaneEditing : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Opens the sample with the given number of panes, or returns null when it cannot be opened,
    // which is why the tests assert the result before using it.
    std::unique_ptr<PaneWindowFixture> openSample(uint64_t panes = 1)
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        // The number of panes is set on the model before the window is built from it, so the
        // window comes up with that many.
        document->documentModel()->setAspectCount(panes);
        return std::make_unique<PaneWindowFixture>(document);
    }
    // The start of the sample's footnote and of its first table's first
    // cell.
    static std::pair<pf::Ref<VXDocumentTextRange>, pf::Ref<VXDocumentTextRange>> noteAndCellStarts(VXTarsinDocumentModel* model)
    {
        const pf::AttributedString* main = model->mainTextString();
        // A text without a note gives -1, which becomes the largest unsigned value. The comparison
        // with the length on the next line then fails and note stays null.
        const uint64_t anchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
        auto* note = anchor < main->length() ? pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, anchor, nullptr)) : nullptr;
        uint64_t table = 0;
        // Walks to the first character that carries a table's row group. Without a table the walk
        // ends at the text's length, which the check below turns into a pair of null ranges.
        while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
            ++table;
        if (!note || table >= main->length())
            return {};
        // The two places are addressed differently. The note is a document part of its own, named
        // by its identifier and its anchor in the main text, with offsets counted in the note's
        // text. The cell belongs to the main column and is reached by the table's offset with row
        // 0 and column 0.
        return {VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                    VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(anchor))),
                    pf::makeRange(0, 0)),
                VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0))};
    }
};

TEST_F(PaneEditing, TheEditMenuGoesThroughTheCurrentPanesEditorAsItsValidationAllows)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocument* document = fixture->document();
    const QString original = fixture->model()->mainTextString()->string();
    const uint64_t pages = fixture->model()->plannedPages()->count();
    ASSERT_GT(pages, 1u);
    // The general pasteboard is shared, so text left by an earlier test would switch Paste on and
    // upset the first round of checks.
    VXPasteboard::generalPasteboard()->clear();

    // A caret at the start of the text: nothing to copy, cut, paste or undo.
    ASSERT_TRUE(pane.currentTextEditor());
    EXPECT_EQ(pane.currentTextEditor()->selectedRange(), pf::makeRange(0, 0));
    const struct {
        VXCommand command;
        bool enabled;
    } atStart[] = {{VXCommand::Undo, false}, {VXCommand::Redo, false}, {VXCommand::Cut, false},
                   {VXCommand::Copy, false}, {VXCommand::Paste, false}, {VXCommand::SelectAll, true}};
    for (const auto& entry : atStart)
        EXPECT_EQ(pane.validateEditCommand(entry.command), entry.enabled) << VXCommandSelector(entry.command).toStdString();
    // A command that validation has off reports false when performed anyway.
    EXPECT_FALSE(pane.performEditCommand(VXCommand::Copy));

    // The document hands the commands it does not take to the current pane.
    ASSERT_TRUE(document->respondsToAction(QStringLiteral("selectAll:")));
    ASSERT_TRUE(document->performAction(QStringLiteral("selectAll:")));
    // All of it but the end-of-text mark that closes every main text.
    EXPECT_EQ(pane.currentTextEditor()->selectedRange().length, uint64_t(original.size() - 1));
    EXPECT_TRUE(pane.validateEditCommand(VXCommand::Copy));
    EXPECT_TRUE(pane.validateEditCommand(VXCommand::Cut));
    ASSERT_TRUE(document->performAction(QStringLiteral("copy:")));
    const std::optional<QString> copied = VXPasteboard::generalPasteboard()->plainString();
    // An ASSERT, because the optional is dereferenced below; an empty pasteboard must end the test
    // here.
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->startsWith(QStringLiteral("Tarsin sample document"))) << copied->left(40).toStdString();
    EXPECT_TRUE(copied->contains(QStringLiteral("This page is written in English.")));

    // Pasting a short text over everything leaves one page, which the pane
    // shows; undo gives the text and its pages back.
    putOnGeneralPasteboard(QStringLiteral("Only this."));
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::Paste));
    ASSERT_TRUE(document->performAction(QStringLiteral("paste:")));
    // The selection stopped short of the closing mark, so the mark survives the paste: the ten
    // characters of "Only this." are followed by the last character of the original text.
    EXPECT_EQ(fixture->model()->mainTextString()->string(), QStringLiteral("Only this.") + original.right(1));
    EXPECT_EQ(fixture->model()->plannedPages()->count(), 1u);
    expectPaneShowsTheLastFlow(pane, fixture->model());
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::Undo));
    ASSERT_TRUE(document->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(fixture->model()->mainTextString()->string(), original);
    EXPECT_EQ(fixture->model()->plannedPages()->count(), pages);
    expectPaneShowsTheLastFlow(pane, fixture->model());
    // Redo was off at the start, so its being on now shows that the undo left a step to go forward
    // to.
    EXPECT_TRUE(pane.validateEditCommand(VXCommand::Redo));
}

// Starts a composition over text just typed and then undoes through the document, as the menu
// would. Marked text must not outlive the undo, because the text it was laid over has changed.
TEST_F(PaneEditing, AnUndoEndsTheCompositionUnderWay)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTextEditor* editor = pane.currentTextEditor();
    editor->insertStringAtSelection(QStringLiteral("Typed. "));
    // Marks "ko" with the caret after its second letter. The replacement range with NotFound names
    // no place of its own, so the composition goes in at the caret.
    editor->setMarkedTextSelectedRangeReplacementRangeTextLanguage(QStringLiteral("ko"), pf::makeRange(2, 0),
                                                                   pf::makeRange(pf::NotFound, 0), nullptr);
    ASSERT_TRUE(editor->hasMarkedText());
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_FALSE(pane.currentTextEditor()->hasMarkedText());
}

TEST_F(PaneEditing, BothPanesShowTheNewPagesOfAnEditAndShareOneSearch)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample(2);
    ASSERT_TRUE(fixture);
    ASSERT_EQ(fixture->window().allAspects().size(), 2u);
    // One above the other unless the document prefers them side by side.
    EXPECT_FALSE(fixture->window().aspectContainer()->isVertical());
    // The preference is stored in the model, and configureAspects then lays the open window out by
    // it. Equal vertical origins of the two panes show that the layout itself changed and not just
    // the flag.
    fixture->model()->setPreferVerticalSplitNotify(true, false);
    fixture->window().configureAspects(true);
    EXPECT_TRUE(fixture->window().aspectContainer()->isVertical());
    EXPECT_EQ(fixture->pane(0).rootView()->frame().origin.y, fixture->pane(1).rootView()->frame().origin.y);
    VXDocumentAspect& first = fixture->pane(0);
    VXDocumentAspect& second = fixture->pane(1);
    ASSERT_TRUE(first.editorController() && second.editorController());
    // Each pane has a controller of its own, so selections stay apart, while both controllers
    // point to one search object, so a search set up in one pane is there in the other.
    EXPECT_NE(first.editorController(), second.editorController());
    EXPECT_EQ(first.editorController()->documentSearch(), second.editorController()->documentSearch());
    EXPECT_EQ(first.identifierForEditorController(nullptr), QStringLiteral("0"));
    EXPECT_EQ(second.identifierForEditorController(nullptr), QStringLiteral("1"));

    // The pane that took the keyboard last is the one the document's
    // commands go to.
    second.makeFirstResponderForEditorController(second.editorController());
    EXPECT_EQ(fixture->window().currentAspect(), &second);
    // The document reaches its panes through its window side. This has to name the same pane as
    // the window does, or the Select All below would go to the wrong one.
    EXPECT_EQ(fixture->document()->windowSide()->currentEditor(), &second);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("selectAll:")));
    EXPECT_TRUE(second.currentTextEditor()->hasSelection());
    // The first pane must stay without a selection; this shows the command went to one pane and
    // was not sent to both.
    EXPECT_FALSE(first.currentTextEditor()->hasSelection());
    first.focus();
    EXPECT_EQ(fixture->window().currentAspect(), &first);

    // Typed in the first pane, a long text makes more pages; both panes
    // show the pages of the new flow.
    const uint64_t pages = fixture->model()->plannedPages()->count();
    QString words;
    // 400 times 29 characters, 11,600 in all, which is enough to push the text onto further pages
    // of the sample.
    for (int i = 0; i < 400; ++i)
        words += QStringLiteral("More words of a longer text. ");
    first.currentTextEditor()->insertStringAtSelection(words);
    EXPECT_GT(fixture->model()->plannedPages()->count(), pages);
    expectPaneShowsTheLastFlow(first, fixture->model());
    expectPaneShowsTheLastFlow(second, fixture->model());
}

// Checks two ways from an offset to its page against each other: the page on which the editor
// finds the location, and the range of text which the pane gives for that page index. Both have to
// agree with the index in the table.
TEST_F(PaneEditing, TheEditorFindsItsTextOnTheWindowsPageViewsAndScrollsToIt)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    // The page each text stands on, as the page's own text range says.
    const struct {
        const char* words;
        uint64_t page;
    } places[] = {{"Tarsin sample document", 0}, {"This page is written in English.", 1},
                  {"هذه الصفحة مكتوبة باللغة العربية", 3}};
    for (const auto& place : places) {
        const uint64_t at = offsetOf(model, QString::fromUtf8(place.words));
        pf::Ref<VXDocumentTextRange> location = VXDocumentTextRange::plainRange(pf::makeRange(at, 0));
        VXTextShowingPage* shown = pane.renderedPageAtDocumentLocation(location.get());
        // The page is dereferenced next, so a text that is on no rendered page ends the test here.
        ASSERT_TRUE(shown) << place.words;
        EXPECT_EQ(shown->textPageIndex(), place.page) << place.words;
        EXPECT_TRUE(pf::locationInRange(at, pane.textRangeOfPageAtIndex(place.page))) << place.words;
    }
    // Selecting the Arabic text through the controller puts its page in sight.
    const uint64_t arabic = offsetOf(model, QString::fromUtf8("هذه الصفحة"));
    // The view begins at page 0, so page 3 being in sight afterwards is the work of the
    // selection's scroll and was not so from the start.
    EXPECT_EQ(pane.documentView()->visiblePageIndexesRange().location, 0u);
    ASSERT_TRUE(pane.editorController()->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainRange(pf::makeRange(arabic, 4)).get(), 1, false));
    EXPECT_TRUE(pf::locationInRange(3, pane.documentView()->visiblePageIndexesRange()));
}

// Draws the first page twice, without and with the focus, and takes the bounding box of the pixels
// that differ. Whatever else the focus changed on the page would stretch the box beyond a caret's
// size and fail the test.
TEST_F(PaneEditing, AFocusedPaneDrawsItsCaretAndNothingElseOnThePage)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXPageView* page = pane.documentView()->getPageViewWithIndex(0);
    pane.setIsFocused(false);
    std::unique_ptr<pf::GraphicsContext> unfocused = page->drawIntoImage();
    pane.setIsFocused(true);
    ASSERT_TRUE(pane.currentTextEditor()->isFocused());
    std::unique_ptr<pf::GraphicsContext> focused = page->drawIntoImage();
    // The pixels that differ: one thin bar at the start of the first line.
    cairo_surface_t* a = cairo_get_target(unfocused->cairoContext());
    // Both surfaces belong to their graphics contexts, so the contexts have to stay alive until
    // the comparison is done.
    cairo_surface_t* b = cairo_get_target(focused->cairoContext());
    // Cairo wants a surface flushed before its bytes are read directly, since drawing may still be
    // pending.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    // The box starts inside out, so the first differing pixel sets all four edges. If nothing
    // differs, right stays at -1 and the assertion below the loop reports it.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are a stride apart, which may be more than width times four, so the address is
            // made from the stride. Four bytes make one pixel.
            const unsigned char* p = cairo_image_surface_get_data(a) + y * stride + x * 4;
            const unsigned char* q = cairo_image_surface_get_data(b) + y * stride + x * 4;
            if (std::memcmp(p, q, 4) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(right, 0) << "no caret drawn";
    // The edges are inclusive, hence the + 1: columns 72 and 73 make a bar 2 wide. The limits on
    // width and height leave room for smoothing at the edges and for different line heights.
    EXPECT_LE(right - left + 1, 3);
    EXPECT_GE(bottom - top + 1, 8);
    EXPECT_LE(bottom - top + 1, 30);
    // On the page's first line, in its left part (the text's start).
    EXPECT_LT(top, height / 3);
    EXPECT_LT(left, width / 2);
}

// Each display colour of the Appearance pane, once the user's own colour is
// chosen for it, shows on the pages at their next drawing, and the default
// comes back when it is chosen again: the caret, a link's text and the
// headings' background (shown while the autotitle frames are).
TEST_F(PaneEditing, TheDisplayColoursChosenShowOnThePagesAndTheDefaultComesBack)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    // "Tarsin", the sample's first word, as a link.
    pf::Ref<pf::Dictionary> characters =
        dictionaryByExtractingCharacterAttributes(model->mainTextString()->attributesAtIndex(0, nullptr));
    // The display text takes the character attributes of the first letter, so the link is set in
    // the same type as the word it replaces.
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("Tarsin"), characters).get(), QStringLiteral("https://example.org/"), true, 0);
    model->insertHyperlinkAtLocation(
        link.get(), VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                    pf::makeRange(0, 6)).get());
    // The bit is added with OR, so the view options the model already had stay as they were.
    model->setDocumentViewOptions(model->documentViewOptions() | 0x2000000);
    uitest::settle();
    pane.setIsFocused(true);
    // With the caret at offset 0 and the pane focused, the caret is drawn on the first page, which
    // is one of the two that are counted.
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    // The pure red pixels of the first two pages as they draw now.
    auto redPixels = [&] {
        // Draws both pages anew at every call, so the count follows the colours set at that
        // moment. A page index without a view is skipped.
        int red = 0;
        for (uint64_t index : {0, 1}) {
            VXPageView* page = pane.documentView()->getPageViewWithIndex(index);
            if (!page)
                continue;
            std::unique_ptr<pf::GraphicsContext> image = page->drawIntoImage();
            cairo_surface_t* surface = cairo_get_target(image->cairoContext());
            cairo_surface_flush(surface);
            const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned char* p = cairo_image_surface_get_data(surface) + y * stride + x * 4;   // B, G, R, A
                    // The comparison's result is added as 0 or 1. A pixel of (255, 0, 0) counts,
                    // and a paler one at a smoothed edge, such as (255, 128, 128), does not.
                    red += p[2] > 200 && p[1] < 50 && p[0] < 50;
                }
        }
        return red;
    };
    // No red before the first case, so red counted later comes from the chosen colour alone.
    ASSERT_EQ(redPixels(), 0);
    VXTarsinUIColorManager* colours = VXTarsinUIColorManager::sharedManager();
    const pf::Ref<VXColor> red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    const struct {
        QString type;
        int fewest;   // red pixels the colour gives at least
    } cases[] = {{VXTarsinUIColorManager::colorTypeCaret(), 10},
                 {VXTarsinUIColorManager::colorTypeHyperlink(), 40},
                 {VXTarsinUIColorManager::colorTypeAutotitle(), 1000}};
    // The colour manager is shared, so every round puts the default back before it ends. The next
    // case then starts from zero red pixels, and tests that run later find the colours as they
    // were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        // Storing a custom colour and choosing it are separate steps. The zero count after this
        // call and the red count after the next one show that only the second has an effect on the
        // pages.
        colours->setCustomColorForTypeSecondary(red.get(), c.type, false);
        EXPECT_EQ(redPixels(), 0) << "a colour of the user's own shows only once chosen";
        colours->setDefaultColorForType(QStringLiteral("custom"), c.type);
        // The count has to exceed the figure in the table: 11 red pixels pass for the caret, 10 do
        // not.
        EXPECT_GT(redPixels(), c.fewest);
        colours->setDefaultColorForType(QStringLiteral("default"), c.type);
        EXPECT_EQ(redPixels(), 0);
    }
}

// The text with a mark after each character that an insertion still tracked holds.
QString withTrackedInsertions(const pf::AttributedString* text)
{
    QString marked;
    for (uint64_t i = 0; i < text->length(); ++i) {
        marked += text->string().at(qsizetype(i));
        if (text->attributeAtIndex(kCharacterInsertionKey, i, nullptr))
            marked += QChar(0x2020);
    }
    return marked;
}

// Accept Change and Reject Change act on the changes the pane's selection
// holds: over the whole text they give what the model's own accepting or
// rejecting of every change gives, as one undo step; with no change in the
// selection they are off.
TEST_F(PaneEditing, AcceptAndRejectChangeGiveTheModelsOwnResultAsOneUndoStep)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "reject");
        const VXCommand command = accept ? VXCommand::AcceptChange : VXCommand::RejectChange;
        // The bool is formatted as a number, so the copies are Reference-1 and Reference-0. The
        // reference document is read from a copy, because the pane opens the sample itself later
        // in the same round.
        const QString copy = path(QStringLiteral("Reference-%1.tarsin").arg(accept));
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), copy));
        pf::Ref<VXTarsinDocument> reference = open(copy);
        ASSERT_TRUE(reference);
        reference->documentModel()->exitTrackChangesByAcceptingOrRejectingAllRevisions(accept);
        const QString expected = withTrackedInsertions(reference->documentModel()->mainTextString());
        reference->close();

        std::unique_ptr<PaneWindowFixture> fixture = openSample();
        ASSERT_TRUE(fixture);
        VXDocumentAspect& pane = fixture->pane(0);
        VXTarsinDocumentModel* model = fixture->model();
        const QString before = withTrackedInsertions(model->mainTextString());
        // Guards against an empty test: if the model's own accepting or rejecting changed nothing,
        // the comparisons below would pass without the command doing anything.
        ASSERT_NE(before, expected) << "the sample holds a change";
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
        EXPECT_FALSE(pane.validateEditCommand(command)) << "no change at the start of the text";
        pane.currentTextEditor()->selectAll();
        ASSERT_TRUE(pane.validateEditCommand(command));
        EXPECT_TRUE(pane.performEditCommand(command));
        EXPECT_EQ(withTrackedInsertions(model->mainTextString()), expected);
        EXPECT_FALSE(pane.validateEditCommand(command)) << "no change left in the selection";
        ASSERT_TRUE(pane.validateEditCommand(VXCommand::Undo));
        pane.performEditCommand(VXCommand::Undo);
        // A single undo has to bring back both the letters and their tracking; had the command
        // left several steps, part of the change would still be missing here.
        EXPECT_EQ(withTrackedInsertions(model->mainTextString()), before);
    }
}

// The tracked changes of the main text, in the order of the text.
std::vector<pf::Range> trackedChanges(VXTarsinDocumentModel* model)
{
    std::vector<pf::Range> changes;
    pf::Ref<VXDocumentTextRange> all = VXDocumentTextRange::plainRange(pf::makeRange(0, model->mainTextString()->length()));
    // The collection also holds comments, so locations are filtered by type. The ranges are then
    // sorted by offset, and the tests can rely on the index as the order in the text whatever
    // order the collection came in.
    for (const pf::Ref<VXAnnotationLocation>& location : model->collectAnnotationLocationsForDocumentTextRange(all.get()))
        if (location->locationType() == VXAnnotationLocationTypeRevision)
            changes.push_back(location->documentTextRange()->fineRange());
    std::sort(changes.begin(), changes.end(),
              [](pf::Range a, pf::Range b) { return a.location < b.location; });
    return changes;
}

// Next Change and Previous Change step through the tracked changes as their
// bubbles stand, round the document's end, passing over the comment and the
// change the selection is exactly on; with one author's markup shown only
// that author's changes count, and past the only one the selection stays.
// While changes are not tracked both are off.
TEST_F(PaneEditing, NextAndPreviousChangeStepThroughTheChangesOfTheAuthorShown)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    VXTextEditor* editor = pane.currentTextEditor();
    model->setTrackChangesMode(0);
    EXPECT_FALSE(pane.validateEditCommand(VXCommand::NextChange));
    EXPECT_FALSE(pane.validateEditCommand(VXCommand::PreviousChange));
    // Taken while tracking is off: the change already in the document is still found, though the
    // commands that step to it are disabled.
    const std::vector<pf::Range> sample = trackedChanges(model);
    ASSERT_EQ(sample.size(), 1u) << "the sample holds one change";
    pf::Ref<VXChangeAuthor> sampleAuthor;
    {
        pf::Ref<VXDocumentTextRange> all = VXDocumentTextRange::plainRange(pf::makeRange(0, model->mainTextString()->length()));
        for (const pf::Ref<VXAnnotationLocation>& location : model->collectAnnotationLocationsForDocumentTextRange(all.get()))
            if (location->locationType() == VXAnnotationLocationTypeRevision)
                sampleAuthor = location->changeAuthor();
    }
    // The loop keeps the author of the last change, which is the sample's one change as asserted
    // above. It has to run before the second change is typed, or the author found could be the
    // other one.
    ASSERT_TRUE(sampleAuthor);

    // A second change, typed by the person at the keys while tracking.
    model->setTrackChangesMode(1);
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::NextChange));
    editor->setSelectedRange(pf::makeRange(0, 0));
    editor->insertStringAtSelection(QStringLiteral("Tracked words. "));
    // The typed words are written to the model, and the event loop gets a turn, before the changes
    // are collected from it.
    pane.flushChanges();
    uitest::settle();
    const std::vector<pf::Range> changes = trackedChanges(model);
    ASSERT_EQ(changes.size(), 2u);
    // "Tracked words. " has 15 characters and went in at offset 0, so it is the first change, and
    // the sample's own one, moved 15 places on, is the second.
    ASSERT_EQ(changes[0], pf::makeRange(0, 15));

    struct Step {
        VXCommand command;
        pf::Range selected;
    };
    // Sets the starting selection, then performs the steps in turn, each from where the one before
    // left off. The step number in the trace tells which of several equal commands failed. An
    // ASSERT that fails inside leaves the lambda, not the test.
    auto walk = [&](pf::Range from, std::initializer_list<Step> steps) {
        editor->setSelectedRange(from);
        int i = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++i);
            ASSERT_TRUE(pane.validateEditCommand(step.command));
            EXPECT_TRUE(pane.performEditCommand(step.command));
            EXPECT_EQ(pane.currentTextEditor()->selectedRange(), step.selected);
        }
    };
    {
        SCOPED_TRACE("every author's");
        // A bare caret at 0 touches the first change without being exactly on it, so the first
        // step selects that change. The next goes to the second change and the third wraps round
        // to the first. Going back from there wraps to the second, and then returns to the first.
        walk(pf::makeRange(0, 0), {{VXCommand::NextChange, changes[0]},
                                   {VXCommand::NextChange, changes[1]},
                                   {VXCommand::NextChange, changes[0]},
                                   {VXCommand::PreviousChange, changes[1]},
                                   {VXCommand::PreviousChange, changes[0]}});
        // From the end of the text backward, the last change first.
        const uint64_t end = model->mainTextString()->length() - 1;
        // The caret stands just before the closing mark of the text, the last place a caret can
        // take, so both changes lie behind it.
        walk(pf::makeRange(end, 0), {{VXCommand::PreviousChange, changes[1]}});
    }
    {
        SCOPED_TRACE("the sample author's");
        model->setMarkupVisibleForAuthor(sampleAuthor.get());
        ASSERT_TRUE(model->visibleChangeAuthor());
        // The typed change at the start belongs to another author and is passed over. Once the
        // sample author's one change is selected, stepping either way finds no other, and the
        // selection stays on it.
        walk(pf::makeRange(0, 0), {{VXCommand::NextChange, changes[1]},
                                   {VXCommand::NextChange, changes[1]},
                                   {VXCommand::PreviousChange, changes[1]}});
    }
    // Accepting the change stepped to gives what the model's own accepting gives.
    model->setMarkupVisibleForAuthor(nullptr);
    // With every author shown again the first change is selected exactly, so the acceptance below
    // applies to that one and leaves the sample's own change tracked.
    walk(pf::makeRange(0, 0), {{VXCommand::NextChange, changes[0]}});
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::AcceptChange));
    EXPECT_TRUE(pane.performEditCommand(VXCommand::AcceptChange));
    EXPECT_EQ(trackedChanges(model).size(), 1u);
    // The remaining count alone would also fit a rejected change. The words still standing at the
    // start show that it was accepted.
    EXPECT_TRUE(model->mainTextString()->string().startsWith(QStringLiteral("Tracked words. ")));
}

// A change typed into the footnote or a table cell while tracking, then
// accepted or rejected from the pane with that text's words selected: the
// part's own text keeps the words unmarked, or loses them, and one undo
// brings the change back.
TEST_F(PaneEditing, AcceptAndRejectChangeReachTheTextOfANoteAndOfACell)
{
    const QString typed = QStringLiteral("Typed here. ");
    for (const bool inNote : {true, false})
        for (const bool accept : {true, false}) {
            SCOPED_TRACE(testing::Message() << (inNote ? "note" : "cell") << (accept ? " accept" : " reject"));
            // Each of the four combinations opens the sample afresh, so no edit or undo step
            // carries over from the round before.
            std::unique_ptr<PaneWindowFixture> fixture = openSample();
            ASSERT_TRUE(fixture);
            VXDocumentAspect& pane = fixture->pane(0);
            VXTarsinDocumentModel* model = fixture->model();
            const pf::AttributedString* main = model->mainTextString();
            pf::Ref<VXDocumentTextRange> place;
            if (inNote) {
                // The main text holds only the note's anchor character. The note's object hangs on
                // that character as an attribute, and its identifier with the anchor's offset
                // names the part to be edited.
                const uint64_t anchor = uint64_t(main->string().indexOf(QChar(VXNoteCharacter)));
                auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, anchor, nullptr));
                ASSERT_TRUE(note);
                place = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                    VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(anchor))),
                    pf::makeRange(0, 0));
            } else {
                uint64_t table = 0;
                while (table < main->length() && !main->attributeAtIndex(kInlineTableRowGroupKey, table, nullptr))
                    ++table;
                ASSERT_LT(table, main->length());
                // The table's offset with row 0 and column 0 and no length is the start of the
                // first cell; the document part stays the main column.
                place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0));
            }
            // Reads the part from the model at every call, so the same lambda gives the text
            // before the typing, after it, after the command and after the undo. A part that
            // cannot be read gives an empty string, which the assertion below catches.
            auto partText = [&] {
                pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(place.get());
                return text ? withTrackedInsertions(text.get()) : QString();
            };
            const QString original = partText();
            ASSERT_FALSE(original.isEmpty());
            // Kept as a string of its own, and the model is asked for its main text again later,
            // so the comparison does not depend on what the edits do to the object main points to.
            const QString mainBefore = main->string();

            model->setTrackChangesMode(1);
            pane.multipartEditor()->selectDocumentTextRangeScroll(place.get(), 0);
            pane.currentTextEditor()->insertStringAtSelection(typed);
            pane.flushChanges();
            // Closes the undo group of the typing, so that the undo at the end of the round takes
            // back the acceptance or rejection alone and leaves the typed words tracked.
            model->undoManager()->closeAllOpenGroups();
            const QString tracked = partText();
            // The first letter followed by its mark shows that the words arrived in the intended
            // part and that they are tracked. Without that the command below would have nothing to
            // act on.
            ASSERT_TRUE(tracked.startsWith(QStringLiteral("T\u2020"))) << tracked.toStdString();

            const VXCommand command = accept ? VXCommand::AcceptChange : VXCommand::RejectChange;
            pane.currentTextEditor()->selectAll();
            ASSERT_TRUE(pane.validateEditCommand(command));
            EXPECT_TRUE(pane.performEditCommand(command));
            // Accepting gives "Typed here. " without marks, followed by the old text; rejecting
            // gives the old text alone. The old text went through the same marking, so any
            // tracking in it would have to be unchanged too.
            EXPECT_EQ(partText(), accept ? typed + original : original);
            // This holds for the cell as well as for the note: the main string does not contain
            // the letters typed into a cell, so a difference here would mean the words went
            // astray.
            EXPECT_EQ(model->mainTextString()->string(), mainBefore) << "the main text is left alone";
            pane.performEditCommand(VXCommand::Undo);
            EXPECT_EQ(partText(), tracked);
        }
}

// The cross-reference palette's Next and Previous step through the
// references in reading order, those in a footnote and in a table cell
// included, and beep past the last one.
TEST_F(PaneEditing, ThePalettesReferenceStepsReachNotesAndTableCells)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    VXHeadlessInterfaceServices services;
    // The shared pointer now refers to an object on this function's stack, so it has to be set
    // back to null before the function ends, as the last line does.
    VXInterfaceServices::setShared(&services);
    const auto [inNote, inCell] = noteAndCellStarts(model);
    ASSERT_TRUE(inNote && inCell);
    // Stands in for showing the dialog: it takes the first target on offer and confirms, or
    // reports a cancelled dialog when there is none. The runner is static and shared by all panes,
    // so it is taken out again once both references are in.
    VXDocumentAspect::setCrossReferenceDialogRunner([](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        if (dialog.targets().empty())
            return false;
        dialog.selectTarget(0);
        dialog.ok();
        return true;
    });
    // Puts one reference into the note and one into the cell, so that the steps below have
    // something to find in both. Each is flushed to the model before the editor moves on to the
    // next place.
    for (const auto& place : {inNote, inCell}) {
        ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(place.get(), 0));
        ASSERT_TRUE(pane.performInsertCrossReference());
        pane.flushChanges();
    }
    VXDocumentAspect::setCrossReferenceDialogRunner({});

    // Where each step stands: the note, a cell or the main text, and
    // whether a reference is selected there.
    const auto step = [&](bool backwards) -> QString {
        // The end of the references shows only as a beep, so the count before the step is compared
        // with the count after it.
        const int beeps = services.beeps();
        backwards ? pane.findPreviousReference(VXCrossReferenceFindAny) : pane.findNextReference(VXCrossReferenceFindAny);
        if (services.beeps() != beeps)
            return QStringLiteral("beep");
        pf::Ref<VXDocumentTextRange> at = pane.multipartEditor()->currentDocumentTextRange();
        pf::Ref<VXDocumentTextRange> inlineAt = at ? at->locationByMakingInline(kILT_XRef) : nullptr;
        const bool reference = inlineAt && pf::as<VXReference>(model->inlineAtLocation(inlineAt.get()).get());
        // The part is looked at first, so a place in a note is called "note" whatever its location
        // looks like. A table location elsewhere is a "cell", and the rest is "main".
        const QString where = at->documentPart() && at->documentPart()->type() == kDP_Note ? QStringLiteral("note")
                              : VXTextLocationIsTable(at->location())                     ? QStringLiteral("cell")
                                                                                          : QStringLiteral("main");
        return where + (reference ? QString() : QStringLiteral(" without reference"));
    };
    QStringList forwards;
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0));
    // Steps until the first beep. The limit of 50 ends the loop should a step go round and round
    // without beeping, and the assertion on the last entry then fails.
    for (int i = 0; i < 50 && (forwards.isEmpty() || forwards.last() != QStringLiteral("beep")); ++i)
        forwards << step(false);
    EXPECT_TRUE(forwards.contains(QStringLiteral("note"))) << forwards.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(forwards.contains(QStringLiteral("cell"))) << forwards.join(QStringLiteral(", ")).toStdString();
    // An entry that says "without reference" means a step stopped somewhere that is no reference,
    // so none may be in the list.
    EXPECT_EQ(forwards.filter(QStringLiteral("without")), QStringList());
    ASSERT_EQ(forwards.last(), QStringLiteral("beep"));
    // From the end, the same references in the opposite order.
    QStringList backwards;
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(
        VXDocumentTextRange::plainLocation(model->mainTextString()->length() - 1).get(), 0));
    for (int i = 0; i < 50 && (backwards.isEmpty() || backwards.last() != QStringLiteral("beep")); ++i)
        backwards << step(true);
    // Both lists end in a beep, so it is taken off before the reversal and put back after it:
    // "main, note, cell, beep" has to be matched by "cell, note, main, beep".
    forwards.removeLast();
    std::reverse(forwards.begin(), forwards.end());
    forwards << QStringLiteral("beep");
    EXPECT_EQ(backwards, forwards);
    VXInterfaceServices::setShared(nullptr);
}

// The cross-reference dialog offers the bookmarks of a footnote and of a
// table cell, and a reference made to one finds its target: it is not
// left pointing at nothing.
TEST_F(PaneEditing, TheCrossReferenceDialogOffersBookmarksOfNotesAndTableCells)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    const auto [inNote, inCell] = noteAndCellStarts(model);
    ASSERT_TRUE(inNote && inCell);
    ASSERT_TRUE(model->insertBookmarkAtLocation(VXBookmark::bookmarkWithTargetID(QStringLiteral("in-the-note")).get(), inNote.get()));
    ASSERT_TRUE(model->insertBookmarkAtLocation(VXBookmark::bookmarkWithTargetID(QStringLiteral("in-the-cell")).get(), inCell.get()));
    // The new bookmarks go through a flow before the dialog is opened, so that it finds them
    // placed on their pages.
    model->flowTextAndUpdateXrefs();

    QStringList labels;
    // Gathers the labels of all rows and picks the note's bookmark on the way, then confirms. It
    // returns whether a target was chosen, so a missing bookmark shows as a failed insertion. It
    // holds labels by reference and is therefore taken out while labels still exists.
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        for (size_t row = 0; row < dialog.targets().size(); ++row) {
            labels << dialog.targets()[row].label;
            if (dialog.targets()[row].targetID == QStringLiteral("in-the-note"))
                dialog.selectTarget(int64_t(row));
        }
        dialog.ok();
        return dialog.chosenTarget() != nullptr;
    });
    ASSERT_TRUE(pane.multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0));
    const bool inserted = pane.performInsertCrossReference();
    VXDocumentAspect::setCrossReferenceDialogRunner({});
    EXPECT_TRUE(labels.contains(QStringLiteral("Bookmark: in-the-note"))) << labels.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Bookmark: in-the-cell"))) << labels.join(QStringLiteral(" | ")).toStdString();
    // The bookmark may be listed once under its own kind, and not a second time as a virtual
    // target.
    EXPECT_FALSE(labels.contains(QStringLiteral("Virtual Target: in-the-note")));
    ASSERT_TRUE(inserted);
    pane.flushChanges();
    // Flowed once more after the insertion, since the text a reference shows depends on the page
    // its target has come to stand on.
    model->flowTextAndUpdateXrefs();
    const pf::AttributedString* main = model->mainTextString();
    pf::Range run{};
    // The reference was inserted at offset 0, so its attribute is read there. run receives the
    // stretch of text that carries it, and that is the text the reference shows.
    auto* reference = pf::as<VXReference>(main->attributeAtIndex(kInlineReferenceKey, 0, &run));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->xRefTargetID(), QStringLiteral("in-the-note"));
    // It shows the page of the bookmark, not the mark of a missing target.
    const QString shown = main->string().mid(qsizetype(run.location), qsizetype(run.length));
    EXPECT_FALSE(shown.contains(QLatin1Char('?')) || shown.contains(QLatin1Char('#'))) << shown.toStdString();
}

// Delete All Comments takes every comment of the document away as one undo
// step, and that undo brings each back whole: its identifier, its place and
// its text. With none left it is off.
TEST_F(PaneEditing, DeleteAllCommentsIsOneUndoStepThatBringsEveryCommentBackWhole)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    // The comments of the main text, offset by offset: identifier and text.
    auto comments = [model] {
        QStringList found;
        const pf::AttributedString* text = model->mainTextString();
        // One entry for each commented offset, not for each comment: a comment over 5 characters
        // gives five entries such as "120:7:text". Comparing the lists therefore checks where a
        // comment starts and ends as well as its identifier and content.
        for (uint64_t i = 0; i < text->length(); ++i)
            if (pf::Ref<VXAnnotation> comment = getMostRelevantAnnotationForOffset(text, i))
                found << QStringLiteral("%1:%2:%3").arg(i).arg(comment->annotationID()).arg(comment->content()->string());
        return found;
    };
    const QStringList before = comments();
    ASSERT_FALSE(before.isEmpty()) << "the sample holds a comment";
    const QString text = model->mainTextString()->string();
    // Next Comment and Previous Comment from the top both reach the one
    // comment (the second round the document's end) and select its text.
    for (const VXCommand command : {VXCommand::GoToNextComment, VXCommand::GoToPreviousComment}) {
        // Both commands start from the top of the text, so the second does not begin from the
        // comment the first one entered.
        pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
        ASSERT_TRUE(pane.validateEditCommand(command));
        EXPECT_TRUE(pane.performEditCommand(command));
        pf::Ref<VXDocumentTextRange> selected = pane.multipartEditor()->currentDocumentTextRange();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->inlineType(), kILT_Annotation) << int(command);
    }
    // The commands above left the editor inside the comment. It goes back to the main text,
    // because the ranges selected below are meant there.
    pane.multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(0).get(), 0);
    // The question first, in the selection's wording when there is one;
    // Cancel deletes nothing.
    struct Question {
        pf::Range selection;
        const char* message;
        const char* button;
    };
    // Three selected characters bring the wording about the selection, a bare caret the wording
    // about all comments. The second question comes last, and its alert is examined after the
    // loop.
    for (const Question& question :
         {Question{pf::makeRange(0, 3), "Are you sure you want to delete comments in selection?", "Delete Comments"},
          Question{pf::makeRange(0, 0), "Are you sure you want to delete all Comments?", "Delete All Comments"}}) {
        pane.currentTextEditor()->setSelectedRange(question.selection);
        // Emptied in each round, so that entry 0 is the alert of this question and the count of
        // one shows that it was asked once.
        alerts_.alerts.clear();
        // The answer is the index of a button: 1 is Cancel, which stands second in the list
        // compared below, and the 0 set after the loop is the deleting button.
        alerts_.answer = 1;
        ASSERT_TRUE(pane.validateEditCommand(VXCommand::DeleteAllComments));
        EXPECT_TRUE(pane.performEditCommand(VXCommand::DeleteAllComments));
        ASSERT_EQ(alerts_.alerts.size(), 1u);
        EXPECT_EQ(alerts_.alerts[0].messageText, QString::fromUtf8(question.message));
        EXPECT_EQ(alerts_.alerts[0].buttons, (std::vector<QString>{QString::fromUtf8(question.button), QStringLiteral("Cancel")}));
        EXPECT_EQ(comments(), before) << "Cancel deleted a comment";
    }
    EXPECT_TRUE(alerts_.alerts[0].informativeText.contains(QStringLiteral("\"%1\"").arg(fixture->displayNameForWindow())))
        << alerts_.alerts[0].informativeText.toStdString();
    alerts_.answer = 0;
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::DeleteAllComments));
    EXPECT_TRUE(pane.performEditCommand(VXCommand::DeleteAllComments));
    EXPECT_TRUE(comments().isEmpty());
    EXPECT_FALSE(probeForAnnotations(model->mainTextString()));
    EXPECT_EQ(model->mainTextString()->string(), text) << "the commented words stay";
    // The command is asked about again after the deletion, because with no comment left it has
    // nothing to act on; the undo below has to switch it on again.
    EXPECT_FALSE(pane.validateEditCommand(VXCommand::DeleteAllComments)) << "no comment left";
    EXPECT_FALSE(pane.validateEditCommand(VXCommand::GoToNextComment));
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::Undo));
    pane.performEditCommand(VXCommand::Undo);
    // Equal lists mean the same offsets, identifiers and texts in the same order, so a comment
    // made anew under another identifier would fail here.
    EXPECT_EQ(comments(), before);
    EXPECT_TRUE(pane.validateEditCommand(VXCommand::DeleteAllComments));
}

// Deleting every comment while the caret stands in one's text: the pane
// goes back to the main text, and the undo brings the comment back.
TEST_F(PaneEditing, DeleteAllCommentsFromInsideACommentLeavesThePaneInTheMainText)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    ASSERT_TRUE(pane.performEditCommand(VXCommand::GoToNextComment));
    ASSERT_EQ(pane.multipartEditor()->currentDocumentTextRange()->inlineType(), kILT_Annotation);
    // Changes the comment's text and flushes it, so the deletion meets a comment that was just
    // being edited and whose new text is already in the model.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Noted "));
    pane.flushChanges();
    uitest::settle();
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::DeleteAllComments));
    EXPECT_TRUE(pane.performEditCommand(VXCommand::DeleteAllComments));
    uitest::settle();
    EXPECT_FALSE(probeForAnnotations(model->mainTextString()));
    // The editor was inside text that no longer exists. It must have a current place again, and
    // one that is not in a comment, or the letter typed next would have nowhere to go.
    pf::Ref<VXDocumentTextRange> now = pane.multipartEditor()->currentDocumentTextRange();
    ASSERT_TRUE(now);
    EXPECT_NE(now->inlineType(), kILT_Annotation);
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("x"));
    pane.flushChanges();
    uitest::settle();
    // Two steps: the first takes back the "x" typed after the deletion, the second the deletion
    // itself, and with that the comment returns.
    pane.performEditCommand(VXCommand::Undo);
    pane.performEditCommand(VXCommand::Undo);
    uitest::settle();
    EXPECT_TRUE(probeForAnnotations(model->mainTextString()));
}

// Ten thousand comments, one a word, go in one undo step and all come back
// with it, each with its own identifier.
TEST_F(PaneEditing, DeleteAllCommentsTakesTenThousandCommentsAsOneUndoStep)
{
    constexpr uint64_t kComments = 10000;
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXTarsinDocumentModel* model = fixture->model();
    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    // Each word takes three characters with its space, so the text grows by 30,000 characters and
    // word number i starts at offset 3 * i.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("ab ").repeated(int(kComments)));
    pane.flushChanges();
    pf::Ref<VXString> main = model->textWrapperForDocumentPartUnsafeTemp(VXDocumentPart::mainColumnPart().get(), true);
    ASSERT_TRUE(main);
    pf::Ref<pf::AttributedString> words = pf::AttributedString::create(QStringLiteral("A comment."));
    // All additions stand between one start and one end of a modification, so the text is treated
    // as changed once and not ten thousand times.
    main->startModification();
    // The range covers the two letters and leaves out the space, so neighbouring comments never
    // touch: the third word, i = 2, gets offsets 6 and 7. All the comments are made from the same
    // text object.
    for (uint64_t i = 0; i < kComments; ++i)
        addAnnotationToRange(main.get(),
                             VXAnnotation::initWithAuthorTimeStampContent(nullptr, 8.0e8, words.get()).get(),
                             pf::makeRange(3 * i, 2));
    main->endModification();
    // Closes the undo group holding the additions. Otherwise the deletion could join it, and the
    // one undo below would take the comments away with it.
    model->undoManager()->closeAllOpenGroups();
    pane.flushChanges();
    // A set, because each comment is met at several offsets. Two comments with the same identifier
    // would count as one, so the size compared below also shows that all identifiers differ.
    auto identifiers = [model] {
        std::set<uint64_t> found;
        const pf::AttributedString* text = model->mainTextString();
        for (uint64_t i = 0; i < text->length(); ++i)
            if (pf::Ref<VXAnnotation> comment = getMostRelevantAnnotationForOffset(text, i))
                found.insert(comment->annotationID());
        return found;
    };
    const std::set<uint64_t> before = identifiers();
    ASSERT_EQ(before.size(), kComments + 1) << "the sample's own comment and the new ones";

    pane.currentTextEditor()->setSelectedRange(pf::makeRange(0, 0));
    ASSERT_TRUE(pane.validateEditCommand(VXCommand::DeleteAllComments));
    EXPECT_TRUE(pane.performEditCommand(VXCommand::DeleteAllComments));
    EXPECT_FALSE(probeForAnnotations(model->mainTextString()));
    pane.performEditCommand(VXCommand::Undo);
    EXPECT_EQ(identifiers(), before);
}

// Searches forward from the start of the text for a word on the Arabic page. The match has to be
// selected and its page scrolled into sight, though the search is told nothing about pages.
TEST_F(PaneEditing, FindNextShowsThePageOfTheMatch)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    pf::Ref<VXRegexGroup> arabic = VXRegexGroup::groupWithLiteralString(QString::fromUtf8("مكتوبة"));
    ASSERT_EQ(pane.editorController()->findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationBackwards(
                  *arabic, nullptr, 0, VXMatchLocationMainText, false),
              VXFindAnswer::Found);
    const uint64_t at = offsetOf(fixture->model(), QString::fromUtf8("مكتوبة"));
    // The word has six letters. The search runs from the top, so it finds the first occurrence,
    // which is also the one offsetOf gives.
    EXPECT_EQ(pane.currentTextEditor()->selectedRange(), pf::makeRange(at, 6));
    EXPECT_TRUE(pf::locationInRange(3, pane.documentView()->visiblePageIndexesRange()));
}

TEST_F(PaneEditing, PagesDrawWithThePanesOneRenderingDelegate)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXPageView* page = pane.documentView()->getPageViewWithIndex(0);
    VXRenderingDelegate* delegate = page->owner()->renderingDelegate();
    ASSERT_TRUE(delegate);
    // Asked for a second time, the owner must hand out the same delegate and not make a new one
    // for each request.
    EXPECT_EQ(page->owner()->renderingDelegate(), delegate);
    EXPECT_EQ(delegate->documentViewOptions(), fixture->model()->documentViewOptions());
    // A pane without a document has no editor and no delegate.
    VXDocumentAspect lone(0, nullptr, nullptr);
    EXPECT_FALSE(lone.editorController());
    EXPECT_FALSE(lone.renderingDelegate());
    EXPECT_FALSE(lone.validateEditCommand(VXCommand::SelectAll));
}

// A view state stores one edge of the visible part as a fraction of the whole view, together with
// the selection. The test puts the selection near the top, near the bottom and out of sight, and
// checks both the edge chosen and that applying the state brings the same part back.
TEST_F(PaneEditing, AViewStateKeepsTheVisibleEdgeNearerTheSelection)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    pf::ui::ScrollView* scroll = pane.documentViewContainer();
    const double height = pane.documentView()->bounds().size.height;
    const uint64_t english = offsetOf(fixture->model(), QStringLiteral("This page is written in English."));
    // Selected without scrolling, so that the scroll positions set in the loop alone decide what
    // is visible.
    ASSERT_TRUE(pane.editorController()->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainRange(pf::makeRange(english, 4)).get(), 0, false));
    const pf::Rect selection = pane.currentTextEditor()->selectionBoundsInView(pane.documentEditorView());
    ASSERT_GT(selection.size.height, 0);
    const double visibleHeight = scroll->documentVisibleRect().size.height;
    // Where the visible part starts, and which edge the state keeps.
    const struct {
        const char* where;
        double top;
        double anchorY;
        double keptY;   // as a point of the visible part: its top or bottom
    } cases[] = {
        {"near the top", pf::minY(selection) - 30, 0, 0},
        {"near the bottom", pf::maxY(selection) + 30 - visibleHeight, 1, visibleHeight},
        {"out of sight", pf::maxY(selection) + 300, 0, 0},
    };
    for (const auto& c : cases) {
        scroll->scrollPoint({0, std::floor(c.top)});
        // The position is read back from the scroll view, and the expectations use it in place of
        // the one asked for.
        const pf::Rect visible = scroll->documentVisibleRect();
        const VXDocumentAspectViewState state = pane.viewState();
        EXPECT_EQ(state.anchorPoint.y, c.anchorY) << c.where;
        // The stored y times the height of the whole view is the kept edge. With the visible part
        // from 444 to 1044 in a view 4000 high, the bottom edge is stored as 1044 / 4000 = 0.261.
        EXPECT_DOUBLE_EQ(state.referencePoint.y * height, visible.origin.y + c.keptY) << c.where;
        ASSERT_TRUE(state.documentTextRange) << c.where;
        EXPECT_EQ(state.documentTextRange->fineRange(), pf::makeRange(english, 4)) << c.where;
        // Applied after scrolling away, the same part shows again.
        scroll->scrollPoint({0, 0});
        // The view was moved to the top just before, so the position compared next has to come
        // from the state.
        pane.setViewState(state);
        EXPECT_EQ(scroll->documentVisibleRect().origin.y, std::floor(visible.origin.y)) << c.where;
    }
    // A state for the other pane leaves this pane's selection alone.
    VXDocumentAspectViewState elsewhere = pane.viewState();
    elsewhere.documentTextRange = VXDocumentTextRange::plainRange(pf::makeRange(0, 0));
    // Names this pane, whose index is 0, as the one to leave out. The range at offset 0 must then
    // not be selected here, and the old selection stays.
    elsewhere.excludeAspectIndex = 0;
    pane.setViewState(elsewhere);
    EXPECT_EQ(pane.currentTextEditor()->selectedRange(), pf::makeRange(english, 4));
}

// A state for a split is meant for a new pane, so its selection has to be one that pane can take
// over. From a header it becomes the start of the page's text, from a comment the commented place,
// and a range in the main text is kept.
TEST_F(PaneEditing, ASecondPaneStartsInTheMainTextWhereTheSelectionCannotBeShared)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXEditorController* controller = pane.editorController();
    // In the second page's header: the start of that page's text.
    pf::Ref<VXDocumentPart> header = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(1, 1, 0);
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(header, pf::makeRange(0, 0)).get(), 0, false));
    ASSERT_TRUE(controller->currentDocumentTextRange()->documentPart()->isHooterType());
    VXDocumentAspectViewState state = pane.validViewStateForSplit();
    // The pane that gives the state excludes itself by its own index, so applying the state to
    // both panes leaves its selection, here in the header, untouched.
    EXPECT_EQ(state.excludeAspectIndex, 0u);
    ASSERT_TRUE(state.documentTextRange);
    EXPECT_TRUE(state.documentTextRange->isPlain());
    // No length and the first offset of page index 1, the page whose header was being edited.
    EXPECT_EQ(state.documentTextRange->fineRange(), pf::makeRange(pane.textRangeOfPageAtIndex(1).location, 0));
    // Inside a comment: the place of the comment in the main text.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainRange(pf::makeRange(0, 0)).get(), 0, false));
    // The selection was put back to the top of the main text before this, so the search for the
    // next comment starts from there and not from the header.
    controller->gotoNextAnnotation(false);
    ASSERT_EQ(controller->currentDocumentTextRange()->inlineType(), kILT_Annotation);
    state = pane.validViewStateForSplit();
    ASSERT_TRUE(state.documentTextRange);
    EXPECT_EQ(state.documentTextRange->inlineType(), kILT_None);
    // In the main text the selection goes over as it is.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainRange(pf::makeRange(5, 3)).get(), 0, false));
    EXPECT_EQ(pane.validViewStateForSplit().documentTextRange->fineRange(), pf::makeRange(5, 3));
}

TEST_F(PaneEditing, ADoubleClickedNoteReferenceOpensTheNoteAndEscapeLeavesIt)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    VXEditorController* controller = pane.editorController();
    // In the main text there is nothing to leave, so the pane reports Escape as not handled.
    EXPECT_FALSE(pane.escape());
    const uint64_t anchor = offsetOf(fixture->model(), QString(QChar(VXNoteCharacter)));
    // Selects the single anchor character. With exactly that selected, the editor can name the
    // inline under the selection, and this is the location handed to the click handler below.
    ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
        VXDocumentTextRange::plainRange(pf::makeRange(anchor, 1)).get(), 0, false));
    pf::Ref<VXDocumentTextRange> reference = controller->editor()->selectedInlineLocation();
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->inlineType(), kILT_NoteReference);
    // One click does nothing; two open the note, whatever the modifiers.
    EXPECT_FALSE(pane.handleInlineClickClickCountModifiers(reference.get(), 1, 0));
    // The part is checked before its type is read, since a location need not have a part.
    EXPECT_FALSE(controller->currentDocumentTextRange()->documentPart()
                 && controller->currentDocumentTextRange()->documentPart()->type() == kDP_Note);
    EXPECT_TRUE(pane.handleInlineClickClickCountModifiers(reference.get(), 2,
                                                          VXDocumentAspect::kInlineClickOptionModifier));
    ASSERT_TRUE(controller->currentDocumentTextRange()->documentPart());
    EXPECT_EQ(controller->currentDocumentTextRange()->documentPart()->type(), kDP_Note);
    // Escape: back to the note's reference in the main text.
    EXPECT_TRUE(pane.escape());
    pf::Ref<VXDocumentTextRange> back = controller->currentDocumentTextRange();
    EXPECT_TRUE(back->documentPart()->isMainColumn());
    // One place of tolerance, because the caret may come back in front of the reference or just
    // behind it.
    EXPECT_NEAR(double(back->fineOffset()), double(anchor), 1) << back->fineOffset();
}

// Following a link only starts a wait, so that a double click can still call it off. The test
// looks before and after the wait ends, and then cancels a second link during it.
TEST_F(PaneEditing, AClickedLinkOpensAQuarterOfASecondLaterUnlessASecondClickFollows)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    QStringList opened;
    // Replaces the opening of addresses with a list, so nothing leaves the test and each address
    // that would have been opened can be counted.
    pane.hyperlinkOpener().open = [&opened](const QString& address) {
        opened << address;
        return true;
    };
    pane.followHyperlink(QStringLiteral("https://example.org/a"));
    uitest::settle(0.1);
    EXPECT_TRUE(opened.isEmpty());
    // Together with the wait before, 0.5 s have passed since the click, twice the quarter of a
    // second. Before that, at 0.1 s, nothing was to have happened.
    uitest::settle(0.4);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/a")});
    // The second click of a double click comes before the wait is over.
    pane.followHyperlink(QStringLiteral("https://example.org/b"));
    uitest::settle(0.1);
    pane.cancelFollowingHyperlink();
    uitest::settle(0.4);
    // Still the one address from the first link: the cancelled one was not opened, though the time
    // allowed for it has gone by.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PaneEditing, ACursorUpdateWaitsForABeatATenthOfASecondAfterTheLastRequest)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXDocumentAspect& pane = fixture->pane(0);
    // The time is passed in and not read from a clock, so nothing has to be waited for. The beat
    // at 10.05 comes 0.05 s after the request and leaves it pending; the one at 10.2 comes 0.2 s
    // after and carries it out.
    pane.softTriggerCursorUpdateAtTime(10);
    pane.idleBeatAtTime(10.05);
    EXPECT_TRUE(pane.cursorUpdatePending());
    pane.idleBeatAtTime(10.2);
    EXPECT_FALSE(pane.cursorUpdatePending());
}

TEST_F(PaneEditing, AfterARevertThePaneEditsTheTextReadAgain)
{
    const QString copy = path(QStringLiteral("Revert.tarsin"));
    // Works on a copy, since the document is saved state and edits under one path here, and the
    // sample is used by the other tests.
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), copy));
    pf::Ref<VXTarsinDocument> document = open(copy);
    ASSERT_TRUE(document);
    PaneWindowFixture fixture(document);
    VXDocumentAspect& pane = fixture.pane(0);
    // Typed but not saved, so the text read again from the file cannot contain it.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Gone after the revert. "));
    ASSERT_TRUE(document->revertToSavedFromURLOfTypeError(copy, document->fileType(), nullptr));
    EXPECT_FALSE(fixture.model()->mainTextString()->string().contains(QStringLiteral("Gone after")));
    expectPaneShowsTheLastFlow(pane, fixture.model());
    // The editor is asked for again after the revert, because the text behind the earlier one has
    // been replaced. The words have to arrive at the start of the text read again, so the caret is
    // back at offset 0.
    pane.currentTextEditor()->insertStringAtSelection(QStringLiteral("Typed after the revert. "));
    EXPECT_TRUE(fixture.model()->mainTextString()->string().startsWith(QStringLiteral("Typed after the revert. ")));
}

// Counts the reactions the document hands its window.
class ReactionCounter : public VXTarsinDocumentWindowSide {
public:
    // The calls this test is not about do nothing or answer null or zero, so the document works as
    // if it had a window with no pane in it.
    pf::ui::Window* textEditorWindow() override { return nullptr; }
    VXForwardedEditor* currentEditor() override { return nullptr; }
    void flushChanges() override {}
    void selectDocumentStartInEveryPane() override {}
    uint64_t primaryPaneViewCount() override { return 0; }
    // Kept in the order of arrival, so the test can check the sequence of kinds as well as their
    // number.
    void reactToModelChange(int32_t kind) override { reactions.push_back(kind); }
    void documentTextChangedInEveryPane() override { ++textChanges; }
    void setTriggersDisabledInEveryPane(bool disabled) override { disabling.push_back(disabled); }
    std::vector<int32_t> reactions;
    std::vector<bool> disabling;
    int textChanges = 0;
};

TEST_F(PaneEditing, ModelChangesInsideANestedChangeReachThePanesOncePerKindWhenItIsWhole)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    ReactionCounter panes;
    document->setWindowSide(&panes);
    VXTarsinDocumentModel* model = document->documentModel();
    // Holds the reactions back until enableTriggers is called; both calls are also passed on to
    // the window side, which records them as true and then false.
    model->disableTriggers();
    // Six changes of two kinds in turn. They have to come out as two reactions, in the order in
    // which each kind was first reported.
    for (int i = 0; i < 3; ++i) {
        document->changeMadeForDocumentModel(kDMC_PageCountChanged, model);
        document->changeMadeForDocumentModel(kDMC_AspectConfigurationChanged, model);
    }
    // The text replaced as a whole and citations are not held back.
    document->changeMadeForDocumentModel(kDMC_UnderlyingTextChanged, model);
    document->changeMadeForDocumentModel(kDMC_CitationsChanged, model);
    // Nothing has been passed on as a reaction yet, while the change of the whole text has already
    // arrived through its own call and is counted there.
    EXPECT_TRUE(panes.reactions.empty());
    EXPECT_EQ(panes.textChanges, 1);
    model->enableTriggers();
    EXPECT_EQ(panes.reactions, (std::vector<int32_t>{kDMC_PageCountChanged, kDMC_AspectConfigurationChanged}));
    EXPECT_EQ(panes.disabling, (std::vector<bool>{true, false}));
    // Outside a nested change each change reacts at once; kinds no pane
    // takes part in are not passed on.
    document->changeMadeForDocumentModel(kDMC_PageCountChanged, model);
    document->changeMadeForDocumentModel(99, model);
    // Two reactions from the nested change and one from the single change after it; kind 99 adds
    // none.
    EXPECT_EQ(panes.reactions.size(), 3u);
    document->close();
    // The counter lives on the stack and is destroyed before the document reference, so the
    // document has to let go of it first.
    document->setWindowSide(nullptr);
}

} // namespace

TEST_F(PaneEditing, EachPanesSelectionIsSavedAndComesBackWhenTheDocumentOpensAgain)
{
    const QString saved = path(QStringLiteral("Panes.tarsin"));
    pf::Range range, caret;
    QString text;
    {
        std::unique_ptr<PaneWindowFixture> fixture = openSample(2);
        ASSERT_TRUE(fixture);
        ASSERT_EQ(fixture->window().allAspects().size(), 2u);
        VXTarsinDocumentModel* model = fixture->model();
        // In the sample's first words, "Tarsin sample document", this is offset 7. The first pane
        // then selects "sample" at 7 with length 6, and the second gets a caret at 7 + 15 = 22,
        // after "document". Two different selections show if the panes are mixed up.
        const uint64_t at = offsetOf(model, QStringLiteral("sample document"));
        range = pf::makeRange(at, 6);
        caret = pf::makeRange(at + 15, 0);
        fixture->pane(0).multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(range).get(), 0);
        fixture->pane(1).multipartEditor()->selectDocumentTextRangeScroll(VXDocumentTextRange::plainRange(caret).get(), 0);
        text = model->mainTextString()->string();
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(fixture->document()->saveToURLOfTypeForSaveOperationError(
            saved, VXTarsinDocumentDocumentType, VXTarsinDocument::kSaveToOperation, &error));
        // The save leaves the text and the panes as they were.
        EXPECT_EQ(model->mainTextString()->string(), text);
        // Saving gathers the selections of both panes, and must not move either of them in the
        // process.
        EXPECT_EQ(fixture->pane(0).multipartEditor()->currentDocumentTextRange()->fineRange(), range);
        EXPECT_EQ(fixture->pane(1).multipartEditor()->currentDocumentTextRange()->fineRange(), caret);
    }
    // Opened after the block above has ended and its window is gone. The number of panes is not
    // set this time, so the two panes expected below have to come from the saved file.
    pf::Ref<VXTarsinDocument> document = open(saved);
    ASSERT_TRUE(document);
    PaneWindowFixture reopened(document);
    EXPECT_EQ(reopened.model()->mainTextString()->string(), text);
    ASSERT_EQ(reopened.window().allAspects().size(), 2u);
    const pf::Range expected[] = {range, caret};
    for (size_t i = 0; i < 2; ++i) {
        pf::Ref<VXDocumentTextRange> found = reopened.pane(i).multipartEditor()->currentDocumentTextRange();
        ASSERT_TRUE(found) << i;
        // Checked apart from the range, since an equal offset in a note or a header would be a
        // different place.
        EXPECT_EQ(found->documentPart()->type(), kDP_MainColumn) << i;
        EXPECT_EQ(found->fineRange(), expected[i]) << i;
    }
}
