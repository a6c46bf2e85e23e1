#pragma once
// The notes of a book: each note reference in the text becomes a link to
// the note's body, which comes where its stream's placement says: as a
// pop-up "aside" after the paragraph, in a notes section at the end of the
// page range's file, or in an endnotes file of its own; every body links
// back to its reference. Asides and notes at the end of a file are numbered
// afresh in each file, endnotes through the book. One exporter serves one
// writing of the book.

#include "web/xhtml/VXXHTMLExporter.h"

#include "attributes/values/VXEPUBSetup.h"
#include "structures/notes/VXNoteSpec.h"

#include <memory>

class VXNote;
class VXNoteStream;

struct VXEPUBEndnoteUnit {
    QString filename;
    QString identification;   // the note stream's
    pf::Ref<pf::MutableArray> contentElements;
};

class VXEPUBNoteExporter {
public:
    enum Placement : int32_t { Aside = 0, EndOfUnit = 1, EndOfDocument = 2 };

    VXEPUBNoteExporter();
    ~VXEPUBNoteExporter();

    void addNoteStream(VXNoteStream* stream, const VXPXNoteStreamOptions* options);
    // The reference of the note as one character that carries its link;
    // none when the note's stream is not in the book.
    pf::Ref<pf::AttributedString> noteReferenceTextForNote(VXNote* note, const pf::Dictionary* surroundingAttributes,
                                                          double referenceFrameWidth);
    void startContentUnitWithName(const QString& filename);
    // Level 1 where a page range's file begins, 0 where a paragraph does.
    void startStructureUnitLevel(int level);
    // A further file of the same structure unit: the notes written so far
    // stay where they were written and numbering goes on.
    void startNextFileOfStructureUnit();
    // The bodies due where a paragraph (0) or a file (1) ends.
    pf::Ref<pf::MutableArray> elementsForStructureUnitEnd(int level, const VXXHTMLExportContext& context);
    // The endnotes files of the streams that have notes, after the last page range.
    std::vector<VXEPUBEndnoteUnit> endnoteUnits(const VXXHTMLExportContext& context);

    // Stream names as identifiers: Latin letters, digits and "_", made
    // unique with "_2", "_3"…
    QString uniqueStreamIdentifier(const QString& name) const;
    // What the anchors of the notes and their references start with, a
    // number following.
    QStringList anchorPrefixes() const;

    struct NoteInfo;
    struct StreamInfo;

private:
    pf::Ref<pf::MutableArray> notesSection(StreamInfo& stream, size_t from, const VXXHTMLExportContext& context);
    pf::Ref<pf::MutableArray> noteBody(const NoteInfo& note, const VXXHTMLExportContext& context, bool withLinkBack);

    std::vector<std::unique_ptr<StreamInfo>> streams_;
};
