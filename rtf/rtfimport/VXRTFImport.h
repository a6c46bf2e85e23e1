#pragma once
// The entries of RTF import: RTF data read into model text for paste and
// stored RTF (registered behind the text model's RTF seam), and an RTF file
// read as the text and settings of a new document.

#include "structures/changes/VXChangeAuthor.h"
#include "structures/notes/VXNoteStream.h"

#include "pf/Error.h"
#include "pf/MutableAttributedString.h"

#include <QByteArray>

#include <vector>

struct VXRTFTextImportRequest;

// Registers the reader behind the text model's RTF import and the builder of
// formatted citations (VXResolvedCitationBuilder.h). Safe to call more than
// once.
void VXRTFImportRegister();

// The reader registered by VXRTFImportRegister: raises on data it cannot read.
pf::Ref<pf::AttributedString> VXRTFReadAttributedString(const VXRTFTextImportRequest& request);

// What a new document takes from an RTF file.
class VXAutotitleConfiguration;

struct VXRTFImportedDocument {
    pf::Ref<pf::MutableAttributedString> text;
    double pageWidth = 612;
    double pageHeight = 792;
    // Whether the file named its paper; one that does not keeps the new
    // document's own (the builder's Letter default is only for its text width).
    bool paperSizeGiven = false;
    bool trackChangesOn = false;
    std::vector<pf::Ref<VXChangeAuthor>> changeAuthors;
    std::vector<pf::Ref<VXNoteStream>> noteStreams;
    // What the reader mended to read the file, as one line; empty when the
    // file needed nothing.
    QString repairs;
};

// Reads the file's bytes with styles built; false with the reason in the
// error (the RTF reader's own words) when they cannot be read. With a
// configuration, the text's headings become its autotitles.
[[nodiscard]]
bool VXRTFImportDocument(const QByteArray& rtf, VXRTFImportedDocument* document, pf::Ref<pf::Error>* outError,
                         VXAutotitleConfiguration* headings = nullptr);
