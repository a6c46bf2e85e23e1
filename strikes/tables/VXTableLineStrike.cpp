/*
 * Lets a table row group stand as one line among text lines, with its own rules for height,
 * selection and hit tests. The factory finds the group's rendering among the words, and the
 * constructor cuts the setup down before the base class sees it. Outside the old style,
 * calcAndSetLineHeight both stores the height and tells the rendering whether to draw its repeated
 * header, so the space reserved and the header drawn agree. The rendering may be null, and the
 * methods that use it check for that.
 */
#include "strikes/tables/VXTableLineStrike.h"

#include "strikes/glyphruns/VXCGStrike.h"

#include "foundation/logging/VXLog.h"

namespace {

constexpr uint32_t kTableLineFlag = 0x8000;
constexpr uint32_t kParagraphStartFlag = 0x1;
// A table line selected from inside reaches this far past the table's edges.
constexpr double kSelectionOverhang = 5;

VXLineStrikeSetup tableLineSetup(const VXLineStrikeSetup& given, const VXNewTableRowGroupRendering* rendering)
{
    // Starts from a default setup and copies chosen fields, so a field added to VXLineStrikeSetup
    // does not reach table lines until it is copied here.
    VXLineStrikeSetup setup;
    setup.wrappingZones = given.wrappingZones;
    setup.slop = given.slop;
    setup.startMargin = given.startMargin;
    setup.endMargin = given.endMargin;
    setup.logicalRange = given.logicalRange;
    setup.lineIsRTL = given.lineIsRTL;
    setup.alignment = given.alignment;
    // Given flags 0x3 become 0x8002: the table bit is set and the paragraph start bit cleared. The
    // rendering's flags are joined last, so the mask does not apply to them.
    setup.lineFlags = ((given.lineFlags | kTableLineFlag) & ~kParagraphStartFlag)
                      | (rendering ? rendering->tableLineFeatureFlags() : 0u);
    setup.lineSpacingMethod = given.lineSpacingMethod;
    setup.lineSpacingNumber = given.lineSpacingNumber;
    setup.lineNotes = given.lineNotes;
    return setup;
}

} // namespace

// The first match wins. Null words and words with another kind of glypher fail a cast and are
// passed over.
VXNewTableRowGroupRendering* VXTableLineStrike::rowGroupRenderingOfWords(const std::vector<pf::Ref<VXStrike>>& words)
{
    for (const pf::Ref<VXStrike>& word : words)
        if (auto* run = dynamic_cast<VXCGStrike*>(word.get()))
            if (auto* rendering = dynamic_cast<VXNewTableRowGroupRendering*>(run->glypher()))
                return rendering;
    return nullptr;
}

pf::Ref<VXTableLineStrike> VXTableLineStrike::initWithWordsNoCopy(std::vector<pf::Ref<VXStrike>> words,
                                                                  const VXLineStrikeSetup& setup)
{
    // Must come before the words are moved into the line, since the search needs them. The raw
    // pointer stays usable because the line then holds the word.
    VXNewTableRowGroupRendering* rendering = rowGroupRenderingOfWords(words);
    return pf::make<VXTableLineStrike>(std::move(words), setup, rendering);
}

VXTableLineStrike::VXTableLineStrike(std::vector<pf::Ref<VXStrike>> words, const VXLineStrikeSetup& setup,
                                     VXNewTableRowGroupRendering* renderedTable)
    : VXLineStrike(std::move(words), tableLineSetup(setup, renderedTable)), renderedTable_(renderedTable)
{
}

void VXTableLineStrike::getLeftSlop(double* leftSlop, double* rightSlop) const
{
    if (leftSlop)
        *leftSlop = 0;
    if (rightSlop)
        *rightSlop = 0;
}

// ---- heights

double VXTableLineStrike::headerHeight(bool firstInColumn) const
{
    // Zero unless the line starts a column and the group has a header to repeat.
    const VXNewTableRowGroupRendering* header = renderedTable_ ? renderedTable_->repeatingHeaderRendering() : nullptr;
    return firstInColumn && header ? header->size().height : 0;
}

void VXTableLineStrike::setLineHeight(double height)
{
    VXLog_imp(1, "VXTableLineStrike: setLineHeight should never be called for this class");
    // Stores the plain descent as the baseline, without the rounding extra that
    // calcAndSetLineHeight includes.
    if (height != lineHeight() || lineDescent() != baseline())
        storeHeightAndBaseline(height, lineDescent());
}

double VXTableLineStrike::calcLineHeight(bool firstInColumn, double, bool) const
{
    // With ascent 100, descent 0, extra 3 and a header of 20, this gives 123 at the start of a
    // column and 103 elsewhere. A divider's height is not part of it; calcAndSetLineHeight adds
    // that.
    return lineAscent() + lineDescent() + heightRoundingExtra_ + headerHeight(firstInColumn);
}

double VXTableLineStrike::calcAndSetLineHeight(bool firstInColumn, VXDivider* divider, double previousSpaceAfter,
                                               bool oldStyle)
{
    if (oldStyle)
        return VXLineStrike::calcAndSetLineHeight(firstInColumn, divider, previousSpaceAfter, oldStyle);
    // The extra counts as part of the baseline distance, not only of the height;
    // setupPDFAnchorsAndLinks shifts its y by the same amount to match.
    const double baseline = lineDescent() + heightRoundingExtra_;
    double height = lineAscent() + baseline + headerHeight(firstInColumn);
    if (divider)
        height += divider->height();
    // Done before the early return below, so the rendering learns its header state even when
    // height and baseline stay the same.
    if (renderedTable_)
        renderedTable_->setDrawsRepeatingHeader(firstInColumn);
    if (height == lineHeight() && baseline == this->baseline())
        return lineHeight();
    storeHeightAndBaseline(height, baseline);
    replaceDivider(pf::Ref<VXDivider>(divider));
    return height;
}

// ---- drawing, selection and hit tests

void VXTableLineStrike::drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                   VXRenderingDelegate* delegate)
{
    // The two delegate calls bracket the base drawing; a return added between them would leave the
    // delegate without its closing call.
    if (delegate)
        delegate->willRenderTableAtOffset(logicalOffset());
    VXLineStrike::drawStrike(context, rect, renderOptions, delegate);
    if (delegate)
        delegate->didRenderTable();
}

// Selected whole (with room on both sides), or only its trailing half when
// the selection starts inside it.
std::optional<std::vector<pf::Rect>> VXTableLineStrike::getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                          bool unifyHeight) const
{
    // Empty ranges, ranges that miss this line and requests without unified height get the base
    // class's answer.
    if (!unifyHeight || range.length == 0 || !rangeRelevantToStrike(range, leadingEdge))
        return VXLineStrike::getSelectionRegion(range, leadingEdge, unifyHeight);
    pf::Rect r = bounds();
    // The stored height includes the divider's, which the selection should not cover.
    if (divider())
        r.size.height -= divider()->height();
    r.origin.x -= kSelectionOverhang;
    r.size.width += 2 * kSelectionOverhang;
    // A table at x 100, 200 wide, is now at 95 and 210 wide. A selection starting inside it keeps
    // 105 of that, from x 200, or from x 95 when the grid runs right to left. A line of length 1
    // has no inside and stays whole.
    if (logicalLength() > 1 && range.location > logicalOffset()) {
        r.size.width /= 2;
        const bool rtl = renderedTable_ && renderedTable_->grid()->isRTL();
        if (!rtl)
            r.origin.x += r.size.width;
    }
    return std::vector<pf::Rect>{r};
}

VXCharacterEdge VXTableLineStrike::hitTestStrike(pf::Point point, bool) const
{
    const pf::Point local = pointToLocalPoint(point);
    // At width 200, x 99 is in the left half and x 100 in the right. Left to right, the left half
    // gives the leading edge; right to left swaps them. The trailing edge is one character after
    // the line's offset, whatever its logical length.
    const bool leftHalf = bounds().size.width / 2 > local.x;
    const bool leading = lineIsRTL() ? !leftHalf : leftHalf;
    return leading ? VXCharacterEdgeMake(logicalOffset(), true) : VXCharacterEdgeMake(logicalOffset() + 1, false);
}

void VXTableLineStrike::clearSpellingMarksRendering()
{
    if (renderedTable_)
        renderedTable_->clearSpellingMarksRendering();
}

void VXTableLineStrike::performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
    VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
    int64_t offsetTranslation)
{
    if (!renderedTable_ || !(layoutLineFlags() & VXLineFlagsMapTargets))
        return;
    // The sum is made in signed numbers because the translation can be negative: offset 100 with
    // -30 gives 70.
    renderedTable_->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffset(
        xrefMap, citationMap, storyPointMap, uint64_t(int64_t(logicalOffset) + offsetTranslation));
}

void VXTableLineStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                                VXRenderingDelegate* delegate)
{
    if (!renderedTable_ || !(layoutLineFlags() & VXLineFlagsPDFAnchors))
        return;
    // The line's origin is added to the caller's translation, and the rounding extra to y, so the
    // links sit where the table does.
    renderedTable_->setupPDFAnchorsAndLinks(
        context, 0, {translation.x + origin().x, translation.y + origin().y + heightRoundingExtra_}, delegate);
}
