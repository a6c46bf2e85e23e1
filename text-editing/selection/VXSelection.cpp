/*
 * Keeps a selection as an anchor, an end and a character edge, and turns clicks, drags, edits and
 * snapshots into changes of these. Most changes go through setAnchoreEndLeadingEdgeSmart, which
 * redraws the old place, stores the new values, tells the owner, redraws again and brings the
 * caret timer up to date. The owner supplies the text, the spell checker and the frame accessor,
 * and receives the redraw requests. Whether the caret blinks is worked out afresh in setupBlinker
 * from the state flags, so code that changes a flag sets it first and calls setupBlinker
 * afterwards.
 */
#include "text-editing/selection/VXSelection.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/selection/VXCaretClock.h"

#include "strikes/base/VXStrikeContainer.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/language/VXTextLanguage.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "text/editing/VXString.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/Number.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds between two flips, so the caret takes one second to go off and come back.
constexpr double kCaretBlinkInterval = 0.5;

// A missing dictionary, a missing key and a value that is not a number all give 0.
uint64_t unsignedIn(const pf::Dictionary* dictionary, const QString& key)
{
    auto* number = dictionary ? pf::as<pf::Number>(dictionary->objectForKey(key)) : nullptr;
    return number ? number->unsignedLongLongValue() : 0;
}

bool boolIn(const pf::Dictionary* dictionary, const QString& key, bool absent)
{
    auto* number = dictionary ? pf::as<pf::Number>(dictionary->objectForKey(key)) : nullptr;
    return number ? number->boolValue() : absent;
}

} // namespace

pf::Ref<VXSelection> VXSelection::initWithOwner(VXSelectionOwner* owner)
{
    auto selection = pf::make<VXSelection>();
    selection->owner_ = owner;
    return selection;
}

// Reads the keys that dictionaryRepresentation writes. Absent values give a caret at 0 on the
// leading edge.
pf::Ref<VXSelection> VXSelection::initWithDictionary(const pf::Dictionary* dictionary)
{
    auto selection = pf::make<VXSelection>();
    selection->anchore_ = unsignedIn(dictionary, QStringLiteral("anchor"));
    selection->end_ = unsignedIn(dictionary, QStringLiteral("ending"));
    selection->leadingEdge_ = boolIn(dictionary, QStringLiteral("leading-edge"), true);
    return selection;
}

// The timer's action holds a plain pointer to this object, so the timer must be stopped before the
// object goes.
VXSelection::~VXSelection() { killBlinker(); }

VXString* VXSelection::text() const { return owner_ ? owner_->stringModelForSelection(const_cast<VXSelection*>(this)) : nullptr; }

uint64_t VXSelection::textLength() const
{
    VXString* string = text();
    return string ? string->length() : 0;
}

// A clock given to this selection takes precedence over the shared one.
VXCaretClock* VXSelection::clock() const { return clock_ ? clock_ : VXCaretClock::shared(); }

VXEdgedRange VXSelection::asEdgedRange() const
{
    return VXEdgedRangeMake(lowerOffset(), length(), isCaret() ? leadingEdge_ : true);
}

VXAnchoredSelectionSpec VXSelection::anchoredSelectionSpec() const
{
    return VXAnchoredSelectionSpecMake(anchore_, end_, leadingEdge_);
}

// The sources are tried from the most to the least exact: the caret's own edge, the visual end,
// the hint, and last the direction. By direction alone, a selection from 3 to 8 ends at (8,
// trailing) and one from 8 to 3 at (3, leading).
VXCharacterEdge VXSelection::selectionEndCharacterEdge() const
{
    if (isCaret())
        return VXCharacterEdgeMake(anchore_, leadingEdge_);
    if (hasVisualEnds_)
        return visualEnd_;
    if (endLeadingEdgeHintON_)
        return VXCharacterEdgeMake(end_, endLeadingEdgeHint_);
    // The end of a forward selection is the trailing edge of its last character.
    return VXCharacterEdgeMake(end_, end_ < anchore_);
}

// Turns an edge into the character it belongs to: (5, leading) is character 5, (5, trailing) is
// character 4. At offset 0 there is no character before, so the answer stays 0 and does not wrap
// round.
uint64_t VXSelection::clickedCharacter(uint64_t offset, bool leadingEdge)
{
    return !leadingEdge && offset > 0 ? offset - 1 : offset;
}

bool VXSelection::containesCharacterEdge(uint64_t offset, bool leadingEdge) const
{
    if (isCaret())
        return false;
    const uint64_t c = clickedCharacter(offset, leadingEdge);
    return c >= lowerOffset() && c < higherOffset();
}

bool VXSelection::isRelevantToContainerRange(pf::Range range) const
{
    if (isRange())
        return range.location < higherOffset() && lowerOffset() < range.location + range.length;
    // The edge decides between two lines that meet at the caret. With lines {0, 10} and {10, 10},
    // a caret at (10, trailing) counts as character 9 and belongs to the first, one at (10,
    // leading) to the second.
    const uint64_t c = clickedCharacter(anchore_, leadingEdge_);
    return c >= range.location && c < range.location + range.length;
}

// ---- the central setter ----

void VXSelection::setAnchoreEndLeadingEdgeSmart(uint64_t anchore, uint64_t end, bool leadingEdge, bool smart)
{
    // A range that becomes another range it overlaps is drawn alike except
    // near its two ends: only those stretches are redrawn (with the layout
    // before the change and after it). Measuring every line of a long range
    // only to redraw what is already highlighted costs more than a frame.
    const uint64_t oldLower = lowerOffset(), oldHigher = higherOffset();
    const uint64_t newLower = std::min(anchore, end), newHigher = std::max(anchore, end);
    // Decided once, before the fields change, so both refreshes take the same course. Going from
    // 10–50 to 10–60 qualifies and only the surroundings of 50 to 60 are redrawn; to or from a
    // caret, or between ranges that do not overlap, both places are redrawn whole.
    const bool onlyEnds = isRange() && newLower < newHigher && leadingEdge == leadingEdge_ && oldLower < newHigher &&
                          newLower < oldHigher;
    const auto refresh = [&] {
        if (!onlyEnds) {
            invalidate();
            return;
        }
        invalidateAroundChange(oldLower, newLower);
        invalidateAroundChange(oldHigher, newHigher);
    };
    refresh();
    anchore_ = anchore;
    end_ = end;
    leadingEdge_ = leadingEdge;
    smartFlag_ = smart;
    // A new range makes the hint and the visual ends stale. Callers that want either must
    // therefore set it after this call.
    endLeadingEdgeHintON_ = false;
    hasVisualEnds_ = false;
    // The owner is told when the new values are in place, so it can read them back from the
    // selection.
    if (owner_)
        owner_->selectionOwnerSelectionRangeChanged();
    refresh();
    setupBlinker();
}

void VXSelection::setCaretLeadingEdge(uint64_t offset, bool leadingEdge)
{
    VXCharacterEdge edge = VXCharacterEdgeMake(offset, leadingEdge);
    // Moves the edge to a place the text allows for a caret; without a text the offset is taken as
    // given.
    if (VXString* string = text())
        edge = string->quantizeCharacterEdgeDontTrailParagraphEnd(edge, true);
    setAnchoreEndLeadingEdgeSmart(edge.offset, edge.offset, edge.leadingEdge, false);
}

void VXSelection::setAnchoredSelectionSpec(VXAnchoredSelectionSpec spec)
{
    setAnchoreEndLeadingEdgeSmart(spec.anchor, spec.end, spec.leadingEdge, false);
}

void VXSelection::setFromSelection(const VXSelection* other)
{
    if (!other)
        return;
    // The ends are copied without the central setter: the old place is redrawn, but the owner is
    // not told of a range change and the blinker stays stopped until setupBlinker runs again.
    invalidate();
    killBlinker();
    anchore_ = other->anchore_;
    end_ = other->end_;
    leadingEdge_ = other->leadingEdge_;
    hasVisualEnds_ = false;
}

void VXSelection::selectAll()
{
    // The text's last character is left out: a text of length 10 gives 0 to 9, and one of length 0
    // or 1 gives a caret at 0.
    const uint64_t length = textLength();
    setAnchoreEndLeadingEdgeSmart(0, length > 0 ? length - 1 : 0, true, false);
}

void VXSelection::selectEnd()
{
    const uint64_t length = textLength();
    setAnchoreEndLeadingEdgeSmart(length > 0 ? length - 1 : 0, length > 0 ? length - 1 : 0, true, false);
}

void VXSelection::reset()
{
    killBlinker();
    // Asked for before the offsets are zeroed, so that the old place is the one redrawn.
    invalidate();
    anchore_ = end_ = 0;
    leadingEdge_ = true;
}

pf::Ref<pf::Dictionary> VXSelection::snapshotDictionary() const
{
    // Unlike dictionaryRepresentation, a snapshot also keeps the smart flag, and it uses keys of
    // its own, so the two kinds of dictionary are not interchangeable.
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Number::withUnsignedLongLong(anchore_), QStringLiteral("SDAnchore"));
    d->setObjectForKey(pf::Number::withUnsignedLongLong(end_), QStringLiteral("SDEnd"));
    d->setObjectForKey(pf::Number::withBool(leadingEdge_), QStringLiteral("SDLeadingEdge"));
    d->setObjectForKey(pf::Number::withBool(smartFlag_), QStringLiteral("SDSmart"));
    return d;
}

void VXSelection::setSnapshotDictionary(const pf::Dictionary* snapshot)
{
    // Restoring goes through the central setter, so the owner is told and both places are redrawn.
    // Offsets are taken as stored, without being checked against the present text.
    setAnchoreEndLeadingEdgeSmart(unsignedIn(snapshot, QStringLiteral("SDAnchore")),
                                  unsignedIn(snapshot, QStringLiteral("SDEnd")),
                                  boolIn(snapshot, QStringLiteral("SDLeadingEdge"), true),
                                  boolIn(snapshot, QStringLiteral("SDSmart"), false));
}

pf::Ref<pf::Dictionary> VXSelection::dictionaryRepresentation() const
{
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Number::withUnsignedLongLong(anchore_), QStringLiteral("anchor"));
    d->setObjectForKey(pf::Number::withUnsignedLongLong(end_), QStringLiteral("ending"));
    d->setObjectForKey(pf::Number::withBool(leadingEdge_), QStringLiteral("leading-edge"));
    return d;
}

// ---- adapting ----

void VXSelection::adaptToTextInsertionWithLength(uint64_t length) { setCaretLeadingEdge(lowerOffset() + length, true); }

void VXSelection::adaptToBackDelete()
{
    // Works from the selection as it stood before the deletion: a caret at 5 goes to 4, a caret at
    // 0 stays, and a range 3 to 8 becomes a caret at 3.
    setCaretLeadingEdge(isCaret() ? (anchore_ > 0 ? anchore_ - 1 : 0) : lowerOffset(), true);
}

void VXSelection::adaptToForwardDelete() { setCaretLeadingEdge(isCaret() ? anchore_ : lowerOffset(), true); }

void VXSelection::adaptToSinglePositionLeadingEdge(uint64_t offset, bool leadingEdge)
{
    setCaretLeadingEdge(offset, leadingEdge);
}

void VXSelection::adaptToSingleExtension(uint64_t offset)
{
    VXCharacterEdge edge = VXCharacterEdgeMake(offset, true);
    if (VXString* string = text())
        edge = string->quantizeCharacterEdgeDontTrailParagraphEnd(edge, false);
    // The anchor stays and only the end moves, so extending past the anchor turns the direction
    // round.
    setAnchoreEndLeadingEdgeSmart(anchore_, edge.offset, leadingEdge_, false);
}

void VXSelection::adaptToSingleExtensionLeadingEdge(uint64_t offset, bool leadingEdge)
{
    // Must come first, because the setter behind it switches the hint off.
    adaptToSingleExtension(offset);
    endLeadingEdgeHint_ = leadingEdge;
    endLeadingEdgeHintON_ = true;
}

void VXSelection::setVisualAnchorEnd(VXCharacterEdge anchor, VXCharacterEdge end)
{
    // Visual ends describe a range only. They last until the central setter or setFromSelection
    // next runs.
    if (isCaret())
        return;
    visualAnchor_ = anchor;
    visualEnd_ = end;
    hasVisualEnds_ = true;
}

bool VXSelection::visualAnchorEnd(VXCharacterEdge* anchor, VXCharacterEdge* end) const
{
    if (!hasVisualEnds_)
        return false;
    if (anchor)
        *anchor = visualAnchor_;
    if (end)
        *end = visualEnd_;
    return true;
}

void VXSelection::setEndCharacterOffset(uint64_t offset)
{
    // The end's place names the end already.
    if (isCaret() || hasVisualEnds_)
        return;
    // Naming the anchor as the end turns the selection round without changing what it covers:
    // anchor 3 and end 8, called with 3, become anchor 8 and end 3.
    if (offset == anchore_)
        std::swap(anchore_, end_);
    endLeadingEdgeHint_ = true;
    endLeadingEdgeHintON_ = true;
}

void VXSelection::adaptToRangePositionSmart(pf::Range range, bool smart)
{
    if (range.location + range.length >= textLength())
        VXLog_imp(1, "%s", "adaptToRangePosition:Illegal word boundery");
    // Remembered as the unit first clicked, which adaptToRangeExtensionSmart joins to the unit
    // under the mouse.
    anchoreRange_ = range;
    setAnchoreEndLeadingEdgeSmart(range.location, range.location + range.length, range.length == 0, smart);
}

void VXSelection::adaptToRangeExtensionSmart(pf::Range range, bool smart)
{
    if (range.location + range.length >= textLength())
        VXLog_imp(1, "%s", "Illegal word boundery");
    // The first unit stays selected whichever way the drag goes. From a first word {10, 5},
    // reaching {20, 4} selects 10 to 24, and turning back to {2, 3} selects 2 to 15.
    const pf::Range united = pf::unionRange(anchoreRange_, range);
    // A drag within the same word or paragraph changes nothing, so it costs no redraw and no
    // message to the owner.
    if (united.location == anchore_ && united.location + united.length == end_)
        return;
    setAnchoreEndLeadingEdgeSmart(united.location, united.location + united.length, false, smart);
}

void VXSelection::shortenBy(uint64_t length)
{
    if (!isRange())
        return;
    const uint64_t lower = lowerOffset();
    // The lengths are unsigned, hence the comparison before subtracting. 10 to 16 shortened by 4
    // becomes 10 to 12, and shortened by 9 a caret at 10.
    const uint64_t kept = this->length() > length ? this->length() - length : 0;
    setAnchoreEndLeadingEdgeSmart(lower, lower + kept, false, false);
}

// ---- smart editing ----

pf::Range VXSelection::rangeForSmartDelete() const
{
    pf::Range range = asNSRange();
    VXString* string = text();
    if (!string || range.length == 0)
        return range;
    const uint64_t lower = lowerOffset(), higher = higherOffset();
    // A selection that already begins or ends with a space is deleted exactly as it stands.
    if (string->getCharacterAtIndex(lower) == u' ' || string->getCharacterAtIndex(higher - 1) == u' ')
        return range;
    // One neighbouring space goes too, so that two do not meet afterwards, and the one before is
    // preferred: deleting "two" from "one two three" widens {4, 3} to {3, 4} and leaves "one
    // three".
    if (lower > 0 && string->getCharacterAtIndex(lower - 1) == u' ')
        return pf::makeRange(lower - 1, range.length + 1);
    // Tried when there is no space before, as at the start of the text. The text's last character
    // is never taken in this way.
    if (higher + 1 < string->length() && string->getCharacterAtIndex(higher) == u' ')
        return pf::makeRange(lower, range.length + 1);
    return range;
}

// Both pointers are written without a check, so neither may be null. Without a text or with an
// empty string both answers are false.
void VXSelection::smartPasteShouldAddSpaceBeforeSpaceAfterString(bool* spaceBefore, bool* spaceAfter,
                                                                 const QString& string) const
{
    *spaceBefore = false;
    *spaceAfter = false;
    VXString* model = text();
    if (!model || string.isEmpty())
        return;
    // No space is added where the string brings whitespace of its own at that end, or where the
    // selection touches the start of the text.
    if (lowerOffset() > 0 && !VXUDBIsWhitespace(string.front().unicode()))
        *spaceBefore = VXUDBSmartPasteShouldAddSpaceAfterCharacter(model->getCharacterAtIndex(lowerOffset() - 1));
    if (higherOffset() + 1 < model->length() && !VXUDBIsWhitespace(string.back().unicode()))
        *spaceAfter = VXUDBSmartPasteShouldAddSpaceBeforeCharacter(model->getCharacterAtIndex(higherOffset()));
}

// ---- the mouse ----

pf::Range VXSelection::misspelledWordRangeAt(uint64_t offset) const
{
    VXString* string = text();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForSelection(const_cast<VXSelection*>(this)) : nullptr;
    // (NotFound, 0) means no misspelling was looked for here: no text, no checker, an offset past
    // the end or, below, no spelling language at that character.
    if (!string || !checker || offset >= string->length())
        return pf::makeRange(pf::NotFound, 0);
    VXTextLanguage* language = nullptr;
    getLanguageRangeInRange(string->attributedString(), pf::makeRange(offset, 1), &language);
    if (!language || language->spellingLanguage().isEmpty())
        return pf::makeRange(pf::NotFound, 0);
    return checker->misspelledWordRangeAtOffsetInStringLanguage(offset, string->getString(),
                                                                language->spellingLanguage());
}

void VXSelection::mouseClickLeadingEdgeClickCountModifierFlags(uint64_t offset, bool leadingEdge, int64_t clickCount,
                                                               uint64_t modifierFlags)
{
    if (offset == pf::NotFound)
        return;
    VXString* string = text();
    // Words and paragraphs are looked up by the character hit, so a click on the trailing half of
    // a word's last character still finds that word.
    const uint64_t c = clickedCharacter(offset, leadingEdge);
    if ((clickCount == 2 || clickCount == 3) && string) {
        clickState_ = int32_t(clickCount);
        pf::Range range;
        if (clickCount == 2) {
            // A range from the spell checker wins over the text's own word range, which serves
            // when the checker gives nothing.
            range = misspelledWordRangeAt(c);
            if (range.location == pf::NotFound || range.length == 0)
                range = string->getWordRangeAtOffset(c);
        } else {
            range = string->getParagraphRangeAtOffset(c);
        }
        if (range.length == 0) {
            // With no word or paragraph there, the click is handled as a single one. The count of
            // 1 skips this branch, so the call goes only one level deep.
            mouseClickLeadingEdgeClickCountModifierFlags(offset, leadingEdge, 1, modifierFlags);
            return;
        }
        // Tracking starts before the selection changes, so the setter's setupBlinker finds it on
        // and starts no timer during the drag.
        startTracking();
        adaptToRangePositionSmart(range, clickCount == 2);
        return;
    }
    clickState_ = 1;
    startTracking();
    // Shift keeps the anchor and moves the end; otherwise the click sets a new caret, which
    // becomes the anchor for a drag. Click counts other than 2 and 3 also come here.
    if (modifierFlags & VXShiftKeyMask)
        adaptToSingleExtension(offset);
    else
        adaptToSinglePositionLeadingEdge(offset, leadingEdge);
}

void VXSelection::mouseDraggedLeadingEdge(uint64_t offset, bool leadingEdge)
{
    if (offset == pf::NotFound)
        return;
    VXString* string = text();
    // The unit chosen by the click holds for the whole drag: words after a double click,
    // paragraphs after a triple one, single characters otherwise.
    if ((clickState_ == 2 || clickState_ == 3) && string) {
        const uint64_t c = clickedCharacter(offset, leadingEdge);
        adaptToRangeExtensionSmart(clickState_ == 2 ? string->getWordRangeAtOffset(c)
                                                    : string->getParagraphRangeAtOffset(c),
                                   true);
        return;
    }
    adaptToSingleExtension(offset);
}

void VXSelection::mouseReleased()
{
    stopTracking();
    clickState_ = 0;
}

void VXSelection::startTracking()
{
    if (isTracking_) {
        VXLog_imp(1, "%s", "Start tracking called while isTracking");
        return;
    }
    killBlinker();
    isTracking_ = true;
}

void VXSelection::stopTracking()
{
    if (!isTracking_) {
        VXLog_imp(1, "%s", "Stop tracking called while not isTracking");
        return;
    }
    // Cleared before setupBlinker, which starts no timer while tracking is on.
    isTracking_ = false;
    setupBlinker();
}

// ---- state ----

void VXSelection::setIsFocused(bool focused)
{
    isFocused_ = focused;
    setupBlinker();
    // A caret is drawn only with the focus, so gaining or losing it changes what is shown.
    invalidate();
}

void VXSelection::setIsWorking(bool working)
{
    if (working == isWorking_)
        return;
    isWorking_ = working;
    if (working) {
        setupBlinker();
    } else {
        killBlinker();
        // Leaving work forgets the range, so the selection is a caret at 0 when it works again
        // unless it was set in between.
        anchore_ = end_ = 0;
        leadingEdge_ = true;
    }
    invalidate();
}

// ---- rendering ----

void VXSelection::invalidate()
{
    // Requests made while rendering is disabled are dropped, not kept: enableRendering restarts
    // the blinker but asks for no redraw.
    if (disableingNestingLevel_ == 0 && owner_)
        owner_->selectionOwnerRefreshRenderingInRange(asEdgedRange());
}

void VXSelection::invalidateAroundChange(uint64_t from, uint64_t to)
{
    if (from == to || disableingNestingLevel_ != 0 || !owner_)
        return;
    // A line's highlight depends on its characters in the range and on
    // whether the range goes on past either of its ends, so the character on
    // each side of the moved end is redrawn too: the line that ends just
    // before the stretch or starts just after it gains or loses its blank.
    uint64_t lower = std::min(from, to), higher = std::max(from, to) + 1;
    // For an end moved from 50 to 60 this gives characters 49 to 60. At 0 there is no character
    // before to add.
    lower = lower > 0 ? lower - 1 : 0;
    if (VXString* string = text())
        higher = std::min(higher, string->length());
    // Cutting to the text's length can leave nothing, for instance when both places lie beyond a
    // shortened text.
    if (higher > lower)
        owner_->selectionOwnerRefreshRenderingInRange(VXEdgedRangeMake(lower, higher - lower, true));
}

void VXSelection::disableRendering()
{
    if (disableingNestingLevel_++ == 0)
        killBlinker();
}

void VXSelection::enableRendering()
{
    if (--disableingNestingLevel_ < 0)
        VXLog_imp(1, "%s", "VXSelection: illegal nesting level");
    // setupBlinker tests the level itself, so it can start the timer only after the outermost call
    // has brought the level to 0.
    if (disableingNestingLevel_ == 0)
        setupBlinker();
}

// No blink can ask for a redraw until didRenderText, and stopping leaves the caret marked as
// shown.
void VXSelection::willRenderText() { killBlinker(); }

void VXSelection::didRenderText() { setupBlinker(); }

void VXSelection::setupBlinker()
{
    // All of these must hold for a timer to run. The method may be called at any moment: it stops
    // a timer that is no longer wanted and leaves a wanted one alone.
    const bool blinks = isCaret() && isWorking_ && isFocused_ && !isTracking_ && disableingNestingLevel_ == 0;
    if (!blinks) {
        killBlinker();
        return;
    }
    VXCaretClock* c = clock();
    // A running timer is kept, so moving the caret does not restart its rhythm. A timer of 0
    // stands for none.
    if (timer_ != 0 || !c)
        return;
    caretDrawn_ = true;
    // The clock is remembered with its timer, because clock() may give another one by the time the
    // timer is stopped.
    timerClock_ = c;
    timer_ = c->startRepeatingTimer(kCaretBlinkInterval, [this] { blinkCaret(); });
}

void VXSelection::killBlinker()
{
    if (timer_ != 0 && timerClock_)
        timerClock_->stopTimer(timer_);
    timer_ = 0;
    timerClock_ = nullptr;
    // Without a timer nothing would flip this back, so a caret stopped in its hidden phase would
    // stay marked as hidden.
    caretDrawn_ = true;
}

void VXSelection::blinkCaret()
{
    caretDrawn_ = !caretDrawn_;
    invalidate();
}

void VXSelection::drawBackgroundForContainerContextRenderOptions(const VXStrikeContainer* container,
                                                                 pf::GraphicsContext* context, uint32_t renderOptions)
{
    if (!container || !context)
        return;
    // A caret needs the focus and then shows steadily without a timer, or in the visible phase
    // with one. A range passes this test whatever the focus.
    if (isCaret() && !(isFocused_ && (timer_ == 0 || caretDrawn_)))
        return;
    if (!isRelevantToContainerRange(container->logicalRange()))
        return;
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(asNSRange(), leadingEdge_, true);
    if (!rects || rects->empty())
        return;
    context->saveGState();
    if (isRange()) {
        VXFColorSetFillIn(context, VXFColor_SelectionColor(renderOptions));
        // The rectangles go into one path filled once, so a spot shared by two of them is not
        // painted twice, which would show with a translucent colour.
        for (const pf::Rect& r : *rects) {
            context->moveTo(r.origin);
            context->lineTo(pf::Point{r.origin.x + r.size.width, r.origin.y});
            context->lineTo(pf::Point{r.origin.x + r.size.width, r.origin.y + r.size.height});
            context->lineTo(pf::Point{r.origin.x, r.origin.y + r.size.height});
            context->closePath();
        }
        context->fillPath();
        context->restoreGState();
        return;
    }
    VXFColor colour = VXFColor_InsertionPointColor(renderOptions);
    const bool classic = VXFColor_IsClassicInsertionPointColorPlaceholder(&colour);
    VXTextFrameAccessor* accessor = owner_ ? owner_->textFrameAccessorForSelection(this) : nullptr;
    pf::Rect caret = rects->back();
    // The width is set in the view's space and converted back, so the caret keeps its thickness on
    // screen when the container is scaled.
    pf::Rect inView = accessor ? accessor->transRectToView(caret, accessor->view()) : caret;
    if (classic) {
        // A classic caret sits on a whole unit, 1 wide: x 100.3 becomes 100. The other kind is 2
        // wide and centred on its place: 100.3 gives 99.3 to 101.3.
        inView.origin.x = std::round(inView.origin.x - 0.5);
        inView.size.width = 1;
    } else {
        inView.origin.x -= 1;
        inView.size.width = 2;
    }
    caret = accessor ? accessor->transRectFromView(inView, accessor->view()) : inView;
    if (classic) {
        // The drawing layer has no difference blend: a classic caret is
        // painted opaque, white over the dark appearance.
        const bool white = (renderOptions & 0x400) != 0;
        context->setFillColor(white ? 1 : 0, white ? 1 : 0, white ? 1 : 0, 1);
    } else {
        VXFColorSetFillIn(context, colour);
    }
    context->fillRect(caret);
    context->restoreGState();
}

void VXSelection::addViewFeatureZonesForContainerTranslation(pf::MutableArray* zones, const VXStrikeContainer* container,
                                                             pf::Point translation)
{
    // Only a working range that reaches into this container adds zones; a caret adds none.
    if (!zones || !container || !isRange() || !isWorking_ || !isRelevantToContainerRange(container->logicalRange()))
        return;
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(asNSRange(), leadingEdge_, true);
    // When the container gives no rectangles the loop runs over an empty list. The others are
    // moved by the translation before they are added.
    for (const pf::Rect& r : rects ? *rects : std::vector<pf::Rect>{})
        zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(
            0, pf::offsetRect(r, translation.x, translation.y)));
}
