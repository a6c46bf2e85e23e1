#pragma once
// The Qt widget behind a view: it hands Qt's paint, mouse, key, input
// method and drag events to its view in the view's coordinates. Inside the
// interface layer only.

#include "pf/ui/Events.h"
#include "pf/ui/View.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QHelpEvent>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace pf::ui {

class View;

// Makes assistive technologies read every view's control through
// View::accessibleControl (once; each view's construction asks).
void installAccessibleControlFactory();

class ViewWidget : public QWidget {
public:
    explicit ViewWidget(View& view);

    View& view() { return view_; }
    QStringList draggedTypes;

    // Events as the view sees them.
    MouseEvent mouseEventFrom(const QMouseEvent& event, EventType type) const;
    static uint32_t modifiersFrom(Qt::KeyboardModifiers modifiers);
    static double timestampNow();
    // Where the press a view's mouseDown handles was made, on the screen;
    // empty outside mouseDown.
    static std::optional<QPoint> pressBeingHandled();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void pressed(QMouseEvent* event);
    // A tooltip the view gives for the point of the help event: shown, or
    // hidden for an empty text; false when the view gives none.
    bool showToolTipAtPoint(const QHelpEvent& event);
    // Space on a drawn control given the focus by keys presses it; Return
    // and Down open a pop-up. True when it took the key.
    bool pressedByKey(const QKeyEvent& key);
    // A control given the focus by keys shows it with a ring.
    bool hasKeyboardFocusRing() const;
    void drawKeyboardFocus();
    KeyEvent keyEventFrom(const QKeyEvent& event, EventType type) const;

    View& view_;
    // Click counting: Qt reports a second click only, we count on.
    int clickCount_ = 0;
    qint64 lastPressTime_ = -1;   // ms, by the event's clock or, for an event without a time, ours
    bool lastPressTimed_ = false;
    QPointF lastPressPosition_;
};

// A Qt key event as views see it (for windows and monitors).
KeyEvent keyEventFromQt(const QKeyEvent& event);

// What a drag of ours ended as.
DragOperation dragOperationFromQt(Qt::DropAction action);

} // namespace pf::ui
