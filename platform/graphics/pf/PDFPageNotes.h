#pragma once
// Text annotations (notes a reader shows as icons and opens) added to the
// pages of a finished PDF file: one annotation object each, and a new
// version of each page that gets some, its annotations list extended.

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <vector>

namespace pf {

class PDFIncrementalUpdate;
class PDFReader;

struct PDFPageNote {
    size_t page = 0;              // from 0, in the file's order
    double rect[4] = {0, 0, 0, 0};   // left, bottom, right, top in the page's default space
    QString text;
    QString author;
    QDateTime written;            // none when invalid
};

// False when a note's page is not in the file.
bool addPDFPageNotes(const PDFReader& reader, const std::vector<PDFPageNote>& notes, PDFIncrementalUpdate* update);

} // namespace pf
