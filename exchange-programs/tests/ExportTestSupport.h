#pragma once
// Texts the export tests make by hand: list paragraphs numbered 1, 2, 3 in
// Arabic digits, which the default (bulleted) list style would not show.

#include "pf/MutableAttributedString.h"

namespace exporttest {

// Makes the paragraphs of `range` first-level items of an Arabic-numbered list.
void makeNumberedList(pf::MutableAttributedString* text, pf::Range range);

} // namespace exporttest
