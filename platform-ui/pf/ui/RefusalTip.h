#pragma once
// Why something typed was not taken, in a tip under the widget it was typed
// into. A tool tip of the desktop's own goes as soon as the focus moves, and
// Return often hands the focus back to the text: this one stays when the
// focus moves on, for ten seconds or until it is hidden (the next key typed,
// the widget hidden).

#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace pf::ui {

class RefusalTip {
public:
    // The anchor owns the tip's window, which goes with it.
    explicit RefusalTip(QWidget* anchor);
    ~RefusalTip();
    RefusalTip(const RefusalTip&) = delete;
    RefusalTip& operator=(const RefusalTip&) = delete;

    // Shows the reason under the anchor; an empty reason hides the tip.
    void show(const QString& reason);
    void hide();
    bool isShown() const;

private:
    QLabel* makeLabel();

    QWidget* anchor_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace pf::ui
