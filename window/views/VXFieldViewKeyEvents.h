#pragma once
// The key handling every view that edits document text shares: keys that
// become insertion commands before the key bindings see them, typed
// quotes turned into the plain characters or the placeholders the text
// editor replaces by the user's typographer quotes, and the ranges an
// input method hands in.

#include "pf/Geometry.h"
#include "pf/ui/Events.h"

#include <QString>

#include <cstdint>

// The command a key stands for ahead of the key bindings, or the empty
// string. Enter alone becomes "insertEnter:" only for an editor that takes
// it; Shift+Enter is always a page break.
QString VXOverrideSelectorForKeyEvent(const pf::ui::KeyEvent& event, bool editorRespondsToInsertEnter);

// The event as it should be typed: with neither setting on, with Caps Lock
// locked, or with Option or Command held, the same event. Control with a quote key types the plain
// character. Otherwise an apostrophe or quotation mark (a geresh or
// gershayim too with the Hebrew setting) becomes the typographer
// placeholder when those quotes are on, else the plain ASCII character.
pf::ui::KeyEvent VXConvertKeyEventForSpecialFeatures(const pf::ui::KeyEvent& event, bool fixHebrewQuotes,
                                                     bool typographerQuotes);

// The characters of the quote conversion.
enum : char16_t {
    kVXApostrophe = 0x0027,
    kVXQuotationMark = 0x0022,
    kVXHebrewGeresh = 0x05F3,
    kVXHebrewGershayim = 0x05F4,
    kVXTypographerSingleQuotePlaceholder = 0xF41E,
    kVXTypographerDoubleQuotePlaceholder = 0xF41F,
};

// Whether typed characters are text: not empty, and no control character
// or delete among them.
bool VXKeyTextIsPrintable(const QString& text);

// An input method's ranges come from outside. A range in the marked text,
// kept inside the length it counts in.
pf::Range VXClampedInputRange(pf::Range range, uint64_t length);
// A replacement range that does not lie in the editable text (which stops
// before the text's closing character) is dropped (NotFound): the text goes
// to the selection.
pf::Range VXReplacementRangeInText(pf::Range range, uint64_t textLength);
