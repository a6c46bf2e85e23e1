#pragma once
// A one-line editable text field of the desktop (for panels and short
// entries; the document's own text is edited by the editing engine). Return
// in it sends its action.

#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace pf::ui {

class RefusalTip;

class TextField : public View {
public:
    explicit TextField(const Rect& frame, const QString& text = QString());
    ~TextField() override;

    QString stringValue() const;
    void setStringValue(const QString& text);
    // The name the field is read by; the line that takes the typing
    // carries it too.
    void setAccessibleName(const QString& name);
    // The number the text starts with, read as the user's locale writes it;
    // 0 when it starts with none.
    float floatValue() const;
    void setFloatValue(float value);
    void selectText();
    void setEditable(bool editable);
    bool isEditable() const;
    // No frame around the text: it stands in a row of its own.
    void setBordered(bool bordered);
    // The text's direction and alignment: right to left aligns it right.
    void setRightToLeft(bool rightToLeft);
    // The text drawn in the desktop's colour of disabled text while the
    // field stays editable: a value that stands in for several.
    void setTextDimmed(bool dimmed);
    bool isTextDimmed() const { return dimmed_; }
    // Says why what was typed was not taken: a tip under the field that
    // stays when the focus moves on (for ten seconds, or until the next key
    // typed in the field or the field is hidden), and the field's
    // description, which a screen reader reads, until the next key changes
    // its text. An empty reason takes both away.
    void showRefusal(const QString& reason);
    // The reason given, until the next key typed; empty when none.
    QString refusal() const;
    // Whether the tip with the reason is on screen.
    bool isRefusalShown() const;
    // Puts the text in place of the selection (at the insertion point when
    // nothing is selected), as typing would.
    void replaceSelection(const QString& text);
    // Sent when Return is pressed in the field.
    std::function<void()> action;
    // Sent when the user changed the text (not when it was set).
    std::function<void()> textDidChange;
    // Sent when editing ends: Return, or the focus leaving the field (Tab, a
    // click elsewhere). Any of these callbacks may remove the field.
    std::function<void()> didEndEditing;
    // Sent when the field takes the keyboard focus (a click or Tab into it,
    // or selectText).
    std::function<void()> didBeginEditing;

    void frameDidChange() override;

private:
    void send(const std::function<void()>& callback);
    void hideRefusalLabel();

    QLineEdit* edit_;
    bool dimmed_ = false;
    // How many callbacks of this field are running.
    std::shared_ptr<int> sending_ = std::make_shared<int>(0);
    QObject* focusWatcher_;
    std::unique_ptr<RefusalTip> refusalTip_;
};

} // namespace pf::ui
