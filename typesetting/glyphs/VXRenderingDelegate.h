#pragma once
// What drawing asks of the view's owner while it draws: the options of the
// document view and of printing, the colour of a change author, the
// comments to mark up, and the owner's own drawing around each box of text.
// Drawing goes on with neutral answers when there is no delegate. Fonts draw the
// marks of invisible characters from the view options, so the interface
// lives here, below the strikes that pass it down.

#include "pf/Geometry.h"
#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

// A range of a box's text under a comment, with the author colour value
// (0 to 5) of the comment's author.
class VXDocumentPart;

struct VXStrikeAnnotationMarkupRange {
    pf::Range range;
    int32_t authorColor = 0;
};

class VXRenderingDelegate {
public:
    virtual ~VXRenderingDelegate() = default;
    // Bits of what the view shows (VXShowInvisible… marks of invisible
    // characters, reference backgrounds, …).
    virtual uint32_t documentViewOptions() { return 0; }
    // Bits of what printing shows; 0x1 prints markers.
    virtual uint32_t documentPrintOptions() { return 0; }
    // The author colour value (0 to 5) of a change author, when the view
    // colours that author's changes.
    virtual std::optional<int> authorColorForChangeAuthorID(uint64_t authorID)
    {
        (void)authorID;
        return std::nullopt;
    }

    // Around the drawing of each part of the document a page shows: its
    // header, footer, main text of a column, each note, each floating element.
    virtual void willRenderDocumentPart(VXDocumentPart* part) { (void)part; }
    virtual void didRenderDocumentPart(VXDocumentPart* part) { (void)part; }
    // Around the drawing of each box of text (a strike container): its text
    // range and how many characters of its text its owner hides before it.
    virtual void willRenderContainerWithRangeContainerOffsetCorrection(pf::Range range, int64_t correction)
    {
        (void)range, (void)correction;
    }
    virtual void didRenderContainer() {}
    // Around the drawing of a table line (its offset in the text) and of
    // each of its cells (the cell index in its row group).
    virtual void willRenderTableAtOffset(uint64_t offset) { (void)offset; }
    virtual void didRenderTable() {}
    virtual void willRenderTableCellOfIndex(uint64_t index) { (void)index; }
    virtual void didRenderTableCell() {}
    // The commented ranges of the container's text to mark up.
    virtual std::vector<VXStrikeAnnotationMarkupRange> annotationLevelsForObject(pf::Object* container)
    {
        (void)container;
        return {};
    }
    // The owner's drawing behind and over the container's text (selection,
    // marked text, editor marks), in the container's space.
    virtual void drawBackgroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                             uint32_t renderOptions)
    {
        (void)container, (void)context, (void)renderOptions;
    }
    virtual void drawForegroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                             uint32_t renderOptions)
    {
        (void)container, (void)context, (void)renderOptions;
    }
    // The owner's own cursor and tooltip zones over an object (objects of
    // the view's zone classes), the translation moving the object's space
    // into the view's.
    virtual void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                             pf::Point translation)
    {
        (void)zones, (void)object, (void)translation;
    }
};

// Document view option bits: which marks of invisible characters are shown.
enum : uint32_t {
    VXShowInvisibleSpaces = 0x1,
    VXShowInvisibleTabs = 0x2,
    VXShowInvisibleParagraphEnds = 0x4,
    VXShowInvisibleLineBreaks = 0x8,
    VXShowInvisiblePageBreaks = 0x10,
    VXShowInvisibleSoftHyphens = 0x20,
    VXShowInvisibleColumnBreaks = 0x40,
    VXShowInvisibleSectionBreaks = 0x80,
    VXShowInvisiblePageStyleBreaks = 0x100,
    VXShowInvisibleAny = 0x1FF,
};

// Render option bits the fonts and strikes read.
enum : uint32_t {
    VXRenderOptionStrikeMarkup = 0x4,   // colours, lines and marks of the text, not only its glyphs
    VXRenderOptionOnScreen = 0x40,
    VXRenderOptionDarkAppearance = 0x400,
    VXRenderOptionFocused = 0x800,
};
