#pragma once
// A modal alert: a message, an informative text and buttons, shown over a
// window (as a sheet of it) or on its own; the caller waits for the answer.
// Tests and scripted drivers answer in place of the person through a
// responder, so no alert waits on a display that nobody looks at.

#include <QString>

#include <functional>
#include <vector>

namespace pf::ui {

class Window;

class Alert {
public:
    enum class Style { Informational, Warning, Critical };

    QString messageText;
    QString informativeText;
    // In the order given; the first is the default button. None shows "OK".
    std::vector<QString> buttons;
    Style style = Style::Warning;

    // Shows the alert and answers the index of the button pressed (0 for
    // the first); over the parent as a sheet of it when one is given.
    int runModal(Window* parent = nullptr) const;

    // Answers every alert in place of the person (none: the desktop asks).
    // Answers the responder it replaces.
    using Responder = std::function<int(const Alert&)>;
    static Responder setResponder(Responder responder);
};

} // namespace pf::ui
