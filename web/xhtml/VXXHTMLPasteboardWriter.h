#pragma once
// The HTML that copying puts on the pasteboard beside RTF and plain text, for
// mail programs and browsers: the copied text's paragraphs, lists, runs and
// links as the book exporter writes them, with the style sheet of the
// classes they use in the page's head, headings numbered. Pictures, notes
// and references are left out or stand as "#": they need a book's
// companions.

#include "structure-operations/conversions/VXHTMLTextExport.h"

#include <QByteArray>

// The writer copying uses; registered by VXXHTMLPasteboardWriterRegister.
QByteArray VXXHTMLPasteboardData(const VXHTMLTextExportRequest& request);

void VXXHTMLPasteboardWriterRegister();
