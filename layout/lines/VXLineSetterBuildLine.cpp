// Building the line strike of a set line: the line is finished (white space,
// alignment, slop), the glyphs of inline text elements become containers,
// the glyphs are cut into runs of like glyphs, each run becomes a glyph-run
// strike with the characters it shows, and the line strike gets the line's
// margins, spacing, flags, notes, the objects text wraps around and the list
// symbol.

#include "layout/lines/VXLineSetter.h"

#include "layout/wrap/VXPlannedWrappableInlineImage.h"
#include "layout/wrap/VXPlannedWrappableInlineTextBox.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/lines/VXListSymbol.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/makers/GG_BuildInlineContainers.h"
#include "strikes/glyphers/VXInlineMarkGlyphers.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/GG_BuildSingleLineStrike.h"
#include "strikes/glyphruns/VXCGStrikeParameters.h"
#include "strikes/lines/VXLineStrike.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "strikes/tables/VXTableLineStrike.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

bool isSlopOrSpacer(const VXGGGlyph& g)
{
    return g.fGlyphUnicode == VXGGSlopCharacter || g.fGlyphUnicode == VXGGSpacerCharacter;
}

// Whether partial glyph i opens a group: groups of several glyphs for one
// character often stand side by side (a Nastaliq word), so a group also
// ends where the character its glyphs stand for changes. A run may begin
// inside a group (a stretched letter is a run of its own, the rest of its
// glyphs another); the character is the run's that holds the group's start.
bool opensPartialGroup(const VXGlyphGenerator* gg, uint64_t i)
{
    if (i == 0)
        return true;
    const VXGGGlyph& previous = gg->glyphs[i - 1];
    return !previous.fGlyphIsPartial || previous.fGlyphOffset != gg->glyphs[i].fGlyphOffset;
}

// Characters a stretch of glyphs stands for: each glyph its own count, a
// group of partial glyphs (several glyphs of one character) one character.
uint64_t charactersOf(const VXGlyphGenerator* gg, uint64_t from, uint64_t to)
{
    uint64_t count = 0;
    for (uint64_t i = from; i < to; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (!g.fGlyphIsPartial)
            count += g.fGlyphCharacterCount;
        else if (opensPartialGroup(gg, i))
            count += 1;
    }
    return count;
}

// Filled in place: a record built aside and copied in stalls on its
// bit fields, which made this the costliest step of building a line.
void fillStrikeGlyph(VXStrikeGlyph& s, const VXGGGlyph& g)
{
    s.glyphID = g.fGlyphGID;
    s.isPartial = g.fGlyphIsPartial;
    s.characterCount = g.fGlyphCharacterCount & 0x7FFF;
    s.x = g.fGlyphX.fFloat;
    s.y = g.fGlyphY.fFloat;
    s.trackingExtra = g.fGlyphTrackingExtra.fFloat;
    s.insideCluster = g.fOffsetInsideCluster != 0;
}

// Where the run starting at glyph `first` stands in a cluster that the line
// or a change of style cut.
VXCGStrikeClusterSplit clusterSplitOf(const VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    VXCGStrikeClusterSplit split;
    const VXGGGlyph& g = gg->glyphs[first];
    if (g.fOffsetInsideCluster != 0) {
        for (uint64_t k = first; k-- > 0;) {
            if (gg->glyphs[k].fOffsetInsideCluster == 0) {
                split.lastBaseAdvance = gg->glyphs[k].fGlyphX.fFloat;
                break;
            }
        }
        split.lastClusterSize = g.fClusterSize;
        split.lastClusterPosition = g.fOffsetInsideCluster;
    }
    if (end < gg->count && gg->glyphs[end].fOffsetInsideCluster != 0)
        split.nextClusterSize = gg->glyphs[end].fClusterSize;
    return split;
}

// The drawing parameters of a line's runs, made once per glyph run: the
// words of one run share them (they never change once made).
class RunParametersOfLine {
public:
    RunParametersOfLine() = default;
    RunParametersOfLine(const RunParametersOfLine&) = delete;
    RunParametersOfLine& operator=(const RunParametersOfLine&) = delete;
    ~RunParametersOfLine()
    {
        for (const auto& [index, parameters] : made_)
            VXCGSP_Release(parameters);
    }
    VXCGStrikeParameters* parametersOfRun(uint64_t index, const VXGlyphRunAttributes& run)
    {
        for (const auto& [madeIndex, parameters] : made_)
            if (madeIndex == index)
                return parameters;
        made_.emplace_back(index, VXCGSP_AllocWithGlyphRunAttributes(run));
        return made_.back().second;
    }

private:
    std::vector<std::pair<uint64_t, VXCGStrikeParameters*>> made_;
};

// The runs of a line that show characters of the displayed text, and where.
struct LineTextOfRuns {
    struct Run {
        VXCGStrike* strike;
        uint64_t start;
        uint64_t characters;
    };
    std::vector<Run> runs;
    void giveRunsTheirCharacters(VXInlineAccessString* displayedText) const;
};

pf::Ref<VXStrike> runStrikeOf(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t charactersBefore,
                              uint64_t characters, VXInlineAccessString* displayedText, RunParametersOfLine* runParameters,
                              LineTextOfRuns* lineText)
{
    const VXGGGlyph& g = gg->glyphs[first];
    static const VXGlyphRunAttributes noRun{};
    const VXGlyphRunAttributes& run =
        gg->runs && g.fGlyphRunIndex < gg->runs->items.size() ? gg->runs->items[g.fGlyphRunIndex] : noRun;
    std::vector<VXStrikeGlyph> glyphs(end - first);
    for (uint64_t i = first; i < end; ++i)
        fillStrikeGlyph(glyphs[i - first], gg->glyphs[i]);
    const uint8_t glyphEffect = uint8_t(((g.fGlyphMarkedForKashida ? 2 : 0) | (g.fGlyphUsingSubstituteFont ? 4 : 0)) & 6);
    const bool knownRun = gg->runs && g.fGlyphRunIndex < gg->runs->items.size();
    VXCGStrikeParameters* parameters = knownRun ? runParameters->parametersOfRun(g.fGlyphRunIndex, run)
                                                : VXCGSP_AllocWithGlyphRunAttributes(run);
    auto strike = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::move(glyphs),
                      .glypher = pf::Ref<VXGlypher>(g.fGlyphGlypher),
                      .fontMetrics = run.fontMetrics,
                      .fontSize = g.fGlyphScale,
                      .kashidaExtension = g.fGlyphKashidaExtension,
                      .baselineShift = run.baselineShift,
                      .dirLevel = g.fGlyphDirLevel,
                      .glyphEffect = glyphEffect,
                      .logicalRange = pf::makeRange(charactersBefore, characters),
                      .clusterSplit = clusterSplitOf(gg, first, end),
                      .strikeParameters = parameters});
    if (!knownRun)
        VXCGSP_Release(parameters);
    if (const std::optional<uint64_t> start =
            displayedText ? GG_RunTextStart(gg, first, end, characters, displayedText->length()) : std::nullopt)
        lineText->runs.push_back({strike.get(), *start, characters});
    return strike;
}

// The runs of a line take their characters from one text of the line's
// (a block per word was a tenth of a flowed book's memory).
void LineTextOfRuns::giveRunsTheirCharacters(VXInlineAccessString* displayedText) const
{
    if (runs.empty())
        return;
    uint64_t from = runs.front().start, to = from;
    for (const Run& run : runs) {
        from = std::min(from, run.start);
        to = std::max(to, run.start + run.characters);
    }
    QString text(qsizetype(to - from), Qt::Uninitialized);
    displayedText->getCharactersRange(reinterpret_cast<char16_t*>(text.data()), pf::makeRange(from, to - from));
    const pf::Ref<VXCGStrikeCharacters> shared = pf::make<VXCGStrikeCharacters>(std::move(text));
    for (const Run& run : runs)
        run.strike->setCharactersInText(shared, run.start - from, run.characters);
}

// A note reference that got its numbered symbol. Told by the glyph first:
// asking every glyph's glypher for its class was a tenth of the cost of
// setting a paragraph again.
bool isNoteSymbol(const VXGGGlyph& g)
{
    return g.fGlyphUnicode == VXGGNoteCharacter && g.fGlyphGID == VXGGNoteSymbolGlyph && g.fGlyphGlypher;
}

// The numbered note references of the line, in line order; none without.
pf::Ref<pf::Array> noteReferencesOf(const VXGlyphGenerator* gg)
{
    pf::Ref<pf::MutableArray> references;
    auto add = [&references](pf::Ref<pf::Object> reference) {
        if (!references)
            references = pf::MutableArray::create();
        references->addObject(std::move(reference));
    };
    for (uint64_t i = 0; i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        if (isNoteSymbol(g)) {
            if (auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(g.fGlyphGlypher))
                add(pf::Ref<pf::Object>(symbol));
        }
        // A row group's line carries the notes referenced in its cells.
        else if (g.fGlyphGID == VXGGInlineObjectGlyph && g.fGlyphGlypher)
            if (auto* table = dynamic_cast<VXNewTableRowGroupRendering*>(g.fGlyphGlypher))
                if (const pf::Array* notes = table->tableRowGroupNotes())
                    for (const pf::Ref<pf::Object>& note : *notes)
                        add(note);
    }
    return references;
}

// The object of an inline object glyph that text wraps around, planned at
// its character offset in the line; none for other glyphs.
pf::Ref<pf::Object> wrappableInlineOf(const VXGGGlyph& g, uint64_t offsetInLine)
{
    if (g.fGlyphUnicode != VXGGInlineObjectCharacter)
        return nullptr;
    auto* glypher = dynamic_cast<VXWrapableInlineGraphicObjectGlypher*>(g.fGlyphGlypher);
    auto* object = glypher ? dynamic_cast<VXGraphicObject*>(glypher->graphicObject()) : nullptr;
    if (dynamic_cast<VXInlineImage*>(object))
        return VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(
            pf::Ref<VXGraphicObject>(object), offsetInLine, pf::Ref<pf::Object>(glypher->kimboaInfo()));
    if (dynamic_cast<VXTextBox*>(object))
        return VXPlannedWrappableInlineTextBox::initWithGraphicObjectOffsetInLine(pf::Ref<VXGraphicObject>(object),
                                                                                   offsetInLine);
    return nullptr;
}

} // namespace

pf::Ref<VXLineStrike> VXLineSetter::buildLineWrappingZonesSecondaryOffset(const VXTextLocation& baseLocation,
                                                                          pf::Object* wrappingZones,
                                                                          uint64_t secondaryOffset)
{
    // (the locations of wrapped objects in the line come with them)
    double spaceAfter = 0;
    uint32_t flags = lineFlagsWithSecondaryOffsetSpaceAfter(secondaryOffset, &spaceAfter);
    const bool firstOfParagraph = flags & VXLineFlagParagraphStart;

    treatWhitespace(flags & VXLineFlagParagraphEnd);
    if (s_.isSegmented)
        straightenSlopAndSpacerGlyphs();
    GG_BuildInlineContainers(lineGlyphs_, s_.paragraphLevel, displayedText_.get());
    flags |= lineContentFlags();

    const VXGlyphGenerator* gg = lineGlyphs_;
    std::vector<pf::Ref<VXStrike>> words;
    words.reserve(32);
    pf::Ref<pf::MutableArray> wrappableInlines;
    uint64_t charactersBefore = 0;
    RunParametersOfLine runParameters;
    LineTextOfRuns lineText;
    std::vector<std::pair<const pf::Object*, VXTextLocation>> noteReferenceLocations;
    for (uint64_t first = 0; first < gg->count;) {
        uint64_t end = first + 1;
        while (end < gg->count && !GG_ShouldBreakStyleBeforeGlyph(gg, end))
            ++end;
        for (uint64_t i = first; i < end; ++i)
            if (pf::Ref<pf::Object> planned = wrappableInlineOf(gg->glyphs[i], charactersBefore)) {
                if (!wrappableInlines)
                    wrappableInlines = pf::MutableArray::create();
                wrappableInlines->addObject(planned);
            }
        const uint64_t characters = charactersOf(gg, first, end);
        words.push_back(runStrikeOf(gg, first, end, charactersBefore, characters, displayedText_.get(), &runParameters,
                                    &lineText));
        if (isNoteSymbol(gg->glyphs[first]))
            if (const std::optional<VXTextLocation> location = setNoteReferenceLocationOfRunGlypherOffsetInLineBaseLocation(
                    gg->glyphs[first].fGlyphGlypher, charactersBefore, baseLocation))
                noteReferenceLocations.emplace_back(gg->glyphs[first].fGlyphGlypher, *location);
        charactersBefore += characters;
        first = end;
    }
    lineText.giveRunsTheirCharacters(displayedText_.get());

    uint64_t location = 0;
    for (uint64_t i = 0; i < gg->count; ++i) {
        if (!gg->glyphs[i].fGlyphIsMarker && !isSlopOrSpacer(gg->glyphs[i])) {
            location = gg->glyphs[i].fGlyphOffset;
            break;
        }
    }

    VXLineStrikeSetup setup;
    setup.lineNotes = noteReferencesOf(gg);
    setup.wrappableInlines = wrappableInlines;
    setup.noteReferenceLocations = std::move(noteReferenceLocations);
    setup.wrappingZones = pf::Ref<pf::Object>(wrappingZones);
    setup.slop = frameWidth_ - s_.lineAdvance;
    setup.startMargin = s_.startMargin;
    setup.endMargin = s_.endMargin;
    setup.logicalRange = pf::makeRange(location, charactersBefore);
    setup.secondaryOffset = secondaryOffset;
    setup.lineIsRTL = s_.paragraphLevel & 1;
    setup.alignment = uint8_t(s_.paragraphAlignment);
    setup.lineFlags = flags;
    setup.lineSpacingMethod = s_.lineSpacingMethod;
    setup.lineSpacingNumber = s_.lineSpacingNumber;
    setup.spaceBefore = firstOfParagraph ? s_.spaceBefore : 0;
    setup.spaceAfter = spaceAfter;
    setup.nextStartMargin = s_.nextStartMargin;
    setup.keepOptions = s_.paragraphKeepOptions;
    setup.hyphenationLimitIndex = hyphenationLimitIndex();
    setup.spaceBeforeAtTop = s_.spaceBeforeAtTop;
    words.shrink_to_fit();   // the line keeps them for as long as the flow's pages live
    if (s_.hasTableGlyph && VXTableLineStrike::rowGroupRenderingOfWords(words))
        return VXTableLineStrike::initWithWordsNoCopy(std::move(words), setup);
    pf::Ref<VXLineStrike> line = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    if (charactersBefore > 0)
        if (pf::Ref<VXSpellingMarkArray> marks = VXSpellingMarkArray::marksOfMisspelledRuns(gg))
            line->setSpellingMarks(marks);

    if (firstOfParagraph && listLevelAttributes_) {
        pf::Ref<VXListSymbol> symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
            s_.listSymbolPosition, s_.paragraphLevel & 1, listLevelAttributes_.get(), s_.listLevel, s_.listStartAt);
        symbol->setEnclosingLevels(listEnclosingLevels_);
        line->setListSymbol(symbol);
    }
    return line;
}
