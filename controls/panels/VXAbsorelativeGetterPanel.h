#pragma once
// The modal panel behind the stroke weight's "Other...": a number and
// whether it is in points or in percent of a reference size. Switching the
// kind converts the number shown. The floating palettes are disabled while
// it runs. One panel serves one question.

#include "attributes/values/VXAbsorelativeFloat.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>

class VXAbsorelativeGetterPanel {
public:
    VXAbsorelativeGetterPanel();
    ~VXAbsorelativeGetterPanel();

    // The weight entered, or none when cancelled. Without an initial weight
    // (a mixed selection) the panel starts at 100 percent.
    pf::Ref<VXAbsorelativeFloat> getAbsorelativeFloatWithInitialValuePanelTitleCaptionAbsoluteRelativeReferenceFontSizeConvertionFactor(
        const VXAbsorelativeFloat* initial, const QString& panelTitle, const QString& caption,
        const QString& absoluteTitle, const QString& relativeTitle, double referenceFontSize, double convertionFactor);

    // A number that is negative, infinite or no number at all is refused
    // with the beep; the panel stays.
    void ok();
    void cancel();
    // Converts the field when the kind chosen differs from the one shown.
    void absoluteRelativePopupAction();

    bool finishedOK() const { return finishedOK_; }
    bool lastIsAbsolute() const { return lastIsAbsolute_; }
    pf::ui::TextField* field() const { return field_; }
    pf::ui::PopUpButton* absoluteRelativePopup() const { return popup_; }
    pf::ui::Window* panel() const { return panel_.get(); }
    std::function<void()> beep;

private:
    void loadPanel();

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* field_ = nullptr;
    pf::ui::PopUpButton* popup_ = nullptr;
    class VXLabelView* caption_ = nullptr;
    bool finishedOK_ = false;
    bool lastIsAbsolute_ = true;
    double referenceFontSize_ = 0;
    double convertionFactor_ = 1;
};
