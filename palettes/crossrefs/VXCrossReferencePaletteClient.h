#pragma once
// What the cross-reference palette asks of the document pane in front: to
// insert a bookmark or a cross-reference, and to select the next or
// previous cross-reference of a kind.

#include <cstdint>

// The kinds of reference the palette finds.
enum : uint32_t {
    VXCrossReferenceFindAny = 0,
    VXCrossReferenceFindVirtualTarget = 1,   // its target identifier names nothing in the document
    VXCrossReferenceFindChanged = 2,         // layout could not settle its text
};

class VXCrossReferencePaletteClient {
public:
    virtual ~VXCrossReferencePaletteClient() = default;
    virtual bool canInsertCrossReferences() = 0;
    virtual void insertBookmarkForCrossReferencePalette() = 0;
    virtual void insertReferenceForCrossReferencePalette() = 0;
    // Selects and shows the reference found, or beeps and keeps the selection.
    virtual void findNextReference(uint32_t kind) = 0;
    virtual void findPreviousReference(uint32_t kind) = 0;
};
