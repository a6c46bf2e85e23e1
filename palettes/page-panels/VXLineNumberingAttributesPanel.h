#pragma once
// A floating panel for the line numbering of a section: when the count
// restarts, where it starts, the step, the numeral system, the channel,
// whether lines or paragraphs are counted, which numbers are shown, where
// and how they stand, a separator line between numbers and text, and the
// numbers' character attributes. Like the margins panel it keeps no value:
// every edit reads the owner's current line numbering, changes one field of
// a copy and hands the copy back; the owner applies it and adjusts the
// panel again.
//
// The window is made on the first `showPanel`; before that `adjust` and the
// actions change nothing on screen.

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pf::ui {
class TextField;
class Window;
}
class VXCharacterAttributesButton;
class VXCheckboxButton;
class VXEnumPopup;
class VXLabelView;
class VXLineNumbering;
class VXLineNumberingAttributes;
class VXMeasureUnitFormatter;
class VXParagraphStepper;
class VXStrokeAttributesPickerButton;

class VXLineNumberingAttributesPanelOwner {
public:
    virtual ~VXLineNumberingAttributesPanelOwner() = default;
    virtual void setCurrentLineNumbering(const pf::Ref<VXLineNumbering>& numbering) = 0;
    virtual pf::Ref<VXLineNumbering> getCurrentLineNumbering() = 0;
    virtual void setCurrentLineNumberingStartAt(int64_t startAt) = 0;
    virtual bool canModifyStartAt() = 0;
    virtual int64_t lineNumberingStartAt() = 0;
};

class VXLineNumberingAttributesPanel {
public:
    explicit VXLineNumberingAttributesPanel(VXLineNumberingAttributesPanelOwner& owner);
    ~VXLineNumberingAttributesPanel();
    VXLineNumberingAttributesPanel(const VXLineNumberingAttributesPanel&) = delete;
    VXLineNumberingAttributesPanel& operator=(const VXLineNumberingAttributesPanel&) = delete;

    // The name the panel's place on the screen is kept under.
    static const QString frameName;

    void showPanel();
    // Shows the owner's line numbering; editing only with the flag.
    void adjust(bool enable);
    void adjustToAttributes(const VXLineNumberingAttributes* attributes, bool enable);
    void adjustCharacterAttributesWidgets(const VXLineNumberingAttributes* attributes, bool enable);

    // ---- the actions ----
    void restartModePopup();
    void startAtField();
    void startAtStepper();
    void incrementField();
    void incrementStepper();
    void numberingTypePopup();
    void numberingChannelPopup();
    void numberWhatPopup();
    void displayEveryField();
    void displayEveryStepper();
    void alwaysDisplayFirstCheckbox();
    void alwaysDisplayLastCheckbox();
    void onlyCountNumberedCheckbox();
    void ignoreEmptyLinesCheckbox();
    void numberingPositionPopup();
    void numberingDistanceFromLineField();
    void numberingDistanceFromLineStepper();
    void numberingAlignmentPopup();
    void seperatorLinePickerButtonAction();
    void seperatorDistanceFromLineField();
    void seperatorDistanceFromLineStepper();
    void characterAttributesButton();

    // ---- the controls, once shown; for the tests ----
    pf::ui::Window* panel() const { return panel_.get(); }
    VXEnumPopup* restartMode() const { return restartMode_; }
    pf::ui::TextField* startAt() const { return startAtField_; }
    VXParagraphStepper* startAtSteps() const { return startAtStepper_; }
    VXLabelView* startAtCaption() const { return startAtCaption_; }
    pf::ui::TextField* increment() const { return incrementField_; }
    VXParagraphStepper* incrementSteps() const { return incrementStepper_; }
    VXEnumPopup* numberingType() const { return numberingType_; }
    VXEnumPopup* numberingChannel() const { return channel_; }
    VXEnumPopup* numberWhat() const { return numberWhat_; }
    pf::ui::TextField* displayEvery() const { return displayEveryField_; }
    VXParagraphStepper* displayEverySteps() const { return displayEveryStepper_; }
    VXLabelView* displayEveryCaption() const { return displayEveryCaption_; }
    VXCheckboxButton* alwaysDisplayFirst() const { return alwaysFirst_; }
    VXCheckboxButton* alwaysDisplayLast() const { return alwaysLast_; }
    VXCheckboxButton* onlyCountNumbered() const { return onlyNumbered_; }
    VXCheckboxButton* ignoreEmptyLines() const { return ignoreEmpty_; }
    VXEnumPopup* numberingPosition() const { return position_; }
    pf::ui::TextField* numberingDistance() const { return distanceField_; }
    VXParagraphStepper* numberingDistanceSteps() const { return distanceStepper_; }
    VXEnumPopup* numberingAlignment() const { return alignment_; }
    VXStrokeAttributesPickerButton* seperatorLinePicker() const { return seperator_; }
    pf::ui::TextField* seperatorDistance() const { return seperatorDistanceField_; }
    VXParagraphStepper* seperatorDistanceSteps() const { return seperatorDistanceStepper_; }
    VXCharacterAttributesButton* characterAttributes() const { return characterAttributes_; }

private:
    void loadPanel();
    void saveFrame() const;
    void restoreFrame();
    // The owner's attributes, or the defaults when the section has none.
    pf::Ref<VXLineNumberingAttributes> currentAttributes() const;
    void hand(const pf::Ref<VXLineNumberingAttributes>& attributes);
    void showText(pf::ui::TextField* field, const QString& text);
    bool isUnchanged(const pf::ui::TextField* field) const;
    void sendIncrement(int64_t value);
    void sendDisplayEvery(int64_t value);
    void sendNumberingDistance(double points);
    void sendSeperatorDistance(double points);
    bool typedInteger(pf::ui::TextField* field, int64_t* value);
    bool typedPoints(pf::ui::TextField* field, const VXMeasureUnitFormatter& formatter, double* points);

    VXLineNumberingAttributesPanelOwner& owner_;
    pf::Ref<VXMeasureUnitFormatter> distanceFormatter_;
    pf::Ref<VXMeasureUnitFormatter> seperatorFormatter_;
    std::unique_ptr<pf::ui::Window> panel_;
    VXEnumPopup* restartMode_ = nullptr;
    VXLabelView* startAtCaption_ = nullptr;
    pf::ui::TextField* startAtField_ = nullptr;
    VXParagraphStepper* startAtStepper_ = nullptr;
    pf::ui::TextField* incrementField_ = nullptr;
    VXParagraphStepper* incrementStepper_ = nullptr;
    VXEnumPopup* numberingType_ = nullptr;
    VXEnumPopup* channel_ = nullptr;
    VXEnumPopup* numberWhat_ = nullptr;
    pf::ui::TextField* displayEveryField_ = nullptr;
    VXParagraphStepper* displayEveryStepper_ = nullptr;
    VXLabelView* displayEveryCaption_ = nullptr;
    VXCheckboxButton* alwaysFirst_ = nullptr;
    VXCheckboxButton* alwaysLast_ = nullptr;
    VXCheckboxButton* onlyNumbered_ = nullptr;
    VXCheckboxButton* ignoreEmpty_ = nullptr;
    VXEnumPopup* position_ = nullptr;
    pf::ui::TextField* distanceField_ = nullptr;
    VXParagraphStepper* distanceStepper_ = nullptr;
    VXEnumPopup* alignment_ = nullptr;
    VXStrokeAttributesPickerButton* seperator_ = nullptr;
    pf::ui::TextField* seperatorDistanceField_ = nullptr;
    VXParagraphStepper* seperatorDistanceStepper_ = nullptr;
    VXCharacterAttributesButton* characterAttributes_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
