#pragma once
// What the quick index panel asks of the front document. Kept apart from
// the panel so that a window can serve it without reading the panel, its
// controls and the index model.

#include "find/document/VXFindAnswer.h"
#include "find/matching/VXMatchOptions.h"
#include "pf/Geometry.h"

#include <QString>

class VXIndex;
class VXIndexMark;
class VXRegex;
class VXTarsinDocumentModel;

// The front document, as the panel drives it.
class VXQuickIndexPanelClient {
public:
    virtual ~VXQuickIndexPanelClient() = default;
    // The plain text of the selection in the text being edited.
    virtual QString selectionStringForQuickIndexPanel() = 0;
    virtual VXTarsinDocumentModel* documentModelForQuickIndexPanel() = 0;
    // Inserts the mark before the selection, keeping the selected text
    // selected; false when no mark can go there.
    virtual bool insertIndexMarkForQuickIndexPanel(const VXIndexMark* mark) = 0;
    // Selects a range of the main text and shows it.
    virtual void selectMainTextRangeForQuickIndexPanel(pf::Range range) = 0;
    // Selects and shows the next match in the main text and the notes after
    // the selection, wrapping once, under the find engine's budget.
    virtual VXFindAnswer findNextForQuickIndexPanel(const VXRegex& regex, VXMatchOptions options) = 0;
    // The index the user chose last, or the first.
    virtual VXIndex* currentIndexForQuickIndexPanel() = 0;
    // The document's indexes or records changed.
    virtual void indexRecordsChangedForQuickIndexPanel() = 0;
};
