/*
 * Wraps a QLineEdit as a view and forwards its signals to optional callbacks. Text lives only in
 * the line edit, so strings and numbers are read from it and written to it directly, with numbers
 * going through the default locale.
 */
#include "pf/ui/TextField.h"

#include <QLineEdit>
#include <QLocale>

namespace pf::ui {

TextField::TextField(const Rect& frame, const QString& text) : View(frame), edit_(new QLineEdit(nativeWidget()))
{
    edit_->setText(text);
    edit_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    // The callbacks are looked up when a signal fires, so they may be set or replaced after
    // construction, and an empty one is skipped.
    QObject::connect(edit_, &QLineEdit::returnPressed, [this] {
        if (action)
            action();
    });
    // Return sends this signal as well as loss of focus, so pressing Return can run both action
    // and didEndEditing.
    QObject::connect(edit_, &QLineEdit::editingFinished, [this] {
        if (didEndEditing)
            didEndEditing();
    });
    // textEdited, unlike textChanged, is not sent for setText(), so setStringValue() and
    // setFloatValue() do not run textDidChange.
    QObject::connect(edit_, &QLineEdit::textEdited, [this] {
        if (textDidChange)
            textDidChange();
    });
}

// The line edit outlives this object (its widget goes with the view's): it
// must not call back into it while it is taken down.
TextField::~TextField() { QObject::disconnect(edit_, nullptr, nullptr, nullptr); }

QString TextField::stringValue() const { return edit_->text(); }

void TextField::setStringValue(const QString& text) { edit_->setText(text); }

float TextField::floatValue() const
{
    // The leading number, as a scanner of the locale reads it.
    const QString text = edit_->text().trimmed();
    // Tries the whole text, then ever shorter beginnings until one parses. Where the point is the
    // decimal sign, "12.5 pt" fails until the letters are gone and gives 12.5; empty text or text
    // with no leading number gives 0.
    for (qsizetype end = text.size(); end > 0; --end) {
        bool ok = false;
        const float value = QLocale().toFloat(text.left(end), &ok);
        if (ok)
            return value;
    }
    return 0;
}

// Six significant digits are kept: 0.1234567 is shown as 0.123457, so floatValue() may not return
// exactly the value set.
void TextField::setFloatValue(float value) { edit_->setText(QLocale().toString(value, 'g', 6)); }

void TextField::selectText()
{
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void TextField::setEditable(bool editable) { edit_->setReadOnly(!editable); }

void TextField::setBordered(bool bordered) { edit_->setFrame(bordered); }

void TextField::setRightToLeft(bool rightToLeft)
{
    edit_->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    edit_->setAlignment(rightToLeft ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TextField::frameDidChange() { edit_->setGeometry(0, 0, int(frame().size.width), int(frame().size.height)); }

void TextField::replaceSelection(const QString& text)
{
    edit_->insert(text);
    if (textDidChange)
        textDidChange();
}

} // namespace pf::ui
