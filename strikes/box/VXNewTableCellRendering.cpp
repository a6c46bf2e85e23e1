/*
 * Stacks a table cell's line chunks into one vertical cluster, places it inside the padding and
 * draws it with its background, borders and placed objects. Setting a frame drives the layout,
 * which runs again only when the height differs from the last one. Layout measures the chunks from
 * the top down, then turns the result into box coordinates, where y grows upwards. Text and frame
 * are drawn by separate calls, so that borders can go over the text of neighbouring cells. The
 * passes for maps and PDF links run only for cells whose feature flags ask for them.
 */
#include "strikes/box/VXNewTableCellRendering.h"

#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/drawing/VXCellFrameDrawing.h"
#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <algorithm>

namespace {

// Line flags of the cell's text that the maps after layout and PDF links look for.
constexpr uint32_t kCellMayContainAnnotations = 0x20000;
constexpr uint32_t kCellMapTargets = 0x800 | 0x1000 | 0x80000;
constexpr uint32_t kCellPDFAnchors = 0x800 | 0x10000 | 0x40000 | 0x100000;

// Gives null for an object that is not a line chunk; callers skip such entries instead of failing.
VXLineChunk* chunkAt(const pf::Array* chunks, uint64_t index)
{
    return dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(index));
}

double bleedOf(const VXCellBorder* border)
{
    return border ? border->calculateBleed() : 0;
}

} // namespace

pf::Ref<VXNewTableCellRendering> VXNewTableCellRendering::initWithSetup(VXTableCellRenderingSetup setup)
{
    return pf::make<VXNewTableCellRendering>(std::move(setup));
}

// The base reads the setup's box before s_ moves the setup away, and cellContentHeight_ must stay
// declared after s_ because it reads from it. It keeps the natural height when the box later
// grows.
VXNewTableCellRendering::VXNewTableCellRendering(VXTableCellRenderingSetup setup)
    : VXStrikeBox(setup.box, nullptr,
                  (setup.cellLineFeatureFlags & kCellMayContainAnnotations) ? VXStrikeBoxMayContainAnnotations : 0),
      s_(std::move(setup)), cellContentHeight_(s_.box.size.height)
{
    // A cell without text gets an empty array, so the loops over the chunks need no null check.
    if (!s_.lineChunks)
        s_.lineChunks = pf::Array::create();
}

double VXNewTableCellRendering::topBleed() const
{
    // The side borders count at both ends, since they run the full height of the cell. The largest
    // bleed wins, they are not added: top 1, left 3 and right 2 give 3.
    return std::max({bleedOf(s_.topBorder.get()), bleedOf(s_.leftBorder.get()), bleedOf(s_.rightBorder.get())});
}

double VXNewTableCellRendering::bottomBleed() const
{
    return std::max({bleedOf(s_.bottomBorder.get()), bleedOf(s_.leftBorder.get()), bleedOf(s_.rightBorder.get())});
}

// Justified text spreads the lines after the first over the free height at
// one pitch.
double VXNewTableCellRendering::justifiedPitch(double available, double freeHeight) const
{
    const pf::Array* chunks = s_.lineChunks.get();
    if (chunks->count() == 0)
        return 0;
    VXLineChunk* first = chunkAt(chunks, 0);
    // The first chunk keeps its natural height, however many lines it has; only the lines of later
    // chunks are counted for the pitch.
    const double firstHeight = first ? first->calcAndSetChunkHeightDividerPreviousSpaceAfter(true, nullptr, 0) : 0;
    uint64_t lines = 0;
    for (uint64_t k = 1; k < chunks->count(); ++k)
        if (VXLineChunk* chunk = chunkAt(chunks, k))
            lines += chunk->chunkLineCount();
    // With 90 available, a first chunk of 15, a free height of 10 and 5 later lines, the pitch is
    // (90 - 25) / 5 = 13. The text then fills 80 and layout sets it 10 above the bottom padding.
    // Without later lines the pitch is 0 and goes unused.
    return lines ? (available - (firstHeight + freeHeight)) / double(lines) : 0;
}

void VXNewTableCellRendering::layout()
{
    didLayout_ = true;
    replaceStrikes(nullptr);
    const double verticalPadding = s_.topPadding + s_.bottomPadding;
    const double freeHeight = cellContentHeight_ - verticalPadding - s_.strikeHeight;
    const double available = box().size.height - verticalPadding;
    const bool justify = s_.verticalAlignment == VXCellVerticalAlignmentJustify;
    const double pitch = justify ? justifiedPitch(available, freeHeight) : 0;

    auto lines = pf::MutableArray::create();
    wrappableInlines_ = nullptr;
    double y = 0, previousSpaceAfter = 0;
    uint64_t length = 0;
    const pf::Array* chunks = s_.lineChunks.get();
    for (uint64_t k = 0; k < chunks->count(); ++k) {
        VXLineChunk* chunk = chunkAt(chunks, k);
        if (!chunk)
            continue;
        double height;
        // A chunk of 3 lines at pitch 13 takes 39. The first chunk is measured below with the same
        // arguments as in justifiedPitch, so the heights add up to what the pitch was worked out
        // from.
        if (justify && k > 0) {
            height = double(chunk->chunkLineCount()) * pitch;
            chunk->setChunkHeight(height);
        } else {
            height = chunk->calcAndSetChunkHeightDividerPreviousSpaceAfter(k == 0, nullptr, previousSpaceAfter);
        }
        chunk->addChunkLinesToArray(lines.get());
        if (chunk->hasInlines()) {
            // The array stays null for a cell without placed objects, which drawing and
            // positioning test for.
            if (!wrappableInlines_)
                wrappableInlines_ = pf::MutableArray::create();
            // Here y is the distance down from the top of the text;
            // positionWrappableInlinesInHeight turns it over once the total height is known.
            chunk->renderChunkInlinesToArrayPosition(wrappableInlines_.get(), y);
        }
        length += chunk->logicalLength();
        previousSpaceAfter = chunk->spaceAfter();
        y += height;
    }

    std::vector<pf::Ref<VXStrike>> strikes;
    for (const pf::Ref<pf::Object>& line : *lines)
        if (auto* strike = dynamic_cast<VXStrike*>(line.get()))
            strikes.emplace_back(strike);
    auto cluster = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(std::move(strikes), {0, length});
    // The advance read below is valid only after the cluster has been laid out and measured, in
    // this order.
    cluster->layout();
    cluster->calculateMeasures();
    const double linesHeight = cluster->advance().height;

    // The offset counts upwards from the bottom padding. With 90 available and lines of 50, top
    // gives 40, middle 20, and bottom or justify 0.
    double offset = 0;
    if (s_.verticalAlignment == VXCellVerticalAlignmentTop)
        offset = available - linesHeight;
    else if (s_.verticalAlignment == VXCellVerticalAlignmentMiddle)
        offset = (available - linesHeight) * 0.5;
    // Text is never set lower than the natural slack, so with a free height of 6 bottom-aligned
    // text stands 6 above the padding, not on it.
    offset = std::max(freeHeight, offset);
    cluster->translateTo(s_.leftPadding, s_.bottomPadding + offset);
    replaceStrikes(cluster);
    // Lines plus offset is the top of the text above the bottom padding, the line from which the
    // objects' frames are measured.
    positionWrappableInlinesInHeight(linesHeight + offset);
}

void VXNewTableCellRendering::positionWrappableInlinesInHeight(double height)
{
    if (!wrappableInlines_)
        return;
    for (const pf::Ref<pf::Object>& object : *wrappableInlines_)
        if (auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(object.get())) {
            // An object 10 below the top and 20 high, in a height of 90 with bottom padding 5,
            // gets y = 90 - 30 + 5 = 65. The frame is overwritten in place, so this must run once
            // on freshly measured frames.
            const pf::Rect frame = placed->placedFrame();
            placed->setFrameOrigin({frame.origin.x + s_.leftPadding,
                                    height - (frame.origin.y + frame.size.height) + s_.bottomPadding});
        }
}

void VXNewTableCellRendering::setCellHeightOrigin(double height, pf::Point origin)
{
    // The new height must be in the box before layout reads it. A first call lays out even at an
    // unchanged height; a mere move does not, because the strikes are placed relative to the box.
    if (height != box().size.height || !didLayout_) {
        setBoxHeight(height);
        layout();
    }
    if (origin.x != box().origin.x || origin.y != box().origin.y)
        setBoxOrigin(origin);
}

void VXNewTableCellRendering::setCellFrame(const pf::Rect& frame)
{
    // Only the height and origin are taken over; the frame's width is ignored.
    setCellHeightOrigin(frame.size.height, frame.origin);
}

void VXNewTableCellRendering::drawBackgroundInContext(pf::GraphicsContext* context, const pf::Rect& local,
                                                      uint32_t renderOptions) const
{
    const VXBackgroundColor* background = s_.backgroundColor.get();
    if (!background || !background->isDrawn() || !background->color())
        return;
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    VXFColorSetFillIn(context, background->color()->fColorForDarkModeForForeground(dark, false));
    DrawCellBackgroundInContext(context, local, s_.borderInset, s_.cornerRadius);
}

void VXNewTableCellRendering::drawFrameInRectContextRenderOptionsDocumentViewOptions(const pf::Rect&,
                                                                                     pf::GraphicsContext* context,
                                                                                     uint32_t renderOptions,
                                                                                     uint32_t documentViewOptions)
{
    if (!context)
        return;
    context->saveGState();
    // Borders are drawn on the box in grid coordinates, with no translation, and whatever
    // rectangle is being redrawn.
    DrawCellBordersInContext(context, renderOptions, documentViewOptions,
                             {s_.topBorder.get(), s_.rightBorder.get(), s_.bottomBorder.get(), s_.leftBorder.get(),
                              s_.rtlDiagonal.get(), s_.ltrDiagonal.get()},
                             box(), s_.borderInset, s_.cornerRadius);
    context->restoreGState();
}

void VXNewTableCellRendering::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect,
                                                                                pf::GraphicsContext* context,
                                                                                uint32_t renderOptions,
                                                                                VXRenderingDelegate* delegate)
{
    if (!context || !pf::rectIntersectsRect(box(), rect))
        return;
    context->saveGState();
    if (renderOptions & VXRenderOptionStrikeMarkup) {
        // The background is drawn in the box's own space; the inner save and restore undo the
        // shift before the base draws with the grid rectangle.
        context->saveGState();
        context->translate(box().origin.x, box().origin.y);
        drawBackgroundInContext(context, {{0, 0}, box().size}, renderOptions);
        context->restoreGState();
    }
    context->saveGState();
    VXStrikeBox::renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
    context->restoreGState();
    if ((renderOptions & VXRenderOptionStrikeMarkup) && wrappableInlines_) {
        // Placed objects have frames relative to the box, so the context is shifted again; the
        // last restore takes this back.
        context->translate(box().origin.x, box().origin.y);
        for (const pf::Ref<pf::Object>& object : *wrappableInlines_)
            if (auto* placed = dynamic_cast<VXWrappableInlineElementRendering*>(object.get())) {
                context->saveGState();
                placed->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
                context->restoreGState();
            }
    }
    context->restoreGState();
}

void VXNewTableCellRendering::addViewFeatureZones(pf::MutableArray* zones, pf::Point t, bool rtl,
                                                  VXRenderingDelegate*) const
{
    if (!zones)
        return;
    const pf::Rect& b = box();
    // For a box at x 100, 50 wide, and a translation of 10, the zone spans 158 to 163; right to
    // left, where the trailing edge is the left one, it spans 108 to 113.
    const double trailingX = t.x + b.origin.x + (rtl ? 0 : b.size.width);
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(
        VXCursorHorizontal, {{trailingX - 2, t.y + b.origin.y}, {5, b.size.height}}));
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(
        VXCursorVertical, {{t.x + b.origin.x, t.y + b.origin.y}, {b.size.width, 4}}));
}

void VXNewTableCellRendering::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                                      VXRenderingDelegate* delegate)
{
    if (s_.cellLineFeatureFlags & kCellPDFAnchors)
        setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, translation, delegate);
}

void VXNewTableCellRendering::performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap,
                                                                                        VXCitationMap* citationMap,
                                                                                        VXStoryPointMap* storyPointMap)
{
    if (!(s_.cellLineFeatureFlags & kCellMapTargets))
        return;
    // Each chunk is told where its text starts in the cell: lengths 3 and 5 give offsets 0 and 3,
    // the same counting as the cluster's logical range.
    uint64_t offset = 0;
    const pf::Array* chunks = s_.lineChunks.get();
    for (uint64_t k = 0; k < chunks->count(); ++k)
        if (VXLineChunk* chunk = chunkAt(chunks, k)) {
            chunk->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
                xrefMap, citationMap, storyPointMap, offset, 0);
            offset += chunk->logicalLength();
        }
}
