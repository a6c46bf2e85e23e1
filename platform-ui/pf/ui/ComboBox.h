#pragma once
// A combo box of the desktop: a field the user types in, with a list of
// values to pick from. Values are objects shown and read through the combo's
// formatter; the object value is the last value picked, set, or typed and
// read.

#include "pf/ui/Formatter.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;

namespace pf::ui {

class ComboBox : public View {
public:
    explicit ComboBox(const Rect& frame);
    ~ComboBox() override;

    void setFormatter(std::unique_ptr<Formatter> formatter);
    Formatter* formatter() const { return formatter_.get(); }

    void removeAllItems();
    void addItemWithObjectValue(Ref<Object> value);
    int numberOfItems() const { return int(items_.size()); }
    // The list's text of the item, through the formatter.
    QString itemTitleAtIndex(int index) const;

    Ref<Object> objectValue() const { return value_; }
    // Shows the value through the formatter.
    void setObjectValue(Ref<Object> value);
    QString stringValue() const;
    // As the user types it: read through the formatter when Return is pressed
    // (a text the formatter refuses keeps the old value).
    void setStringValue(const QString& text);

    // A disabled combo takes neither typing nor picks.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // The name the combo is read by; the box and the line that takes the
    // typing carry it too (the box would read its value as its name).
    void setAccessibleName(const QString& name);

    // Sent when a value was picked or typed and read.
    std::function<void(ComboBox&)> action;

private:
    QString textOf(const Object* value) const;
    void pickIndex(int index);
    void commitText();

    QComboBox* combo_;
    std::unique_ptr<Formatter> formatter_;
    std::vector<Ref<Object>> items_;
    Ref<Object> value_;
};

} // namespace pf::ui
