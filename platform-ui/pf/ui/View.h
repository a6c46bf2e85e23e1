#pragma once
// A rectangle of a window that draws itself and answers events. Views draw
// with the platform's graphics context, the same drawing as a PDF or PNG
// page. A view's coordinates grow upwards from its bottom left (the sense of
// page and text geometry) unless it is flipped (lists, tables: from the top
// left, growing downwards); its frame is given in its superview's sense.
//
// A view owns its subviews. Geometry, events and drawing reach the Qt
// widget that stands behind each view through this class only.

#include "pf/GraphicsContext.h"
#include "pf/Geometry.h"
#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Events.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace pf::ui {

class AccessibleText;
class Window;
class TrackingLoop;
class ViewWidget;
class Pasteboard;

enum class Cursor {
    Arrow,
    IBeam,
    PointingHand,
    Crosshair,
    OpenHand,
    ClosedHand,
    ResizeLeftRight,
    ResizeUpDown,
    ResizeDiagonal,      // bottom left to top right
    ResizeAntiDiagonal,  // top left to bottom right
    NotAllowed,
    Wait,
};

enum class DragOperation { None, Copy, Move, Link };

class View {
public:
    View();
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    void setFrame(const Rect& frame);
    Rect frame() const { return frame_; }
    Rect bounds() const { return makeRect(0, 0, frame_.size.width, frame_.size.height); }
    virtual bool isFlipped() const { return false; }
    // Called after the frame's size changed (also through a window resize).
    virtual void frameDidChange() {}
    // Called on every view of a window when it becomes or stops being the
    // main (active) window.
    virtual void windowDidChangeMainStatus() {}

    // The tree of views.
    View* addSubview(std::unique_ptr<View> view);
    std::unique_ptr<View> removeFromSuperview();
    View* superview() const { return superview_; }
    const std::vector<std::unique_ptr<View>>& subviews() const { return subviews_; }
    Window* window() const;
    void setHidden(bool hidden);
    bool isHidden() const;

    // Drawing. setNeedsDisplay asks for a drawRect of that part on the next
    // pass of the main loop; drawRect draws in the view's coordinates.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    // A view whose drawRect paints every pixel of what it is asked to draw:
    // redrawing part of it then leaves the views behind it alone.
    void setOpaque(bool opaque);
    // A view drawn into its superview's picture, as part of it, instead of
    // a picture of its own: for the many small views of a list, whose rows
    // then cost one picture for the whole list. Such a view is never
    // opaque (what stands behind it is drawn with it).
    void setDrawsIntoSuperview(bool draws);
    bool drawsIntoSuperview() const { return drawsIntoSuperview_; }
    virtual void drawRect(GraphicsContext& context, const Rect& dirtyRect);
    // The context a drawRect under way draws into (none outside drawing):
    // for drawing that names no context, as interface images do.
    static GraphicsContext* currentDrawingContext();
    // Draws the view and its subviews into a new image of its size at the
    // scale (device pixels a point), as the screen would show it.
    std::unique_ptr<GraphicsContext> drawIntoImage(double scale = 1) const;
    double backingScaleFactor() const;

    // Coordinates.
    Point convertPointToScreen(Point point) const;
    Point convertPointFromScreen(Point point) const;
    Rect convertRectToScreen(const Rect& rect) const;
    Point convertPointToView(Point point, const View* other) const;

    // Mouse. Handlers get the events of presses that began in the view; a
    // handler of mouseDown that wants the drag runs a TrackingLoop instead.
    virtual void mouseDown(const MouseEvent&) {}
    virtual void mouseDragged(const MouseEvent&) {}
    virtual void mouseUp(const MouseEvent&) {}
    virtual void rightMouseDown(const MouseEvent&) {}
    // Moves, entries and exits come while tracksMouseMoves is on.
    void setTracksMouseMoves(bool tracks);
    // A view that ignores the mouse lets every mouse event through to the
    // view behind it (its superview), which then handles the whole press.
    void setIgnoresMouseEvents(bool ignores);
    virtual void mouseMoved(const MouseEvent&) {}
    virtual void mouseEntered(const MouseEvent&) {}
    virtual void mouseExited(const MouseEvent&) {}
    // Unhandled wheel events go on to the superview (a scroll view).
    virtual void scrollWheel(const WheelEvent& event);

    // Keys and text input. A view that accepts first responder gets keys
    // while it is its window's focus. Text typed through an input method
    // comes as marked (pre-edit) text first, then as inserted text while
    // the marked text stands (which it replaces), then unmarkText; a
    // composition given up comes as empty marked text, then unmarkText.
    virtual bool acceptsFirstResponder() const { return false; }
    bool makeFirstResponder();
    bool isFirstResponder() const;
    // Gives the keyboard focus up: the window is left without a focus.
    void resignFirstResponder();
    // The answer of acceptsFirstResponder changed (a control was disabled).
    void firstResponderAcceptanceChanged();
    // Moves the focus to the next view of the window that takes it, as Tab
    // does; that view, or none.
    View* selectNextKeyView();
    // Told when the keyboard focus moves to the view or away from it (not
    // when its window goes to the background or a menu opens).
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // A key pressed with the shortcut key (Command) held comes here first;
    // answering true consumes it, false sends it on to keyDown. The
    // shortcuts of the window's menus come before both.
    virtual bool performKeyEquivalent(const KeyEvent&) { return false; }
    // A key equivalent the view takes before the window's menus while it
    // has the keyboard (a field's own Select All, Copy, Undo …, whose keys
    // the Edit menu's items also hold): it goes to performKeyEquivalent.
    virtual bool takesKeyEquivalentBeforeMenus(const KeyEvent&) const { return false; }
    // A view that does not handle a key calls View::keyDown: the key then
    // goes on to its superview and at last to its window's key equivalent.
    virtual void keyDown(const KeyEvent&) { keyWasUnhandled_ = true; }
    virtual void keyUp(const KeyEvent&) {}
    virtual void insertText(const QString&) {}
    virtual void setMarkedText(const QString&, Range /*selectedRange*/) {}
    virtual void unmarkText() {}
    // Whether a composition of the input method stands in the view's text.
    virtual bool hasMarkedText() const { return false; }
    // Tells the input method to drop the composition it is making here.
    void discardInputMethodComposition();
    // Where the input method shows its candidates: the marked text's first
    // rectangle, in the view's coordinates.
    virtual Rect firstRectForMarkedText() const { return makeRect(0, 0, 0, 0); }

    // The pointer's look over the view, and a tooltip.
    void setCursor(Cursor cursor);
    // A pointer drawn by the program: the bitmap at its pixels (`scale`
    // device pixels a point), the hot spot in points from its top left.
    void setImageCursor(const GraphicsContext& bitmap, double scale, Point hotSpot);
    void setToolTip(const QString& text);
    QString toolTip() const;
    // The name assistive technologies read for the control (its label).
    void setAccessibleName(const QString& name);
    QString accessibleName() const;
    // What assistive technologies read of the control the view draws (see
    // AccessibleControl.h); views that draw no control answer a pane.
    virtual AccessibleControl accessibleControl() const;
    // An assistive technology pressed the control (one whose
    // accessibleControl is pressable): it acts as a click on it would.
    virtual void accessiblePress() {}
    // A tooltip that depends on where the pointer rests, asked once it has
    // rested a moment at the point (view coordinates): its text and the
    // rectangle it holds for, in the same coordinates; the tip goes when
    // the pointer leaves that rectangle. An empty text shows none there. A
    // view that answers nothing leaves the point to its fixed tooltip
    // (setToolTip), and then to its superview.
    struct PointToolTip {
        QString text;
        Rect rect{};
    };
    virtual std::optional<PointToolTip> toolTipAtPoint(Point) { return std::nullopt; }
    // Views that keep a map of their pointer zones drop it here, so that it
    // is made again from their content on next use; the recursive form
    // reaches every subview too (a window drops all its maps at once).
    virtual void invalidateCursorMap() {}
    void recursivelyInvalidateCursorMap();

    // Drag and drop. A view that registers types gets the drags that carry
    // one of them; beginDragging starts a drag of its own from a mouse-down.
    // Such a drag is followed over the view to its drop even where
    // draggingEntered answered None: each update answers for its own place.
    // beginDragging answers what the drop did: a move only where the target
    // is a view of this program, else a copy (or None when refused).
    void registerForDraggedTypes(const QStringList& types);
    virtual DragOperation draggingEntered(const Pasteboard&, Point) { return DragOperation::None; }
    virtual DragOperation draggingUpdated(const Pasteboard& pasteboard, Point location)
    {
        return draggingEntered(pasteboard, location);
    }
    virtual void draggingExited() {}
    virtual bool performDragOperation(const Pasteboard&, Point) { return false; }
    DragOperation beginDragging(const Pasteboard& contents, const GraphicsContext* image, Point imageOffset);

    // Assistive technologies read a view that draws text of its own through
    // the text it names here (not owned: the owner clears it before the text
    // goes). Views without one show them no text.
    void setAccessibleText(AccessibleText* text);
    AccessibleText* accessibleText() const { return accessibleText_; }

    // A bar of drawn controls (a toolbar, a window's bottom bar) in a
    // window whose Tab stays with its text: once one of its controls is
    // given the keyboard, the keys walk and press the bar's controls
    // (KeyboardBar), and Escape calls `leave`, which gives the keyboard
    // back where it came from.
    void makeKeyboardBar(std::function<void()> leave) { keyboardBarLeave_ = std::move(leave); }
    bool isKeyboardBar() const { return static_cast<bool>(keyboardBarLeave_); }
    const std::function<void()>& keyboardBarLeave() const { return keyboardBarLeave_; }
    // A key on a control of such a bar that takes the keys itself: Tab,
    // Shift+Tab, Left and Right (mirrored right to left) give the next or
    // the previous control of the bar the keyboard. False for another key
    // or outside a bar.
    bool stepThroughKeyboardBar(const KeyEvent& key);

    // The Qt widget behind the view: for the interface layer itself.
    QWidget* nativeWidget() const;

private:
    friend class ViewWidget;
    friend class WindowWidget;
    friend class TrackingLoop;
    friend class Window;

    void applyFrameToWidget();
    void tellMainStatusChanged();
    void applySubviewFrames();
    void drawTree(GraphicsContext& context, const Rect& dirtyRect) const;
    // Calls drawRect with the context made the current one.
    void drawWithCurrentContext(GraphicsContext& context, const Rect& dirtyRect);
    // Draws the subviews that draw into this view (and theirs) over the
    // dirty rectangle, in this view's coordinates.
    void drawSubviewsDrawnIntoThis(GraphicsContext& context, const Rect& dirtyRect) const;
    // Widget ↔ view coordinates (Qt's widget pixels, top left, y down).
    Point viewPointFromWidget(double x, double y) const;
    Rect widgetRectFromView(const Rect& rect) const;

    Rect frame_;
    View* superview_ = nullptr;
    Window* window_ = nullptr;   // set on a window's content view
    std::vector<std::unique_ptr<View>> subviews_;
    std::unique_ptr<ViewWidget> widget_;
    TrackingLoop* tracking_ = nullptr;
    bool keyWasUnhandled_ = false;
    bool drawsIntoSuperview_ = false;
    AccessibleText* accessibleText_ = nullptr;
    std::function<void()> keyboardBarLeave_;
};

} // namespace pf::ui
