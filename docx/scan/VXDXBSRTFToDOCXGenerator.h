#pragma once
// Formatted citations and bibliographies arrive as RTF from the reference
// manager; this turns them into WordprocessingML for a scanned DOCX: runs
// for a citation, paragraphs for a bibliography. The runs keep the run
// properties of the place where the temporary citation stood and add what
// the RTF marks (bold, italic, underline, strike-through, superscript,
// subscript, small capitals, a size; indents and tab stops of a
// bibliography's paragraphs). A citation or bibliography "embedded in a
// field" stands in a field whose instruction names it ("ADDIN BEC" and the
// delimited temporary citation, "ADDIN BB"), so that unscanning finds it.
// RTF that cannot be read gives no elements and the reason.

#include "docx/scan/VXDXBSXMLNode.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

using VXDXBSNodes = std::vector<std::unique_ptr<VXDXBSNode>>;

struct VXDXBSCitationRequest {
    QString delimitedTempCitation;   // opening delimiter, text, closing delimiter
    QString finalCitationRTF;
    const VXDXBSNode* baseRunProperties = nullptr;   // the citation run's "w:rPr", or none
    char16_t bracketCharacter = 0;   // 0: the style encloses its own citations
    bool partialEnclose = false;
    bool suppressSuperscript = false;
    bool superscript = false;
    bool embedInField = true;
};

// The runs of a formatted citation; none with the reason when its RTF
// cannot be read.
bool VXDXBSCitationRuns(const VXDXBSCitationRequest& request, VXDXBSNodes* runs, QString* reason);

struct VXDXBSBibliographyRequest {
    QByteArray rtf;
    const VXDXBSNode* baseParagraphProperties = nullptr;   // "w:pPr" of the placeholder's paragraph
    const VXDXBSNode* baseRunProperties = nullptr;         // "w:rPr" of its last run
    const VXDXBSNode* sectionProperties = nullptr;         // "w:sectPr" the last paragraph takes over
    bool embedInField = true;
    QString fieldInstruction = QStringLiteral("ADDIN BB");
};

// The paragraphs of a bibliography (none for RTF without text).
bool VXDXBSBibliographyParagraphs(const VXDXBSBibliographyRequest& request, VXDXBSNodes* paragraphs, QString* reason);

// One plain run of the text in the run properties (a copy of them).
std::unique_ptr<VXDXBSNode> VXDXBSTextRun(const QString& text, const VXDXBSNode* runProperties);
// The place a bibliography goes: a "w:fldSimple" with the instruction
// "<prefix> PLACEHOLDER" holding an empty run.
std::unique_ptr<VXDXBSNode> VXDXBSBibliographyPlaceholder(const QString& prefix);
// A run holding one field character ("begin", "separate", "end").
std::unique_ptr<VXDXBSNode> VXDXBSFieldCharacterRun(const char* type, const VXDXBSNode* runProperties);
