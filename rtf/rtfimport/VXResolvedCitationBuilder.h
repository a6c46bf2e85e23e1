#pragma once
// A formatted citation's RTF made into the document's own text: the text
// takes the attributes of the place where the citation stands and adds only
// what the RTF marks (bold, italic, underline, superscript, subscript, small
// capitals, a font size), or, where the bibliography setup maps a form to a
// character style, that style. Then it is enclosed in the document's bracket
// and made superscript as its settings ask. VXRTFImportRegister installs it
// as the citation model's builder (structures/citations/VXCitationScanning.h).

#include "structures/citations/VXCitationScanning.h"

#include "pf/AttributedString.h"

#include <QString>

// The citation text, or none with the reason when the RTF cannot be read
// (unbalanced groups, or whatever the RTF parser refuses).
pf::Ref<pf::AttributedString> VXBuildResolvedCitation(const VXResolvedCitationRequest& request, QString* reason);
