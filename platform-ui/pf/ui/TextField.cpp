#include "pf/ui/TextField.h"

#include "pf/ui/RefusalTip.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>

#include <utility>

namespace pf::ui {

namespace {

// Tells when the line edit takes the focus (it has no signal of its own),
// and when it is hidden (its panel closed).
class TextFieldFocusWatcher : public QObject {
public:
    TextFieldFocusWatcher(QObject* parent, std::function<void()> tookFocus, std::function<void()> hidden)
        : QObject(parent), tookFocus_(std::move(tookFocus)), hidden_(std::move(hidden))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            tookFocus_();
        else if (event->type() == QEvent::Hide)
            hidden_();
        return false;
    }

private:
    std::function<void()> tookFocus_;
    std::function<void()> hidden_;
};

} // namespace

TextField::TextField(const Rect& frame, const QString& text)
    : View(frame), edit_(new QLineEdit(nativeWidget())), refusalTip_(std::make_unique<RefusalTip>(edit_))
{
    focusWatcher_ = new TextFieldFocusWatcher(
        edit_, [this] { send(didBeginEditing); }, [this] { hideRefusalLabel(); });
    edit_->installEventFilter(focusWatcher_);
    edit_->setText(text);
    edit_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    QObject::connect(edit_, &QLineEdit::returnPressed, [this] { send(action); });
    QObject::connect(edit_, &QLineEdit::editingFinished, [this] { send(didEndEditing); });
    QObject::connect(edit_, &QLineEdit::textEdited, [this] {
        if (!edit_->accessibleDescription().isEmpty())
            showRefusal(QString());
        send(textDidChange);
    });
}

QString TextField::refusal() const { return edit_->accessibleDescription(); }

void TextField::showRefusal(const QString& reason)
{
    edit_->setAccessibleDescription(reason);
    refusalTip_->show(reason);
}

void TextField::hideRefusalLabel() { refusalTip_->hide(); }

bool TextField::isRefusalShown() const { return refusalTip_->isShown(); }

// The line edit outlives this object (its widget goes with the view's): it
// must not call back into it while it is taken down. When the field goes
// from inside one of its own callbacks, the line edit is still in the
// middle of handling the key or focus change that sent it: it is taken out
// of the view and deleted once that handling is over.
TextField::~TextField()
{
    QObject::disconnect(edit_, nullptr, nullptr, nullptr);
    edit_->removeEventFilter(focusWatcher_);
    delete focusWatcher_;
    refusalTip_.reset();
    if (*sending_ > 0) {
        edit_->hide();
        edit_->setParent(nullptr);
        edit_->deleteLater();
    }
}

void TextField::send(const std::function<void()>& callback)
{
    if (!callback)
        return;
    // The owner may destroy this field (and the callback with it) while the
    // callback runs: a copy is called, and the count outlives the field.
    std::function<void()> call = callback;
    std::shared_ptr<int> sending = sending_;
    ++*sending;
    call();
    --*sending;
}

void TextField::setTextDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    if (!dimmed) {
        // An empty palette sets no role: the field follows the desktop's again.
        edit_->setPalette(QPalette());
        return;
    }
    QPalette palette = edit_->palette();
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    palette.setColor(QPalette::Active, QPalette::Text, grey);
    palette.setColor(QPalette::Inactive, QPalette::Text, grey);
    edit_->setPalette(palette);
}

QString TextField::stringValue() const { return edit_->text(); }

void TextField::setAccessibleName(const QString& name)
{
    View::setAccessibleName(name);
    edit_->setAccessibleName(name);
}

void TextField::setStringValue(const QString& text) { edit_->setText(text); }

float TextField::floatValue() const
{
    // The leading number, as a scanner of the locale reads it.
    const QString text = edit_->text().trimmed();
    for (qsizetype end = text.size(); end > 0; --end) {
        bool ok = false;
        const float value = QLocale().toFloat(text.left(end), &ok);
        if (ok)
            return value;
    }
    return 0;
}

void TextField::setFloatValue(float value) { edit_->setText(QLocale().toString(value, 'g', 6)); }

void TextField::selectText()
{
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void TextField::setEditable(bool editable) { edit_->setReadOnly(!editable); }
bool TextField::isEditable() const { return !edit_->isReadOnly(); }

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
