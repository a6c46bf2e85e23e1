/*
 * Makes a line out of run strikes, measures it and places its words. Construction takes over the
 * words and the setup's values and calls calculateMeasures, which derives ascent, descent, bounds
 * and baseline; layout() then turns alignment and margins into a starting x and sets the words
 * along the baseline. A laid-out line is not placed again until calculateMeasures clears
 * FlagLaidOut. Values that few lines need live in a separate Rare block, made at the first write
 * that needs it.
 */
#include "strikes/lines/VXLineStrike.h"

#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/glyphruns/VXFrozenRuns.h"

#include "structures/notes/VXNote.h"
#include "paragraph/chunks/VXWrapableInlineElement.h"

#include <algorithm>
#include <bit>

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// The two flags are added only for arrays that hold something; an empty array leaves the setup's
// flags as they came.
uint32_t lineFlagsAtCreation(const VXLineStrikeSetup& setup)
{
    uint32_t flags = setup.lineFlags;
    if (setup.lineNotes && setup.lineNotes->count() > 0)
        flags |= VXLineFlagHasLineNotes;
    if (setup.wrappableInlines && setup.wrappableInlines->count() > 0)
        flags |= VXLineFlagHasWrappableInlines;
    return flags;
}

} // namespace

VXLineStrike::VXLineStrike(std::vector<pf::Ref<VXStrike>> words, const VXLineStrikeSetup& setup)
    : VXContainerStrike(std::move(words), setup.logicalRange), slop_(setup.slop), startMargin_(setup.startMargin),
      endMargin_(setup.endMargin), nextStartMargin_(setup.nextStartMargin),
      lineSpacingNumber_(setup.lineSpacingNumber), nominalSpaceBefore_(setup.spaceBefore),
      spaceAfter_(setup.spaceAfter), keepOptions_(setup.keepOptions),
      lineFlags_(lineFlagsAtCreation(setup)), hyphenationLimitIndex_(setup.hyphenationLimitIndex),
      alignment_(setup.alignment)
{
    // A setup with none of these makes no Rare block here.
    if (setup.lineNotes || setup.wrappableInlines || setup.wrappingZones || setup.secondaryOffset
        || !setup.noteReferenceLocations.empty()) {
        Rare& rare = rareToChange();
        rare.lineNotes = setup.lineNotes;
        rare.wrappableInlines = setup.wrappableInlines;
        rare.noteReferenceLocations = setup.noteReferenceLocations;
        rare.wrappingZones = setup.wrappingZones;
        rare.secondaryOffset = setup.secondaryOffset;
    }
    if (setup.spaceBeforeAtTop)
        flags_ |= FlagSpaceBeforeAtTop;
    if (setup.lineIsRTL)
        flags_ |= FlagRTL;
    if ((lineFlags_ & VXLineFlagsStoryPointTest) == VXLineFlagStoryPoint)
        flags_ |= FlagStoryPointLine;
    if (setup.lineSpacingMethod == VXLineSpacingProportional)
        flags_ |= FlagProportionalSpacing;
    calculateMeasures();
}

pf::Ref<VXLineStrike> VXLineStrike::initWithWordsNoCopy(std::vector<pf::Ref<VXStrike>> words,
                                                        const VXLineStrikeSetup& setup)
{
    pf::Ref<VXLineStrike> line = pf::make<VXLineStrike>(std::move(words), setup);
    // Lines whose runs the pass after each flow reads stay as they are.
    if (!(line->lineFlags_ & VXLineFlagsMapTargets))
        line->allowFreezingChildren();
    return line;
}

// The line has no words, so its width is the slop alone, here the whole column, and the height to
// skip travels as exact line spacing. Its logical length is 0; the secondary offset is what tells
// apart several such lines at one logical offset. Without a last line the next start margin is 0.
pf::Ref<VXLineStrike> VXLineStrike::buildSkipLineAtOffset(VXLineOffset lineOffset, pf::Ref<pf::Object> wrappingZones,
                                                          double skipZoneHeight, double columnWidth,
                                                          const VXLineStrike* lastLine, bool wouldHaveBeenTable)
{
    VXLineStrikeSetup setup;
    setup.wrappingZones = std::move(wrappingZones);
    setup.slop = columnWidth;
    setup.logicalRange = pf::makeRange(lineOffset.logicalOffset, 0);
    setup.secondaryOffset = lineOffset.secondaryOffset;
    setup.lineFlags = wouldHaveBeenTable ? uint32_t(VXLineFlagSkipLineForTable) : 0u;
    setup.lineSpacingMethod = VXLineSpacingExact;
    setup.lineSpacingNumber = skipZoneHeight;
    setup.nextStartMargin = lastLine ? lastLine->nextStartMargin() : 0;
    return initWithWordsNoCopy({}, setup);
}

// ---- accessors

const VXLineStrike::Rare& VXLineStrike::noRare()
{
    // One shared empty block answers reads for lines that have none of their own, so nothing may
    // write through it.
    static const Rare none;
    return none;
}

VXLineStrike::Rare& VXLineStrike::rareToChange()
{
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

void VXLineStrike::setEffectiveSpaceBefore(double space)
{
    // Bits are compared because == takes -0.0 for 0.0, and the line would then give back another
    // value than it was given.
    auto sameBits = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    // Both flags go first, so that an earlier choice cannot outlive this one. With a nominal space
    // of 12, setting 12 leaves only IsNominal, 0 leaves only IsZero, and 5 leaves neither and is
    // stored in the Rare block.
    measureFlags_ &= ~uint8_t(MeasureEffectiveIsNominal | MeasureEffectiveIsZero);
    if (sameBits(space, nominalSpaceBefore_))
        measureFlags_ |= MeasureEffectiveIsNominal;
    else if (sameBits(space, 0.0))
        measureFlags_ |= MeasureEffectiveIsZero;
    else
        rareToChange().effectiveSpaceBefore = space;
}

void VXLineStrike::replaceDivider(pf::Ref<VXDivider> divider)
{
    // Clearing the divider of a line without a Rare block does not make one.
    if (divider || rare_)
        rareToChange().divider = std::move(divider);
}

void VXLineStrike::getNextStartMargin(double* nextStartMargin, uint8_t* hyphenationLimitIndex) const
{
    if (nextStartMargin)
        *nextStartMargin = nextStartMargin_;
    if (hyphenationLimitIndex)
        *hyphenationLimitIndex = hyphenationLimitIndex_;
}

int32_t VXLineStrike::lineSpacingMethod() const
{
    return (flags_ & FlagProportionalSpacing) ? VXLineSpacingProportional : VXLineSpacingExact;
}

namespace {

// A line's notes are the note symbols of its references, or notes
// themselves (those of a table's rows).
VXNote* noteOfLineNote(pf::Object* object)
{
    if (auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(object))
        return symbol->note();
    return dynamic_cast<VXNote*>(object);
}

} // namespace

bool VXLineStrike::hasMayNotSeparateNotes() const
{
    if (!lineNotes())
        return false;
    for (const pf::Ref<pf::Object>& object : *lineNotes()) {
        // Objects that lead to no note and notes without a stream do not count; the first stream
        // that may not separate decides.
        VXNote* note = noteOfLineNote(object.get());
        if (!note)
            continue;
        const pf::Ref<VXNoteStream> stream = note->stream();
        if (stream && !stream->maySeparate())
            return true;
    }
    return false;
}

// ---- offsets

uint64_t VXLineStrike::setLogicalOffset(uint64_t logicalOffset)
{
    VXStrike::setLogicalOffset(logicalOffset);
    // The length comes back, not the offset, so lines can be numbered in a row: a line of length
    // 25 set to 100 returns 25, and the next starts at 125.
    return logicalLength();
}

VXLineOffset VXLineStrike::startLineOffset() const { return VXMakeLineOffset(logicalOffset(), secondaryOffset()); }

// A line with text of length 30 at 120 ends at (150, 0). One without text ends at its own logical
// offset with the secondary offset one higher, (120, 0) giving (120, 1), so the end still differs
// from the start.
VXLineOffset VXLineStrike::endLineOffset() const
{
    if (logicalLength() > 0)
        return VXMakeLineOffset(logicalEnd(), 0);
    return VXMakeLineOffset(logicalOffset(), secondaryOffset() + 1);
}

void VXLineStrike::setWrappableInlinesLineOffset(uint64_t offset)
{
    if (!layoutLineWrappableInlines())
        return;
    for (const pf::Ref<pf::Object>& object : *layoutLineWrappableInlines()) {
        if (auto* element = dynamic_cast<VXWrapableInlineElement*>(object.get()))
            element->setLineOffset(offset);
    }
}

// ---- the line as a chunk

pf::Object* VXLineStrike::lineAtIndex(uint64_t index) const
{
    if (index != 0)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("VXLineStrike:lineAtIndex: index (%1) out of bounds").arg(index));
    return const_cast<VXLineStrike*>(this);
}

void VXLineStrike::addChunkLinesToArray(pf::MutableArray* array) const
{
    if (array)
        array->addObject(pf::Ref<pf::Object>(const_cast<VXLineStrike*>(this)));
}

pf::Object* VXLineStrike::lineForLineOffset(VXLineOffset lineOffset) const
{
    // Only the line's start matches; an offset further inside the line gives null.
    return lineOffset == startLineOffset() ? const_cast<VXLineStrike*>(this) : nullptr;
}

double VXLineStrike::renderChunkInlinesToArrayPosition(pf::MutableArray*, double) { return 0; }

VXLineStrike* VXLineStrike::lineStrikeAtOffset(uint64_t) { return this; }

// ---- set later

bool VXLineStrike::setLineNumber(uint64_t number)
{
    if (number == lineNumber())
        return false;
    rareToChange().lineNumber = number;
    return true;
}

void VXLineStrike::setListSymbol(pf::Ref<pf::Object> symbol)
{
    const bool has = symbol != nullptr;
    if (has || rare_)
        rareToChange().listSymbol = std::move(symbol);
    if (has)
        lineFlags_ |= VXLineFlagHasListSymbol;
    else
        lineFlags_ &= ~uint32_t(VXLineFlagHasListSymbol);
}

void VXLineStrike::setSpellingMarks(pf::Ref<VXLineSpellingMarks> marks)
{
    // Marks are compared by identity. They have to be set before layout() to be placed by it,
    // since on a line already laid out it returns at once.
    if (marks.get() == spellingMarks())
        return;
    rareToChange().spellingMarks = std::move(marks);
    flags_ |= FlagSpellingMarksChanged;
}

void VXLineStrike::removeSpellingMarks()
{
    if (!spellingMarks())
        return;
    rare_->spellingMarks = nullptr;
    flags_ |= FlagSpellingMarksChanged;
}

void VXLineStrike::clearSpellingMarksRendering()
{
    VXContainerStrike::clearSpellingMarksRendering();
    removeSpellingMarks();
}

// ---- measures and layout

// The paragraph end: a last, empty run of the paragraph's last line would
// otherwise give the line the metrics of a character that is never drawn.
bool VXLineStrike::childLeftOutOfMeasures(size_t index, double width) const
{
    // At least two children are required, so a line holding nothing but the empty run still takes
    // its height from it.
    const size_t count = strikes().size();
    return width <= 0 && index + 1 == count && count >= 2 && lastOfParagraph();
}

void VXLineStrike::calculateMeasures()
{
    lineAscent_ = lineAscentWithoutLeading_ = lineDescent_ = 0;
    double maxAboveBaseline = 0, maxBelowBaseline = 0;
    double imageAscent = 0, imageDescent = 0;
    flags_ &= ~uint8_t(FlagImageAdjustsHeight | FlagChildHitTestsItself);
    double contentWidth = 0;
    const VXChildrenInUse children = this->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const double width = children[i]->advance().width;
        // Children that are not a VXCGStrike keep zero metrics: they add width but no height.
        auto* run = dynamic_cast<VXCGStrike*>(children[i].get());
        double shift = 0;
        int32_t glypherFlags = 0;
        double drawnDescent = 0;
        VXFontMetrics metrics{};
        if (run)
            metrics = run->fontMetrics(&shift, &glypherFlags, &drawnDescent);
        // Noted before the skip below, so that a last run left out of the measures can still set
        // it.
        if (glypherFlags & VXGlypherFlagHitTestsItself)
            flags_ |= FlagChildHitTestsItself;
        if (childLeftOutOfMeasures(i, width))
            continue;
        // glypherFlags can be nonzero only when run was found, so run needs no test of its own
        // here.
        if ((glypherFlags & VXGlypherFlagVerticalPosition) && run->glypher() && run->glypher()->adjustLineToFit()) {
            flags_ |= FlagImageAdjustsHeight;
            imageAscent = std::max(imageAscent, metrics.ascent);
            imageDescent = std::max(imageDescent, metrics.descent);
        }
        lineAscentWithoutLeading_ = std::max(lineAscentWithoutLeading_, metrics.ascent);
        lineAscent_ = std::max(lineAscent_, metrics.ascent + metrics.leading);
        lineDescent_ = std::max(lineDescent_, metrics.descent);
        // The shift moves how far the drawing reaches but not the line's own ascent and descent.
        // Ascent 10, leading 2, drawn descent 4 and shift 3 give a lineAscent_ of 12, a reach of
        // 15 above the baseline and of 1 below it.
        maxAboveBaseline = std::max(maxAboveBaseline, metrics.ascent + metrics.leading + shift);
        maxBelowBaseline = std::max(maxBelowBaseline, drawnDescent - shift);
        contentWidth += width;
    }
    // An existing block is written even with zeros, as it may hold image heights from an earlier
    // measurement.
    if (imageAscent != 0 || imageDescent != 0 || rare_) {
        Rare& rare = rareToChange();
        rare.maxInlineImageAscent = imageAscent;
        rare.maxInlineImageDescent = imageDescent;
    }
    // Compared bit for bit, so that what the line gives back is exactly what it measured.
    auto sameBits = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    measureFlags_ &= ~uint8_t(MeasureAboveIsAscent | MeasureBelowIsDescent);
    if (sameBits(maxAboveBaseline, lineAscent_))
        measureFlags_ |= MeasureAboveIsAscent;
    else
        rareToChange().maxAboveBaseline = maxAboveBaseline;
    if (sameBits(maxBelowBaseline, lineDescent_))
        measureFlags_ |= MeasureBelowIsDescent;
    else
        rareToChange().maxBelowBaseline = maxBelowBaseline;
    // Slop counts into the width. Ascent with leading 12, descent 4, space before 6 and after 2
    // give a height of 24 and a baseline 6 above the bottom.
    mutableBounds().size = {contentWidth + slop_,
                            lineDescent_ + lineAscent_ + nominalSpaceBefore_ + spaceAfter_};
    baseline_ = lineDescent_ + spaceAfter_;
    flags_ &= ~uint8_t(FlagLaidOut);
}

void VXLineStrike::removeSlop()
{
    // The start margin stays in the width and no room is left beyond it: a start-aligned
    // left-to-right line then has a right slop of 0. The width includes the slop, so the line is
    // measured again.
    slop_ = startMargin_;
    calculateMeasures();
}

void VXLineStrike::getLeftSlop(double* leftSlop, double* rightSlop) const
{
    // slop_ is all the free width, both margins included. With slop 100, start margin 10 and end
    // margin 20, a left-to-right line has 10 on the left at start, 80 at end and 45 when centred
    // (10 + 70 / 2); right to left these are 90, 20 and 55. An alignment not listed gets 0.
    const bool rtl = lineIsRTL();
    double left = 0;
    switch (alignment_) {
    case VXLineAlignmentStart:
    case VXLineAlignmentJustify:
        left = rtl ? slop_ - startMargin_ : startMargin_;
        break;
    case VXLineAlignmentEnd:
        left = rtl ? endMargin_ : slop_ - endMargin_;
        break;
    case VXLineAlignmentCenter:
        left = (rtl ? endMargin_ : startMargin_) + (slop_ - startMargin_ - endMargin_) / 2;
        break;
    default:
        break;
    }
    if (leftSlop)
        *leftSlop = left;
    if (rightSlop)
        *rightSlop = slop_ - left;
}

void VXLineStrike::layout()
{
    if (flags_ & FlagLaidOut)
        return;
    flags_ |= FlagLaidOut;
    double x = 0;
    getLeftSlop(&x, nullptr);
    // A line out of use takes its placement in its frozen block: laying out
    // the lines of a page made for a caret or a hit test need not make
    // their runs again. Spelling marks are placed from the runs themselves.
    VXLineSpellingMarks* marks = spellingMarks();
    if (!marks && placeFrozenChildrenFrom({x, baseline_}))
        return;
    const VXChildrenInUse words = children();
    const std::vector<pf::Point> origins = VXVisualOrderOrigins(words.all(), x, baseline_, int16_t(lineIsRTL() ? 1 : 0));
    for (size_t i = 0; i < words.size(); ++i)
        words[i]->translateTo(origins[i].x, origins[i].y);
    // Comes after the words have been moved, since the marks are placed against them.
    if (marks)
        marks->layout(this);
}

// The reference is compared by address, not by content. The result points into the line's Rare
// block, so it holds only while noteReferenceLocations stays unchanged.
const VXTextLocation* VXLineStrike::locationOfNoteReference(const pf::Object* reference) const
{
    for (const auto& [symbol, location] : rare().noteReferenceLocations)
        if (symbol == reference)
            return &location;
    return nullptr;
}
