// The selection over a plain text part: placing and adapting carets, clicks
// and drags by character, word and paragraph, smart delete and paste, the
// two dictionary forms, rendering suspension and the caret's blinking on a
// clock driven by hand; and the input method's marked text.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/selection/VXMarkedText.h"
#include "text-editing/selection/VXSelection.h"

#include "foundation/testing/LogCapture.h"
#include "structures/testing/TextModelTestSupport.h"
#include "text/editing/VXString.h"

#include <gtest/gtest.h>

namespace {

using namespace editingtest;

class SelectionTestOwner : public VXSelectionOwner, public VXMarkedTextOwner {
public:
    explicit SelectionTestOwner(const QString& plain)
    {
        prepareEditingProgram();
        string = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(
            structurestest::textModelMainText(plain, nullptr).get(), nullptr, true, false);
    }
    void selectionOwnerSelectionRangeChanged() override { ++changes; }
    void selectionOwnerRefreshRenderingInRange(VXEdgedRange range) override { refreshes.push_back(range); }
    VXString* stringModelForSelection(VXSelection*) override { return string.get(); }
    VXSpellChecker* spellCheckerForSelection(VXSelection*) override { return nullptr; }
    VXTextFrameAccessor* textFrameAccessorForSelection(VXSelection*) override { return nullptr; }
    void markedTextOwnerRefreshRenderingInRange(pf::Range range) override { markedRefreshes.push_back(range); }

    pf::Ref<VXString> string;
    int changes = 0;
    std::vector<VXEdgedRange> refreshes;
    std::vector<pf::Range> markedRefreshes;
};

pf::Range rangeOf(const VXSelection* s) { return s->asNSRange(); }

TEST(Selection, EditsMoveTheCaretAndSmartDeleteTakesOneAdjoiningSpace)
{
    SelectionTestOwner owner(QStringLiteral("a b c"));
    ASSERT_EQ(owner.string->length(), 6u) << "the text ends in its end-of-text character";
    pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);

    s->setCaretLeadingEdge(5, true);
    s->adaptToBackDelete();
    EXPECT_TRUE(s->isCaretAt(4));
    EXPECT_TRUE(s->leadingEdge());
    s->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(3, 5, true));
    s->adaptToBackDelete();
    EXPECT_TRUE(s->isCaretAt(3));
    s->adaptToTextInsertionWithLength(2);
    EXPECT_TRUE(s->isCaretAt(5));

    const struct {
        pf::Range selected, smart;
    } cases[] = {
        {{2, 1}, {1, 2}},   // b: the space before it
        {{0, 1}, {0, 2}},   // a at the start: the space after it
        {{4, 1}, {3, 2}},   // c at the end: the space before it
        {{1, 2}, {1, 2}},   // begins with a space: unchanged
        {{0, 2}, {0, 2}},   // ends with a space: unchanged
    };
    for (const auto& c : cases) {
        s->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(c.selected.location, pf::maxRange(c.selected), true));
        EXPECT_EQ(s->rangeForSmartDelete(), c.smart) << c.selected.location << "+" << c.selected.length;
    }

    s->selectAll();
    EXPECT_EQ(rangeOf(s.get()), pf::makeRange(0, 5)) << "everything but the end of text";
    SelectionTestOwner empty(QString{});
    pf::Ref<VXSelection> e = VXSelection::initWithOwner(&empty);
    e->selectAll();
    EXPECT_TRUE(e->isCaretAt(0));
}

TEST(Selection, ClicksSelectByCharacterWordAndParagraphAndDragsExtendByWholeUnits)
{
    SelectionTestOwner owner(QStringLiteral("one two three\rfour five\rsix"));
    pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);

    // A double click at the trailing edge of "two" selects "two".
    s->mouseClickLeadingEdgeClickCountModifierFlags(7, false, 2, 0);
    EXPECT_EQ(rangeOf(s.get()), pf::makeRange(4, 3));
    EXPECT_TRUE(s->isSmart());
    EXPECT_EQ(s->clickState(), 2);
    // Dragging back over "one" unites it with "two", anchored at the start.
    s->mouseDraggedLeadingEdge(1, true);
    EXPECT_EQ(rangeOf(s.get()), pf::makeRange(0, 7));
    EXPECT_EQ(s->anchore(), 0u);
    // Dragging into "two" itself never shrinks below it.
    s->mouseDraggedLeadingEdge(5, true);
    EXPECT_EQ(rangeOf(s.get()), pf::makeRange(4, 3));
    s->mouseReleased();
    EXPECT_EQ(s->clickState(), 0);
    EXPECT_FALSE(s->isTracking());

    // A triple click takes the paragraph, not smart; the drag goes on by
    // paragraphs and is smart.
    s->mouseClickLeadingEdgeClickCountModifierFlags(16, true, 3, 0);
    EXPECT_EQ(rangeOf(s.get()), owner.string->getParagraphRangeAtOffset(16));
    EXPECT_FALSE(s->isSmart());
    s->mouseDraggedLeadingEdge(25, true);
    EXPECT_EQ(pf::maxRange(rangeOf(s.get())), pf::maxRange(owner.string->getParagraphRangeAtOffset(25)));
    EXPECT_EQ(s->lowerOffset(), owner.string->getParagraphRangeAtOffset(16).location);
    EXPECT_TRUE(s->isSmart());
    s->mouseReleased();

    // A shift-click extends from the unchanged anchor and keeps its edge;
    // four clicks are one.
    s->mouseClickLeadingEdgeClickCountModifierFlags(2, false, 4, 0);
    EXPECT_TRUE(s->isCaretAt(2));
    EXPECT_FALSE(s->leadingEdge());
    EXPECT_EQ(s->clickState(), 1);
    s->mouseReleased();
    s->mouseClickLeadingEdgeClickCountModifierFlags(9, true, 1, VXShiftKeyMask);
    EXPECT_EQ(s->anchore(), 2u);
    EXPECT_EQ(s->end(), 9u);
    EXPECT_FALSE(s->leadingEdge());
    s->mouseReleased();

    // A double click on a space falls back to a single click when the word
    // rules give no range there; an offset of not-found is ignored.
    const int changes = owner.changes;
    s->mouseClickLeadingEdgeClickCountModifierFlags(pf::NotFound, true, 1, 0);
    s->mouseDraggedLeadingEdge(pf::NotFound, true);
    EXPECT_EQ(owner.changes, changes);
}

TEST(Selection, TrackingOutOfTurnIsLoggedAndChangesNothing)
{
    SelectionTestOwner owner(QStringLiteral("text"));
    pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);
    LogCapture log;
    s->stopTracking();
    s->startTracking();
    s->startTracking();
    EXPECT_TRUE(s->isTracking());
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].endsWith("Stop tracking called while not isTracking"));
    EXPECT_TRUE(log.lines()[1].endsWith("Start tracking called while isTracking"));
}

TEST(Selection, SnapshotsAndOlderDictionariesKeepAnchorEndAndEdge)
{
    SelectionTestOwner owner(QStringLiteral("one two three"));
    pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);
    s->mouseClickLeadingEdgeClickCountModifierFlags(5, true, 2, 0);
    s->mouseReleased();
    pf::Ref<pf::Dictionary> snapshot = s->snapshotDictionary();
    pf::Ref<VXSelection> copy = VXSelection::initWithOwner(&owner);
    copy->setSnapshotDictionary(snapshot.get());
    EXPECT_EQ(copy->anchoredSelectionSpec().anchor, s->anchore());
    EXPECT_EQ(copy->end(), s->end());
    EXPECT_TRUE(copy->isSmart());
    pf::Ref<VXSelection> older = VXSelection::initWithDictionary(s->dictionaryRepresentation().get());
    EXPECT_EQ(rangeOf(older.get()), rangeOf(s.get()));
}

TEST(Selection, SuspendedRenderingSendsNoRefreshAndTheCaretBlinksOnlyWhenItMay)
{
    SelectionTestOwner owner(QStringLiteral("one two"));
    ManualClock clock;
    pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);
    s->setCaretClock(&clock);
    s->setIsWorking(true);
    s->setIsFocused(true);
    s->setCaretLeadingEdge(3, true);
    EXPECT_TRUE(s->isBlinking());
    owner.refreshes.clear();
    clock.advance(0.5);
    EXPECT_FALSE(s->caretDrawn());
    ASSERT_EQ(owner.refreshes.size(), 1u);
    EXPECT_EQ(owner.refreshes[0].location, 3u);
    clock.advance(0.5);
    EXPECT_TRUE(s->caretDrawn());

    s->disableRendering();
    s->disableRendering();
    EXPECT_FALSE(s->isBlinking());
    owner.refreshes.clear();
    s->setCaretLeadingEdge(5, true);
    s->enableRendering();
    EXPECT_TRUE(owner.refreshes.empty());
    EXPECT_FALSE(s->isBlinking());
    s->enableRendering();
    EXPECT_TRUE(s->isBlinking());
    s->setCaretLeadingEdge(4, true);
    EXPECT_EQ(owner.refreshes.size(), 2u) << "the old place and the new";

    // A range, tracking and losing focus each stop the blinking, and a caret
    // that does not blink is shown.
    s->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(1, 4, true));
    EXPECT_FALSE(s->isBlinking());
    s->setCaretLeadingEdge(2, true);
    clock.advance(0.5);
    s->startTracking();
    EXPECT_FALSE(s->isBlinking());
    EXPECT_TRUE(s->caretDrawn());
    s->stopTracking();
    s->setIsFocused(false);
    EXPECT_FALSE(s->isBlinking());
    EXPECT_EQ(clock.runningTimers(), 0u);

    LogCapture log;
    s->enableRendering();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith("VXSelection: illegal nesting level"));
}

TEST(Selection, ARangeChangedIntoAnOverlappingOneRedrawsAroundTheMovedEndsOnly)
{
    // "one two three four five" and its end-of-text character: 24.
    struct Refresh {
        uint64_t location, length;
    };
    const struct {
        uint64_t oldAnchor, oldEnd, newAnchor, newEnd;
        bool newLeadingEdge;
        std::vector<Refresh> refreshed;   // in order
    } cases[] = {
        {4, 13, 2, 13, true, {{1, 4}, {1, 4}}},   // before the change and after it
        {4, 13, 4, 18, true, {{12, 7}, {12, 7}}},
        {4, 13, 2, 18, true, {{1, 4}, {12, 7}, {1, 4}, {12, 7}}},
        {13, 4, 18, 2, true, {{1, 4}, {12, 7}, {1, 4}, {12, 7}}},   // backwards
        {1, 5, 0, 5, true, {{0, 2}, {0, 2}}},                         // from the text's start
        {4, 13, 4, 23, true, {{12, 12}, {12, 12}}},                   // no farther than the text's end
        {4, 13, 4, 13, true, {}},
        {4, 13, 14, 18, true, {{4, 9}, {14, 4}}},             // apart: the old range and the new whole
        {4, 13, 13, 18, true, {{4, 9}, {13, 5}}},             // touching only
        {4, 4, 4, 9, true, {{4, 0}, {4, 5}}},                 // from a caret
        {4, 9, 4, 4, true, {{4, 5}, {4, 0}}},                 // to a caret
        {4, 13, 2, 13, false, {{4, 9}, {2, 11}}},             // another edge
    };
    for (const auto& c : cases) {
        SelectionTestOwner owner(QStringLiteral("one two three four five"));
        ASSERT_EQ(owner.string->length(), 24u);
        pf::Ref<VXSelection> s = VXSelection::initWithOwner(&owner);
        s->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(c.oldAnchor, c.oldEnd, true));
        owner.refreshes.clear();
        s->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(c.newAnchor, c.newEnd, c.newLeadingEdge));
        const std::vector<Refresh>& expected = c.refreshed;
        const std::string name = std::to_string(c.oldAnchor) + "-" + std::to_string(c.oldEnd) + " to " +
                                 std::to_string(c.newAnchor) + "-" + std::to_string(c.newEnd);
        ASSERT_EQ(owner.refreshes.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(owner.refreshes[i].location, expected[i].location) << name << ", refresh " << i;
            EXPECT_EQ(owner.refreshes[i].length, expected[i].length) << name << ", refresh " << i;
        }
    }
}

TEST(MarkedText, AnEmptyRangeIsNoneAndSuspendedRefreshesComeOnceAtTheEnd)
{
    SelectionTestOwner owner(QStringLiteral("text"));
    pf::Ref<VXMarkedText> marked = VXMarkedText::initWithOwner(&owner);
    marked->setRangeIsReplace(pf::makeRange(2, 0), true);
    EXPECT_FALSE(marked->hasRange());
    EXPECT_EQ(marked->range(), pf::makeRange(pf::NotFound, 0));
    EXPECT_TRUE(owner.markedRefreshes.empty());

    marked->setIsWorking(true);
    marked->disableRendering();
    marked->disableRendering();
    marked->setRangeIsReplace(pf::makeRange(1, 2), false);
    marked->enableRendering();
    EXPECT_TRUE(owner.markedRefreshes.empty());
    marked->enableRendering();
    ASSERT_EQ(owner.markedRefreshes.size(), 1u);
    EXPECT_EQ(owner.markedRefreshes[0], pf::makeRange(1, 2));
    EXPECT_TRUE(marked->isRelevantToContainerRange(pf::makeRange(2, 5)));
    EXPECT_FALSE(marked->isRelevantToContainerRange(pf::makeRange(3, 5)));

    marked->setIsWorking(false);
    EXPECT_FALSE(marked->hasRange());
    marked->setRangeIsReplace(pf::makeRange(0, 2), true);
    marked->reset();
    EXPECT_EQ(marked->range(), pf::makeRange(pf::NotFound, 0));
    EXPECT_TRUE(marked->isReplace()) << "reset keeps the flag";

    LogCapture log;
    marked->enableRendering();
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].endsWith("VXMarkedText: illegal nesting level"));
}

} // namespace
