#pragma once
// What the window system tells a view: mouse, wheel and key events in the
// view's own coordinates, with the modifier keys held at the time.

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

namespace pf::ui {

enum Modifier : uint32_t {
    ModifierShift = 1,
    ModifierControl = 2,
    ModifierOption = 4,   // Alt
    ModifierCommand = 8,  // the shortcut key of the desktop (Control on Linux desktops is ModifierControl)
    ModifierCapsLock = 16, // Caps Lock locked (key events only)
};

enum class MouseButton { Left, Right, Middle };

enum class EventType {
    MouseDown,
    MouseDragged,
    MouseUp,
    MouseMoved,
    MouseEntered,
    MouseExited,
    ScrollWheel,
    KeyDown,
    KeyUp,
    // Sent by a tracking loop while the button is held and the mouse is still.
    Periodic,
};

struct MouseEvent {
    EventType type = EventType::MouseDown;
    Point location;          // in the view's coordinates
    Point screenLocation;    // in screen coordinates, y growing upwards
    MouseButton button = MouseButton::Left;
    int clickCount = 1;
    uint32_t modifiers = 0;
    double timestamp = 0;    // seconds since the loop started
};

struct WheelEvent {
    Point location;
    double deltaX = 0;       // points; positive to the right
    double deltaY = 0;       // points; positive upwards (away from the user)
    uint32_t modifiers = 0;
};

// Key codes the editing code tells apart; every other key comes as its text.
enum class Key {
    Other,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Return,
    Enter,
    Tab,
    Escape,
    Function,   // F1, F2, …: the number in functionKey
};

struct KeyEvent {
    EventType type = EventType::KeyDown;
    Key key = Key::Other;
    QString characters;      // what the key types, after the keyboard layout
    // The key's own character without Control or Alt (Shift still counts):
    // what the key bindings and the insertion shortcuts look at.
    QString charactersIgnoringModifiers;
    int functionKey = 0;     // 1 for F1, … with Key::Function
    uint32_t modifiers = 0;
    bool isRepeat = false;
};

} // namespace pf::ui
