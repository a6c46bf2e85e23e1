#pragma once
// The desktop's colour picker, one for the program, left open beside the
// windows: a control points its action at itself, sets the colour to start
// from and brings the panel up; each colour the user then picks is sent to
// the action, components in sRGB from 0 to 1.

#include <functional>
#include <memory>

class QColorDialog;

namespace pf::ui {

class ColorPanel {
public:
    using Action = std::function<void(double red, double green, double blue, double alpha)>;
    static ColorPanel& shared();

    // Setting the colour sends nothing to the action.
    void setColor(double red, double green, double blue, double alpha);
    // The owner, when given, is what the action reaches; releaseAction
    // clears the action only while it is still that owner's, so a control
    // that goes away cannot cut off one that took the panel after it.
    void setAction(Action action, const void* owner = nullptr)
    {
        action_ = std::move(action);
        owner_ = owner;
    }
    void releaseAction(const void* owner)
    {
        if (owner_ == owner)
            setAction(nullptr);
    }
    bool hasAction() const { return static_cast<bool>(action_); }
    void orderFront();
    bool isVisible() const;
    void close();
    // What picking a colour in the panel does: the tests pick through it.
    void pickColor(double red, double green, double blue, double alpha);

private:
    ColorPanel();
    QColorDialog* dialog();

    std::unique_ptr<QColorDialog> dialog_;
    Action action_;
    const void* owner_ = nullptr;
    bool settingColor_ = false;
};

} // namespace pf::ui
