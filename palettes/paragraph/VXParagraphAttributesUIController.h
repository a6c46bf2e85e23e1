#pragma once
// The controls of a selection's paragraph attributes: direction and
// alignment, the three margins, the tab stop selected on the ruler (its
// leader, position and the character it aligns on), line spacing, the space above and below
// (and whether the space above stays at the top of a column), whitespace
// compression of justified text, the paragraph's associated character style
// and the style the next paragraph takes, the keep rules and hyphenation
// with its dictionary. They show
// the attributes the front client reports for its selection, resolved
// through the paragraph style, and send every change back to it as one
// attribute; the client applies it with undo and asks for an adjust.
//
// Without a client, without attributes or while disabled every control is
// off. Typed counts outside their range beep and send the nearer limit;
// margins are kept inside the text frame and before the first tab stop.

#include "pf/Geometry.h"
#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}
class VXCharacterStylePopup;
class VXCheckboxButton;
class VXHyphenationDictionaryPopup;
class VXDirectionButton;
class VXLineSpacing;
class VXLineSpacingMethodPopup;
class VXMeasureUnitFormatter;
class VXMutableTabGroup;
class VXParagraphAlignmentButton;
class VXParagraphAttributesUIClient;
class VXParagraphMargins;
class VXParagraphStepper;
class VXStyleSet;
class VXTab;
class VXTabLeadertTypePopup;

class VXParagraphAttributesUIController {
public:
    enum class MarginField { Start, End, Indent };
    // The integer fields, each with its key and range.
    enum class CountField { KeepFirstLines, KeepLastLines, KeepNextLines, MinWordLength, MinBeforeHyphen, MinAfterHyphen, HyphenationLimit };
    static constexpr double FallbackFrameWidth = 450;

    VXParagraphAttributesUIController();
    virtual ~VXParagraphAttributesUIController();
    VXParagraphAttributesUIController(const VXParagraphAttributesUIController&) = delete;
    VXParagraphAttributesUIController& operator=(const VXParagraphAttributesUIController&) = delete;

    // The surface with every control, made on the first request; its owner
    // is whoever shows it, or this controller while it is not shown. Until
    // then adjusting has nothing to do.
    pf::ui::View* surface();
    VXParagraphAttributesUIClient* targetEditor() const { return targetEditor_; }
    void setTargetEditor(VXParagraphAttributesUIClient* client) { targetEditor_ = client; }
    bool isEnabled() const { return enabled_; }
    // Adjusts only when the flag changes.
    void setEnabled(bool enabled);
    void adjust();
    // Every length field is written again in the user's new unit.
    void measureUnitsChanged();

    // ---- the actions, one per control ----
    void alignDirectionAction();
    void alignAlignAction();
    void marginAction(MarginField field);
    // The tab stop selected on the ruler; nothing without one.
    void marginTabLeaderTypeAction();
    void marginTabPositionAction();
    // An empty field beeps and shows the tab's character again.
    void marginTabAlignmentCharacterAction();
    void spaceLineMethodAction();
    void spaceLineNumberAction();
    void spaceLineNumberStepperAction();
    void spaceAboveNumberAction();
    void spaceBelowNumberAction();
    // The steppers send their value as it is.
    void spaceAboveStepperAction();
    void spaceBelowStepperAction();
    void spaceAboveAtColumnTopAction();
    void whitespaceCompressionAction();
    void whitespaceCompressionStepperAction();
    void keepLinesTogetherAction();
    void keepLinesTogetherTypeAction();
    void countFieldAction(CountField field);
    void associatedCharacterStyleAction();
    void nextParagraphStyleAction();
    void hyphenOnAction();
    void hyphenDictionaryAction();
    void hyphenCustomizeOnAction();
    void hyphenZoneAction();

    // ---- the limits the actions apply ----
    // The margins after a value typed into one field: inside the frame of
    // that width, the start and indent before the first tab stop (when
    // there is one), none below 0.
    static pf::Ref<VXParagraphMargins> marginsForTypedValue(MarginField field, double value, double frameWidth,
                                                             const VXParagraphMargins& current,
                                                             std::optional<double> firstTabPosition);
    // The same spacing counted the other way: points are lines times the
    // text's average height (1 … 255), lines the reverse (0.5 … 7).
    static pf::Ref<VXLineSpacing> lineSpacingConvertedToMethod(const VXLineSpacing& current, int32_t method,
                                                               double averageTextHeight);
    static QString keyOfCountField(CountField field);
    static void rangeOfCountField(CountField field, int64_t* minimum, int64_t* maximum);

    // ---- the controls, for the window's layout and the tests ----
    VXDirectionButton* directionButton() { return surface(), direction_; }
    VXParagraphAlignmentButton* alignmentButton() { return surface(), alignment_; }
    pf::ui::TextField* marginField(MarginField field);
    VXTabLeadertTypePopup* tabLeaderPopup() { return surface(), tabLeader_; }
    pf::ui::TextField* tabPositionField() { return surface(), tabPosition_; }
    pf::ui::TextField* tabAlignmentCharacterField() { return surface(), tabAlignmentCharacter_; }
    VXLineSpacingMethodPopup* lineMethodPopup() { return surface(), lineMethod_; }
    pf::ui::TextField* lineNumberField() { return surface(), lineNumber_; }
    VXParagraphStepper* lineNumberStepper() { return surface(), lineNumberStepper_; }
    pf::ui::TextField* spaceAboveField() { return surface(), spaceAbove_; }
    pf::ui::TextField* spaceBelowField() { return surface(), spaceBelow_; }
    VXParagraphStepper* spaceAboveStepper() { return surface(), spaceAboveStepper_; }
    VXParagraphStepper* spaceBelowStepper() { return surface(), spaceBelowStepper_; }
    VXCheckboxButton* spaceAboveAtColumnTopCheckbox() { return surface(), spaceAboveTop_; }
    pf::ui::TextField* whitespaceCompressionField() { return surface(), compression_; }
    VXParagraphStepper* whitespaceCompressionStepper() { return surface(), compressionStepper_; }
    VXCharacterStylePopup* associatedCharacterStylePopup() { return surface(), associatedStyle_; }
    pf::ui::PopUpButton* nextParagraphStylePopup() { return surface(), nextStyle_; }
    VXHyphenationDictionaryPopup* hyphenDictionaryPopup() { return surface(), hyphenDictionary_; }
    VXCheckboxButton* keepLinesTogetherCheckbox() { return surface(), keepTogether_; }
    pf::ui::PopUpButton* keepLinesTogetherTypePopup() { return surface(), keepType_; }
    pf::ui::TextField* countField(CountField field);
    VXCheckboxButton* hyphenOnCheckbox() { return surface(), hyphenOn_; }
    VXCheckboxButton* hyphenCustomizeOnCheckbox() { return surface(), hyphenCustomize_; }
    pf::ui::TextField* hyphenZoneField() { return surface(), hyphenZone_; }
    // Fields are editable exactly while they are on.
    bool isFieldEnabled(const pf::ui::TextField* field) const;

private:
    void buildSurface();
    pf::Ref<pf::Dictionary> currentAttributes() const;
    pf::Object* resolved(const QString& key) const;
    double frameWidth() const;
    void send(const QString& key, const pf::Ref<pf::Object>& value);
    // The field's measure in points, typed in the user's unit; none when
    // the field holds what the palette showed, and none, with the refusal
    // shown at the field, when it reads as none or lies outside least..most.
    std::optional<double> typedMeasure(pf::ui::TextField* field, double least = -HUGE_VAL, double most = HUGE_VAL) const;
    void showMeasure(pf::ui::TextField* field, double points, bool enabled);
    void showPoints(pf::ui::TextField* field, double points, bool enabled);
    void adjustLineSpacingToValue(const VXLineSpacing& spacing, bool enabled);
    void adjustCurrentTabWidgetsToTab(const VXTab* tab);
    // "Same Style", then the set's paragraph styles but the paragraph's own,
    // the named one selected ("Same Style" when none is).
    void adjustNextParagraphStyleToName(const QString& name, const pf::Object* ownStyle);
    void setupNextStyleMenu(const pf::Object* ownStyle);
    VXStyleSet* clientStyleSet() const;
    // Sends the resolved tab stops with the selected one changed.
    void sendSelectedTabChange(const std::function<void(VXMutableTabGroup&, uint64_t tab)>& change);
    void setFieldEnabled(pf::ui::TextField* field, bool enabled);
    void rememberShownText();
    bool isUnchanged(const pf::ui::TextField* field) const;

    VXParagraphAttributesUIClient* targetEditor_ = nullptr;
    bool enabled_ = true;
    pf::Ref<VXMeasureUnitFormatter> measureFormatter_;
    pf::Ref<VXMeasureUnitFormatter> pointsFormatter_;
    pf::NotificationCenter::Token unitsObserver_{};
    std::unique_ptr<pf::ui::View> keptSurface_;
    pf::ui::View* surface_ = nullptr;
    VXDirectionButton* direction_ = nullptr;
    VXParagraphAlignmentButton* alignment_ = nullptr;
    pf::ui::TextField* marginStart_ = nullptr;
    pf::ui::TextField* marginEnd_ = nullptr;
    pf::ui::TextField* marginIndent_ = nullptr;
    VXTabLeadertTypePopup* tabLeader_ = nullptr;
    pf::ui::TextField* tabPosition_ = nullptr;
    pf::ui::TextField* tabAlignmentCharacter_ = nullptr;
    VXLineSpacingMethodPopup* lineMethod_ = nullptr;
    pf::ui::TextField* lineNumber_ = nullptr;
    VXParagraphStepper* lineNumberStepper_ = nullptr;
    pf::ui::TextField* spaceAbove_ = nullptr;
    pf::ui::TextField* spaceBelow_ = nullptr;
    VXParagraphStepper* spaceAboveStepper_ = nullptr;
    VXParagraphStepper* spaceBelowStepper_ = nullptr;
    VXCheckboxButton* spaceAboveTop_ = nullptr;
    pf::ui::TextField* compression_ = nullptr;
    VXParagraphStepper* compressionStepper_ = nullptr;
    VXCharacterStylePopup* associatedStyle_ = nullptr;
    pf::ui::PopUpButton* nextStyle_ = nullptr;
    VXHyphenationDictionaryPopup* hyphenDictionary_ = nullptr;
    VXCheckboxButton* keepTogether_ = nullptr;
    pf::ui::PopUpButton* keepType_ = nullptr;
    pf::ui::TextField* counts_[7] = {};
    VXCheckboxButton* hyphenOn_ = nullptr;
    VXCheckboxButton* hyphenCustomize_ = nullptr;
    pf::ui::TextField* hyphenZone_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, bool> fieldsEnabled_;
    // What each field showed when the palette last showed the selection.
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
