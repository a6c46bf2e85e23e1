#pragma once
// What assistive technologies read of a control that a view draws itself
// (a button, a check box, a pop-up, a label, a bar): its kind, its name, the
// value it shows and its state. A view answers View::accessibleControl; a
// view that is no control answers the default, a plain pane that holds
// others. The name is the one given with View::setAccessibleName where
// there is one, else the control's own (its title), else its tooltip.

#include <QString>

namespace pf::ui {

class View;

enum class AccessibleRole {
    Pane,          // a view that holds others, or draws no control
    Button,
    CheckBox,
    RadioButton,
    PopUpButton,   // a button that shows its chosen item and pops up its menu
    Label,         // a text that shows and does not edit
    ToolBar,
    StatusBar,     // the bar along the window's bottom edge
    Ruler,
    Graphic,
};

struct AccessibleControl {
    AccessibleRole role = AccessibleRole::Pane;
    QString name;    // the control's own name (its title); empty: none
    QString value;   // the value shown (a pop-up's item, a field's measure)
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool mixed = false;   // a check box whose selection holds both states
    bool pressed = false;
    // Offers the bus's press action, which calls View::accessiblePress.
    bool pressable = false;
};

// Names each control under the view that has no name of its own (a field,
// a pop-up, a button or check box without a title) by the label before it
// on its line, in the same view: the nearest label that stands left of it
// (right of it where none does) within a short reach, its colon dropped.
// Labels without a letter ("%", "pt") name nothing. For views whose labels
// and controls stand side by side in rows (popovers, panels).
void nameControlsByTheirLabels(View& root);

// The control's name, value or state changed: assistive technologies that
// listen read it again. Costs nothing while none listens.
void postAccessibleControlChanged(View& view);

} // namespace pf::ui
