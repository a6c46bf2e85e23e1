#pragma once
// The one entry point of each export of a whole document. The window's
// export commands and the programs that export without a window call these,
// so that a document gives the same file by every road: each export reads
// its options from the document (VXExportSource::exportSettings), and only
// the person's own preferences come as choices.

#include "docx/export/VXDXEOptions.h"
#include "plain-formats/plaintext/VXPlainTextExporter.h"

#include "pf/Error.h"

#include <QString>

#include <cstdint>

class VXEPUBSetup;
class VXExportSource;

// What an export takes from the person rather than from the document; a
// program without a window takes the preferences' defaults.
struct VXExportChoices {
    // Dots per inch of the images that become bitmaps (RTF and DOCX).
    uint64_t imageResolution = 300;
    // The file the document was read from: an EPUB book is named after it
    // when its setup names no title.
    QString documentPath;
    // Asked for beside the document's own choices, which they can only add
    // to: the heading outline of a PDF, the bookmarks in it, and the
    // comments as notes of its pages.
    bool pdfOutline = false;
    bool pdfBookmarksInOutline = false;
    bool pdfComments = false;
    // The encoding of a plain-text file, what stands for characters it
    // lacks, whether the notes follow the text and links' addresses their
    // text; an outline's links with their addresses too.
    VXPlainTextExportOptions plainText;
    bool opmlIncludeURLWithHyperlinks = false;
};

// Each answers whether the file was written whole; otherwise the file
// stands as it was, and the error (when the writer gave one) says why.
bool VXExportRTF(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError);
bool VXExportDocx(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError);
bool VXExportPDF(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError);
bool VXExportEPUB(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError);
bool VXExportPlainText(VXExportSource& source, const VXExportChoices& choices, const QString& path,
                       pf::Ref<pf::Error>* outError);
// The outline is titled with the file's name; the text under each heading
// goes with it when the document asks for it.
bool VXExportOPML(VXExportSource& source, const VXExportChoices& choices, const QString& path, pf::Ref<pf::Error>* outError);

// The DOCX options of the document: revisions asked to go on being tracked
// while changes are tracked, markers and languages as the document keeps
// them, story points as the story shows them, links in the link colour.
VXDXEOptions VXDocxOptionsForDocument(VXExportSource& source, const VXExportChoices& choices);

// The document's EPUB setup with every missing value filled in, as the EPUB
// export writes the book.
pf::Ref<VXEPUBSetup> VXPreparedEPUBSetupForDocument(VXExportSource& source, const VXExportChoices& choices);
