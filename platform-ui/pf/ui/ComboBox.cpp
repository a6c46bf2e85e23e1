/*
 * Keeps the values as objects in items_ and value_, while the QComboBox holds only their texts,
 * made by textOf. A pick and a typed text both end in setObjectValue followed by the action;
 * setObjectValue alone sends nothing. Positions in items_ and in the QComboBox must match, because
 * a pick arrives as an index.
 */
#include "pf/ui/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace pf::ui {

// The view's native widget is the parent and deletes the combo, hence the plain pointer.
ComboBox::ComboBox(const Rect& frame) : View(frame), combo_(new QComboBox(nativeWidget()))
{
    combo_->setEditable(true);
    // Typed text is read by the formatter; the list is the combo's own.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    // Qt sends activated for the user's choices only, so changes made by the program do not come
    // back through pickIndex.
    QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), [this](int index) { pickIndex(index); });
    QObject::connect(combo_->lineEdit(), &QLineEdit::returnPressed, [this] { commitText(); });
}

ComboBox::~ComboBox() = default;

void ComboBox::setFormatter(std::unique_ptr<Formatter> formatter)
{
    formatter_ = std::move(formatter);
    // The texts were made with the former formatter, so the list and the field are both written
    // again from the objects.
    for (int i = 0; i < numberOfItems(); ++i)
        combo_->setItemText(i, itemTitleAtIndex(i));
    combo_->setEditText(textOf(value_.get()));
}

QString ComboBox::textOf(const Object* value) const
{
    if (!value)
        return QString();
    return formatter_ ? formatter_->stringForObjectValue(value) : value->description();
}

void ComboBox::removeAllItems()
{
    items_.clear();
    combo_->clear();
}

void ComboBox::addItemWithObjectValue(Ref<Object> value)
{
    combo_->addItem(textOf(value.get()));
    items_.push_back(std::move(value));
    // Qt makes the first item added to an empty combo current and copies its text into the field;
    // this puts the text of the actual value back.
    combo_->setEditText(textOf(value_.get()));
}

QString ComboBox::itemTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfItems() ? textOf(items_[size_t(index)].get()) : QString();
}

void ComboBox::setObjectValue(Ref<Object> value)
{
    value_ = std::move(value);
    combo_->setEditText(textOf(value_.get()));
}

void ComboBox::setEnabled(bool enabled) { combo_->setEnabled(enabled); }
bool ComboBox::isEnabled() const { return combo_->isEnabled(); }

void ComboBox::setAccessibleName(const QString& name)
{
    View::setAccessibleName(name);
    combo_->setAccessibleName(name);
    combo_->lineEdit()->setAccessibleName(name);
}

QString ComboBox::stringValue() const { return combo_->currentText(); }

void ComboBox::setStringValue(const QString& text)
{
    combo_->setEditText(text);
    // Takes the same path as Return, so the action is sent here too.
    commitText();
}

void ComboBox::pickIndex(int index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    // The value is stored before the action runs, so the action can read it from objectValue.
    setObjectValue(items_[size_t(index)]);
    if (action)
        action(*this);
}

void ComboBox::commitText()
{
    Ref<Object> read;
    if (formatter_ && !formatter_->getObjectValueForString(&read, combo_->currentText())) {
        // A refused text is replaced by that of the value still held, and no action is sent.
        combo_->setEditText(textOf(value_.get()));
        return;
    }
    setObjectValue(formatter_ ? read : Ref<Object>());
    if (action)
        action(*this);
}

} // namespace pf::ui
