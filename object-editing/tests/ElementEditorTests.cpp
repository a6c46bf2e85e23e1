// Graphic objects on a laid-out page edited as a person does: the handles
// of an inline text box and of a floating text box dragged with the
// trackers, the floating box moved over the page, each drag one undo step;
// the page drawn afterwards by the preview program shows the object where
// the drag left it and the text around it.

#include "object-editing/editors/VXElementPasteboard.h"
#include "foundation/undo/VXUndoManager.h"
#include "object-editing/editors/VXInlineCropTracker.h"
#include "object-editing/editors/VXInlineElementDragImage.h"
#include "object-editing/graphics/VXGraphicObjectDragTracker.h"
#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"
#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "object-editing/tests/ObjectDocumentFixture.h"

#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "document/flow/VXRenderedPage.h"

#include "text-editing/pasteboard/VXPlatformPasteboard.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/shared/VXContextualActionItem.h"

#include "extensions/sample/SamplePicture.h"

#include <gtest/gtest.h>

using namespace objectstest;

namespace {

// Drives the resize tracker as the mouse would: the fixture itself is passed as the tracker's
// owner, and the tests then read the model, the laid-out frame and the drawn page.
class InlineElementEditing : public ObjectDocumentTest {
protected:
    // A resize drag of a handle of the inline box: from the handle by the
    // offsets (view coordinates), one after the other.
    void dragHandle(VXInlineElementEditor* editor, int32_t part, const std::vector<pf::Point>& offsets,
                    bool constrain = false)
    {
        // The fatal assertions return from this helper only, so the calling test goes on after one
        // fails and its own expectations then run on an unchanged box.
        pf::Rect frame{};
        ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
        const pf::Point handle = VXRectPartPoint(part, frame);
        pf::Point delta{};
        // The part is hit-tested at the exact handle point first, so a handle that could not be
        // grabbed there fails here rather than as a wrong size later. The delta the hit test fills
        // in goes on to the tracker, as after a real press.
        ASSERT_EQ(VXGraphicObjectResizeTracker::hitTestImageHandleWithPointRectDelta(handle, frame, &delta), part);
        auto tracker = VXGraphicObjectResizeTracker::initWithTrackerOwnerEditorPartHitDeltaConstrainSnapToGuides(
            this, editor, part, delta, constrain, false);
        // Each offset counts from the handle and not from the step before it: {10, -5}, {40, -12},
        // {60, -20} ends 60 right and 20 down, not 110 and 37. Only the last offset therefore
        // decides the final size.
        std::vector<pf::Point> moves;
        for (pf::Point o : offsets)
            moves.push_back({handle.x + o.x, handle.y + o.y});
        runDrag(tracker.get(), handle, moves);
    }
};

TEST_F(InlineElementEditing, AHandleDragResizesTheBoxInOneUndoStepAndTheLineMakesRoom)
{
    makeDocument();
    auto editor = inlineEditor();
    editor->startWorking();
    ASSERT_TRUE(inlineBox());
    // The state to come back to, taken after startWorking and before the drag. The last check
    // compares the whole package byte for byte, so anything the undo leaves behind fails the test,
    // not just a wrong size.
    const QByteArray before = documentPackageBytes(model_.get());
    const std::vector<PdfWord> wordsBefore = drawnWordsOfFirstPage();
    // The model stores the size without the bleed, while the laid-out frame includes it, so each
    // comparison between the two has to add it.
    const double bleed = inlineBox()->bleed();
    // The bottom-right handle, in three steps, to 60 wider and 20 taller.
    dragHandle(editor.get(), VXGraphicObjectRectPartBottomRight, {{10, -5}, {40, -12}, {60, -20}});
    // View coordinates grow upwards, so a bottom handle moved by -20 makes the box 20 taller. The
    // model's size is compared without the bleed, as the drag adds the same amount to both sizes.
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, kInlineSize.width + 60);
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().height, kInlineSize.height + 20);
    // The laid-out line gives the box its new size.
    pf::Rect laidOut{};
    editor->getObjectFrameAndView(&laidOut);
    EXPECT_NEAR(laidOut.size.width, kInlineSize.width + 60 + bleed, 1e-6);

    // The words after the box on its line stand 60 further right.
    const std::vector<PdfWord> wordsAfter = drawnWordsOfFirstPage();
    // Gives a pointer into the vector it is passed, or null when no word matches. Both word lists
    // are local constants that live to the end of the test, so the pointers stay valid.
    auto find = [](const std::vector<PdfWord>& words, const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const PdfWord* previous = find(wordsBefore, QStringLiteral("p1w04"));
    const PdfWord* next = find(wordsAfter, QStringLiteral("p1w04"));
    ASSERT_TRUE(previous && next);
    // The word behind the box must move by exactly the added width, within the precision of the
    // drawn page, while p1w03 in front of it must stay put. Together they show that the line made
    // room on the right side only.
    EXPECT_NEAR(next->xMin - previous->xMin, 60, 0.5);
    ASSERT_TRUE(find(wordsAfter, QStringLiteral("p1w03")));
    EXPECT_NEAR(find(wordsAfter, QStringLiteral("p1w03"))->xMin, find(wordsBefore, QStringLiteral("p1w03"))->xMin, 0.01);

    // undoSteps() takes the changes back while it counts them, so it has to run before the bytes
    // are compared; in the other order the document would still hold the resized box.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
}

TEST_F(InlineElementEditing, AWrappedBoxIsFoundWhereLayoutPlacedItAndResizedThere)
{
    // The second argument is the kind of wrap: 3 gives an object the text flows around, which the
    // editor reports as wrappable, where 0 leaves it standing in its line.
    makeDocument(5, 3, QStringLiteral("DejaVu Sans"));
    auto editor = inlineEditor();
    ASSERT_TRUE(editor->isWrappable());
    pf::Rect frame{};
    ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
    const double bleed = inlineBox()->bleed();
    EXPECT_NEAR(frame.size.width, kInlineSize.width + bleed, 1e-6);
    EXPECT_NEAR(frame.size.height, kInlineSize.height + bleed, 1e-6);
    dragHandle(editor.get(), VXGraphicObjectRectPartRight, {{25, 0}});
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, kInlineSize.width + 25);
    // Lays the text out again before the frame is read, so the check sees where layout puts the
    // wider box and not a frame the drag left behind.
    reflow();
    editor->getObjectFrameAndView(&frame);
    EXPECT_NEAR(frame.size.width, kInlineSize.width + 25 + bleed, 1e-6);
    EXPECT_EQ(undoSteps(), 1);
}

// The editor takes sizes with the bleed and stores them without it. The table lists both sides
// without the bleed, and the loop adds or subtracts it where it matters.
TEST_F(InlineElementEditing, SizesAreHeldAtOnePointAndAtTheLimitingSize)
{
    makeDocument();
    auto editor = inlineEditor();
    struct Case {
        pf::Size asked;
        pf::Size stored;
    } cases[] = {
        {{-50, -50}, {1, 1}},
        {{0, 0}, {1, 1}},
        {{1e7, 1e7}, {400, 600}},
        {{150, 70}, {150, 70}},
    };
    // The limit of 400 × 600 holds for the size with the bleed, so at the limit the stored size is
    // smaller by it: with a bleed of 2, a request of 1e7 would store 398 × 598. The lower bound of
    // 1 holds for the stored size itself and needs no correction. The order counts too: the last
    // case leaves the 150 that the check after the loop expects.
    for (const Case& c : cases) {
        editor->setElementFrameSize({c.asked.width + inlineBox()->bleed(), c.asked.height + inlineBox()->bleed()});
        EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, c.stored.width - (c.stored.width == 400 ? inlineBox()->bleed() : 0));
        EXPECT_DOUBLE_EQ(inlineBox()->frameSize().height, c.stored.height - (c.stored.height == 600 ? inlineBox()->bleed() : 0));
    }
    // A width that is not a number is not taken over, and the 150 of the last case stays. Plain
    // comparisons with a limit are all false for such a value, so clamping alone may let it
    // through.
    editor->setElementFrameSize({std::nan(""), 10});
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, 150);
}

TEST_F(InlineElementEditing, ATextBoxSnapsToTheHeightOfItsTextAndFitsIt)
{
    makeDocument();
    auto editor = inlineEditor();
    // A dimension of 0 in the answer means there is nothing to snap to in that direction. The
    // bottom edge has a height to snap to and no width, and the right edge has no height.
    const pf::Size snap = editor->snapToSizeForRectPart(VXGraphicObjectRectPartBottom);
    ASSERT_GT(snap.height, 0);
    EXPECT_EQ(snap.width, 0);
    EXPECT_EQ(editor->snapToSizeForRectPart(VXGraphicObjectRectPartRight).height, 0);
    EXPECT_FALSE(editor->shouldConstrainProportions());
    // Drag the bottom edge to 3 points short of the fitting height: it snaps.
    pf::Rect frame{};
    editor->getObjectFrameAndView(&frame);
    // How far the bottom edge must rise for the text to fit exactly. With a frame 44 high and a
    // fitting height of 20 this is 24; the drag below goes 21 up, which leaves 23, and the snap
    // takes the last 3. The snap height includes the bleed, hence the bleed in the check.
    const double toFit = frame.size.height - snap.height;
    dragHandle(editor.get(), VXGraphicObjectRectPartBottom, {{0, toFit - 3}});
    EXPECT_NEAR(inlineBox()->frameSize().height + inlineBox()->bleed(), snap.height, 1e-9);
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, kInlineSize.width);

    // Fit height keeps the width; fit width fits both within the limit.
    editor->setElementFrameSize({kInlineSize.width + inlineBox()->bleed(), 300});
    editor->fitHeight();
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, kInlineSize.width);
    EXPECT_NEAR(inlineBox()->frameSize().height + inlineBox()->bleed(), snap.height, 1e-9);
    editor->fitWidth();
    EXPECT_LT(inlineBox()->frameSize().width, kInlineSize.width);
    // An inline object stands where its text puts it, so the call that places an element at a
    // point of a page is an error here and throws instead of being ignored.
    EXPECT_THROW(editor->dragElementToPageIndexOrigin(0, {1, 1}), pf::Exception);
}

TEST_F(InlineElementEditing, ADragOnAnObjectDeletedMeanwhileChangesNothing)
{
    makeDocument();
    auto editor = inlineEditor();
    pf::Rect frame{};
    ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
    // The tracker is made while the object still exists and is used after it has gone, so the
    // editor it holds points at a place in the text where the object no longer is.
    auto tracker = VXGraphicObjectResizeTracker::initWithTrackerOwnerEditorPartHitDeltaConstrainSnapToGuides(
        this, editor.get(), VXGraphicObjectRectPartBottomRight, {0, 0}, false, false);
    model_->deleteInlineAtLocation(inlineLocation().get());
    reflow();
    // Taken after the deletion, because the drag is to be compared with the document without the
    // object. The corner below still comes from the frame measured before it, as a hand already on
    // the handle would have it.
    const QByteArray before = documentPackageBytes(model_.get());
    const pf::Point corner = VXRectPartPoint(VXGraphicObjectRectPartBottomRight, frame);
    runDrag(tracker.get(), corner, {{corner.x + 30, corner.y - 30}});
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
}

TEST_F(InlineElementEditing, UnbalancedTriggersRecoverAndTheDeferredWorkRunsOnce)
{
    makeDocument();
    auto editor = inlineEditor();
    editor->startWorking();
    LogCapture logged;
    // An enable without a disable before it. The editor logs it and goes back to level 0; if the
    // level stayed below 0, the next disable would only bring it up to 0 and triggers would run
    // when they should wait.
    editor->enableEditorTriggers();
    ASSERT_FALSE(logged.lines().empty());
    // Compared to the letter with what the editor logs, so a change of the wording there has to be
    // made here as well. The check before it keeps back() from being called on an empty list.
    EXPECT_TRUE(logged.lines().back().endsWith(QStringLiteral("VXInlineElementEditor: Illigal trigger nesting level")));
    EXPECT_EQ(editor->triggerNestingLevel(), 0);
    // The counter belongs to the fixture and may already have moved, so the checks below count
    // from this value rather than from 0.
    const int adjusted = statusAdjustments;
    editor->disableEditorTriggers();
    // Two requests while triggers are disabled leave one pending adjustment, which the matching
    // enable carries out: the count goes up by 1, not 2. With triggers enabled again, a further
    // request runs at once.
    editor->triggerStatusAdjust();
    editor->triggerStatusAdjust();
    EXPECT_EQ(statusAdjustments, adjusted);
    editor->enableEditorTriggers();
    EXPECT_EQ(statusAdjustments, adjusted + 1);
    editor->triggerStatusAdjust();
    EXPECT_EQ(statusAdjustments, adjusted + 2);
}

TEST_F(InlineElementEditing, OverlayAndMenuOfATextBox)
{
    makeDocument();
    auto editor = inlineEditor();
    pf::Ref<pf::Array> overlay = editor->overlayContextActions();
    EXPECT_EQ(overlay->count(), 4u); // delete, edit, fit width, fit height
    // The menu items are added to an array the caller supplies, unlike the overlay actions, which
    // come back in an array of their own. Both counts are exact, so a new item for text boxes
    // changes them.
    auto items = pf::MutableArray::create();
    editor->addItemsForContextualActions(items.get());
    EXPECT_EQ(items->count(), 2u); // Edit Text Box, a separator
}

// ---- floating elements ----

class FloatingElementEditing : public ObjectDocumentTest {
protected:
    pf::Rect floaterFrameInView(VXFloatingElementEditor* editor)
    {
        // A helper that returns a value cannot use the fatal assertions, so a failure is recorded
        // here and an empty rectangle goes back to the caller.
        pf::Rect frame{};
        EXPECT_TRUE(editor->getObjectFrameAndView(&frame));
        return frame;
    }
    // Moves the box by a distance in view coordinates, grabbing it at its centre. The tracker gets
    // the frame's origin minus the grab point: for a frame at (100, 200) of 80 × 40 the grab is
    // (140, 220) and the delta (-40, -20), so a pointer at (150, 220) puts the origin at (110,
    // 200). A step at half the way comes first, so the drag has more than one move.
    void drag(VXFloatingElementEditor* editor, pf::Point by)
    {
        const pf::Rect frame = floaterFrameInView(editor);
        const pf::Point grab = pf::makePoint(pf::midX(frame), pf::midY(frame));
        auto tracker = VXGraphicObjectDragTracker::initWithOwnerEditorDelta(
            this, editor, pf::makePoint(frame.origin.x - grab.x, frame.origin.y - grab.y));
        runDrag(tracker.get(), grab, {{grab.x + by.x / 2, grab.y + by.y / 2}, {grab.x + by.x, grab.y + by.y}});
    }
    // The drawn words whose boxes overlap the band of page heights (page
    // coordinates, y up) across the whole page.
    static std::vector<QString> wordsInBand(const std::vector<PdfWord>& words, double pageHeight, double bottom,
                                            double top)
    {
        std::vector<QString> found;
        for (const PdfWord& w : words) {
            if (w.text == QStringLiteral("floatbox"))
                continue; // the box's own text
            // The drawn words are measured from the top of the page downwards and the band from
            // the bottom upwards, so the smaller y becomes the upper edge. On a page 800 high a
            // word from 100 to 112 spans 688 to 700 and overlaps a band from 690 to 750. Both
            // comparisons are strict, so a word that only touches the band's edge is not counted.
            const double wordTop = pageHeight - w.yMin, wordBottom = pageHeight - w.yMax;
            if (wordBottom < top && wordTop > bottom)
                found.push_back(w.text);
        }
        return found;
    }
};

TEST_F(FloatingElementEditing, AMovedFloaterIsDrawnWhereTheDragLeftItAndTheTextSkipsItsNewBand)
{
    makeDocument();
    auto editor = floatingEditor();
    editor->startWorking();
    // Filled in by the first reading of the page and used for the second as well, since moving the
    // box does not change the height of the page. A height of 0 would make each band check
    // meaningless, so it is ruled out first.
    double pageHeight = 0;
    const std::vector<PdfWord> before = drawnWordsOfFirstPage(&pageHeight);
    ASSERT_GT(pageHeight, 0);
    const double oldBottom = kFloaterOrigin.y, oldTop = kFloaterOrigin.y + kFloaterSize.height;
    // The starting state has to hold too: if text already stood in the old band, finding text
    // there after the move would prove nothing.
    EXPECT_TRUE(wordsInBand(before, pageHeight, oldBottom, oldTop).empty());
    const QByteArray bytesBefore = documentPackageBytes(model_.get());

    // 37 right and 203 down: clear of every guide of the page.
    drag(editor.get(), {37, -203});
    pf::Ref<VXFloatingElement> moved = floater();
    ASSERT_TRUE(moved);
    // Snapping may pull an edge onto a guide it came within 5 of: then the
    // shown guide explains the difference, and nothing else may.
    double dx = moved->origin().x - (kFloaterOrigin.x + 37), dy = moved->origin().y - (kFloaterOrigin.y - 203);
    EXPECT_LT(std::fabs(dx), 5);
    EXPECT_LT(std::fabs(dy), 5);
    // The last entry is the clearing at the end of the drag, so the one before it holds the guides
    // of the last step. The size is checked first because it is unsigned, and subtracting 2 from
    // less than 2 would wrap to a huge index.
    if (dx != 0 || dy != 0) {
        ASSERT_GE(shownGuides.size(), 2u);
        ASSERT_TRUE(shownGuides[shownGuides.size() - 2].first);
    }
    EXPECT_EQ(moved->indexInPageRange(), 0u);
    // During the drag the moved element is held as an override beside the stored one. Once the
    // drag is over the override must be gone, and the position must come from the stored element
    // alone.
    EXPECT_FALSE(model_->getFloatingElementOverride());
    ASSERT_FALSE(shownGuides.empty());
    EXPECT_FALSE(shownGuides.back().first); // cleared at the end
    EXPECT_EQ(shownGuides.back().second, 0u);

    const std::vector<PdfWord> after = drawnWordsOfFirstPage();
    const double newBottom = moved->origin().y, newTop = newBottom + moved->frame().size.height;
    EXPECT_TRUE(wordsInBand(after, pageHeight, newBottom, newTop).empty());
    // The old band holds text again, the box's own word is where it went.
    EXPECT_FALSE(wordsInBand(after, pageHeight, oldBottom + 10, oldTop - 10).empty());
    // The box's own word has to lie within the new frame on all four sides, which shows that the
    // content was drawn along with the frame. The vertical checks turn the page's downward measure
    // round, as wordsInBand does.
    const auto box = std::find_if(after.begin(), after.end(), [](const PdfWord& w) { return w.text == "floatbox"; });
    ASSERT_NE(box, after.end());
    EXPECT_GT(box->xMin, moved->origin().x);
    EXPECT_LT(box->xMax, moved->origin().x + moved->frame().size.width);
    EXPECT_LT(pageHeight - box->yMin, newTop);
    EXPECT_GT(pageHeight - box->yMax, newBottom);

    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(documentPackageBytes(model_.get()), bytesBefore);
}

TEST_F(FloatingElementEditing, AFloaterDraggedOffThePageStaysTouchingItAndADragBackChangesNothing)
{
    makeDocument();
    auto editor = floatingEditor();
    const QByteArray before = documentPackageBytes(model_.get());
    drag(editor.get(), {-5000, 0});
    pf::Ref<VXFloatingElement> moved = floater();
    // Held so that it still touches the page inset by 1 (its right edge at
    // 1), and then caught by the page's left edge, a guide 1 away.
    EXPECT_NEAR(moved->origin().x + moved->frame().size.width, 0, 1e-6);
    ASSERT_GE(shownGuides.size(), 2u);
    pf::Array* caught = shownGuides[shownGuides.size() - 2].first.get();
    ASSERT_TRUE(caught);
    bool leftEdge = false;
    // More than one guide may have caught the box in the last step, so the page's left edge, a
    // vertical guide at 0, is looked for among all of them.
    for (uint64_t i = 0; i < caught->count(); ++i) {
        auto* guide = dynamic_cast<VXTrackingGuideLocation*>(caught->objectAtIndex(i));
        leftEdge = leftEdge || (guide->vertical() && guide->position() == 0);
    }
    EXPECT_TRUE(leftEdge);
    EXPECT_EQ(moved->indexInPageRange(), 0u);
    // Called for its effect: it takes the move back, so the next drag starts from the original
    // document and can be compared with the bytes taken before.
    undoSteps();
    // A drag that ends where it started leaves the element untouched.
    drag(editor.get(), {0, 0});
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
    // Equal bytes alone would not show this: an empty undo step would leave the document the same
    // and still give the user an undo that does nothing.
    EXPECT_FALSE(model_->undoManager()->undoManager()->canUndo());
}

TEST_F(FloatingElementEditing, ResizingSnapsToGuidesAndIsOneStep)
{
    makeDocument();
    auto editor = floatingEditor();
    const QByteArray before = documentPackageBytes(model_.get());
    pf::Rect frame = floaterFrameInView(editor.get());
    // The right edge 3 short of the page's middle (a guide): it snaps there.
    VXTextShowingPage* page = renderedPageWithIndex(0);
    const double middle = page->textPageBounds().size.width / 2;
    // The frame on the page is as wide as the stored size plus the bleed, so the bleed belongs in
    // the position of the right edge. Without it the drag would end further right than the 3
    // points short that are meant.
    const double rightOnPage = kFloaterOrigin.x + kFloaterSize.width + floater()->graphicObject()->bleed();
    const pf::Point handle = VXRectPartPoint(VXGraphicObjectRectPartRight, frame);
    // Made directly because dragHandle takes an inline editor and passes false for snapping to
    // guides, which is the last argument and is true here.
    auto tracker = VXGraphicObjectResizeTracker::initWithTrackerOwnerEditorPartHitDeltaConstrainSnapToGuides(
        this, editor.get(), VXGraphicObjectRectPartRight, {0, 0}, false, true);
    // With the middle at 300 and the right edge at 250, the last move goes 47 to the right and
    // leaves the edge at 297. The guide then has to pull it to 300, while the left edge, checked
    // below, must not move along.
    runDrag(tracker.get(), handle, {{handle.x + 20, handle.y}, {handle.x + (middle - 3 - rightOnPage), handle.y}});
    EXPECT_NEAR(floater()->frame().origin.x + floater()->frame().size.width, middle, 1e-6);
    EXPECT_DOUBLE_EQ(floater()->origin().x, kFloaterOrigin.x);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
}

TEST_F(FloatingElementEditing, AFailedSessionStopsTheDragCleanly)
{
    makeDocument();
    auto editor = floatingEditor();
    // Points the editor at an ID the document has no element for, so that starting the session
    // finds no rendering on the page.
    editor->setPageRangeStartFloatingElementID(0, QStringLiteral("FE-gone"));
    LogCapture logged;
    const QByteArray before = documentPackageBytes(model_.get());
    // The trackers' steps and their end reach an editor whose session could
    // not begin: no override, nothing moves, nothing is stored.
    editor->beginDirectManipulationSession();
    ASSERT_FALSE(logged.lines().empty());
    EXPECT_TRUE(logged.lines().back().endsWith(
        QStringLiteral("beginDirectManipulationSession: could not find page rendering for floating element")));
    editor->dragElementToPageIndexOrigin(0, {10, 10});
    editor->setElementFrameInRootContainer(pf::makeRect(0, 0, 50, 50));
    editor->endDirectManipulationSession();
    EXPECT_FALSE(model_->getFloatingElementOverride());
    EXPECT_EQ(documentPackageBytes(model_.get()), before);

    // A second begin inside a session is refused and logged.
    auto real = floatingEditor();
    // The refused second begin must leave the first session running, so one end is still enough to
    // close it and remove the override.
    real->beginDirectManipulationSession();
    real->beginDirectManipulationSession();
    EXPECT_TRUE(logged.lines().back().endsWith(QStringLiteral("beginDirectManipulationSession: called while in session")));
    real->endDirectManipulationSession();
    EXPECT_FALSE(model_->getFloatingElementOverride());
}

TEST_F(FloatingElementEditing, ADragPastTheLastPageKeepsTheLastPageAndItsOrigin)
{
    makeDocument();
    auto editor = floatingEditor();
    editor->beginDirectManipulationSession();
    // A page index past the end is held at the last page, and the origin asked for with it is
    // dropped: the element keeps its own x and does not take the 1.
    editor->dragElementToPageIndexOrigin(pageCount() + 5, {1, 2});
    pf::Ref<VXFloatingElement> dragged = model_->getFloatingElementOverride();
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->indexInPageRange(), pageCount() - 1);
    EXPECT_DOUBLE_EQ(dragged->origin().x, kFloaterOrigin.x);
    editor->endDirectManipulationSession();
    reflow();
    // Checked again after the session and a new layout, because the check above only saw the
    // override and not what was stored.
    EXPECT_EQ(floater()->indexInPageRange(), pageCount() - 1);
}

TEST_F(FloatingElementEditing, FitHeightKeepsTheTopEdgeAndTheWidth)
{
    makeDocument();
    auto editor = floatingEditor();
    const pf::Rect before = floater()->frame();
    editor->fitHeight();
    const pf::Rect after = floater()->frame();
    EXPECT_DOUBLE_EQ(after.size.width, before.size.width);
    // The origin is the bottom left corner, so a height fitted without moving the origin would
    // pull the top edge down. The sum of origin and height has to stay the same, and the origin
    // rises by what the height loses.
    EXPECT_DOUBLE_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height);
    EXPECT_LT(after.size.height, before.size.height);
    // The only element of its page: no stacking order to change.
    EXPECT_FALSE(editor->validateCommand(VXCommand::BringToFront));
    EXPECT_FALSE(editor->validateCommand(VXCommand::SendToBack));
    EXPECT_TRUE(editor->validateCommand(VXCommand::DeleteElement));
}

TEST_F(FloatingElementEditing, UnbalancedTriggersRecover)
{
    makeDocument();
    auto editor = floatingEditor();
    LogCapture logged;
    editor->enableEditorTriggers();
    EXPECT_TRUE(logged.lines().back().endsWith(QStringLiteral("VXFloatingElementEditor: Illigal trigger nesting level")));
    EXPECT_EQ(editor->triggerNestingLevel(), 0);
    const int adjusted = statusAdjustments;
    editor->triggerStatusAdjust();
    EXPECT_EQ(statusAdjustments, adjusted + 1);
    // A scroll asked while triggers are disabled waits for the enable, and
    // keeps the behaviour asked for.
    editor->disableEditorTriggers();
    // The behaviour 2 has to reach the view as forced and not centred. The wait must keep that
    // value along with the request, or the scroll after the enable would come out as another kind.
    editor->scrollToShowSelection(2);
    EXPECT_TRUE(view()->scrolls.empty());
    editor->enableEditorTriggers();
    ASSERT_EQ(view()->scrolls.size(), 1u);
    EXPECT_TRUE(view()->scrolls[0].force);
    EXPECT_FALSE(view()->scrolls[0].center);
}

} // namespace

namespace {

// Gives a new picture object on each call, with a frame of one point for each pixel of the sample
// and wrap type 0, so that it stands in the line like a character.
pf::Ref<VXInlineImage> samplePictureImage()
{
    const SamplePicture picture = samplePicture();
    auto data = VXImageData::initWithDataExtensionOriginalFileName(picture.png, QStringLiteral("png"),
                                                                   QStringLiteral("sample-picture"));
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        data.get(), {double(picture.width), double(picture.height)}, 0);
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(0));
    return image;
}

TEST_F(InlineElementEditing, AnImageKeepsItsProportionsAndIsDrawnAtItsNewSize)
{
    makeDocument();
    ASSERT_TRUE(model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(inlineLocation().get(),
                                                                              samplePictureImage()));
    // Replacing the object is itself an undoable change. Closing its group and emptying the undo
    // history makes the count at the end of the test cover the drag alone.
    model_->undoManager()->closeAllOpenGroups();
    model_->undoManager()->reset();
    reflow();
    auto editor = inlineEditor();
    ASSERT_TRUE(editor->shouldConstrainProportions());
    // Fetches the object from the model on each call, so the checks after the drag read what the
    // model holds then and not an object kept from before it.
    auto image = [&] { return dynamic_cast<VXInlineImage*>(editor->model()->modelObject().get()); };
    ASSERT_TRUE(image());
    const double bleed = image()->bleed();
    // 120 × 60: the bottom-right handle 60 right and 10 down keeps the
    // smaller factor, 70 / 60, in both directions: 140 × 70.
    dragHandle(editor.get(), VXGraphicObjectRectPartBottomRight, {{30, -5}, {60, -10}}, true);
    EXPECT_NEAR(image()->frameSize().width, 140 - bleed, 1e-9);
    EXPECT_NEAR(image()->frameSize().height, 70 - bleed, 1e-9);
    pf::Rect laidOut{};
    editor->getObjectFrameAndView(&laidOut);
    EXPECT_NEAR(laidOut.size.width, 140, 1e-6);

    // On the drawn page the words on either side stand the picture's new
    // width apart.
    const std::vector<PdfWord> words = drawnWordsOfFirstPage();
    const auto before = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "p1w03"; });
    const auto after = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "p1w04"; });
    ASSERT_TRUE(before != words.end() && after != words.end());
    EXPECT_GT(after->xMin - before->xMax, 140);
    EXPECT_EQ(undoSteps(), 1);
}

} // namespace

namespace {

// Each call gives a separate pasteboard held in memory, so the tests neither read nor change the
// one of the system, nor see what another test copied.
pf::Ref<VXPasteboard> memoryPasteboard()
{
    return VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
}

TEST_F(InlineElementEditing, CopiedObjectsPasteOntoTheirKindAndKeepTheWrapOfWhatTheyReplace)
{
    makeDocument();
    auto editor = inlineEditor();
    auto pasteboard = memoryPasteboard();
    editor->copyToPasteboard(pasteboard.get());
    ASSERT_TRUE(pasteboard->dataForType(VXTarsinTextBoxPasteboardType));
    // Makes the box differ from the copy, so the width after the paste can only be right if the
    // copied object really replaced it.
    editor->setElementFrameSize({60, 30});
    ASSERT_TRUE(editor->pasteFromPasteboardSelect(pasteboard.get(), true));
    EXPECT_DOUBLE_EQ(inlineBox()->frameSize().width, kInlineSize.width);
    EXPECT_EQ(inlineBox()->wrapAroundType()->value(), 0);

    // A text box onto a picture is refused, and so is a picture's data onto
    // a text box; nothing changes.
    ASSERT_TRUE(model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(inlineLocation().get(),
                                                                              samplePictureImage()));
    auto onImage = inlineEditor();
    // Taken after the picture has been put in, since the refused paste is to be compared with the
    // document that holds the picture.
    const QByteArray before = documentPackageBytes(model_.get());
    EXPECT_FALSE(onImage->pasteFromPasteboardSelect(pasteboard.get(), true));
    EXPECT_EQ(onImage->beeps(), 1);
    EXPECT_EQ(documentPackageBytes(model_.get()), before);

    // Picture bytes onto the picture: its data changes, its settings stay.
    auto png = memoryPasteboard();
    png->setDataForType(samplePicture().png, VXPasteboardTypePNG);
    auto* image = dynamic_cast<VXInlineImage*>(onImage->model()->modelObject().get());
    const int32_t fitting = image->fittingValue();
    // Holding the old data keeps its address in use. Were it freed by the paste, the new data
    // could be allocated at the same address, and the comparison of the two pointers would fail
    // although the data had changed.
    const pf::Ref<VXImageData> oldData(image->imageData());
    ASSERT_TRUE(onImage->pasteFromPasteboardSelect(png.get(), true));
    // The object is fetched again because the paste may have put another one in its place, and the
    // pointer from before may no longer be valid.
    image = dynamic_cast<VXInlineImage*>(onImage->model()->modelObject().get());
    EXPECT_NE(image->imageData(), oldData.get());
    EXPECT_EQ(image->fittingValue(), fitting);

    // A picture that references point at offers to jump to them.
    auto menu = pf::MutableArray::create();
    onImage->addItemsForContextualActions(menu.get());
    EXPECT_EQ(menu->count(), 2u); // Insert Image..., a separator; no target yet
    auto targeted = samplePictureImage();
    targeted->setXRefTargetID(QStringLiteral("fig-1"));
    ASSERT_TRUE(model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(inlineLocation().get(), targeted));
    auto withTarget = inlineEditor();
    auto targetMenu = pf::MutableArray::create();
    withTarget->addItemsForContextualActions(targetMenu.get());
    // The target adds two entries after the ordinary ones, so the first new entry stands at the
    // index that equals the old count. With 2 entries before, the jump is at index 2 of 4.
    ASSERT_EQ(targetMenu->count(), menu->count() + 2);
    auto* jump = dynamic_cast<VXContextualActionItem*>(targetMenu->objectAtIndex(menu->count()));
    EXPECT_EQ(jump->command(), VXCommand::JumpToTargetReference);
    EXPECT_TRUE(jump->representedObject()->isEqual(pf::str(QStringLiteral("fig-1")).get()));

    // The picture copied carries its bytes beside the archive.
    auto copied = memoryPasteboard();
    onImage->copyToPasteboard(copied.get());
    EXPECT_TRUE(copied->dataForType(VXTarsinImagePasteboardType));
    EXPECT_GE(copied->platformPasteboard()->types().size(), 2);
}

TEST_F(InlineElementEditing, HostileBytesUnderThePrivateTypesAreRefused)
{
    makeDocument();
    auto editor = inlineEditor();
    const QByteArray before = documentPackageBytes(model_.get());
    // Four kinds of malformed content: nothing at all, four bytes with nothing after them, a long
    // run of one byte, and markup that opens and never closes. Each has to be refused without
    // changing the document. The explicit lengths keep the arrays from depending on a terminating
    // zero.
    const QByteArray hostile[] = {QByteArray(), QByteArray("PK\x03\x04", 4), QByteArray(4096, '\xff'),
                                  QByteArray("<archive><dict><key>text-box</key>")};
    for (const QByteArray& bytes : hostile) {
        auto pasteboard = memoryPasteboard();
        pasteboard->setDataForType(bytes, VXTarsinTextBoxPasteboardType);
        EXPECT_FALSE(editor->pasteFromPasteboardSelect(pasteboard.get(), true));
    }
    EXPECT_EQ(documentPackageBytes(model_.get()), before);
}

TEST_F(FloatingElementEditing, APastedObjectKeepsTheCentreOfTheFrameItReplaces)
{
    makeDocument();
    auto editor = floatingEditor();
    auto inlineOne = inlineEditor();
    auto pasteboard = memoryPasteboard();
    inlineOne->copyToPasteboard(pasteboard.get()); // a text box of 100 × 40
    // The pasted box has another size than the one it replaces, so keeping the origin would shift
    // the centre. The centre is compared within 1, and the size is then checked to be that of the
    // pasted box.
    const pf::Rect old = floater()->frame();
    ASSERT_TRUE(editor->pasteFromPasteboardSelect(pasteboard.get(), true));
    const pf::Rect now = floater()->frame();
    EXPECT_NEAR(pf::midX(now), pf::midX(old), 1);
    EXPECT_NEAR(pf::midY(now), pf::midY(old), 1);
    EXPECT_DOUBLE_EQ(floater()->graphicObject()->frameSize().width, kInlineSize.width);
    // The floater's own wrap, not the pasted box's.
    EXPECT_EQ(floater()->wrapAroundType(), 5);
    EXPECT_EQ(undoSteps(), 1);
}

} // namespace

namespace {

// Routes a page's drawing of its floating elements to the editor, as the
// multipart editor does.
class FloatingDelegate : public VXRenderingDelegate {
public:
    // Keeps a plain pointer and does not own the editor, so a delegate must not outlive it. The
    // tests make one for each drawing and drop it when the page is done.
    explicit FloatingDelegate(VXFloatingElementEditor* editor) : editor_(editor) {}
    void drawForegroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext* context,
                                                     uint32_t options) override
    {
        editor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context, options, nullptr);
    }

private:
    VXFloatingElementEditor* editor_;
};

TEST_F(FloatingElementEditing, HandlesAreDrawnOnTheElementsCornersOnlyOnScreenAndWhileWorking)
{
    makeDocument();
    auto editor = floatingEditor();
    // Draws the first page on white at one pixel a point, so page coordinates can be used directly
    // to read pixels. The two further option bits are the same in each picture, which leaves the
    // on-screen option and the editor's state as the only differences.
    auto draw = [&](uint32_t options) {
        VXTextShowingPage* page = renderedPageWithIndex(0);
        auto* drawable = dynamic_cast<VXRenderedPage*>(page);
        const pf::Rect bounds = page->textPageBounds();
        auto image = pf::GraphicsContext::createImage(int(bounds.size.width), int(bounds.size.height));
        image->setFillColor(1, 1, 1, 1);
        image->fillRect(bounds);
        FloatingDelegate delegate(editor.get());
        drawable->renderInRectContextRenderOptionsRenderingDelegate(bounds, image.get(), options | 0x2 | 0x4, &delegate);
        return image;
    };
    const pf::Rect frame = floater()->frame();
    // Counts the pixels that differ in a square of 11 × 11 around a point, 121 in all. The test
    // asks for more than 20, which leaves room for a handle that does not fill the square.
    auto differs = [](pf::GraphicsContext& a, pf::GraphicsContext& b, pf::Point at) {
        int count = 0;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                count += pixelAt(a, int(at.x) + dx, int(at.y) + dy) != pixelAt(b, int(at.x) + dx, int(at.y) + dy);
        return count;
    };
    // Drawn before startWorking, and the order matters: this picture is on screen without work,
    // the next is work without the screen, and the third has both. The handles may show in the
    // third alone, so the first two must agree at each handle point.
    auto idle = draw(VXRenderOptionOnScreen);
    editor->startWorking();
    auto printed = draw(0);
    auto onScreen = draw(VXRenderOptionOnScreen);
    for (int part = 1; part <= 9; ++part) {
        const pf::Point p = VXRectPartPoint(part, frame);
        EXPECT_GT(differs(*onScreen, *printed, p), 20) << part;
        EXPECT_EQ(differs(*idle, *printed, p), 0) << part;
    }
    auto zones = pf::MutableArray::create();
    VXFloatingElementRendering* rendering = VXFloatingElementRenderingOnPage(renderedPageWithIndex(0), kFloaterID);
    editor->addViewFeatureZonesForObjectViewTranslation(zones.get(), rendering, {0, 0});
    // One zone fewer than the nine parts checked above, so the zones cannot be counted from the
    // loop over the parts.
    EXPECT_EQ(zones->count(), 8u);
}

} // namespace

namespace {

class InlineDelegate : public VXRenderingDelegate {
public:
    explicit InlineDelegate(VXInlineElementEditor* editor) : editor_(editor) {}
    void drawForegroundForObjectContextRenderOptions(pf::Object* object, pf::GraphicsContext* context,
                                                     uint32_t options) override
    {
        editor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context, options, nullptr);
    }

private:
    VXInlineElementEditor* editor_;
};

TEST_F(InlineElementEditing, HandlesAreDrawnAroundTheObjectInItsLineAndWhenWrapped)
{
    // Runs with the object in its line and with the text flowing around it, since layout places
    // the two differently. Each round makes its own document, so the work started in one does not
    // reach into the next.
    for (int32_t wrap : {0, 3}) {
        SCOPED_TRACE(wrap);
        makeDocument(5, wrap);
        auto editor = inlineEditor();
        auto draw = [&](uint32_t options) {
            VXTextShowingPage* page = renderedPageWithIndex(0);
            const pf::Rect bounds = page->textPageBounds();
            auto image = pf::GraphicsContext::createImage(int(bounds.size.width), int(bounds.size.height));
            image->setFillColor(1, 1, 1, 1);
            image->fillRect(bounds);
            InlineDelegate delegate(editor.get());
            dynamic_cast<VXRenderedPage*>(page)->renderInRectContextRenderOptionsRenderingDelegate(
                bounds, image.get(), options | 0x2 | 0x4, &delegate);
            return image;
        };
        auto idle = draw(VXRenderOptionOnScreen);
        editor->startWorking();
        auto printed = draw(0);
        auto onScreen = draw(VXRenderOptionOnScreen);
        // The object's frame on the page: from the view through the page's
        // transform back.
        pf::Rect frame{};
        ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
        // The editor answers in view coordinates, but the pictures are drawn in those of the page,
        // so the page's transform is applied backwards before the handle points are read.
        frame = VXAffineTransformApplyToRect(VXAffineTransformInvert(transformAndViewForPageAtIndex(0).transform), frame);
        auto differs = [](pf::GraphicsContext& a, pf::GraphicsContext& b, pf::Point at) {
            int count = 0;
            for (int dx = -5; dx <= 5; ++dx)
                for (int dy = -5; dy <= 5; ++dy)
                    count += pixelAt(a, int(at.x) + dx, int(at.y) + dy) != pixelAt(b, int(at.x) + dx, int(at.y) + dy);
            return count;
        };
        for (int part = 1; part <= 9; ++part) {
            const pf::Point p = VXRectPartPoint(part, frame);
            EXPECT_GT(differs(*onScreen, *printed, p), 20) << part;
            EXPECT_EQ(differs(*idle, *printed, p), 0) << part;
        }
    }
}

} // namespace

namespace {

// The sample picture in the second paragraph's line, laid out again.
class InlinePictureMoves : public InlineElementEditing {
protected:
    // Cropped (not scaled to its frame), with an outline of that width.
    pf::Ref<VXInlineElementEditor> pictureEditor(double outline = 0)
    {
        makeDocument();
        auto picture = samplePictureImage();
        // Type 1 shows the picture at its own scale, cut off by the frame. The tests need that,
        // because the offset inside the frame is what a crop drag changes.
        picture->setFittingType(VXImageFittingType::imageFittingTypeWithValue(1));
        if (outline > 0) {
            picture->setFrameStrokeType(VXStrokeType::strokeTypeWithValue(1));
            picture->setFrameLineWidth(outline);
        }
        EXPECT_TRUE(model_->replaceInlineGraphicObjectAtLocationWithGraphicObject(inlineLocation().get(), picture));
        // Putting the picture in is undoable as well, so the history is emptied before the editor
        // is handed out and the tests count their own steps only.
        model_->undoManager()->closeAllOpenGroups();
        model_->undoManager()->reset();
        reflow();
        return inlineEditor();
    }
    VXInlineImage* picture(VXInlineElementEditor* editor) const
    {
        return dynamic_cast<VXInlineImage*>(editor->model()->modelObject().get());
    }
};

// With and without an outline: the editor takes the offset from the
// frame's edge, half the outline beyond the picture, and answers it from the
// picture; the crop counts that in, so a press alone moves nothing.
TEST_F(InlinePictureMoves, ACropDragMovesThePictureOneToOneInsideItsFrameInOneUndoStep)
{
    for (double outline : {0.0, 4.0}) {
        SCOPED_TRACE(outline);
        auto editor = pictureEditor(outline);
        ASSERT_TRUE(picture(editor.get()));
        ASSERT_TRUE(editor->canModifyOffsetFromOrigin());
        // The outline's whole width counts as bleed, half of it on each side. With an outline of 4
        // the frame's edge lies 2 beyond the picture, and a crop that mixed the two up would end 2
        // off the expected offset.
        ASSERT_EQ(picture(editor.get())->bleed(), outline);
        const pf::Point before = editor->offsetFromOrigin();
        pf::Rect frame{};
        ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
        const pf::Point press{frame.origin.x + 30, frame.origin.y + 20};
        VXInlineCropTracker tracker(editor.get());
        EXPECT_EQ(tracker.view(), view());
        // The press lies well inside the frame, and the moves count from it, so the offset must
        // end exactly 10 right and 3 down of where it was. The first move must not add its 4 to
        // that.
        runDrag(&tracker, press, {{press.x + 4, press.y}, {press.x + 10, press.y - 3}});
        EXPECT_FALSE(editor->inDirectManipulationSession());
        EXPECT_DOUBLE_EQ(editor->offsetFromOrigin().x, before.x + 10);
        EXPECT_DOUBLE_EQ(editor->offsetFromOrigin().y, before.y - 3);
        // The frame stays where it was.
        pf::Rect after{};
        editor->getObjectFrameAndView(&after);
        EXPECT_EQ(after.origin.x, frame.origin.x);
        EXPECT_EQ(after.size.width, frame.size.width);
        EXPECT_EQ(undoSteps(), 1);
        // Counting the steps has also undone the drag, so the offset is back at its old value. The
        // loop then begins its next round with a new document.
        EXPECT_EQ(editor->offsetFromOrigin().x, before.x);
    }
}

TEST_F(InlinePictureMoves, APressOnAPictureNoLongerLaidOutMovesNothing)
{
    auto editor = pictureEditor();
    // Takes the editor's place in the text away, so it has no view to offer. The tracker still
    // gets a full press, move and release, and must neither open a session nor record a step.
    editor->setLocationStringModel(nullptr, nullptr);
    VXInlineCropTracker tracker(editor.get());
    EXPECT_EQ(tracker.view(), nullptr);
    tracker.startTrackingWithViewPoint({10, 10});
    tracker.trackToViewPoint({20, 10});
    tracker.stopTracking();
    EXPECT_FALSE(editor->inDirectManipulationSession());
    EXPECT_EQ(undoSteps(), 0);
}

// The dragged picture is the picture of the page at the size shown: drawn
// at 1 and 1.5 points a point, it equals the page drawn on screen at that
// scale inside the element's frame (the page draws nothing else there).
TEST_F(InlinePictureMoves, TheDragImageIsThePicturesRenderingAtTheSizeShown)
{
    auto editor = pictureEditor();
    VXGraphicObjectRendering* rendering = editor->graphicObjectRendering();
    ASSERT_TRUE(rendering);
    pf::Rect frame{};
    ASSERT_TRUE(editor->getObjectFrameAndView(&frame));
    const VXAffineTransform pageToView = documentView_->documentPageForIndex(0)->documentPageRenderingTransform();
    // The reference is drawn from the page, so the object's frame is brought from the view back to
    // page coordinates to find the part that the drag image should match.
    const pf::Rect onPage = VXAffineTransformApplyToRect(VXAffineTransformInvert(pageToView), frame);
    auto* page = dynamic_cast<VXRenderedPage*>(renderedPageWithIndex(0));
    ASSERT_TRUE(page);
    for (double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        const pf::Size shown{frame.size.width * zoom, frame.size.height * zoom};
        std::unique_ptr<pf::GraphicsContext> image = VXInlineElementDragImage(rendering, shown);
        ASSERT_TRUE(image);
        const int w = int(std::lround(shown.width)), h = int(std::lround(shown.height));
        auto reference = pf::GraphicsContext::createImage(w, h);
        reference->setFillColor(1, 1, 1, 1);
        reference->fillRect(pf::makeRect(0, 0, w, h));
        // The scale comes first, so the shift after it is measured in page points. At 1.5 the
        // frame's corner lands on pixel 0 and a point 10 to its right on pixel 15; in the other
        // order the shift would be 1.5 times too small.
        reference->scale(zoom, zoom);
        reference->translate(-onPage.origin.x, -onPage.origin.y);
        page->renderInRectContextRenderOptionsRenderingDelegate(page->bounds(), reference.get(),
                                                                VXRenderOptionOnScreen | 0x2 | 0x4, nullptr);
        // The page was drawn on white, so the drag image is laid over white too before the two are
        // compared. Otherwise clear pixels of the image would count as differences.
        auto over = pf::GraphicsContext::createImage(w, h);
        over->setFillColor(1, 1, 1, 1);
        over->fillRect(pf::makeRect(0, 0, w, h));
        over->drawImageOf(*image, pf::makeRect(0, 0, w, h));
        int differing = 0, coloured = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t a = pixelAt(*over, x, y), b = pixelAt(*reference, x, y);
                // Without this count two empty pictures would agree in each pixel and the test
                // would pass with nothing drawn.
                coloured += a != 0xFFFFFFFFu;
                // Compares the three colour channels one by one and lets each differ by up to 8 of
                // 255. The break counts a pixel once even when several channels differ.
                for (int shift : {0, 8, 16})
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
                        ++differing;
                        break;
                    }
            }
        // The sample's three bands on white cover half of it.
        EXPECT_GE(coloured, w * h / 2);
        // Only the picture's antialiased rim may differ.
        EXPECT_LE(differing, 2 * (w + h)) << w << " × " << h;
    }
    // No image is made without a rendering, nor for a side that is zero, not a number or too large
    // to draw, so callers have to expect null.
    EXPECT_FALSE(VXInlineElementDragImage(nullptr, frame.size));
    EXPECT_FALSE(VXInlineElementDragImage(rendering, {0, 10}));
    EXPECT_FALSE(VXInlineElementDragImage(rendering, {NAN, 10}));
    EXPECT_FALSE(VXInlineElementDragImage(rendering, {1e7, 10}));
}

} // namespace

namespace {

// A wrapped object's anchor: a marker in blue where the anchor stands in
// the text, drawn on screen while the editor works and only then, as tall
// as the text's ascent (a font installed with the tests). Here the anchor
// stands at the object's top right corner, whose handle covers the ball.
TEST_F(InlineElementEditing, AWrappedObjectsAnchorIsMarkedInItsLineOnScreenWhileWorking)
{
    makeDocument(5, 3, QStringLiteral("DejaVu Sans"));
    auto editor = inlineEditor();
    ASSERT_TRUE(editor->isWrappable());
    auto draw = [&](uint32_t options) {
        VXTextShowingPage* page = renderedPageWithIndex(0);
        const pf::Rect bounds = page->textPageBounds();
        auto image = pf::GraphicsContext::createImage(int(bounds.size.width), int(bounds.size.height));
        image->setFillColor(1, 1, 1, 1);
        image->fillRect(bounds);
        InlineDelegate delegate(editor.get());
        dynamic_cast<VXRenderedPage*>(page)->renderInRectContextRenderOptionsRenderingDelegate(
            bounds, image.get(), options | 0x2 | 0x4, &delegate);
        return image;
    };
    // The anchor's caret in its box and on the page.
    pf::Ref<VXTextFrameAccessor> accessor = editor->inlineTextFrameAccessor();
    ASSERT_TRUE(accessor);
    // The editor's location lies inside the object. Stepping out of it gives the offset in the
    // surrounding text at which the object is anchored, and that is where the marker belongs.
    const uint64_t anchor = inlineLocation()->locationBySteppingOutOfInline()->fineOffset();
    // A range of length 0 asks for the caret at the anchor instead of a selected area. The answer
    // may be missing or empty, and both are ruled out before its first rectangle is used.
    std::optional<std::vector<pf::Rect>> caret =
        accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight({anchor, 0}, true, false);
    ASSERT_TRUE(caret && !caret->empty());
    const pf::Point inBox = caret->front().origin;
    const pf::Point onPage =
        VXAffineTransformApplyToPoint(VXAffineTransformInvert(transformAndViewForPageAtIndex(0).transform),
                                      accessor->transPointToView(inBox, nullptr));
    // Accepts colours less than 40 away from red 0, green 102 and blue 204, which lets blended
    // edge pixels through. White fails on its red of 255.
    auto isMarkerBlue = [](uint32_t p) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r < 40 && std::abs(g - 102) < 40 && std::abs(b - 204) < 40;
    };
    // Looks at 17 columns around the anchor and at 21 rows, from 4 below it to 16 above, because
    // the marker rises from the anchor. On the full page the corner handle hides part of it, so 8
    // pixels are enough there.
    auto markerPixelsNearAnchor = [&](pf::GraphicsContext& image) {
        int count = 0;
        for (int y = int(onPage.y) - 4; y <= int(onPage.y) + 16; ++y)
            for (int x = int(onPage.x) - 8; x <= int(onPage.x) + 8; ++x)
                count += isMarkerBlue(pixelAt(image, x, y));
        return count;
    };
    auto idle = draw(VXRenderOptionOnScreen);
    editor->startWorking();
    auto printed = draw(0);
    auto onScreen = draw(VXRenderOptionOnScreen);
    EXPECT_EQ(markerPixelsNearAnchor(*idle), 0);
    EXPECT_EQ(markerPixelsNearAnchor(*printed), 0);
    EXPECT_GE(markerPixelsNearAnchor(*onScreen), 8);

    // Drawn alone in the box's space: from the anchor's caret up to the
    // ascent of the text at the anchor.
    auto* strike = dynamic_cast<VXCGStrike*>(accessor->strikeContainer()->strikeAtOffset(anchor));
    ASSERT_TRUE(strike);
    const double ascent = strike->fontMetrics().ascent;
    ASSERT_GT(ascent, 6);
    // The image reaches 20 pixels past the caret to the right and past the ascent at the top, so a
    // marker drawn too tall shows up in the measurement instead of being cut off at the edge.
    const int width = int(inBox.x) + 20, height = int(inBox.y + ascent) + 20;
    auto alone = pf::GraphicsContext::createImage(width, height);
    editor->drawForegroundForObjectContextRenderOptionsDocumentTextRange(
        dynamic_cast<pf::Object*>(accessor->strikeContainer()), alone.get(), VXRenderOptionOnScreen, nullptr);
    // The start values lie outside the image on the opposite sides, so the first drawn pixel
    // replaces both. If nothing is drawn they stay as they are, and the check of the upper end
    // fails.
    int lowest = height, highest = -1, blue = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixelAt(*alone, x, y) >> 24) > 128) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                blue += isMarkerBlue(pixelAt(*alone, x, y));
            }
    EXPECT_NEAR(lowest, inBox.y, 1.5);
    // The highest row is an index, and the upper edge of that row lies one further up. A marker
    // from 100 with an ascent of 11 fills rows 100 to 110, and 110 + 1 gives the 111 it is
    // compared with.
    EXPECT_NEAR(highest + 1, inBox.y + ascent, 1.5);
    EXPECT_GT(blue, 20);
}

} // namespace
