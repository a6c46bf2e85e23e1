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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::unique_ptr<PDFReader> reader = PDFReader::read(file.readAll());
    file.close();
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
