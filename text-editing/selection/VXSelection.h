#pragma once
// The caret or range selection inside one editable text part: an anchor
// that stays put, an end that moves, and the side of its character a caret
// touches. It turns clicks and drags into selections by character, word or
// paragraph, adapts itself to edits, answers smart delete and smart paste,
// blinks the caret and draws the caret or the selected area behind the text
// of a box. It never changes the text: what it needs of the text it asks of
// its owner.
//
// Offsets are UTF-16 offsets into the part's text, which ends in U+0003;
// the selection does not include that character.

#include "text-editing/accessors/VXEdgedRange.h"

#include "foundation/records/VXTextRecords.h"

#include "pf/Dictionary.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXCaretClock;
class VXSelection;
class VXSpellChecker;
class VXStrikeContainer;
class VXString;
class VXTextFrameAccessor;
namespace pf {
class MutableArray;
}

class VXSelectionOwner {
public:
    virtual ~VXSelectionOwner() = default;
    virtual void selectionOwnerSelectionRangeChanged() = 0;
    virtual void selectionOwnerRefreshRenderingInRange(VXEdgedRange range) = 0;
    virtual VXString* stringModelForSelection(VXSelection* selection) = 0;
    virtual VXSpellChecker* spellCheckerForSelection(VXSelection* selection) = 0;
    virtual VXTextFrameAccessor* textFrameAccessorForSelection(VXSelection* selection) = 0;
};

// The platform's Shift modifier bit.
inline constexpr uint64_t VXShiftKeyMask = 0x20000;

class VXSelection : public pf::Object {
public:
    static pf::Ref<VXSelection> initWithOwner(VXSelectionOwner* owner);
    // The older documents' form ("anchor", "ending", "leading-edge").
    static pf::Ref<VXSelection> initWithDictionary(const pf::Dictionary* dictionary);
    VXSelection() = default;
    ~VXSelection() override;

    void setOwner(VXSelectionOwner* owner) { owner_ = owner; }
    // The clock the caret blinks by; the shared one when none is given.
    void setCaretClock(VXCaretClock* clock) { clock_ = clock; }

    // ---- queries ----
    uint64_t anchore() const { return anchore_; }
    uint64_t end() const { return end_; }
    bool leadingEdge() const { return leadingEdge_; }
    uint64_t lowerOffset() const { return std::min(anchore_, end_); }
    uint64_t higherOffset() const { return std::max(anchore_, end_); }
    uint64_t length() const { return higherOffset() - lowerOffset(); }
    bool isCaret() const { return anchore_ == end_; }
    bool isCaretAt(uint64_t offset) const { return isCaret() && anchore_ == offset; }
    bool isRange() const { return !isCaret(); }
    bool isSmart() const { return smartFlag_; }
    pf::Range asNSRange() const { return pf::makeRange(lowerOffset(), length()); }
    VXEdgedRange asEdgedRange() const;
    VXAnchoredSelectionSpec anchoredSelectionSpec() const;
    VXCharacterEdge caretCharacterEdge() const { return VXCharacterEdgeMake(anchore_, leadingEdge_); }
    VXCharacterEdge selectionEndCharacterEdge() const;
    bool endLeadingEdgeHintON() const { return endLeadingEdgeHintON_; }
    bool containesCharacterEdge(uint64_t offset, bool leadingEdge) const;
    bool isRelevantToContainerRange(pf::Range range) const;
    int32_t clickState() const { return clickState_; }
    bool caretDrawn() const { return caretDrawn_; }
    bool isBlinking() const { return timer_ != 0; }
    bool isTracking() const { return isTracking_; }

    // ---- placing ----
    void setCaretLeadingEdge(uint64_t offset, bool leadingEdge);
    void setAnchoredSelectionSpec(VXAnchoredSelectionSpec spec);
    void setFromSelection(const VXSelection* other);
    void selectAll();
    void selectEnd();
    void reset();
    pf::Ref<pf::Dictionary> snapshotDictionary() const;
    void setSnapshotDictionary(const pf::Dictionary* snapshot);
    pf::Ref<pf::Dictionary> dictionaryRepresentation() const;

    // ---- adapting to edits and to keyboard movement ----
    void adaptToTextInsertionWithLength(uint64_t length);
    void adaptToBackDelete();
    void adaptToForwardDelete();
    void adaptToSinglePositionLeadingEdge(uint64_t offset, bool leadingEdge);
    void adaptToSingleExtension(uint64_t offset);
    void adaptToSingleExtensionLeadingEdge(uint64_t offset, bool leadingEdge);
    void setEndCharacterOffset(uint64_t offset);
    void adaptToRangePositionSmart(pf::Range range, bool smart);
    void adaptToRangeExtensionSmart(pf::Range range, bool smart);
    void shortenBy(uint64_t length);
    // A range extended by Shift and the arrows over text of both
    // directions: the places its two ends were left at on the line, which
    // may lie inside the logical range (it covers what the caret crossed,
    // and the characters of an embedded run it only entered). Moves go on
    // from the end's place; any other change of the selection forgets both.
    void setVisualAnchorEnd(VXCharacterEdge anchor, VXCharacterEdge end);
    bool visualAnchorEnd(VXCharacterEdge* anchor, VXCharacterEdge* end) const;

    // ---- smart editing ----
    pf::Range rangeForSmartDelete() const;
    void smartPasteShouldAddSpaceBeforeSpaceAfterString(bool* spaceBefore, bool* spaceAfter,
                                                       const QString& string) const;

    // ---- the mouse ----
    void mouseClickLeadingEdgeClickCountModifierFlags(uint64_t offset, bool leadingEdge, int64_t clickCount,
                                                      uint64_t modifierFlags);
    void mouseDraggedLeadingEdge(uint64_t offset, bool leadingEdge);
    void mouseReleased();
    void startTracking();
    void stopTracking();

    // ---- state ----
    void setIsFocused(bool focused);
    void setIsWorking(bool working);
    bool isFocused() const { return isFocused_; }
    bool isWorking() const { return isWorking_; }

    // ---- rendering ----
    void invalidate();
    void disableRendering();
    void enableRendering();
    void willRenderText();
    void didRenderText();
    void setupBlinker();
    void killBlinker();
    void blinkCaret();
    // In the container's space, with the render options of the drawing.
    void drawBackgroundForContainerContextRenderOptions(const VXStrikeContainer* container,
                                                        pf::GraphicsContext* context, uint32_t renderOptions);
    void drawForegroundForContainerContextRenderOptions(const VXStrikeContainer*, pf::GraphicsContext*, uint32_t) {}
    // Cursor zones (VXCursorRect, the arrow) over a working range selection.
    void addViewFeatureZonesForContainerTranslation(pf::MutableArray* zones, const VXStrikeContainer* container,
                                                    pf::Point translation);

    const char* className() const override { return "VXSelection"; }

private:
    void setAnchoreEndLeadingEdgeSmart(uint64_t anchore, uint64_t end, bool leadingEdge, bool smart);
    // Redraws the stretch between an old and a new end of a range, with a
    // character more on either side.
    void invalidateAroundChange(uint64_t from, uint64_t to);
    VXString* text() const;
    uint64_t textLength() const;
    // The character a click or drag at the edge names.
    static uint64_t clickedCharacter(uint64_t offset, bool leadingEdge);
    pf::Range misspelledWordRangeAt(uint64_t offset) const;
    VXCaretClock* clock() const;

    VXSelectionOwner* owner_ = nullptr;
    uint64_t anchore_ = 0;
    uint64_t end_ = 0;
    bool leadingEdge_ = true;
    bool smartFlag_ = false;
    pf::Range anchoreRange_;
    bool endLeadingEdgeHint_ = false;
    bool endLeadingEdgeHintON_ = false;
    bool hasVisualEnds_ = false;
    VXCharacterEdge visualAnchor_;
    VXCharacterEdge visualEnd_;
    int32_t clickState_ = 0;
    bool caretDrawn_ = true;
    uint64_t timer_ = 0;            // of the clock below; 0 while the caret does not blink
    VXCaretClock* timerClock_ = nullptr;
    VXCaretClock* clock_ = nullptr;
    bool isFocused_ = false;
    bool isWorking_ = false;
    bool isTracking_ = false;
    int64_t disableingNestingLevel_ = 0;
};
