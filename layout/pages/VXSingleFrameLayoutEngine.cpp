/*
 * Stacks the lines of one text from top to bottom in a frame and derives the frame's height,
 * strike and chunks from them. runLayout asks the line provider for a line at the current
 * character offset, places the wrapped objects the line brings, measures it and pushes it, which
 * moves the running height and character count on. Placing an object makes the same offset be set
 * again, now with wrapping zones. The results read that shared state, so they come after
 * runLayout; buildFrameStrike and detacheLines empty the line array, while the heights, counts and
 * placed objects stay.
 */
#include "layout/pages/VXSingleFrameLayoutEngine.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXListStatus.h"
#include "text/locations/VXTextLocation.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "pf/Number.h"

#include <algorithm>

namespace {

// Heights are sums of many lines: a room measured as the same sum in
// another order still holds them.
constexpr double kRoomTolerance = 1e-6;

} // namespace

// Width and mode are chosen by the same test, so they agree: a width of 0, a negative one or one
// that is no number gives the unbounded width and single-line mode together, while 200 gives 200
// and ordinary wrapping.
VXSingleFrameLayoutEngine::VXSingleFrameLayoutEngine(double frameWidth, VXLineProviderImp* lineProvider,
                                                     VXPageInfoProvider* pageInfoProvider)
    : frameWidth_(frameWidth > 0 ? frameWidth : UnboundedWidth),
      lineProvider_(lineProvider),
      pageInfoProvider_(pageInfoProvider),
      lines_(pf::MutableArray::create()),
      singleLineMode_(!(frameWidth > 0))
{
}

pf::Ref<VXSingleFrameLayoutEngine> VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(
    double frameWidth, VXLineProviderImp* lineProvider, VXPageInfoProvider* pageInfoProvider)
{
    return pf::make<VXSingleFrameLayoutEngine>(frameWidth, lineProvider, pageInfoProvider);
}

pf::Ref<VXSingleFrameLayoutEngine> VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderParametersPageInfoProvider(
    double frameWidth, const VXLineProviderParameters& parameters, VXPageInfoProvider* pageInfoProvider)
{
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    return initWithFrameWidthLineProviderPageInfoProvider(frameWidth, provider.get(), pageInfoProvider);
}

double VXSingleFrameLayoutEngine::frameHeightForTextFrameWidth(const pf::AttributedString* text, double frameWidth)
{
    double height = 0;
    layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
        VXFrameTextLayout{.text = text, .frameWidth = frameWidth, .frameHeight = &height});
    return height;
}

pf::Ref<VXVerticalStrikeCluster> VXSingleFrameLayoutEngine::
    layoutTextInFrameWidthAutotitleMapLayoutOwnerVariableProviderPageInfoProviderNoteStateDoAutotitlesInTablesWrappableInlinesFrameHeightExpandStoryPointsInline(
        const VXFrameTextLayout& layout)
{
    VXLineProviderParameters parameters;
    parameters.text = layout.text;
    parameters.layoutOwner = layout.layoutOwner;
    parameters.variableProvider = layout.variableProvider;
    parameters.autotitleResolver = layout.autotitleMap;
    parameters.doAutotitlesInTables = layout.doAutotitlesInTables;
    parameters.expandStoryPointsInline = layout.expandStoryPointsInline;
    parameters.baseTextLocationForLines = VXTextLocationMakePlain(0);
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    auto engine =
        initWithFrameWidthLineProviderPageInfoProvider(layout.frameWidth, provider.get(), layout.pageInfoProvider);
    engine->runLayout(layout.noteState);
    pf::Ref<VXVerticalStrikeCluster> strike = engine->buildFrameStrike();
    // buildFrameStrike has taken the lines by now, but neither result needs them: the renderings
    // come from the placed objects and the height from the running sum. An empty text stores a
    // null array and a height of 0.
    if (layout.wrappableInlines)
        *layout.wrappableInlines = engine->renderedWrappableInlines();
    if (layout.frameHeight)
        *layout.frameHeight = engine->frameHeight();
    return strike;
}

void VXSingleFrameLayoutEngine::startColumn()
{
    pushedLines_.clear();
    verticalAdvance_ = firstParagraphHeight_ = previousSpaceAfter_ = 0;
    frameCharacterCount_ = 0;
}

// The empty line array marks the first line of the frame, and previousSpaceAfter_ is what the last
// pushed line left, so a line has to be measured before it is pushed.
double VXSingleFrameLayoutEngine::measureLine(VXLineStrike* line) const
{
    return line->calcAndSetLineHeight(lines_->count() == 0, nullptr, previousSpaceAfter_, useOldStyleLineSpacing_);
}

void VXSingleFrameLayoutEngine::runLayout(VXNoteState* noteState)
{
    if (!lineProvider_)
        return;
    auto listStatus = VXListStatus::create();
    listStatus->resetStatus();
    const uint64_t length = lineProvider_->textLength();
    lineFeatureFlagsUnion_ = 0;
    insideFirstParagraph_ = true;
    lineProvider_->lineProviderStart();
    lineProvider_->setColumnWidth(frameWidth_);
    startColumn();
    lastWrappableInlineOffsetPlusOne_ = 0;

    pf::Ref<VXLineStrike> previous;
    for (uint64_t offset = 0; offset < length;) {
        pf::Ref<VXLineWrappingZones> zones = wrappingZones_ ? probeForWrappingZoneHeight(verticalAdvance_, 0) : nullptr;
        uint32_t flags = 0;
        pf::Ref<VXLineStrike> line = lineProvider_->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, noteState, previous.get(), zones.get(), pageInfoProvider_, false, &flags);
        if (singleLineMode_)
            line->removeSlop();
        // The line's objects now stand in the frame: set it again around them.
        if ((flags & VXLineFlagWrappableInlines) && handleWrappableInlinesWithLineLineFlagsLineOffset(line.get(), flags, offset))
            continue;
        double height = measureLine(line.get());
        if (wrappingZones_) {
            // The zones beside the whole height of the line may differ from
            // those at its top; its notes were counted already.
            pf::Ref<VXLineWrappingZones> beside = probeForWrappingZoneHeight(verticalAdvance_, height);
            if (!VXObjectsOrNilsEqual(beside.get(), line->wrappingZones())) {
                line = lineProvider_->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
                    offset, nullptr, previous.get(), beside.get(), pageInfoProvider_, false, &flags);
                if (singleLineMode_)
                    line->removeSlop();
                height = measureLine(line.get());
            }
        }
        if (line->logicalLength() == 0 && !(line->wrappingZones() && height > 0)) {
            // A line that takes no character moves the text on only by
            // standing beside an object (then the next line stands lower);
            // any other would be made again and again.
            VXLog_imp(1, "VXSingleFrameLayoutEngine: no line could be set at offset %lu of %lu", offset, length);
            break;
        }
        pushLineLineFlagsLineHeight(line.get(), flags, height);
        offset += line->logicalLength();
        if (flags & VXLineFlagParagraphStart) {
            if (flags & VXLineFlagListSymbol)
                listStatus->stepListSymbol(dynamic_cast<VXListSymbol*>(line->listSymbol()));
            else if (listStatus->isDirty())
                listStatus->resetStatus();
        }
        previous = line;
    }
}

void VXSingleFrameLayoutEngine::pushLineLineFlagsLineHeight(VXLineStrike* line, uint32_t flags, double height)
{
    lines_->addObject(pf::Ref<pf::Object>(line));
    pushedLines_.push_back({height, line->logicalLength()});
    verticalAdvance_ += height;
    frameCharacterCount_ += line->logicalLength();
    previousSpaceAfter_ = (flags & VXLineFlagSpaceAfter) ? line->spaceAfter() : 0;
    // The height is added before the end flag is looked at, so the paragraph's last line counts
    // too: heights 12, 12 and 12 with the end on the second line give 24.
    if (insideFirstParagraph_)
        firstParagraphHeight_ += height;
    if (flags & VXLineFlagParagraphEnd)
        insideFirstParagraph_ = false;
    lineFeatureFlagsUnion_ |= flags & VXLineFlagContentMask;
}

// Null until an object has been placed, since wrappingZones_ is filled only through the address
// handed to the container.
pf::Ref<VXLineWrappingZones> VXSingleFrameLayoutEngine::probeForWrappingZoneHeight(double top, double height) const
{
    return wrappingZones_ ? wrappingZones_->lineWrappingZonesAtLocationHeight(top, height) : nullptr;
}

// Runs before the line is pushed, so verticalAdvance_ is still the line's top. After a true answer
// runLayout sets the same offset again; this ends because each object handled raises
// lastWrappableInlineOffsetPlusOne_ and is skipped from then on. In a line at offset 20 an object
// at 5 has text offset 25 and leaves the mark at 26, so the second pass finds 25 < 26.
bool VXSingleFrameLayoutEngine::handleWrappableInlinesWithLineLineFlagsLineOffset(VXLineStrike* line, uint32_t flags,
                                                                                  uint64_t offset)
{
    (void)flags;
    const pf::Array* inlines = line->layoutLineWrappableInlines();
    if (!inlines)
        return false;
    bool placed = false;
    for (size_t i = 0; i < inlines->count(); ++i) {
        pf::Object* object = inlines->objectAtIndex(i);
        auto* element = dynamic_cast<VXWrapableInlineElement*>(object);
        if (!element)
            continue;
        const uint64_t textOffset = offset + element->offsetInLine();
        if (textOffset < lastWrappableInlineOffsetPlusOne_)
            continue;
        if (!wrappingInlines_)
            wrappingInlines_ = VXWrappableInlinesContainer::initWithColumnWidth(frameWidth_);
        placed |= wrappingInlines_->addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(
            object, line->layoutLineRTL(), false, 0, verticalAdvance_, &wrappingZones_);
        // Raised even when the container did not place the object, so a refused object is not
        // tried again when its line is next set.
        lastWrappableInlineOffsetPlusOne_ = textOffset + 1;
    }
    return placed;
}

// A fresh array takes the old one's place, so lines_ is never null. buildLineChunks and lines()
// see no lines after this, so call them first.
pf::Ref<pf::MutableArray> VXSingleFrameLayoutEngine::detacheLines()
{
    pf::Ref<pf::MutableArray> lines = lines_;
    lines_ = pf::MutableArray::create();
    return lines;
}

pf::Ref<VXVerticalStrikeCluster> VXSingleFrameLayoutEngine::buildFrameStrike()
{
    if (lines_->count() == 0)
        return nullptr;
    const pf::Ref<pf::MutableArray> lines = detacheLines();
    std::vector<pf::Ref<VXStrike>> strikes;
    strikes.reserve(lines->count());
    for (size_t i = 0; i < lines->count(); ++i)
        if (auto* line = dynamic_cast<VXStrike*>(lines->objectAtIndex(i)))
            strikes.emplace_back(line);
    auto strike = VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(std::move(strikes),
                                                                             {0, frameCharacterCount_});
    strike->layout();
    strike->calculateMeasures();
    return strike;
}

VXFrameOverflow VXSingleFrameLayoutEngine::overflowInRoomHeight(double roomHeight) const
{
    VXFrameOverflow overflow;
    uint64_t fittingLength = 0;
    // Written as "does not fit" so that a room of no number holds nothing.
    for (const PushedLine& line : pushedLines_) {
        if (!(overflow.fittingHeight + line.height <= roomHeight + kRoomTolerance))
            break;
        overflow.fittingHeight += line.height;
        fittingLength += line.length;
        ++overflow.fittingLineCount;
    }
    overflow.overflowRange = {fittingLength, frameCharacterCount_ - fittingLength};
    // A frame of no height has nothing that could overflow.
    const double height = frameHeight();
    // Judged by the frame and not by the lines: an object reaching below the last line can
    // overflow while overflowRange is empty.
    overflow.overflows = height > 0 && !(height <= roomHeight + kRoomTolerance);
    return overflow;
}

double VXSingleFrameLayoutEngine::frameHeight() const
{
    return std::max(verticalAdvance_, wrappingInlines_ ? wrappingInlines_->maxInlineExtent() : 0.0);
}

pf::Ref<pf::Array> VXSingleFrameLayoutEngine::renderedWrappableInlines() const
{
    if (!wrappingInlines_ || !wrappingInlines_->hasInlines())
        return nullptr;
    auto renderings = pf::MutableArray::create();
    const pf::Array* inlines = wrappingInlines_->inlines();
    for (size_t i = 0; i < inlines->count(); ++i)
        if (auto* element = dynamic_cast<VXWrapableInlineElement*>(inlines->objectAtIndex(i)))
            if (pf::Ref<pf::Object> rendering = element->newRenderingWithContainerHeight(frameHeight()))
                renderings->addObject(rendering);
    return renderings;
}

// Lines and wrapping sections are walked together from the top: y is the top of the next line and
// next its index, and neither goes back between sections. The last section ignores its bottom and
// takes the lines that remain.
pf::Ref<pf::Array> VXSingleFrameLayoutEngine::buildLineChunks() const
{
    auto chunks = pf::MutableArray::create();
    if (!wrappingInlines_ || !wrappingInlines_->hasInlines()) {
        for (size_t i = 0; i < lines_->count(); ++i)
            chunks->addObject(pf::Ref<pf::Object>(lines_->objectAtIndex(i)));
        return chunks;
    }
    const pf::Ref<pf::Array> sections = wrappingInlines_->wrappingSectionsWithHeight(frameHeight());
    double y = 0;
    size_t next = 0;
    VXLineOffset nominal{};
    // Must run once for each line taken. A line of 5 characters moves the start from {0, 0} to {5,
    // 0}; a following line of no length with secondary offset 0 makes it {5, 1}, which tells the
    // lines at one logical offset apart.
    const auto takeLine = [&](VXLineStrike* line) {
        y += line->lineHeight();
        nominal.logicalOffset += line->logicalLength();
        nominal.secondaryOffset = line->logicalLength() == 0 ? line->secondaryOffset() + 1 : 0;
    };
    for (size_t s = 0; s < sections->count(); ++s) {
        auto* section = dynamic_cast<pf::Dictionary*>(sections->objectAtIndex(s));
        if (!section)
            continue;
        const bool last = s + 1 == sections->count();
        auto* bottomNumber = dynamic_cast<pf::Number*>(section->objectForKey(VXWSSectionBottom));
        const double bottom = bottomNumber ? bottomNumber->doubleValue() : frameHeight();
        if (auto* inlines = dynamic_cast<pf::Array*>(section->objectForKey(VXWSSectionInlines))) {
            // The lines whose tops stand beside the objects move with them.
            const double position = y;
            const VXLineOffset chunkStart = nominal;
            auto besideInlines = pf::MutableArray::create();
            while (next < lines_->count() && (y < bottom || last)) {
                auto* line = static_cast<VXLineStrike*>(lines_->objectAtIndex(next++));
                besideInlines->addObject(pf::Ref<pf::Object>(line));
                takeLine(line);
            }
            // Added even when no lines are left, so objects below the text keep their chunk.
            chunks->addObject(VXMakeLineChunkBesideInlines(position, inlines, bottom, chunkStart, besideInlines.get()));
            continue;
        }
        // A plain section ending at 100 leaves a 14 high line at 90 untaken, as it would end at
        // 104; next and y stay, so the following section starts with it at 90.
        while (next < lines_->count() && (y < bottom || last)) {
            auto* line = static_cast<VXLineStrike*>(lines_->objectAtIndex(next));
            if (!last && y + line->lineHeight() > bottom)
                break;   // it ends in the next section
            chunks->addObject(pf::Ref<pf::Object>(line));
            takeLine(line);
            ++next;
        }
    }
    return chunks;
}
