#pragma once
// A window of the desktop with one content view that fills it. Frames are
// in screen coordinates (points, y growing upwards).

#include "pf/Geometry.h"
#include "pf/ui/View.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace pf::ui {

class FloatingKeyboard;
class WindowWidget;

class Window {
public:
    enum Style : uint32_t {
        Borderless = 0,
        Titled = 1,
        Closable = 2,
        Resizable = 4,
        // A window above its parent that takes no focus from it (popovers,
        // borderless panels that follow a control, palettes), but while one
        // of its text fields is edited.
        Floating = 8,
        // With Floating: a panel that stands for a popover. It takes the
        // keyboard when it shows (its first field) and keeps it while it
        // shows: Tab and Shift+Tab go round its fields, Escape is offered
        // to keyEquivalent and closes it when nothing takes it there, a
        // press in another of the program's windows closes it (one in a
        // palette goes no further), and so does another window taking the
        // keyboard. When it hides the keyboard goes back to the window that
        // had it.
        KeepsKeyboard = 16,
    };

    Window(const Rect& contentRect, uint32_t style, const QString& title = QString());
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    View* setContentView(std::unique_ptr<View> view);
    View* contentView() const { return content_.get(); }

    void show();
    // Shows it and gives it the keyboard.
    void makeKeyAndShow();
    // For a window about to be run modally: the window system takes a window's
    // modality only as it is shown, so one shown plainly first would leave the
    // other windows open to keys and clicks for the whole run.
    void makeKeyAndShowModally();
    void orderOut();
    void close();
    bool isVisible() const;
    bool isKeyWindow() const;
    // A floating window has the keyboard while one of its text fields is
    // edited, and gives it back when the editing ends.
    bool holdsKeyboardForField() const;
    // Gives the window the keyboard, as keys reach a palette: a floating
    // window is lent it as a press on its first field would (the field's
    // text selected; the window itself when it has none), Tab and Shift+Tab
    // then go round its fields and Escape gives the keyboard back. Any
    // other window is activated.
    void takeKeyboard();
    // F6 and Shift+F6 in a floating window that holds the keyboard: the
    // program moves the keyboard on to its next or previous pane (true when
    // it took the key).
    static void setPaneSwitcher(std::function<bool(Window& from, bool forward)> switcher);
    // Titled windows can be the main window; floating and borderless ones
    // (palettes, popovers) cannot, and float above the others.
    bool canBecomeMain() const;
    bool isMainWindow() const;
    bool isFloating() const;
    // In a window that is not floating (a dialog, a sheet, a tool window,
    // a popover), Tab and Shift+Tab go round the window's fields, the views that take
    // the keyboard and the buttons, check boxes and pop-ups its views draw,
    // in reading order (Space presses a drawn control, Return and Down open
    // a pop-up; Return on a drawn button stays the window's). A window whose panes are reached otherwise (the document's,
    // by F6) keeps the desktop's order of its fields and views alone.
    void setTabReachesDrawnControls(bool reaches);

    void setTitle(const QString& title);
    QString title() const;
    Rect contentRect() const;
    void setContentRect(const Rect& rect);
    // A window without a shape of its own shows through where its views draw
    // nothing (popovers with rounded frames and arrows).
    void setTransparentBackground(bool transparent);
    // The opacity of the whole window, 0 to 1.
    void setAlphaValue(double alpha);
    double alphaValue() const;
    // The window this one stays above (popovers and sheets).
    void setParentWindow(Window* parent);

    // Full screen: the window covers its screen, without frame. The window
    // manager makes the change; `didChangeFullScreen` comes once the window
    // has its new size.
    bool isFullScreen() const;
    void toggleFullScreen();
    std::function<void(bool entering)> willChangeFullScreen;
    std::function<void(bool entered)> didChangeFullScreen;
    // The window went to another screen, or its screen changed its size or
    // place (a display plugged in or set to another resolution). Comes once
    // the window manager has fitted the window to it, or after a while when
    // the window's size stays.
    std::function<void()> didChangeScreen;

    // Called when the user closes the window; answering false keeps it.
    std::function<bool()> shouldClose;
    std::function<void()> didClose;
    std::function<void()> didResignKey;
    // A window that can be main became it (true) or stopped being it.
    std::function<void(bool main)> didChangeMainStatus;
    // A sheet of this window (a dialog or alert run modally above it) is
    // about to show, and has closed.
    std::function<void()> willBeginSheet;
    std::function<void()> didEndSheet;
    // A key that no view of the window handled; answering true consumes it.
    std::function<bool(const KeyEvent&)> keyEquivalent;

    // The window a Qt widget belongs to: for the interface layer.
    static Window* windowOfWidget(QWidget* widget);

    // The Qt widget behind the window: for the interface layer itself.
    QWidget* nativeWidget() const;

private:
    friend class WindowWidget;
    std::unique_ptr<View> content_;
    std::unique_ptr<WindowWidget> widget_;
    std::unique_ptr<FloatingKeyboard> keyboard_;
    uint32_t style_;
    bool tabReachesDrawnControls_ = true;
};

// While it lives, a sheet of the window shows: made as the sheet is about to
// show, it calls the window's `willBeginSheet`, and as it goes its
// `didEndSheet` (unless the window went meanwhile). Nothing without a window.
class SheetOfWindow {
public:
    explicit SheetOfWindow(Window* parent);
    ~SheetOfWindow();
    SheetOfWindow(const SheetOfWindow&) = delete;
    SheetOfWindow& operator=(const SheetOfWindow&) = delete;

private:
    QPointer<QObject> parentWidget_;
};

} // namespace pf::ui
