#pragma once
// The section inspector: where the section at the target editor's selection
// starts, its columns (count, balance, order, space above), the gutter
// between them with its line, the column background and line numbering.
// Every change goes to the target editor as one attribute key and value;
// the editor applies it with undo and has the inspector read it again.
//
// Without a target editor every control is off and shows a single-column
// section of neutral values. The measure fields read and write the user's
// unit. A typed column count outside 1 to 1023, the count already in force
// and a negative gutter width beep and send nothing.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "palettes/page-panels/VXLineNumberingAttributesPanel.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
}
class VXCheckboxButton;
class VXColumnOrderPopup;
class VXEnumPopup;
class VXFillAttributesPickerButton;
class VXMeasureUnitFormatter;
class VXParagraphStepper;
class VXSectionStartOnPopup;
class VXStrokeAttributesPickerButton;

class VXSectionAttributesUIController : public VXLineNumberingAttributesPanelOwner {
public:
    // The stepper reaches one column more than a section may have, so that
    // stepping past the last count is refused like typing it.
    static constexpr int64_t MaximumColumnCount = 1023;

    VXSectionAttributesUIController();
    ~VXSectionAttributesUIController() override;
    VXSectionAttributesUIController(const VXSectionAttributesUIController&) = delete;
    VXSectionAttributesUIController& operator=(const VXSectionAttributesUIController&) = delete;

    // The controls, made on the first request; their owner is whoever shows
    // them, or this controller while none does.
    pf::ui::View* surface();

    VXSectionAttributesUIClient* targetEditor() const { return targetEditor_; }
    void setTargetEditor(VXSectionAttributesUIClient* editor);
    bool isEnabled() const { return enabled_; }
    // Adjusts only when the flag changes.
    void setEnabled(bool enabled);
    void adjust();
    // The measures are written again in the user's new unit.
    void measureUnitsChanged();

    // ---- the actions, one per control ----
    void columnCountFieldAction();
    void columnCountStepperAction();
    void balanceColumnsAction();
    void gutterWidthFieldAction();
    void gutterWidthStepperAction();
    void gutterLineAction();
    void gutterLineTopDistanceAction();
    void gutterLineBottomDistanceAction();
    void backgroundColorAction();
    void columnOrderAction();
    void sectionStartOnAction();
    void spaceAboveColumnAction();
    void lineNumberingAction();

    // ---- the line numbering panel's owner ----
    void setCurrentLineNumbering(const pf::Ref<VXLineNumbering>& numbering) override;
    pf::Ref<VXLineNumbering> getCurrentLineNumbering() override;
    void setCurrentLineNumberingStartAt(int64_t startAt) override;
    bool canModifyStartAt() override;
    int64_t lineNumberingStartAt() override;
    // Null until the popup's edit item first opens it.
    VXLineNumberingAttributesPanel* lineNumberingPanel() const { return lineNumberingPanel_.get(); }

    // ---- the controls, for the tests ----
    VXSectionStartOnPopup* sectionStartOnPopup() { return surface(), sectionStartOn_; }
    pf::ui::TextField* columnCountField() { return surface(), columnCountField_; }
    VXParagraphStepper* columnCountStepper() { return surface(), columnCountStepper_; }
    VXCheckboxButton* balanceColumnsCheckbox() { return surface(), balanceColumns_; }
    VXColumnOrderPopup* columnOrderPopup() { return surface(), columnOrder_; }
    pf::ui::TextField* spaceAboveColumnField() { return surface(), spaceAbove_; }
    pf::ui::TextField* gutterWidthField() { return surface(), gutterWidthField_; }
    VXParagraphStepper* gutterWidthStepper() { return surface(), gutterWidthStepper_; }
    VXStrokeAttributesPickerButton* gutterLinePicker() { return surface(), gutterLine_; }
    pf::ui::TextField* gutterLineTopDistanceField() { return surface(), gutterTop_; }
    pf::ui::TextField* gutterLineBottomDistanceField() { return surface(), gutterBottom_; }
    VXFillAttributesPickerButton* backgroundColorPicker() { return surface(), background_; }
    VXEnumPopup* lineNumberingPopup() { return surface(), lineNumbering_; }

private:
    void buildSurface();
    void adjustToAttributes(const VXEffectiveSectionAttributes* attributes, bool enable);
    void adjustColumns(const VXEffectiveSectionAttributes* attributes, bool enable);
    void adjustLineNumbering(const VXEffectiveSectionAttributes* attributes);
    // "Edit Attributes..." closes the menu only where the client can edit them.
    void setupLineNumberingPopup();
    void setCurrentColumnCount(int64_t count);
    // Beeps and shows the values in force again.
    void refuse();
    // Only controls that are on send: not while the palette is off, nor
    // while the client is blocked.
    bool canSend() const { return targetEditor_ && controlsOn_; }
    void send(const QString& key, const pf::Ref<pf::Object>& value);
    void sendMeasure(pf::ui::TextField* field, const QString& key);
    void showMeasure(pf::ui::TextField* field, double points);
    void showText(pf::ui::TextField* field, const QString& text);
    // The field still reads what the inspector last wrote into it.
    bool isUnchanged(const pf::ui::TextField* field) const;
    // A measure typed in the user's unit, in points; none when unreadable.
    // The field's measure in points; none, with the refusal shown at the
    // field, when it reads as none or lies outside least..most.
    std::optional<double> typedMeasure(pf::ui::TextField* field, double least = -HUGE_VAL, double most = HUGE_VAL) const;

    VXSectionAttributesUIClient* targetEditor_ = nullptr;
    bool enabled_ = true;
    bool controlsOn_ = false;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    pf::NotificationCenter::Token unitsObserver_{};
    std::unique_ptr<pf::ui::View> keptSurface_;
    pf::ui::View* surface_ = nullptr;
    VXSectionStartOnPopup* sectionStartOn_ = nullptr;
    pf::ui::TextField* columnCountField_ = nullptr;
    VXParagraphStepper* columnCountStepper_ = nullptr;
    VXCheckboxButton* balanceColumns_ = nullptr;
    VXColumnOrderPopup* columnOrder_ = nullptr;
    pf::ui::TextField* spaceAbove_ = nullptr;
    pf::ui::TextField* gutterWidthField_ = nullptr;
    VXParagraphStepper* gutterWidthStepper_ = nullptr;
    VXStrokeAttributesPickerButton* gutterLine_ = nullptr;
    pf::ui::TextField* gutterTop_ = nullptr;
    pf::ui::TextField* gutterBottom_ = nullptr;
    VXFillAttributesPickerButton* background_ = nullptr;
    VXEnumPopup* lineNumbering_ = nullptr;
    std::unique_ptr<VXLineNumberingAttributesPanel> lineNumberingPanel_;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
};
