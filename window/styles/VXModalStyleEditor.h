#pragma once
// A style editor that runs its own window modally: the caller waits until
// the person saves (or creates) or cancels.

#include "libraries/stylesets/VXStyleEditor.h"

class VXModalStyleEditor : public VXStyleEditor {
public:
    // `create` when the style is new and in no set yet; true when saved.
    virtual bool runEditingSession(bool create) = 0;
};
