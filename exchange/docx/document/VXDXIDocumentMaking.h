#pragma once
// The road from a DOCX file to a document package: the import made on a
// style set of the defaults of every kind, its text, notes and page size
// loaded into a document model as a saved document would be, and the
// document saved as a zipped package, so that the preview program can
// flow and draw it.

#include "pf/Error.h"

#include <QString>

class VXDXIImporter;
class VXStyleSet;

// Registers what reading and making documents needs (character database,
// fonts, notes, document format, soup models). Safe to call more than once.
void VXDXIPrepareProgram();

// The style set an imported document starts from.
pf::Ref<VXStyleSet> VXDXIImportStyleSet();

// An import of the file on that style set with the streams it starts with.
pf::Ref<VXDXIImporter> VXDXIMakeImporter(const QString& docxPath, VXStyleSet* styleSet);

// Imports the DOCX and writes the document as a zipped package; false with
// the reason (the import's error, or the saving's).
bool VXDXIWriteDocumentPackageFromDOCX(const QString& docxPath, const QString& packagePath, pf::Ref<pf::Error>* outError);
