#pragma once
// The road from a DOCX file to a document package: the import made on a
// style set of the defaults of every kind, its text, notes and page size
// loaded into a document model as a saved document would be, and the
// document saved as a zipped package, so that the preview program can
// flow and draw it.

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

#include <QString>
#include <QStringList>

class VXAutotitleConfiguration;
class VXDXIImporter;
class VXStyleSet;

// Registers what reading and making documents needs beyond a program's
// start-up (the document format that writes packages, notes made as an
// editing session makes them, the edit delegate of the import's style
// set). A program calls it after its start-up, a test program in its
// environment; calling it again registers the same again.
void VXDXIPrepareProgram();

// The style set an imported document starts from.
pf::Ref<VXStyleSet> VXDXIImportStyleSet();

// An import of the file on that style set with the streams it starts with;
// with a configuration, the main text's headings become its autotitles.
pf::Ref<VXDXIImporter> VXDXIMakeImporter(const QString& docxPath, VXStyleSet* styleSet,
                                         VXAutotitleConfiguration* headings = nullptr);

// Imports the DOCX and writes the document as a zipped package; false with
// the reason (the import's error, or the saving's). What the import cut or
// read in another form goes, a line each, into importCuts when given. Needs
// the registrations of VXDXIPrepareProgram.
[[nodiscard]]
bool VXDXIWriteDocumentPackageFromDOCX(const QString& docxPath, const QString& packagePath, pf::Ref<pf::Error>* outError,
                                       QStringList* importCuts = nullptr);

// Writes a document of the text, its notes in those streams (none: no
// notes), as a zipped package; on the paper given, made upright (a turned
// page is its section's orientation), or the new document's when none is;
// its autotitles in the configuration given, else in a new default one;
// its tracked changes shown, or shown as accepted ("Final").
bool VXDXIWriteDocumentPackageFromText(const pf::AttributedString* text, pf::Array* noteStreams, VXStyleSet* styleSet,
                                       const QString& packagePath, pf::Ref<pf::Error>* outError,
                                       pf::Size paper = pf::Size{}, VXAutotitleConfiguration* headings = nullptr,
                                       bool showsChanges = true);
