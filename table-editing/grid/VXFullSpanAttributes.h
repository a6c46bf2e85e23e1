#pragma once
// The attributes that hold over the whole of a text, the closing
// end-of-text character included: what a cell's formatting amounts to when
// it is lifted into the table style.
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

#include <QStringList>

// Each key of `keys`, then `styleKey`, whose value runs over the whole
// string; none when no key does.
pf::Ref<pf::Dictionary> VXFullSpanOfOverridesAndStyle(const pf::AttributedString* string, const QStringList& keys,
                                                      const QString& styleKey);
// The character override keys with "characterStyle".
pf::Ref<pf::Dictionary> VXFullSpanCharacterAttributes(const pf::AttributedString* string);
// The paragraph override keys with "paragraph-style".
pf::Ref<pf::Dictionary> VXFullSpanParagraphAttributes(const pf::AttributedString* string);
