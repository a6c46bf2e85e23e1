#pragma once
// The view inside a value pop-up box: a length printed in the user's unit,
// small, framed, centred. With input on it takes digits and one decimal
// separator as the user types a new value; Return confirms it (text the
// unit formatter cannot read keeps the old value), Escape cancels. A key
// that is refused says why in a tip under the view.

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pf::ui {
class RefusalTip;
}

class VXRulerValuePopupView : public pf::ui::View {
public:
    VXRulerValuePopupView();
    ~VXRulerValuePopupView() override;

    // Nothing happens when the value is the one shown, nothing is typed and
    // a value was set before; otherwise typed text is dropped and, with
    // `updateDisplay`, the view resizes and redraws.
    void setValueUpdateDisplay(double value, bool updateDisplay);
    double value() const { return value_; }
    bool valueSet() const { return valueSet_; }

    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return inputEnabled_; }

    // Return confirmed a value; Escape cancelled.
    void setAction(std::function<void(VXRulerValuePopupView&)> action) { action_ = std::move(action); }
    void setCancel(std::function<void(VXRulerValuePopupView&)> cancel) { cancel_ = std::move(cancel); }
    // Called when the view's size changed, so that its window can follow.
    void setSizeChanged(std::function<void()> sizeChanged) { sizeChanged_ = std::move(sizeChanged); }
    // What a refused key does (the desktop's beep unless replaced), besides
    // the tip saying why.
    std::function<void()> beep;
    // The reason shown for the last refused key; empty once a key is taken
    // or the box is done with.
    const QString& refusal() const { return refusal_; }
    void hideRefusal();

    // The value in the user's unit, with or without the unit's name.
    QString valueString(bool withUnit) const;
    // The typed text while there is any, else the value with its unit.
    QString presentationString() const;
    bool isTyping() const { return typed_.has_value(); }
    pf::Size calculateFrameSize() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const pf::ui::KeyEvent& event) override;
    void insertText(const QString& text) override;
    void deleteBackward();
    void insertNewline();
    void cancelOperation();

private:
    void adjustFrameSize();
    void refuseKey();

    bool valueSet_ = false;
    double value_ = 0;
    std::optional<QString> typed_;
    bool inputEnabled_ = false;
    std::function<void(VXRulerValuePopupView&)> action_;
    std::function<void(VXRulerValuePopupView&)> cancel_;
    std::function<void()> sizeChanged_;
    QString refusal_;
    std::unique_ptr<pf::ui::RefusalTip> refusalTip_;
};
