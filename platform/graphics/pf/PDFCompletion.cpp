#include "pf/PDFCompletion.h"

#include "pf/PDFGlyphTexts.h"
#include "pf/PDFIncrementalUpdate.h"
#include "pf/PDFReader.h"
#include "pf/PDFUnicodeMaps.h"

#include <QFile>

namespace pf {

bool completePDFFile(const QString& path, const PDFGlyphTexts* texts, const std::vector<PDFPageNote>& notes)
{
    if ((!texts || texts->empty()) && notes.empty())
        return true;
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return false;
    // Through a mapping: the whole file read into memory would come on top
    // of everything the drawing still holds.
    std::unique_ptr<PDFReader> reader = PDFReader::readFile(path);
    if (!reader)
        return notes.empty();
    PDFIncrementalUpdate update(*reader);
    if (texts)
        fillPDFUnicodeMaps(*reader, *texts, &update);
    if (!addPDFPageNotes(*reader, notes, &update))
        return false;
    return update.appendTo(path);
}

} // namespace pf
