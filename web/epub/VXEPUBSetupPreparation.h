#pragma once
// The EPUB setup an export follows: the one kept in the document, with every
// missing value filled in, the note streams' options brought in line with
// the document's streams, and the reading order rebuilt from the document's
// page ranges and merged with the order arranged before.

#include "attributes/values/VXEPUBSetup.h"

#include "pf/AttributedString.h"

class VXNoteStreamContainer;
class VXParagraphDirection;
class VXStyleSet;

struct VXEPUBSetupSources {
    const VXEPUBSetup* stored = nullptr;   // none when the document has none
    const pf::AttributedString* documentText = nullptr;
    VXNoteStreamContainer* noteStreamContainer = nullptr;
    const VXStyleSet* styleSet = nullptr;
    QString documentFilePath;   // empty for a document never saved
    QString author;
    QString category;
    VXParagraphDirection* bindingDirection = nullptr;
    bool expandStoryPointsInline = false;
};

pf::Ref<VXEPUBSetup> VXPreparedEPUBSetup(const VXEPUBSetupSources& sources);

// One element per page range, the cover and contents first, then the
// endnotes of every stream placed at the end of the book.
pf::Ref<VXPXSpine> VXRawEPUBSpine(const pf::AttributedString* text, const VXEPUBSetup* setup);
// "AT-" and the identity of the first heading in the range, or "PR-" and
// its number.
QString VXEPUBPageRangeID(const pf::AttributedString* text, pf::Range range, uint64_t index);
// About that many characters from the offset, ending at a word boundary,
// as plain text.
QString VXEPUBSpineElementExcerpt(const pf::AttributedString* text, uint64_t offset, uint64_t approximateLength);
