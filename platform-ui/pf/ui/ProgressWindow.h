#pragma once
// A small window that shows a long operation's progress: a title line, a
// status line and a bar (0 to 100, or spinning when the amount is unknown),
// with a Cancel button when asked for. Attached to a document window it is
// that window's sheet and keeps the person from working in it; on its own
// it is a free-standing panel in the middle of the screen. Showing it never
// waits: the operation goes on and reports.

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace pf::ui {

class Window;

class ProgressWindow {
public:
    // With a parent, a sheet of it; without, a panel.
    explicit ProgressWindow(Window* parent);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setTitleText(const QString& text);
    void setStatusText(const QString& text);
    QString titleText() const;
    QString statusText() const;
    // 0 to 100.
    void setProgress(double percent);
    double progress() const;
    // A bar that spins, for work whose amount is unknown.
    void setIndeterminate(bool indeterminate);
    // Shows a Cancel button that runs the action (none hides it).
    void setCancelAction(std::function<void()> action);

    void show();
    void hide();
    bool isVisible() const;
    // Draws what changed at once, for callers that keep the main loop busy.
    void displayNow();

    // The window as the desktop knows it: for the interface layer and tests.
    QDialog* nativeDialog() const { return dialog_.get(); }

private:
    Window* parent_;
    std::unique_ptr<QDialog> dialog_;
    QLabel* title_;
    QLabel* status_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    std::function<void()> cancelAction_;
};

} // namespace pf::ui
