#pragma once
// The desktop's key bindings of a text view: the command a key names (the
// responder's command names, "moveWordLeft:" and the like), or the empty
// string when the key types its text.

#include "pf/ui/Events.h"

#include <QString>

QString VXKeyBindingSelectorForKeyEvent(const pf::ui::KeyEvent& event);
