#pragma once
// The table of commands: one row for each id of text/commands/VXCommand.h
// that gives it its selector name (the name the responders and the input
// method pass along, "copy:"), its menu title, its keys, the contexts that
// answer it and, for the movement keys, the movement it makes. The key
// bindings of the views that edit text, the Edit menu and the views'
// validation all read this table; code names a command by its id.

#include "pf/ui/Events.h"
#include "text/commands/VXCommand.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// Who answers a command: the document, the editing pane, the paged text
// view, a rich-text field (a header, a note, a cell), the small preview of
// the style editors, a side pane. What needs no window (New, Open, Quit,
// the palettes, Help) no view answers: the program's menus perform it.
enum VXCommandContext : uint32_t {
    VXCommandContextDocument = 1,
    VXCommandContextAspect = 2,
    VXCommandContextTextView = 4,
    VXCommandContextField = 8,
    VXCommandContextPreviewView = 16,
    VXCommandContextSidePane = 32,
};

// A key that runs a command: a named key, or the letter a key types
// without modifiers (key Other), with exactly these modifiers among Shift,
// Control and Alt. A function key (key Function) names its number in
// letter: 6 for F6.
struct VXKeyChord {
    pf::ui::Key key = pf::ui::Key::Other;
    char16_t letter = 0;
    uint32_t modifiers = 0;
};

// The movement a movement command makes, as the editors'
// moveSelectionEndInDirectionGranularityExtend takes it.
struct VXKeyMovement {
    int32_t direction;
    int32_t granularity;
    bool extend;
};

struct VXCommandRow {
    VXCommand command;
    const char* selector;
    // The menu's title, with its mnemonic; none for a command no menu shows.
    const char* title;
    uint32_t contexts;
    // The keys, the first the one a menu shows.
    VXKeyChord keys[8];
    std::optional<VXKeyMovement> movement;
    // A command the menus list once for each value the program has at run
    // time (a recent document, a style, a format, a palette, a table
    // command), each entry titled by its value, under an item or a menu of
    // this row's title; the context menus' entries and submenus alike.
    bool list = false;
};

// Every row, in the order of the ids.
std::span<const VXCommandRow> VXCommandRows();
const VXCommandRow& VXCommandRowOf(VXCommand command);

// The command a selector names; none for a name that is not in the table.
std::optional<VXCommand> VXCommandNamed(const QString& selector);
QString VXCommandSelector(VXCommand command);
// The menu title, its mnemonic marked with an ampersand.
QString VXCommandTitle(VXCommand command);
// The first key in the form the menus show it ("Ctrl+Shift+Z", "F6",
// "Shift+Enter"), or empty; the keys of the views that edit text (the
// arrows, the deleting keys) no menu shows.
QString VXCommandKeyEquivalent(VXCommand command);
bool VXCommandAnswers(VXCommand command, VXCommandContext context);
// The movement of a movement command, or none.
const VXKeyMovement* VXCommandMovement(VXCommand command);

// The command a key runs in the context: the first row with one of the
// key's chords that the context answers. None when the key types its text
// or goes on to the window.
std::optional<VXCommand> VXCommandForKeyEvent(const pf::ui::KeyEvent& event, VXCommandContext context);
// The same for a key equivalent: Control with a letter only.
std::optional<VXCommand> VXCommandForKeyEquivalent(const pf::ui::KeyEvent& event, VXCommandContext context);

// A view that takes the commands of its context from the keys.
class VXCommandResponder {
public:
    virtual ~VXCommandResponder() = default;
    virtual VXCommandContext commandContext() const = 0;
    // Runs the command; false when the view leaves it to the window.
    virtual bool performCommand(VXCommand command) = 0;
    // Types text the key gave.
    virtual void insertKeyText(const QString& text) = 0;
    // Sends the key on to the window's key equivalents.
    virtual void passKeyOn(const pf::ui::KeyEvent& event) = 0;
};

// The one key dispatch of the views that edit text: the command the key
// runs in the view's context is performed (or, when the view leaves it,
// passed on); a key without Control that types printable text types it;
// every other key goes on to the window.
void VXInterpretKeyEvent(VXCommandResponder& responder, const pf::ui::KeyEvent& event);
