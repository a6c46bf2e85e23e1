#pragma once
// Reading an expression back from its plain-text form (the one-line form
// lists and the pasteboard show). That form writes literals unescaped and
// gives some node kinds the same text, so reading picks, for every piece,
// a node whose plain text is exactly that piece: what reads back writes the
// same text again (a word boundary for "\b" alone, a bookmark class for "\b"
// with a quantifier, a literal for anything that is no token). Groups nest at
// most 200 deep; deeper parentheses read as literal text.

#include "find/expressions/VXRegexGroup.h"

#include <QString>

pf::Ref<VXRegexGroup> VXRegexWithPlainTextRepresentation(const QString& text);
