#include "window/accessibility/VXEditorAccessibility.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/typing/VXTextEditor.h"
#include "strikes/lines/VXLineStrike.h"
#include "foundation/logging/VXLog.h"

#include "pf/ui/View.h"

#include <algorithm>
#include <climits>

namespace {

// One diagnostic line per answer, built only while diagnostic logging is on.
template <class... A> void trace(const char* format, const A&... args)
{
    if (VXDiagnosticLoggingOn.load(std::memory_order_relaxed))
        VXLog_imp(3, format, args...);
}

QString rangeText(pf::Range range) { return pf::stringFromRange(range); }

// How much text either side of the selection is kept between changes, and
// the most of a selection kept: a change beyond is told by its damage.
constexpr uint64_t RememberedMargin = 2048;
constexpr uint64_t RememberedSelectionLimit = 1 << 16;

} // namespace

VXEditorAccessibility::VXEditorAccessibility(pf::ui::View& view, VXEditorAccessibilityHost& host)
    : view_(view), host_(host)
{
    view_.setAccessibleText(this);
}

VXEditorAccessibility::~VXEditorAccessibility()
{
    if (followed_)
        followed_->unregisterClient(this);
    view_.setAccessibleText(nullptr);
}

uint64_t VXEditorAccessibility::accessibilityNumberOfCharacters()
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityNumberOfCharacters() : 0;
    trace("accessibilityNumberOfCharacters result = %lu", result);
    return result;
}

uint64_t VXEditorAccessibility::accessibilityInsertionPointLineNumber()
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityInsertionPointLineNumber() : 0;
    trace("accessibilityInsertionPointLineNumber result = %lu", result);
    return result;
}

QString VXEditorAccessibility::accessibilitySelectedText()
{
    VXTextEditor* e = editor();
    const QString result = e ? e->accessibilitySelectedText() : QString();
    trace("accessibilitySelectedText result = %@", result);
    return result;
}

void VXEditorAccessibility::setAccessibilitySelectedText(const QString& text)
{
    trace("setAccessibilitySelectedText:%@", text);
    if (VXTextEditor* e = editor())
        e->setAccessibilitySelectedText(text);
}

pf::Range VXEditorAccessibility::accessibilitySelectedTextRange()
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilitySelectedTextRange() : pf::makeRange(0, 0);
    trace("accessibilitySelectedTextRange result = %@", rangeText(result));
    return result;
}

void VXEditorAccessibility::setAccessibilitySelectedTextRange(pf::Range range)
{
    trace("setAccessibilitySelectedTextRange:%@", rangeText(range));
    if (VXTextEditor* e = editor())
        e->setAccessibilitySelectedTextRange(range);
}

std::vector<pf::Range> VXEditorAccessibility::accessibilitySelectedTextRanges()
{
    VXTextEditor* e = editor();
    const pf::Range range = e ? e->accessibilitySelectedTextRange() : pf::makeRange(0, 0);
    trace("accessibilitySelectedTextRanges result = (%@)", rangeText(range));
    return {range};
}

QString VXEditorAccessibility::accessibilityStringForRange(pf::Range range)
{
    VXTextEditor* e = editor();
    QString result;
    if (e) {
        // Cut to the text: a client may ask past its end.
        const uint64_t length = e->accessibilityNumberOfCharacters();
        const uint64_t from = std::min(range.location, length);
        const uint64_t to = std::min(length, from + std::min(range.length, length - from));
        if (to > from)
            result = e->accessibilityStringForRange(pf::makeRange(from, to - from));
    }
    trace("accessibilityStringForRange:%@ result = %@", rangeText(range), result);
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForLine(uint64_t line)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityRangeForLine(line) : pf::makeRange(0, 0);
    trace("accessibilityRangeForLine:%lu result = %@", line, rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityRangeForIndex(index) : pf::makeRange(0, 0);
    trace("accessibilityRangeForIndex:%lu result = %@", index, rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityStyleRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? e->accessibilityStyleRangeForIndex(index) : pf::makeRange(0, 0);
    trace("accessibilityStyleRangeForIndex:%lu result = %@", index, rangeText(result));
    return result;
}

uint64_t VXEditorAccessibility::accessibilityLineForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    const uint64_t result = e ? e->accessibilityLineForIndex(index) : 0;
    trace("accessibilityLineForIndex:%lu result = %lu", index, result);
    return result;
}

pf::Range VXEditorAccessibility::accessibilityVisibleCharacterRange()
{
    VXTextEditor* e = editor();
    const pf::Range result = pf::makeRange(0, e ? e->accessibilityNumberOfCharacters() : 0);
    trace("accessibilityVisibleCharacterRange result = %@", rangeText(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilitySharedCharacterRange()
{
    VXTextEditor* e = editor();
    const pf::Range result = pf::makeRange(0, e ? e->accessibilityNumberOfCharacters() : 0);
    trace("accessibilitySharedCharacterRange result = %@", rangeText(result));
    return result;
}

pf::Rect VXEditorAccessibility::accessibilityFrameForRange(pf::Range range)
{
    VXTextEditor* e = editor();
    const pf::Rect result = e ? host_.accessibilityFrameForRangeOfEditor(*e, range) : pf::ZeroRect;
    trace("accessibilityFrameForRange:%@ result = %@", rangeText(range), pf::stringFromRect(result));
    return result;
}

pf::Range VXEditorAccessibility::accessibilityRangeForPosition(pf::Point point)
{
    VXTextEditor* e = editor();
    const pf::Range result = e ? host_.accessibilityRangeForPointOfEditor(*e, point) : pf::makeRange(0, 0);
    trace("accessibilityRangeForPosition:%@ result = %@", pf::stringFromPoint(point), rangeText(result));
    return result;
}

// The laid-out line that shows the index, in text offsets, as the arrow
// keys find it.
pf::Range VXEditorAccessibility::lineRangeForIndex(uint64_t index)
{
    VXTextEditor* e = editor();
    pf::Ref<VXTextFrameAccessorProvider> frames = e ? host_.accessibilityFramesOfEditor(*e) : nullptr;
    if (!frames)
        return pf::makeRange(index, 0);
    pf::Ref<VXArrowMovementsHelper> lines = VXArrowMovementsHelper::create();
    lines->setTextFrameAccessorProvider(frames);
    int64_t origin = 0, offsetCorrection = 0, lengthCorrection = 0;
    const VXLineStrike* line =
        lines->getLineAtOffsetContainerOffsetOffsetCorrectionLengthCorrection(index, &origin, &offsetCorrection,
                                                                              &lengthCorrection);
    if (!line)
        return pf::makeRange(index, 0);
    const int64_t first = int64_t(line->logicalOffset()) + origin;
    const int64_t start = std::max<int64_t>(0, first == 0 ? 0 : first - offsetCorrection);
    const int64_t end = std::max(start, start + int64_t(line->logicalLength()) + lengthCorrection);
    return pf::makeRange(uint64_t(start), uint64_t(end - start));
}

// ---- what the host tells ----

void VXEditorAccessibility::textFlowed()
{
    // Nothing is kept here: a flow may run between a change and the telling
    // of its damage, and what is kept must be the text before it.
    if (followEditorText())
        pf::ui::postAccessibleValueChanged(view_);
}

void VXEditorAccessibility::editorChanged()
{
    followEditorText();
    pf::ui::postAccessibleValueChanged(view_);
    pf::ui::postAccessibleSelectionChanged(view_);
}

void VXEditorAccessibility::selectionChanged()
{
    followEditorText();
    rememberTextAroundSelection();
    pf::ui::postAccessibleSelectionChanged(view_);
}

void VXEditorAccessibility::rememberTextAroundSelection()
{
    VXTextEditor* e = editor();
    // Inside a modification the text is already part changed: what was
    // kept before it stays until its damage is told.
    if (!followed_ || !e || followed_->modificationNestingLevel() > 0 || !pf::ui::accessibilityIsActive())
        return;
    const uint64_t length = followed_->length();
    const pf::Range selected = e->selectedRange();
    const uint64_t from = std::min(length, selected.location > RememberedMargin ? selected.location - RememberedMargin : 0);
    const uint64_t selectionEnd = selected.location + std::min(selected.length, RememberedSelectionLimit);
    const uint64_t to = std::min(length, selectionEnd + RememberedMargin);
    kept_.range = pf::makeRange(from, to > from ? to - from : 0);
    kept_.text = followed_->substringWithRange(kept_.range);
    kept_.wholeLength = length;
}

bool VXEditorAccessibility::followEditorText()
{
    VXTextEditor* e = editor();
    VXString* string = e ? e->stringModel() : nullptr;
    if (string == followed_.get())
        return false;
    if (followed_)
        followed_->unregisterClient(this);
    followed_ = pf::Ref<VXString>(string);
    if (followed_)
        followed_->registerClient(this);
    kept_ = VXKeptText{};
    rememberTextAroundSelection();
    return true;
}

void VXEditorAccessibility::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    if (string != followed_.get() || demage.isCosmetic || !pf::ui::accessibilityIsActive())
        return;
    const VXAccessibleTextChange change =
        VXAccessibleTextChangeFromDamage(kept_, *string->attributedString(), demage);
    pf::ui::postAccessibleTextChanged(view_, change.position, change.removed, change.inserted);
    rememberTextAroundSelection();
}

VXAccessibleTextChange VXAccessibleTextChangeFromDamage(const VXKeptText& kept, const pf::AttributedString& now,
                                                        VXTextModelDemage demage)
{
    const uint64_t length = now.length();
    const uint64_t start = std::min(demage.start, length);
    const uint64_t oldEnd = std::max(start, demage.end);
    const uint64_t newEnd = uint64_t(std::clamp<int64_t>(int64_t(oldEnd) + demage.delta, int64_t(start), int64_t(length)));
    const bool keptBefore = int64_t(kept.wholeLength) + demage.delta == int64_t(length)
                            && uint64_t(kept.text.size()) == kept.range.length;
    const uint64_t keptFrom = keptBefore ? kept.range.location : 0;
    const uint64_t keptTo = keptBefore ? pf::maxRange(kept.range) : 0;
    auto oldAt = [&](uint64_t offset) { return kept.text[qsizetype(offset - keptFrom)]; };
    auto newAt = [&](uint64_t offset) { return now.characterAtIndex(offset); };

    uint64_t same = 0;   // characters equal at the start
    if (start >= keptFrom)
        while (start + same < oldEnd && start + same < keptTo && start + same < newEnd
               && oldAt(start + same) == newAt(start + same))
            ++same;
    uint64_t sameAtEnd = 0;   // and at the end
    if (oldEnd <= keptTo)
        while (oldEnd - sameAtEnd > start + same && oldEnd - sameAtEnd - 1 >= keptFrom
               && newEnd - sameAtEnd > start + same && oldAt(oldEnd - sameAtEnd - 1) == newAt(newEnd - sameAtEnd - 1))
            ++sameAtEnd;
    uint64_t from = start + same;
    uint64_t removed = oldEnd - sameAtEnd - from;
    uint64_t added = newEnd - sameAtEnd - from;
    bool keptIsOld = keptBefore;
    if (removed == 0 && added == 0 && oldEnd > start) {
        // All the same as kept, yet damaged: what was kept was the new text.
        keptIsOld = false;
        from = start;
        removed = oldEnd - start;
        added = newEnd - start;
    }
    VXAccessibleTextChange change;
    change.position = from;
    if (added > 0)
        change.inserted = now.substringWithRange(pf::makeRange(from, added));
    const bool removedKept = keptIsOld && from >= keptFrom && from + removed <= keptTo;
    change.removed = removedKept ? kept.text.mid(qsizetype(from - keptFrom), qsizetype(removed))
                                 : QString(qsizetype(std::min<uint64_t>(removed, INT_MAX)), u' ');
    return change;
}

void VXEditorAccessibility::vxStringClientDidChangeUnderlyingString(VXString* string)
{
    if (string == followed_.get())
        pf::ui::postAccessibleValueChanged(view_);
}
