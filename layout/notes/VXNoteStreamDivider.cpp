/*
 * Builds the separator drawn above a note stream from the stream's spacing, coverage and placement
 * settings, and keeps the result on the stream so that repeated requests at one frame width share
 * one divider.
 */
#include "layout/notes/VXNoteStreamDivider.h"

#include "structures/notes/VXNoteStream.h"

namespace {

pf::Ref<VXDivider> buildDivider(const VXNoteStream* stream, double width)
{
    const double height = stream->spaceAboveSeperator() + stream->spaceBelowSeperator();
    const double linePosition = stream->spaceBelowSeperator();
    // Coverage is a percentage of the width: at width 400 and coverage 25 the rule is 100 long,
    // running from 300 to 400 when placed right and from 150 to 250 when centred.
    const double coverage = width * stream->seperatorCoverage() / 100.0;
    double start = 0;
    switch (stream->seperatorPlacment()) {
    case VXSeperatorPlacementLeft: start = 0; break;
    case VXSeperatorPlacementRight: start = width - coverage; break;
    case VXSeperatorPlacementCenter: start = (width - coverage) / 2; break;
    // No placement, or an unknown one, draws no rule but still takes up the full height.
    default: return VXDivider::initWithHeight(height, false, linePosition, 0, 0, nullptr, 0, 0);
    }
    return VXDivider::initWithHeight(height, true, linePosition, stream->seperatorLineType(),
                                     stream->seperatorLineWidth(), stream->seperatorColor(), start, start + coverage);
}

} // namespace

pf::Ref<VXDivider> generateDividerForFrameWidth(VXNoteStream* stream, double frameWidth)
{
    return generateDividerForFrameWidthIgnoreCache(stream, frameWidth, false);
}

pf::Ref<VXDivider> generateDividerForFrameWidthIgnoreCache(VXNoteStream* stream, double frameWidth, bool ignoreCache)
{
    if (!stream)
        return nullptr;
    auto* cached = dynamic_cast<VXDivider*>(stream->cacheDividerObject());
    // The width is the only key compared here; ignoreCache forces a rebuild at the same width, and
    // the new divider still replaces the cached one.
    if (cached && !ignoreCache && stream->cacheDividerFrameWidth() == frameWidth)
        return pf::Ref<VXDivider>(cached);
    pf::Ref<VXDivider> divider = buildDivider(stream, frameWidth);
    stream->setCacheDividerObjectFrameWidth(divider, frameWidth);
    return divider;
}
