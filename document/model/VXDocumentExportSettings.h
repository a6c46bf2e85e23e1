#pragma once
// The export choices a document keeps in its file: whether changes are
// tracked (a DOCX then asks its readers to go on tracking them) and the
// options of each export, as the export panels last left them. The document
// model and the loader of the export programs read them from the same
// dictionary, so every export of a document starts from the same choices.

#include <cstdint>

namespace pf {
class Dictionary;
}

struct VXDocumentExportSettings {
    int32_t trackChangesMode = 0;   // VXTarsinDocumentModel::kTrackChangesOff, On, Paused
    bool rtfMarkings = false;
    bool rtfLanguages = false;
    bool docxMarkings = false;
    bool docxLanguages = true;
    bool opmlContent = false;
    bool printMarkers = false;
    bool pdfOutline = false;
    bool pdfBookmarksInOutline = false;
    bool pdfSeparateTagFlows = false;
    bool pdfAnnotations = false;
};

// The choices of a document dictionary (the root of a package's main.xml);
// what it lacks keeps the value above, as a document read by the window
// does.
VXDocumentExportSettings VXDocumentExportSettingsFromDictionary(const pf::Dictionary* dictionary);
