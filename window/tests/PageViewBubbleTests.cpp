// Presses on the bubbles and buttons of a page's annotations pane, the
// bubbles' order and contents, and the pointer over an indicator of hidden
// inline objects, on the offscreen platform over the sample document (it
// has a comment and a tracked insertion on its English page).

#include "window/tests/DocumentTestSupport.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/features/VXGhostInlineIndicator.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Delivers one mouse event to the widget and returns after its handlers have run. `held` fills the
// set of buttons still down: true for a press or a drag, false for a hover or a release, because
// Qt no longer counts the released button there.
void bubblesSend(QWidget* w, QEvent::Type type, pf::Point at, bool held)
{
    // Rounded the same way as the points pointOnElement tests, so the event lands on the very
    // point that was hit-tested.
    const QPointF point(std::round(at.x), std::round(at.y));
    QMouseEvent event(type, point, w->mapToGlobal(point),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Opens the sample with its annotations pane shown and finds the page view and pane beside the
// English page. Helpers name a bubble by bubble page and index, look for a point where the pane
// really reports the wanted element, and press there through native mouse events, so the tests
// depend on no fixed coordinates.
class PageViewBubbles : public DocumentTest {
protected:
    // A failed ASSERT here leaves SetUp at once, and gtest then skips the test body, so the tests
    // can use `page` and `pane` without checking them again.
    void SetUp() override
    {
        uitest::application();
        document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        document->documentModel()->setAnnotationsPaneVisible(true);
        fixture = std::make_unique<PaneWindowFixture>(document);
        fixture->pane(0).focus();
        const uint64_t english = uint64_t(fixture->model()->mainTextString()->string().indexOf(
            QStringLiteral("This page is written in English.")));
        // An empty range at the sentence's first character is enough to find the page that shows
        // it.
        pf::Ref<VXDocumentTextRange> at = VXDocumentTextRange::plainRange(pf::makeRange(english, 0));
        VXTextShowingPage* shown = fixture->pane(0).renderedPageAtDocumentLocation(at.get());
        ASSERT_TRUE(shown);
        // Scroll first, then ask for the page view, and let pending events run before its pane is
        // used.
        view().scrollToPage(shown->textPageIndex());
        page = view().getPageViewWithIndex(shown->textPageIndex());
        uitest::settle(0.05);
        ASSERT_TRUE(page);
        pane = page->documentPageAnnotationsPane();
        ASSERT_TRUE(pane);
    }
    VXTextDocumentView& view() { return *fixture->pane(0).documentView(); }

    // The first bubble of the shown bubble page of that kind.
    std::optional<VXAnnotationsPaneBubbleSpec> bubbleOfType(VXAnnotationLocationType type)
    {
        const uint64_t p = pane->currentBubblePageIndex();
        // With no bubble pages even index 0 is out of range, so the result is empty instead of an
        // access past the end.
        if (p >= pane->bubblePages().size())
            return std::nullopt;
        const auto& bubbles = pane->bubblePages()[p]->bubbles();
        // A bubble may have no location, hence the check before its type is read. A match in
        // second place on bubble page 0 gives {0, 1}.
        for (uint64_t i = 0; i < bubbles.size(); ++i)
            if (bubbles[i]->location() && bubbles[i]->location()->locationType() == type)
                return VXAnnotationsPaneBubbleSpec{p, i};
        return std::nullopt;
    }
    // A pane rectangle in the document view's coordinates.
    pf::Rect paneRectInView(pf::Rect paneRect)
    {
        const pf::Rect r = VXAffineTransformApplyToRect(page->documentPageAnnotationsPaneTransform(), paneRect);
        const pf::Point a = page->convertPointToView(r.origin, &view());
        const pf::Point b = page->convertPointToView({pf::maxX(r), pf::maxY(r)}, &view());
        // Two opposite corners are converted and then put in order, since the conversion may flip
        // an axis: corners at y 100 and 60 give origin 60 and height 40, not a negative height.
        return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // A point of the document view where the pane finds that element.
    std::optional<pf::Point> pointOnElement(VXAnnotationsPaneElementSpec element)
    {
        // A bubble's own rectangle is its page's: search the whole pane.
        const bool bubble = element.elementType == VXAnnotationsPaneElementBubble;
        const pf::Rect r = paneRectInView(bubble ? pane->nominalRect() : pane->rectForElement(element));
        // The whole pane is a large area to scan, so a bubble is sought at every second point. The
        // smaller elements are scanned at a step of 1 so that they are not stepped over.
        const double step = bubble ? 2 : 1;
        // Starts one point inside the edge and stops before the far one: a side from 10 to 16 at
        // step 1 is tried at 11 to 15.
        for (double y = r.origin.y + 1; y < pf::maxY(r); y += step)
            for (double x = r.origin.x + 1; x < pf::maxX(r); x += step) {
                const pf::Point inPage = view().convertPointToView({std::round(x), std::round(y)}, page);
                // Both the kind and the bubble must match. A point where the pane reports a button
                // does not count as the bubble beneath it, so a press meant for the bubble cannot
                // hit its buttons.
                const VXAnnotationsPaneElementSpec hit = page->hitTestAnnotationsPaneWithViewPoint(inPage);
                if (hit.elementType == element.elementType
                    && VXAnnotationsPaneBubbleSpecsEqual(hit.bubbleSpec, element.bubbleSpec))
                    return pf::Point{std::round(x), std::round(y)};
            }
        return std::nullopt;
    }
    // A press at `at`, the pointer held through `path`, released at its
    // last point (or at `at`).
    void press(pf::Point at, std::vector<pf::Point> path = {})
    {
        QWidget* w = view().nativeWidget();
        // A hover comes first, so the pane knows what is under the pointer before the button goes
        // down.
        bubblesSend(w, QEvent::MouseMove, at, false);
        int delay = 20;
        for (pf::Point p : path) {
            // The moves and the release are queued before the press is sent, because a handler
            // that tracks the mouse in its own event loop would not return until the release
            // arrives. With two path points the moves come after 20 and 40 ms and the release
            // after 60. With `w` as context, a timer is dropped if the widget is destroyed.
            QTimer::singleShot(delay, w, [w, p] { bubblesSend(w, QEvent::MouseMove, p, true); });
            delay += 20;
        }
        const pf::Point last = path.empty() ? at : path.back();
        QTimer::singleShot(delay, w, [w, last] { bubblesSend(w, QEvent::MouseButtonRelease, last, false); });
        bubblesSend(w, QEvent::MouseButtonPress, at, true);
        // If the press returned at once, the queued moves and release are delivered here.
        uitest::settle(0.1);
    }
    uint64_t revisionsAt(VXDocumentTextRange* range)
    {
        // Counts in the model, not in the pane, so the result does not depend on the bubbles
        // having been laid out again.
        uint64_t count = 0;
        for (const auto& location : fixture->model()->collectAnnotationLocationsForDocumentTextRange(range))
            count += location->locationType() == VXAnnotationLocationTypeRevision;
        return count;
    }

    // Declared before `fixture`, so it is destroyed after the window that shows it.
    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<PaneWindowFixture> fixture;
    // `page` and `pane` are plain pointers that SetUp fills from the view; the test does not own
    // them.
    VXPageView* page = nullptr;
    VXAnnotationsPane* pane = nullptr;
};

TEST_F(PageViewBubbles, AClickOnAChangesBubbleSelectsTheChangeAndOnACommentsIsLeftToTheText)
{
    const auto revision = bubbleOfType(VXAnnotationLocationTypeRevision);
    // One type number per bubble over all bubble pages, "-" where there is no location; used just
    // to explain a failure of the assertion below.
    QString kinds;
    for (const auto& bubblePage : pane->bubblePages())
        for (const auto& bubble : bubblePage->bubbles())
            kinds += bubble->location() ? QString::number(bubble->location()->locationType()) : QStringLiteral("-");
    ASSERT_TRUE(revision) << "no change's bubble beside the English page: " << kinds.toStdString();
    // Holds its own reference, as the location is compared after the press, which may change the
    // bubbles.
    pf::Ref<VXAnnotationLocation> change(pane->getBubble(*revision)->location());
    const auto onRevision = pointOnElement({VXAnnotationsPaneElementBubble, *revision});
    ASSERT_TRUE(onRevision);
    press(*onRevision);
    pf::Ref<VXDocumentTextRange> selected = fixture->pane(0).multipartEditor()->currentDocumentTextRange();
    ASSERT_TRUE(selected);
    EXPECT_TRUE(VXTextLocationRangesEqual(selected->range(), change->documentTextRange()->range()))
        << "selected " << selected->description().toStdString();

    const auto comment = bubbleOfType(VXAnnotationLocationTypeComment);
    ASSERT_TRUE(comment);
    const auto onComment = pointOnElement({VXAnnotationsPaneElementBubble, *comment});
    ASSERT_TRUE(onComment);
    // The handler is called directly because its return value tells whether the page view took the
    // click, which a sent event would not show.
    pf::ui::MouseEvent down;
    down.type = pf::ui::EventType::MouseDown;
    down.location = *onComment;
    down.clickCount = 1;
    EXPECT_FALSE(page->checkAndHandleDirectClickClick(down)) << "the comment's text takes the click";
}

// The accept button acts only when the press ends on it: dragged off and
// released there nothing happens; dragged back on, the change is accepted.
TEST_F(PageViewBubbles, AcceptActsOnlyWhenReleasedOverTheButton)
{
    const auto revision = bubbleOfType(VXAnnotationLocationTypeRevision);
    ASSERT_TRUE(revision);
    // The range is kept so that the model can be asked about the same text after the change, and
    // with it the bubble, is gone.
    pf::Ref<VXDocumentTextRange> changed(pane->getBubble(*revision)->location()->documentTextRange());
    ASSERT_EQ(revisionsAt(changed.get()), 1u);
    // The buttons show on a bubble under the pointer.
    const auto onBubble = pointOnElement({VXAnnotationsPaneElementBubble, *revision});
    ASSERT_TRUE(onBubble);
    bubblesSend(view().nativeWidget(), QEvent::MouseMove, *onBubble, false);
    const VXAnnotationsPaneElementSpec accept{VXAnnotationsPaneElementAccept, *revision};
    const auto onAccept = pointOnElement(accept);
    ASSERT_TRUE(onAccept) << "no accept button on the change's bubble";
    const pf::Point away{onAccept->x + 200, onAccept->y + 40};

    press(*onAccept, {away});
    EXPECT_EQ(revisionsAt(changed.get()), 1u) << "released off the button";
    EXPECT_FALSE(pane->hilightForElement(accept));

    // The drag left the pointer off the bubble, so it has to hover there again before the button
    // can be pressed.
    bubblesSend(view().nativeWidget(), QEvent::MouseMove, *onBubble, false);
    // The held pointer goes off the button and back, and the release comes at the last path point,
    // on the button. The point found earlier still serves, as the first press changed nothing.
    press(*onAccept, {away, *onAccept});
    EXPECT_EQ(revisionsAt(changed.get()), 0u) << "released back on the button";
}

TEST_F(PageViewBubbles, PageDownShowsTheNextBubblePage)
{
    // A second bubble page, as a page with more bubbles than fit has.
    pane->addPage();
    // Depends on the page just added: with a single bubble page there is nothing to go down to.
    ASSERT_TRUE(pane->pageDownEnabled());
    const auto onDown = pointOnElement({VXAnnotationsPaneElementPageDown, {}});
    ASSERT_TRUE(onDown);
    press(*onDown);
    EXPECT_EQ(pane->currentBubblePageIndex(), 1u);
    // Sought after the turn, when there is a previous bubble page to go back to.
    const auto onUp = pointOnElement({VXAnnotationsPaneElementPageUp, {}});
    ASSERT_TRUE(onUp);
    press(*onUp);
    EXPECT_EQ(pane->currentBubblePageIndex(), 0u);
}

// An owner that edits a comment: its bubble shows the text being typed.
struct BubblesOverridingOwner : VXPageViewOwner {
    VXTarsinDocumentModel* model = nullptr;
    // Left at 0 with a null `edited`, the owner supplies no replacement text; the indicator test
    // uses it that way.
    uint64_t editedID = 0;
    pf::Ref<pf::AttributedString> edited;
    VXTarsinDocumentModel* documentModel() override { return model; }
    pf::Ref<pf::AttributedString> getOverridingAnnotation(uint64_t* annotationID) override
    {
        *annotationID = editedID;
        return edited;
    }
};

TEST_F(PageViewBubbles, TheCommentBeingEditedShowsItsNewTextAndAProbeStandsAtItsPlace)
{
    pf::Ref<pf::Array> stored = page->annotationLocations();
    // At least two, so that besides the edited comment there is a bubble to prove unchanged.
    ASSERT_GE(stored->count(), 2u);
    // The first entry is just a starting value; the type assertion after the loop tells whether a
    // comment was found.
    auto* comment = pf::as<VXAnnotationLocation>(stored->objectAtIndex(0));
    uint64_t commentIndex = 0;
    for (uint64_t i = 0; i < stored->count(); ++i)
        if (auto* l = pf::as<VXAnnotationLocation>(stored->objectAtIndex(i));
            l && l->locationType() == VXAnnotationLocationTypeComment) {
            comment = l;
            commentIndex = i;
            break;
        }
    ASSERT_EQ(comment->locationType(), VXAnnotationLocationTypeComment);

    BubblesOverridingOwner owner;
    owner.model = fixture->model();
    owner.editedID = comment->annotationUniqueID();
    owner.edited = pf::AttributedString::create(QStringLiteral("Being typed"));
    VXPageViewOwner* before = page->owner();
    page->setOwner(&owner);
    pf::Ref<pf::Array> shown = page->annotationLocations();
    // The old owner goes back before any further ASSERT: a failing one would leave the test with
    // the page still pointing at `owner`, which lives on the stack.
    page->setOwner(before);
    ASSERT_EQ(shown->count(), stored->count());
    for (uint64_t i = 0; i < shown->count(); ++i) {
        auto* l = pf::as<VXAnnotationLocation>(shown->objectAtIndex(i));
        auto* s = pf::as<VXAnnotationLocation>(stored->objectAtIndex(i));
        if (i == commentIndex)
            EXPECT_EQ(l->annotationText()->string(), QStringLiteral("Being typed"));
        else
            EXPECT_TRUE(l->isEqualToAnnotaionLocation(s)) << "bubble " << i << " kept";
    }

    // The index of each bubble's own range, found exactly; a range off the
    // page is not found.
    for (uint64_t i = 0; i < stored->count(); ++i) {
        auto* l = pf::as<VXAnnotationLocation>(stored->objectAtIndex(i));
        bool exact = false;
        const uint64_t index =
            page->indexOfAnnotationLocationCorrespondingToDocumentTextRangeExactMatch(l->documentTextRange(), &exact);
        // Not an equality, since bubbles may share a range: if those at 1 and 2 do, asking for the
        // second may give 1.
        EXPECT_LE(index, i) << "bubble " << i;
        EXPECT_TRUE(exact) << "bubble " << i;
    }
}

// An indicator of hidden objects lights under the pointer; only in the key
// window does its popup wait to show.
class BubblesKeyedPageView : public VXPageView {
public:
    using VXPageView::VXPageView;
    // Set by the test in place of a real window's state, which the offscreen run need not provide.
    bool key = false;
    bool isInKeyWindow() const override { return key; }
};

TEST_F(PageViewBubbles, AnIndicatorUnderThePointerLightsAndPopsUpOnlyInTheKeyWindow)
{
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "key window" : "not the key window");
        BubblesOverridingOwner owner;
        owner.model = fixture->model();
        // Built anew in each round, so no highlight or waiting popup carries over. It is declared
        // after `owner` and so destroyed before it.
        BubblesKeyedPageView standalone(pf::Ref<VXPlannedPage>(page->pagePlan()), &owner);
        standalone.setFrame(page->frame());
        standalone.key = key;
        auto* rendered = dynamic_cast<VXRenderedPageImp*>(standalone.documentPageRendering());
        ASSERT_TRUE(rendered);
        pf::Ref<VXGhostInlineIndicator> dot = VXGhostInlineIndicator::initWithFrameDocumentTextRange(
            pf::makeRect(20, 300, 6, 6), VXDocumentTextRange::plainRange(pf::makeRange(3, 0)));
        pf::Ref<pf::MutableArray> dots = pf::MutableArray::create();
        dots->addObject(dot);
        rendered->setIndexMarkIndicators(dots.get());
        // The indicator's frame is in the rendering's coordinates; the pointer needs the page
        // view's.
        const pf::Rect frame = standalone.convertGhostInlineIndicatorFrame(dot->frame());
        standalone.mouseOverUpdateWithPoint({pf::midX(frame), pf::midY(frame)});
        EXPECT_TRUE(dot->hilight());
        // The highlight is expected in both rounds, the scheduled popup just in the second, where
        // `key` is true.
        EXPECT_EQ(standalone.scheduledGhostInlineIndicator(), key ? dot.get() : nullptr);
        // 30 points past the right edge is off the indicator, which must both put out the
        // highlight and drop the waiting popup.
        standalone.mouseOverUpdateWithPoint({pf::maxX(frame) + 30, pf::midY(frame)});
        EXPECT_FALSE(dot->hilight());
        EXPECT_FALSE(standalone.scheduledGhostInlineIndicator());
    }
}

} // namespace
