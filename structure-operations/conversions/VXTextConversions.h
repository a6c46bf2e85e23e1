#pragma once
// Small conversions of model text: returns as spaces, white space trimmed.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

// A copy whose returns are spaces.
pf::Ref<pf::MutableAttributedString> attributedStringByConvertingReturnToSpaces(const pf::AttributedString* text);
// Deletes the white space at the start and at the end; a text of white
// space only becomes empty.
void trimWhitespace(pf::MutableAttributedString* text);
