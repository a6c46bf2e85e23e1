/*
 * Maps between an autotitle's title and the line its text stands in, and draws that line with its
 * marker, background or outline. Title offsets count from the title's start and line offsets from
 * the line's start; titleRange_ and lineStartOffset() share a third scale, through which the two
 * are converted. Hit tests go from line to title, while selections and strike lookups go from
 * title to line. Without a title these queries return an empty or default result, but the text is
 * still drawn and its PDF destinations are still set.
 */
#include "strikes/lines/VXAutotitleStrikeContainer.h"

#include "paragraph/drawing/VXRenderingColors.h"

#include "document/maps/VXAutotitleRenderingInfo.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <algorithm>

// The base takes the paragraph level before the model offset, the reverse of the order here; both
// are integers, so a mix-up would still compile.
VXAutotitleStrikeContainer::VXAutotitleStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                       int16_t paragraphLevel)
    : VXInlineStrikeContainer(glyphs, paragraphLevel, offsetInModel)
{
}

pf::Ref<VXAutotitleStrikeContainer> VXAutotitleStrikeContainer::initWithGlyphArrayNoCopy(
    VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, pf::Range titleRange,
    const QString& xRefTargetID, pf::Ref<pf::Object> kimboaInfo, uint64_t autotitleIdentification,
    pf::Ref<pf::Object> renderingInfo, int32_t marker)
{
    auto container = pf::make<VXAutotitleStrikeContainer>(glyphs, offsetInModel, paragraphLevel);
    // Without a title the member keeps its default, whose location hasTitle() tests for. A title
    // of 10 characters at 3 is stored as {3, 11}, so a stored title has a length of at least 1.
    if (titleRange.location != VXAutotitleNoTitle)
        container->titleRange_ = pf::makeRange(titleRange.location, titleRange.length + 1);
    container->xRefTargetID_ = xRefTargetID;
    container->kimboaInfo_ = std::move(kimboaInfo);
    container->autotitleIdentification_ = autotitleIdentification;
    container->renderingInfo_ = std::move(renderingInfo);
    container->marker_ = marker;
    return container;
}

bool VXAutotitleStrikeContainer::setKimboaInfo(pf::Ref<pf::Object> info)
{
    // The pointer test also covers two nulls. Equal information leaves the object already held in
    // place; a null on one side only counts as a change.
    if (info.get() == kimboaInfo_.get() || (info && kimboaInfo_ && info->isEqual(kimboaInfo_.get())))
        return false;
    kimboaInfo_ = std::move(info);
    return true;
}

pf::Range VXAutotitleStrikeContainer::titleOverlap()
{
    if (!hasTitle())
        return {};
    const uint64_t s = lineStartOffset();
    // The result is on the scale of titleRange_, not counted from the line's start. A line of 4
    // characters starting at 8 and a title {3, 11} overlap in {8, 4}.
    return pf::intersectionRange(pf::makeRange(s, strike() ? strike()->logicalLength() : 0), titleRange_);
}

uint64_t VXAutotitleStrikeContainer::containerLogicalOffset()
{
    const uint64_t s = lineStartOffset();
    if (!hasTitle() || titleRange_.location >= s)
        return 0;
    // The title offset at which this line begins: a line starting at 8 with the title at 3 gives
    // 5. A line starting beyond the title is held to the title's length.
    return std::min(s - titleRange_.location, titleRange_.length);
}

uint64_t VXAutotitleStrikeContainer::containerLogicalLength() { return titleOverlap().length; }

VXCharacterEdge VXAutotitleStrikeContainer::hitTestContainerPoint(pf::Point point, bool adjustForClick)
{
    if (!hasTitle() || !strike())
        return VXCharacterEdgeMake(0, true);
    // The line is moved to the origin first, because the point is relative to the container.
    strike()->translateTo(0, 0);
    const VXCharacterEdge inner = strike()->hitTestStrike(point, adjustForClick);
    // Line offset to title offset, signed because a hit in text before the title gives a negative
    // number. Offset 2 in a line starting at 8, with the title at 3, gives 2 + 8 - 3 = 7.
    const int64_t g = int64_t(inner.offset) + int64_t(lineStartOffset()) - int64_t(titleRange_.location);
    if (g <= 0)
        return VXCharacterEdgeMake(0, true);
    if (uint64_t(g) < titleRange_.length)
        return VXCharacterEdgeMake(uint64_t(g), inner.leadingEdge);
    // A hit past the title lands on the place after its last character: 10 for a stored length of
    // 11. The length is at least 1 here, so the subtraction cannot wrap.
    return VXCharacterEdgeMake(titleRange_.length - 1, true);
}

std::optional<std::vector<pf::Rect>> VXAutotitleStrikeContainer::getSelectionRectsForRange(pf::Range range,
                                                                                          bool leadingEdge,
                                                                                          bool unifyHeight)
{
    if (!hasTitle() || !strike())
        return std::nullopt;
    const pf::Range logical = containerLogicalRange();
    if (range.length != 0) {
        range = pf::intersectionRange(range, logical);
        if (range.length == 0)
            return std::nullopt;
    } else {
        // An empty range is a caret. On a trailing edge it belongs to the character before it, so
        // a caret at 5 is looked up at 4; at 0 there is no character before, and 0 itself is
        // tested.
        const uint64_t a = !leadingEdge && range.location > 0 ? range.location - 1 : range.location;
        if (!pf::locationInRange(a, logical))
            return std::nullopt;
    }
    // Title offset to line offset, signed because the title may begin on an earlier line. With the
    // title at 3 and the line at 8 the shift is -5, and title offset 6 becomes 1.
    const int64_t shift = int64_t(titleRange_.location) - int64_t(lineStartOffset());
    range.location = uint64_t(int64_t(range.location) + shift);
    return strike()->getSelectionRegion(range, leadingEdge, unifyHeight);
}

VXStrike* VXAutotitleStrikeContainer::strikeAtOffset(uint64_t offset) const
{
    // The container's range and line are reached through self(), as containerLogicalOffset() and
    // containerLogicalLength() are not const.
    VXInlineStrikeContainer* container = self();
    if (!hasTitle() || !pf::locationInRange(offset, container->containerLogicalRange()) || !container->strike())
        return nullptr;
    // The sum is formed before the subtraction and the offset is known to be in this line's range:
    // 6 + 3 - 8 = 1.
    return container->strike()->strikeAtOffset(offset + titleRange_.location - lineStartOffset());
}

VXLineStrike* VXAutotitleStrikeContainer::lineStrikeAtOffset(uint64_t offset, int64_t* offsetCorrection,
                                                             int64_t* lengthCorrection)
{
    // The corrections are cleared before any early return, so a caller that gets no line still
    // reads zeros.
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    if (!hasTitle() || !pf::locationInRange(offset, containerLogicalRange()) || !strike())
        return nullptr;
    const pf::Range overlap = titleOverlap();
    if (offsetCorrection)
        *offsetCorrection = int64_t(overlap.location) - int64_t(lineStartOffset());
    // Both corrections describe the title's part of the whole line. A line of 20 characters
    // starting at 0 with the title {3, 11} gives an offset correction of 3 and a length correction
    // of 11 - 20 = -9.
    if (lengthCorrection)
        *lengthCorrection = int64_t(overlap.length) - int64_t(strike()->logicalLength());
    return strike();
}

void VXAutotitleStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    VXLineStrike* inner = strike();
    if (!context || !inner)
        return;
    uint32_t options = uint32_t(renderOptions);
    // Marked autotitles keep their light colours: the marker is the point.
    if (marker_ != 0)
        options &= ~uint32_t(VXRenderOptionDarkAppearance);
    context->saveGState();
    // From here the line's top left corner is the origin, so the outline, the fill and the text
    // share the rectangle r.
    context->translate(atPoint.x, atPoint.y - inner->baseline());
    inner->translateTo(0, 0);
    const pf::Rect r{{0, 0}, inner->advance()};
    bool fill = false;
    if (options & VXRenderOptionOnScreen) {
        // The outline marks an autotitle without rendering information, and only on screen with
        // strike markup on.
        if ((options & VXRenderOptionStrikeMarkup) && !renderingInfo_) {
            VXFColorSetStrokeIn(context, VXFColor_DanglingMentionColor(options));
            context->setLineWidth(0.5);
            context->moveTo(r.origin);
            context->lineTo({pf::maxX(r), 0});
            context->lineTo({pf::maxX(r), pf::maxY(r)});
            context->lineTo({0, pf::maxY(r)});
            context->closePath();
            context->strokePath();
        }
        fill = marker_ != 0 || (delegate && (delegate->documentViewOptions() & 0x2000000));
    } else {
        // Away from the screen an unmarked autotitle gets no fill, and a marked one needs a
        // delegate whose print options ask for it.
        fill = marker_ != 0 && delegate && (delegate->documentPrintOptions() & 0x1);
    }
    if (fill) {
        // The marker's colour wins over the general autotitle background when both apply.
        VXFColorSetFillIn(context, marker_ != 0 ? VXMarkerType::fColorWithMarkerTypeValue(marker_)
                                                : VXFColor_AutotitleBackground(options));
        context->fillRect(r);
    }
    // The text is drawn after the fill so that it stays visible, and with the adjusted options, so
    // that a marked title's text loses the dark appearance too.
    drawInnerLineWithOwnerHooks(context, options, delegate, true);
    context->restoreGState();
}

void VXAutotitleStrikeContainer::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double,
                                                     VXRenderingDelegate* delegate)
{
    addOwnerViewFeatureZones(zones, viewTranslation, delegate);
}

void VXAutotitleStrikeContainer::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double, pf::Point translation,
                                                         VXRenderingDelegate*)
{
    VXLineStrike* line = strike();
    if (!context || !line)
        return;
    // References open the cross-reference target's name; the outline and
    // contents entries open the title's own identification. Each is set
    // when it has one, and once when the two are the same.
    const pf::Rect at{{translation.x, translation.y + line->advance().height}, {}};
    if (!xRefTargetID_.isEmpty())
        context->setPDFDestination(xRefTargetID_, at);
    // Null or other rendering information fails the cast, which leaves only the cross-reference
    // name.
    if (auto* info = dynamic_cast<VXAutotitleRenderingInfo*>(renderingInfo_.get()))
        if (!info->uniqueIdentification().isEmpty() && info->uniqueIdentification() != xRefTargetID_)
            context->setPDFDestination(info->uniqueIdentification(), at);
}
