#pragma once
// Writing the results of a bibliography scan into a text part: each
// citation becomes its verified or formatted version (or reverts to its
// temporary citation when the scan is undone), and bibliography sections
// are inserted, replaced or removed. Each change is an edit of the wrapper,
// with undo and damage, and every change of length is told to the client.

#include "text/locations/VXTextLocation.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class VXDocumentPart;
class VXElementLengthChangeNotificationClient;
class VXExternalCitation;
class VXString;

inline const QString VXBibliographySectionTag = QStringLiteral("bibliography");
inline const QString VXSubBibliographySectionTag = QStringLiteral("sub-bibliography");

// What applying citations takes: the string, the scan's items, what to apply,
// how citations are bracketed, the client told of length changes, whether
// notes and cells are entered, where the string stands and the running
// citation index (none: one of its own).
struct VXCitationApplication {
    VXString* string = nullptr;
    const pf::Array* scanItems = nullptr;
    bool applyVerification = false;
    bool applyFinalCitations = false;
    const pf::Array* citationStyleMappings = nullptr;
    char16_t bracketCharacter = 0;
    bool superscript = false;
    VXElementLengthChangeNotificationClient* client = nullptr;
    bool digInNotes = false;
    bool digInTables = false;
    const VXDocumentPart* part = nullptr;
    VXTextLocation location = VXTextLocationMakePlain(0);
    uint64_t* currentCitationIndex = nullptr;
};

// In reading order (a note's or a cell's citations where its placeholder
// stands), each citation takes the scan item at the running index, which
// grows by one per citation met. Without items every citation reverts to
// its temporary citation. A citation for which the scan has no item is
// logged and left as it is. `part` and `location` place the receiver's text
// in the document. True when anything changed.
bool applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
    const VXCitationApplication& application);

// Each citation of the text, in the order a scan's items are applied (as
// above, with notes and cells entered): what a scan sends for the text.
void forEachCitationInScanOrder(const pf::AttributedString* text, bool digInNotes, bool digInTables,
                                const std::function<void(const VXExternalCitation*)>& block);
// The same with each citation's offset in the text, or for one in a note or
// a table, the offset of that note's reference or that table.
void forEachCitationInScanOrderWithOffset(const pf::AttributedString* text, bool digInNotes, bool digInTables,
                                          const std::function<void(const VXExternalCitation*, uint64_t)>& block);
// Where each page range of the text ends (a sub-bibliography goes before
// it), in order: the n-th is the end of page range n.
std::vector<uint64_t> pageRangeEndsOfText(const pf::AttributedString* text);

// The bibliography (ending in U+0003) becomes the section tagged so in the
// range: inserted at the range's end as a section of its own, or in place
// of the tagged section there. None, or one of only its end, removes the
// tagged section.
void applyBibliographyOnRangeBibliographyStringSectionTagLengthChangeClient(VXString* string, pf::Range range,
                                                                           const pf::AttributedString* bibliography,
                                                                           const QString& sectionTag,
                                                                           VXElementLengthChangeNotificationClient* client);
// The n-th sub-bibliography (a null entry, or none, for no bibliography)
// goes to the n-th page range; the master bibliography to the whole text.
void applyMasterBibliographySubBibliographiesLengthChangeClient(VXString* string, const pf::AttributedString* master,
                                                               const pf::Array* subBibliographies,
                                                               VXElementLengthChangeNotificationClient* client);
