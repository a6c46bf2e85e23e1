// The frames of a hyperlink's display text: a link long enough to break
// over two lines is found piece by piece, each offset inside it in the piece
// that holds it, placed inside the outer line's box for the link; the
// provider of the link takes its own pieces as relevant and nothing else.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "text-editing/testing/ModelEditorOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "text/parts/VXDocumentPart.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/box/VXStrikeBox.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

// Gives the caret before an offset as a rectangle in the view. The frame's strike container
// answers for an empty range at the offset in its own coordinates, and the frame's transform
// carries the first rectangle into the view. With no rectangle to offer the result is ZeroRect,
// which has no height; two of the tests below assert a height above 0 before they use the
// position.
pf::Rect caretInView(const VXTextFrameAccessorImp* frame, uint64_t offset, const VXEditorView* view)
{
    std::optional<std::vector<pf::Rect>> rects =
        frame->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(offset, 0), true, true);
    if (!rects || rects->empty())
        return pf::ZeroRect;
    return frame->transRectToView(rects->front(), view);
}

// Inserts a long link through the editor, then asks two providers about it: one made for a
// location inside the link, whose offsets count from the start of the display text, and the main
// text's own, whose offsets count in the column. The box the second gives for the whole link
// bounds the carets found through the first.
TEST(InlineTextFrames, AHyperlinkOverTwoLinesGivesEachOffsetThePieceThatHoldsIt)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    ModelEditorOwner owner(doc.model.get(), doc.documentView.get());
    pf::Ref<VXTextEditor> editor = VXTextEditor::initWithOwner(&owner);
    editor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc.model->textWrapper(), true, false, true, true);
    editor->startWorking();

    QString display;
    // Each round adds 13 units, so the display text is 24 * 13 = 312 units long, enough to need a
    // second line.
    for (int i = 0; i < 24; ++i)
        display += QStringLiteral("linked words ");
    // "English." is 8 units long, so the link goes in directly after the full stop.
    const uint64_t place = uint64_t(doc.model->mainTextString()->string().indexOf(QStringLiteral("English."))) + 8;
    editor->setSelectedRange(pf::makeRange(place, 0));
    pf::Ref<VXHyperlink> link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(display, pf::Ref<pf::Dictionary>(editor->nullStyle())).get(),
        QStringLiteral("https://example.org/"), true, 0);
    // The two names before the flags that are on and off matter here: nothing is selected
    // afterwards, and the typing sequence is cleared.
    editor->insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        link->modelString(editor->nullStyle()).get(), false, false, true, false, false);
    // The link's model string begins with one placeholder character, which stands at the caret.
    // That character belongs to the main text and not to the display text, which is why the range
    // for the link's box further down is one unit longer than the display text.
    ASSERT_EQ(doc.model->mainTextString()->string().at(qsizetype(place)), QChar(VXHyperlinkCharacter));

    // The location names the link by its offset in the main column and starts at offset 0 inside
    // it. The two assertions below check that the range keeps these numbers apart: place as the
    // inline offset, 0 as the fine offset.
    VXTextLocation inside = VXTextLocationMakeAutotitle(place, 0);
    inside.inlineLocationType = kILT_Hyperlink;
    pf::Ref<VXDocumentTextRange> at =
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(), inside);
    ASSERT_EQ(at->inlineOffset(), place);
    ASSERT_EQ(at->fineOffset(), 0u);
    pf::Ref<VXTextFrameAccessorProviderImp> provider =
        VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(doc.documentView.get(), doc.model.get(),
                                                                                at.get());
    ASSERT_TRUE(provider);
    const VXEditorView* view = doc.documentView->view();

    // The outer line's box of the whole link, from the main text's provider.
    pf::Ref<VXTextFrameAccessorProvider> mainText = owner.textFrameAccessorProviderForTextEditor(editor.get());
    // The range covers the placeholder and the display text, 1 + 312 = 313 units, so the box
    // reaches over both lines.
    const pf::Rect linkBox =
        mainText->boundsForEdgedRangeInView(VXEdgedRangeMake(place, uint64_t(display.size()) + 1, true), view);
    ASSERT_GT(linkBox.size.width, 0);

    pf::Ref<VXTextFrameAccessorImp> first = provider->textFrameAccessorAtOffset(0);
    pf::Ref<VXTextFrameAccessorImp> last = provider->textFrameAccessorAtOffset(uint64_t(display.size()) - 1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    // Two different containers for the first and the last unit prove that the link did break;
    // without this the loop below could pass on a single line.
    EXPECT_NE(first->strikeContainer(), last->strikeContainer()) << "the link breaks over two lines";
    // Steps of 7 visit 0, 7, 14 and so on up to 308, which is 45 offsets spread over both pieces.
    for (uint64_t offset = 0; offset < uint64_t(display.size()); offset += 7) {
        SCOPED_TRACE(offset);
        pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(offset);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(dynamic_cast<VXHyperlinkStrikeContainer*>(frame->strikeContainer()));
        // The end of a piece's range is excluded, so an offset at the break belongs to the
        // following piece alone.
        EXPECT_TRUE(VXOffsetInRangeEndExcluded(offset, frame->logicalRange()));
        EXPECT_TRUE(provider->isRelevantStrikeContainer(frame->strikeContainer()));
        const pf::Rect caret = caretInView(frame.get(), offset, view);
        // Half a unit of slack on each side absorbs rounding in the transforms. The vertical
        // checks use the caret's middle, so a caret slightly taller than the box still passes.
        EXPECT_GE(caret.origin.x, pf::minX(linkBox) - 0.5);
        EXPECT_LE(caret.origin.x, pf::maxX(linkBox) + 0.5);
        EXPECT_GE(pf::midY(caret), pf::minY(linkBox) - 0.5);
        EXPECT_LE(pf::midY(caret), pf::maxY(linkBox) + 0.5);
    }
    // The first and last carets must also differ in height on the page, since two containers alone
    // would not show that the pieces lie on different lines.
    EXPECT_NE(caretInView(first.get(), 0, view).origin.y,
              caretInView(last.get(), uint64_t(display.size()) - 1, view).origin.y);

    pf::Ref<VXTextFrameAccessorImp> column = mainText->textFrameAccessorAtOffset(place);
    ASSERT_TRUE(column);
    // The column holds the link's placeholder, yet its container is not one of the link's pieces,
    // so the provider must refuse it.
    EXPECT_FALSE(provider->isRelevantStrikeContainer(column->strikeContainer()));
    // The display text ends at 312, so 362 lies in no piece, and the provider has to answer null
    // instead of the nearest piece.
    EXPECT_FALSE(provider->textFrameAccessorAtOffset(uint64_t(display.size()) + 50)) << "past the display text";
}

} // namespace

namespace {

// The sample's comment and tracked change in a pane beside their page: the
// frame of the comment's text is found through its bubble, where the pane
// shows it, and nowhere else.
TEST(InlineTextFrames, ACommentsTextIsFramedInItsBubbleBesideThePage)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const pf::AttributedString* main = doc.model->mainTextString();
    // Annotations are collected over the whole main text, from 0 to its length, so the test needs
    // no knowledge of where the sample has them.
    auto whole = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                               pf::makeRange(0, main->length()));
    std::vector<pf::Ref<VXAnnotationLocation>> found = doc.model->collectAnnotationLocationsForDocumentTextRange(whole.get());
    pf::Ref<VXAnnotationLocation> comment;
    auto locations = pf::MutableArray::create();
    // Every location gets its own height, 700, then 580, then 460, so that the bubbles are not all
    // asked for at one spot.
    double y = 700;
    for (const pf::Ref<VXAnnotationLocation>& location : found) {
        // The first comment found is the one under test; any further annotation still goes into
        // the array, so the pane has other bubbles to tell apart from it.
        if (location->locationType() == VXAnnotationLocationTypeComment && !comment)
            comment = location;
        location->setLocationInPageDescentHeight({100, y}, 0);
        y -= 120;
        locations->addObject(location);
    }
    ASSERT_TRUE(comment);
    ASSERT_GE(locations->count(), 2u) << "the comment and a tracked change";
    const QString commentText = comment->annotationText()->string();
    ASSERT_TRUE(commentText.startsWith(sample::kCommentText));

    // The pane of the comment's page, 10 points right of the page.
    const uint64_t commented = uint64_t(main->string().indexOf(sample::kCommentedWords));
    uint64_t pageIndex = 0;
    auto* pages = doc.model->plannedPages();
    HeadlessPageView* page = nullptr;
    // Looks for the page whose rendering holds the frame of the commented words. The loop
    // condition also tests page, so the search ends at the first match; if no page matches, page
    // stays null and the assertion after the loop stops the test.
    for (uint64_t p = 0; p < pages->count() && !page; ++p) {
        auto* candidate = static_cast<HeadlessPageView*>(doc.documentView->documentPageForIndex(p));
        pf::Ref<VXTextFrameAccessorProviderImp> mainProvider = VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            doc.documentView.get(), doc.model.get(),
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                            pf::makeRange(commented, 0)).get());
        pf::Ref<VXTextFrameAccessorImp> frame = mainProvider->textFrameAccessorAtOffset(commented);
        if (frame && frame->enclosingRenderedPage() == candidate->documentPageRendering()) {
            page = candidate;
            pageIndex = p;
        }
    }
    ASSERT_TRUE(page);
    const pf::Size pageSize = page->renderedPage()->bounds().size;
    // The pane is as tall as the page and has no owner.
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({VXAnnotationsPane::kPaneWidth, pageSize.height},
                                                                         nullptr, true, true);
    pane->setAnnotationLocationsPageOffset(locations.get(), 0);
    // The shift is measured in the page's own units, so it is given before the page's transform:
    // on a page 600 wide the pane starts at 610, and only then is the result carried into the
    // view.
    const VXAffineTransform paneToView = VXAffineTransformConcat(
        VXAffineTransformMakeTranslation(pf::Point{pageSize.width + 10, 0}), page->documentPageRenderingTransform());
    page->setAnnotationsPaneTransform(pane, paneToView);
    ASSERT_FALSE(pane->bubblePages().empty());
    VXAnnotationBubble* commentBubble = nullptr;
    VXAnnotationBubble* changeBubble = nullptr;
    // The conditional picks which of the two pointers is assigned. If there are several bubbles of
    // one kind the last one is kept, which is enough for the checks below.
    for (const auto& bubble : pane->bubblePages()[0]->bubbles())
        (bubble->isComment() ? commentBubble : changeBubble) = bubble.get();
    ASSERT_TRUE(commentBubble && changeBubble);

    // Starts from where the commented range begins in the main text and steps into the annotation
    // with this ID. Offsets set on the new location count in the comment's own text, from 0.
    const pf::Ref<VXDocumentTextRange> inComment =
        comment->documentTextRange()->startLocation()->locationByMakingAnnotationWithID(comment->annotationUniqueID());
    pf::Ref<VXTextFrameAccessorProviderImp> provider = VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
        doc.documentView.get(), doc.model.get(), inComment.get());
    ASSERT_TRUE(provider);
    // Both bubbles stand in the same pane, so relevance has to depend on the annotation and not
    // merely on the pane.
    EXPECT_TRUE(provider->isRelevantStrikeContainer(commentBubble));
    EXPECT_FALSE(provider->isRelevantStrikeContainer(changeBubble));

    // Every offset of the comment's text is framed by its bubble, inside
    // the bubble as the pane places it, right of the page.
    const VXEditorView* view = doc.documentView->view();
    // Two steps lead from a bubble to the view: the bubble page's content transform into the pane,
    // then the pane's transform into the view. The rectangle is worked out here without the
    // provider, so it can serve as an independent check of the carets.
    const pf::Rect bubbleInView = VXAffineTransformApplyToRect(
        VXAffineTransformConcat(pane->bubblePages()[0]->contentTransform(), paneToView), commentBubble->frame());
    // The page's right edge is taken through the same page transform, so both sides of the
    // comparison are in view coordinates.
    EXPECT_GT(bubbleInView.origin.x, VXAffineTransformApplyToPoint(page->documentPageRenderingTransform(),
                                                                   pf::Point{pageSize.width, 0}).x);
    // Starts far left of any real caret, so that the first comparison passes.
    double lastX = -1e9;
    // The last unit of the text is left out: a text of 10 units is checked at offsets 0 to 8.
    for (uint64_t offset = 0; offset + 1 < uint64_t(commentText.size()); ++offset) {
        SCOPED_TRACE(offset);
        pf::Ref<VXTextFrameAccessorImp> frame =
            provider->textFrameAccessorAtLocation(inComment->locationBySettingFineOffset(offset).get());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->strikeContainer(), commentBubble);
        // Although the bubble lies outside the page's area, its frame still names that page as the
        // one enclosing it.
        EXPECT_EQ(frame->enclosingRenderedPage(), page->documentPageRendering());
        const pf::Rect caret = caretInView(frame.get(), offset, view);
        ASSERT_GT(caret.size.height, 0);
        // The middle of the caret is tested, not its corners, so a caret touching the bubble's
        // edge does not fail.
        EXPECT_TRUE(pf::rectContainsPoint(bubbleInView, {pf::midX(caret), pf::midY(caret)}));
        EXPECT_GE(pf::midX(caret), lastX - 0.01) << "one line, left to right";
        lastX = pf::midX(caret);
    }
    // Past the comment's text, or with no pane, there is no frame.
    EXPECT_FALSE(provider->textFrameAccessorAtLocation(
        inComment->locationBySettingFineOffset(uint64_t(commentText.size()) + 5).get()));
    // The provider is the one used above, and it is asked for a location it framed a moment ago.
    // With the pane gone it has to answer null, so it must not hand out a frame remembered from
    // before.
    page->setAnnotationsPaneTransform(nullptr, paneToView);
    EXPECT_FALSE(provider->textFrameAccessorAtLocation(inComment.get()));
    (void)pageIndex;
}

} // namespace

namespace {

// A text box the text wraps around (as boxes are made) anchored in the
// sample's first line, and a box floating on its first page: the text of
// each is framed by the box's own rendering, every caret inside the frame
// where the page places the box.
TEST(InlineTextFrames, ATextBoxsTextIsFramedWhereItsPagePlacesItWrappedOrFloating)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    // Counted in units of the main text; the box's placeholder is inserted at this offset and
    // found there again below.
    constexpr uint64_t anchor = 5;
    const QString boxWords = QStringLiteral("Boxed words");
    // Every call builds a new string, so the two boxes do not share one text object. The words are
    // followed by one closing character and take the attributes of the first character of the main
    // text.
    auto boxText = [&] {
        return pf::AttributedString::create(boxWords + QChar(0x0003),
                                            pf::Ref<pf::Dictionary>(doc.model->mainTextString()->attributesAtIndex(0, nullptr)));
    };
    pf::Ref<VXTextBox> wrapped = VXTextBox::initWithTextFrameSize(boxText().get(), {120, 40});
    ASSERT_NE(wrapped->wrapAroundType()->value(), 0) << "boxes are made wrapped";
    // The placeholder takes the attributes of the character it is put before, plus the box itself
    // under kInlineElementObjectKey, which ties the character to its object. They are set on a
    // mutable copy, so the dictionary in the text stays as it is.
    pf::Ref<pf::MutableDictionary> attributes = doc.model->mainTextString()->attributesAtIndex(anchor, nullptr)->mutableCopy();
    attributes->setObjectForKey(wrapped, kInlineElementObjectKey);
    // The range is empty, so the placeholder is inserted and no text is replaced.
    doc.model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(anchor, 0)).get(),
        pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), attributes).get());
    doc.model->addFloatingElementPageRangeStart(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
                                                    VXTextBox::initWithTextFrameSize(boxText().get(), {150, 60}),
                                                    QStringLiteral("floating-box"), 0, {300, 400}),
                                                0);
    // Both boxes were put straight into the model, past any editor. The text must be flowed again
    // before the pages have renderings of them to find.
    doc.model->flowTextAndUpdateXrefs();
    const VXEditorView* view = doc.documentView->view();

    // Where the column's box places the wrapped one, in the view.
    pf::Ref<VXTextFrameAccessorProviderImp> mainText = VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
        doc.documentView.get(), doc.model.get(),
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(anchor, 0)).get());
    pf::Ref<VXTextFrameAccessorImp> column = mainText->textFrameAccessorAtOffset(anchor);
    ASSERT_TRUE(column);
    // The cast gives null for a container of another kind. The loop condition tests for that
    // first, so placed stays null and the assertion after it reports the failure.
    auto* columnBox = dynamic_cast<VXStrikeBox*>(column->strikeContainer());
    const VXWrappableInlineElementRendering* placed = nullptr;
    for (uint64_t i = 0; columnBox && columnBox->wrappableInlines() && i < columnBox->wrappableInlines()->count(); ++i)
        if (auto* p = dynamic_cast<VXWrappableInlineElementRendering*>(columnBox->wrappableInlines()->objectAtIndex(i)))
            if (p->offset() == anchor)
                placed = p;
    ASSERT_TRUE(placed) << "the column does not place the box";
    // The frame of the placed box is in the column's coordinates, so the column's own accessor
    // carries it into the view.
    const pf::Rect wrappedInView = column->transRectToView(placed->frame(), view);

    // The floating one, where its page shows it.
    pf::Ref<VXDocumentPart> floatingPart =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("floating-box"));
    VXDocumentPage* firstPage = doc.documentView->documentPageForIndex(0);
    ASSERT_TRUE(firstPage && firstPage->documentPageRendering());
    VXTextShowingPage* shown = firstPage->documentPageRendering();
    const VXFloatingElementRendering* floating = nullptr;
    // The page may have no list of floating elements, so the pointer is tested before its count is
    // read.
    for (uint64_t i = 0; shown->textPageFloatingElements() && i < shown->textPageFloatingElements()->count(); ++i)
        if (auto* e = dynamic_cast<VXFloatingElementRendering*>(shown->textPageFloatingElements()->objectAtIndex(i)))
            if (e->identification() == QStringLiteral("floating-box"))
                floating = e;
    ASSERT_TRUE(floating);
    // The element's frame counts from the origin of the page's text area, so that origin is added
    // before the page's transform applies: with an origin of (10, 20), a frame at (300, 400) moves
    // to (310, 420).
    const pf::Rect floatingInView = VXAffineTransformApplyToRect(
        firstPage->documentPageRenderingTransform(),
        pf::offsetRect(floating->frame(), shown->textPageBounds().origin.x, shown->textPageBounds().origin.y));

    // One row for each way of placing a box: a location inside its text, and the rectangle the
    // page gives the box, found above without the provider under test.
    struct Case {
        const char* name;
        pf::Ref<VXDocumentTextRange> inBox;
        pf::Rect frameInView;
    };
    // The wrapped box is reached through its placeholder at offset 5 of the main column. The
    // floating one has a document part of its own, and its box is at offset 0 there.
    const Case cases[] = {
        {"wrapped in the main text",
         VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(anchor, 0))
             ->locationByMakingInline(kILT_TextBox),
         wrappedInView},
        {"floating", VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(floatingPart, pf::makeRange(0, 0))
                         ->locationByMakingInline(kILT_TextBox),
         floatingInView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes were made 120 and 150 wide, so a narrower rectangle would mean that the lookup
        // above went wrong.
        ASSERT_GT(c.frameInView.size.width, 100);
        pf::Ref<VXTextFrameAccessorProviderImp> provider =
            VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(doc.documentView.get(), doc.model.get(),
                                                                                    c.inBox.get());
        ASSERT_TRUE(provider);
        pf::Ref<VXTextFrameAccessorImp> start = provider->textFrameAccessorAtOffset(0);
        ASSERT_TRUE(start) << "no frame for the box's text";
        ASSERT_TRUE(dynamic_cast<VXTextBoxRendering*>(start->strikeContainer()));
        EXPECT_TRUE(provider->isRelevantStrikeContainer(start->strikeContainer()));
        EXPECT_FALSE(provider->isRelevantStrikeContainer(column->strikeContainer()));
        // The whole text of a box lies in one rendering, so there is exactly one frame, and the
        // loop below expects that same container at every offset.
        EXPECT_EQ(provider->allTextFrameAccessors()->count(), 1u);
        double lastX = -1e9;
        // "Boxed words" has 11 units, so offsets 0 to 10 are checked; the closing character is not
        // among them.
        for (uint64_t offset = 0; offset < uint64_t(boxWords.size()); ++offset) {
            SCOPED_TRACE(offset);
            pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(offset);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->strikeContainer(), start->strikeContainer());
            const pf::Rect caret = caretInView(frame.get(), offset, view);
            ASSERT_GT(caret.size.height, 0);
            EXPECT_TRUE(pf::rectContainsPoint(c.frameInView, {pf::midX(caret), pf::midY(caret)}));
            // No slack is given here: every unit, the space included, has to move the caret to the
            // right.
            EXPECT_GT(pf::midX(caret), lastX) << "one line, left to right";
            lastX = pf::midX(caret);
        }
        // 11 + 5 = 16 lies beyond the words and the closing character.
        EXPECT_FALSE(provider->textFrameAccessorAtOffset(uint64_t(boxWords.size()) + 5)) << "past the box's text";
    }
}

} // namespace
