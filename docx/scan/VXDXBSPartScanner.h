#pragma once
// Citation scanning of one WordprocessingML part (the main document, the
// footnotes or the endnotes) as it streams through the event parser, one
// paragraph held at a time. Three passes:
// - listing: the temporary citations typed between the delimiters (even
//   across runs of one paragraph; adjacent ones form one group), the note
//   references and the section breaks, in reading order;
// - embedding: the part written anew with each listed citation replaced by
//   its formatted runs (in an "ADDIN BEC" field holding the citation as
//   typed) and the whole document's bibliography where an "ADDIN BB
//   PLACEHOLDER" field stands, or else at the end of the body; each
//   section's, when given, where an "ADDIN BSB PLACEHOLDER" field stands in
//   it, or else after its last paragraph (which gives it its section
//   properties, so that it still ends the section);
// - unscanning: formatted citations and bibliographies of an earlier
//   embedding taken back to the temporary citation and the placeholder.
// Text in deletions, runs inside fields of other programs (their
// instructions and results), hyperlinks and other containers are never
// scanned and come out as they went in. A part that does not parse, or
// nests deeper than kDXBSMaximumDepth, is refused as a whole: a part is
// never written in half.

#include "docx/scan/VXDXBSXMLNode.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Where an item was found: the main document, or a note part.
enum VXDXBSParentType : int32_t { VXDXBSInFootnotes = 1, VXDXBSInEndnotes = 2, VXDXBSInMainText = 4 };

struct VXDXBSItem {
    enum Type : int32_t { Citation = 0, FootnoteReference = 1, EndnoteReference = 2, SectionBreak = 3 };
    int32_t type = Citation;
    int32_t parentType = VXDXBSInMainText;
    QString tempCitation;    // between the delimiters; a group's joined by the separator
    QString delimited;       // as it stood, with the delimiters
    QString textContext;     // the text before it, at most the context limit
    QString noteID;          // the note that holds it, or the note a reference names
    uint64_t referenceOffset = 0;   // its running number in the document
    qsizetype indexInPart = -1;     // a citation's place among its part's citations
};

struct VXDXBSScanOptions {
    QString openingDelimiter = QStringLiteral("{");
    QString closingDelimiter = QStringLiteral("}");
    QString groupSeparator = QStringLiteral(";");
    qsizetype contextLimit = 30;
};

// What an embedding puts in: per citation of the part, in order, its
// formatted RTF, or none to leave it as typed.
struct VXDXBSEmbedding {
    std::vector<std::optional<QString>> finalCitations;
    QByteArray masterBibliographyRTF;   // main part only; empty: none
    // Main part only: one per section in order, empty for a section
    // without one; none given: no section bibliographies.
    std::vector<QByteArray> sectionBibliographiesRTF;
    char16_t bracketCharacter = 0;
    bool superscript = false;
    bool embedInFields = true;
};

class VXDXBSPartScanner {
public:
    // Each answers false with the reason when the part cannot be read.
    static bool listItems(const QByteArray& part, int32_t parentType, const VXDXBSScanOptions& options,
                          std::vector<VXDXBSItem>* items, QString* reason);
    static std::optional<QByteArray> embed(const QByteArray& part, int32_t parentType, const VXDXBSScanOptions& options,
                                           const VXDXBSEmbedding& embedding, QString* reason);
    static std::optional<QByteArray> unscan(const QByteArray& part, QString* reason);
};
