// The tooltips of a page under a resting pointer, on the offscreen platform:
// the sample's English page with its annotations pane, a link put before its
// first sentence and a word of it deleted with changes tracked. The help
// event Qt sends when the pointer rests goes to the document view's widget,
// as the window system's would; what shows is Qt's tooltip.

#include "window/tests/DocumentTestSupport.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "extensions/sample/SampleDocument.h"

#include "text-editing/accessors/VXTransformFunctions.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXHyperlink.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/locations/VXDocumentTextRange.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/page/VXTextShowingPage.h"

#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// The tip over the link must equal this address in full, whereas the bubble cases compare just a
// beginning and a contained piece.
const QString kTooltipLinkAddress = QStringLiteral("https://example.org/rest");
// The closing space keeps the link apart from the first word of the sentence it is put in front
// of.
const QString kTooltipLinkText = QStringLiteral("Linked words here ");
const QString kTooltipDeletedWord = QStringLiteral("written");

// The edits are made before the window exists, so the page laid out for it already has the link
// and the deletion. SetUp also leaves the page view and its pane at hand for the helpers that look
// for points.
class PageViewTooltips : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document = open(doctest::samplePath());
        ASSERT_TRUE(document);
        VXTarsinDocumentModel* model = document->documentModel();
        model->setAnnotationsPaneVisible(true);
        const uint64_t english = uint64_t(model->mainTextString()->string().indexOf(sample::kEnglishSentence));
        // Taken before the edits and held in a Ref, because both the link's text and its model
        // string are built from these attributes after the deletion.
        pf::Ref<pf::Dictionary> around(model->mainTextString()->attributesAtIndex(english, nullptr));
        // The deletion first: the link then stands before the sentence.
        const uint64_t word = uint64_t(model->mainTextString()->string().indexOf(kTooltipDeletedWord, int(english)));
        // Tracking is on for the deletion alone and goes off again before the link is put in. The
        // deletion is what gives the pane its "Delete: " bubble.
        model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
        model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
            VXString* wrapper = model->mainTextWrapper();
            // The removal stands between startModification and endModification, and both lie
            // inside the block of wrapChangesBlock.
            wrapper->startModification();
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                wrapper, pf::makeRange(word, uint64_t(kTooltipDeletedWord.size())), model->changeAuthor(), false, false,
                false);
            wrapper->endModification();
        });
        model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOff);
        // The shown text gets the character attributes alone, while modelString below is given the
        // whole dictionary.
        pf::Ref<pf::AttributedString> shown = pf::AttributedString::create(
            kTooltipLinkText, dictionaryByExtractingCharacterAttributes(around.get()));
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(shown.get(), kTooltipLinkAddress,
                                                                                          true, 0);
        // A range of length 0 replaces nothing: the link goes in at the sentence's start, and the
        // sentence and the deleted word move back by its length.
        rawInsertAttributedCharactersRange(model->mainTextWrapper(), link->modelString(around.get()).get(),
                                           pf::makeRange(english, 0));
        // After the insertion this offset is the link's first character and no longer the
        // sentence's. Later searches start here and don't add lengths.
        linkOffset = english;
        fixture = std::make_unique<PaneWindowFixture>(document);
        fixture->pane(0).focus();
        VXTextShowingPage* shownPage =
            fixture->pane(0).renderedPageAtDocumentLocation(VXDocumentTextRange::plainRange(pf::makeRange(english, 0)).get());
        ASSERT_TRUE(shownPage);
        // Scrolled to first, so that the page is in view when its page view is asked for and when
        // the events arrive.
        view().scrollToPage(shownPage->textPageIndex());
        page = view().getPageViewWithIndex(shownPage->textPageIndex());
        uitest::settle(0.05);
        ASSERT_TRUE(page);
        pane = page->documentPageAnnotationsPane();
        ASSERT_TRUE(pane);
    }
    // Qt has one tooltip for the whole application, so a tip left up would still be visible to the
    // next test. The wait lets it fade out.
    void TearDown() override
    {
        QToolTip::hideText();
        uitest::settle(0.4);
    }
    VXTextDocumentView& view() { return *fixture->pane(0).documentView(); }
    QWidget* widget() { return view().nativeWidget(); }

    // The middle of a stretch of the main text, in the document view.
    std::optional<pf::Point> onText(uint64_t offset, uint64_t length)
    {
        // The rectangle is in the coordinates of the document view, which are also those of the
        // events sent to its widget.
        const pf::Rect r =
            view().boundingRectForLocation(VXDocumentTextRange::plainRange(pf::makeRange(offset, length)).get(), nullptr, false);
        // Text that isn't on the page gives no point, which a test reports as a failed assertion.
        if (pf::rectIsEmpty(r))
            return std::nullopt;
        // Rounded here because restAt cuts to int: a middle of 100.7 becomes 101, where the cut
        // alone would give 100.
        return pf::Point{std::round(pf::midX(r)), std::round(pf::midY(r))};
    }
    // A point of the document view on the first bubble that matches.
    std::optional<pf::Point> onBubble(const std::function<bool(const VXAnnotationLocation&)>& matches)
    {
        // Bubbles are looked for on the pane's current bubble page; an index past the last page,
        // as when there are none, gives no point.
        const uint64_t p = pane->currentBubblePageIndex();
        if (p >= pane->bubblePages().size())
            return std::nullopt;
        const auto& bubbles = pane->bubblePages()[p]->bubbles();
        for (uint64_t i = 0; i < bubbles.size(); ++i) {
            // A bubble without a location is passed over before the predicate can dereference it.
            if (!bubbles[i]->location() || !matches(*bubbles[i]->location()))
                continue;
            const VXAnnotationsPaneElementSpec element{VXAnnotationsPaneElementBubble, {p, i}};
            // The pane's rectangle is brought into page view coordinates, the ones the hit test
            // takes.
            const pf::Rect r = VXAffineTransformApplyToRect(page->documentPageAnnotationsPaneTransform(), pane->nominalRect());
            // A grid of points two apart is put to the page's own hit test, so the point returned
            // is one the page itself gives to this bubble. If no grid point hits it, the search
            // goes on with the next matching bubble.
            for (double y = r.origin.y + 1; y < pf::maxY(r); y += 2)
                for (double x = r.origin.x + 1; x < pf::maxX(r); x += 2) {
                    const VXAnnotationsPaneElementSpec hit = page->hitTestAnnotationsPaneWithViewPoint({x, y});
                    if (hit.elementType == element.elementType
                        && VXAnnotationsPaneBubbleSpecsEqual(hit.bubbleSpec, element.bubbleSpec)) {
                        // From the page view to the document view, since the events go to the
                        // latter's widget.
                        const pf::Point inView = page->convertPointToView({x, y}, &view());
                        return pf::Point{std::round(inView.x), std::round(inView.y)};
                    }
                }
        }
        return std::nullopt;
    }
    // The pointer moved to a point and resting there: the tooltip shown
    // then, or none.
    std::optional<QString> restAt(pf::Point at)
    {
        const QPoint point(int(at.x), int(at.y));
        // The move comes before the help event, as with a real pointer, and has no button down, so
        // it is a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget()->mapToGlobal(point)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so both events have been handled before the wait begins.
        QApplication::sendEvent(widget(), &move);
        QHelpEvent rest(QEvent::ToolTip, point, widget()->mapToGlobal(point));
        QApplication::sendEvent(widget(), &rest);
        // A tip hidden goes after a short fade.
        uitest::settle(0.4);
        if (!QToolTip::isVisible())
            return std::nullopt;
        return QToolTip::text();
    }

    // Declared before the fixture, so it is destroyed after it: the window goes first, then the
    // document it shows.
    pf::Ref<VXTarsinDocument> document;
    std::unique_ptr<PaneWindowFixture> fixture;
    // page and pane are plain pointers to parts of the fixture's window and are of use no longer
    // than it lives.
    VXPageView* page = nullptr;
    VXAnnotationsPane* pane = nullptr;
    uint64_t linkOffset = 0;
};

TEST_F(PageViewTooltips, EachZoneShowsItsOwnTextAndPlainTextShowsNone)
{
    const QString text = fixture->model()->mainTextString()->string();
    // The 8 is the length of "footnote": found at 100, the word ends at 108, where the note
    // reference stands.
    const uint64_t note = uint64_t(text.indexOf(QStringLiteral("footnote"), int(linkOffset))) + 8;
    const uint64_t plain = uint64_t(text.indexOf(QStringLiteral("English."), int(linkOffset)));
    // Gives back a predicate for onBubble. The type is captured by value, as the outer parameter
    // is gone when the predicate runs.
    auto revisionOf = [](int32_t revisionType) {
        return [revisionType](const VXAnnotationLocation& l) {
            return l.locationType() == VXAnnotationLocationTypeRevision && l.revisionType() == revisionType;
        };
    };
    struct Case {
        const char* what;
        // Worked out while the table is built, before any tip is up.
        std::optional<pf::Point> at;
        // None where no tooltip shows.
        std::optional<QString> startsWith;
        QString contains;
    };
    // The link has to stay first: the loop uses cases[0] to raise a tip before each case.
    const std::vector<Case> cases = {
        {"a link shows its address", onText(linkOffset, 1), kTooltipLinkAddress, {}},
        {"a tracked insertion's bubble shows what was inserted",
         onBubble(revisionOf(0)), QStringLiteral("Insert: "), QStringLiteral("This sentence was added")},
        {"a tracked deletion's bubble shows what was deleted", onBubble(revisionOf(1)), QStringLiteral("Delete: "),
         kTooltipDeletedWord},
        {"a comment's bubble shows none: its text is there to read",
         onBubble([](const VXAnnotationLocation& l) { return l.locationType() == VXAnnotationLocationTypeComment; }),
         std::nullopt, {}},
        {"a note reference shows none", onText(note, 1), std::nullopt, {}},
        {"plain text shows none", onText(plain, 7), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.at) << "not found on the page";
        // Each case starts from a tip of its own kind on screen, so that
        // "none" means the tip was taken down.
        ASSERT_EQ(restAt(*cases[0].at), kTooltipLinkAddress);
        // For the link's own case this is a second rest at the same point, and the tip has to be
        // still there.
        const std::optional<QString> shown = restAt(*c.at);
        if (!c.startsWith) {
            EXPECT_FALSE(shown) << "shows " << shown.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->startsWith(*c.startsWith)) << shown->toStdString();
        EXPECT_TRUE(shown->contains(c.contains)) << shown->toStdString();
    }
}

// The tip goes as the pointer leaves the link, and comes again for a new
// rendering of the page, whose links are new objects.
TEST_F(PageViewTooltips, TheTipGoesWhenThePointerLeavesAndFollowsANewRendering)
{
    const std::optional<pf::Point> link = onText(linkOffset, 1);
    ASSERT_TRUE(link);
    ASSERT_EQ(restAt(*link), kTooltipLinkAddress);
    // Widget coordinates grow downwards, so this is 200 below the link.
    const QPoint away(int(link->x), int(link->y) + 200);
    QMouseEvent move(QEvent::MouseMove, QPointF(away), QPointF(widget()->mapToGlobal(away)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // A move without a help event: the move alone has to take the tip down.
    QApplication::sendEvent(widget(), &move);
    uitest::settle(0.5);
    EXPECT_FALSE(QToolTip::isVisible());

    // Rendered again before any drawing: the zones are the new rendering's.
    page->renderAgainFromPlan();
    // Still not valid here, so the rest that follows has to get the new zones without a drawing in
    // between.
    EXPECT_FALSE(page->tooltipsValid());
    EXPECT_EQ(restAt(*link), kTooltipLinkAddress);
}

} // namespace
