#pragma once
// The colours the interface draws its own controls and views in: one table
// of roles (0 to 54) answered for the appearance and state flags, and the
// control colours of self-drawn buttons. Views store role numbers as their
// colour types and ask on every redraw; nothing is cached.

#include "attributes/colors/VXFColor.h"

#include <cstdint>

// Flags of an interface colour: built as dimmed + 2 × dark + 4 × selected
// + 8 × highlighted.
enum VXInterfaceColorFlag : uint32_t {
    VXInterfaceColorDimmed = 1,
    VXInterfaceColorDark = 2,
    VXInterfaceColorSelected = 4,
    VXInterfaceColorHighlighted = 8,
};

// The colour of the role for the flags; a role outside 0 to 54 is fully
// transparent gray.
VXFColor VXFColor_InterfaceColor(int32_t role, uint32_t flags);

// The label colour of framed buttons (role 10), pressed or not.
VXFColor VXFColor_ButtonLabel(bool pressed, bool dark);

// The accent colour of the desktop (a blue when it names none); half alpha
// when dimmed.
VXFColor VXFColor_AccentColor(bool dimmed);

// The control colours (each gray, half alpha when dimmed).
VXFColor VXFColor_ControlSecondaryText(bool dark, bool dimmed);
VXFColor VXFColor_ControlFill(bool dark, bool highlighted, bool dimmed);
VXFColor VXFColor_ControlBorder(bool dark, bool dimmed);
VXFColor VXFColor_ControlSymbol(bool selected, bool highlighted, bool dark, bool dimmed);
// The first argument is not read; callers pass four values.
VXFColor VXFColor_ControlLabel(bool unused, bool highlighted, bool dark, bool dimmed);

// The colour of story-point details: device RGB (0.29804, 0.58431, 0.91373).
VXFColor storyPointDetailsColor();
