#pragma once
// Bringing texts read from older files up to the current attributed-text
// model, as far as the texts held by styles need it: header and footer texts
// written before texts carried text languages (version 0 of a spread part)
// lose the old per-character language. Turning that language into a text
// language needs the user's language registry, which comes with the text
// model; until then such runs are left without a language, as they would be
// with no default language.

#include "VXDocumentFormat.h"

#include "pf/AttributedString.h"

// The text itself, or a converted copy.
pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersion(pf::AttributedString* text, int32_t type,
                                                                     int64_t version);
