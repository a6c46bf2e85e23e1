#pragma once
// What a PDF file gets after Cairo has finished it, in one incremental
// update: the fonts' Unicode maps filled (PDFUnicodeMaps) and the pages'
// notes (PDFPageNotes).

#include "pf/PDFPageNotes.h"

#include <QString>

#include <vector>

namespace pf {

class PDFGlyphTexts;

// True when the file is whole afterwards with the notes; the maps are
// left as Cairo wrote them when the file is not as expected.
bool completePDFFile(const QString& path, const PDFGlyphTexts* texts, const std::vector<PDFPageNote>& notes);

} // namespace pf
