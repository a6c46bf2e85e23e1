#pragma once
// What the editing tests share: the program set up as one that edits and
// draws documents, the committed sample opened into a document model and
// flowed on the real layout, and reading a PDF's words back with pdftotext.

#include "text-editing/testing/HeadlessViews.h"

#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXTarsinDocumentModel.h"

#include <QString>

#include <memory>
#include <vector>

namespace editingtest {

// Registers the classes and services a program that edits and draws
// documents registers at start (safe to call more than once).
void prepareEditingProgram();

QString sourcePath(const QString& relativePath);
QString committedSamplePath();

struct OpenedDocument {
    pf::Ref<VXTarsinDocumentModel> model;
    std::unique_ptr<SampleDocumentOwner> owner;
    std::unique_ptr<HeadlessDocumentView> documentView;
};
// The package opened as a document window opens one, then flowed.
OpenedDocument openAndFlow(const QString& path);

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;   // from the page's top-left, y down
};
// The words pdftotext finds on one page (counted from 1).
std::vector<PdfWord> pdfWordsOfPage(const QString& pdf, int page);
// Runs the preview program built beside the tests; false when it fails.
bool drawWithPreviewProgram(const QString& document, const QString& pdf);

} // namespace editingtest
