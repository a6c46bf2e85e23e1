#pragma once
// Hands the layout engines the line that starts at an offset of one text
// part: the previous flow's line from the line cache where the edits since
// left it alone, else a line set afresh. The current paragraph's shaped
// glyphs and effective attributes are kept between requests, so that the
// lines of a paragraph are cut from one glyph array; the provider drives the
// line setter through them (paragraph and line starts, wrap segments,
// hyphenation, the placeholders resolved only now: page numbers, notes,
// tables).
//
// Line offsets pair the logical offset with a secondary offset that numbers
// the lines without characters standing at one logical offset.

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageInfoProvider.h"
#include "layout/wrap/VXLineWrappingZones.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/lines/VXLineSetter.h"
#include "layout/notes/VXNoteState.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "paragraph/chunks/VXInlineAccessString.h"
#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class VXHyphenationResult;
class VXLineStrike;
class VXNewTableDefinition;
class VXNewTableRowGroup;

struct VXTableRowsAlikeMemo;

class VXLineProviderImp : public VXLineProvider {
public:
    // The initialiser's arguments, named as the flow names them. A line
    // cache together with notes resolved per paragraph raises
    // NSInternalInconsistencyException: cached lines carry the note numbers
    // of their page, which per-paragraph resolution would not step.
    static pf::Ref<VXLineProviderImp> initWithParameters(const VXLineProviderParameters& parameters);
    ~VXLineProviderImp() override;

    uint64_t textLength() const { return text_->length(); }
    // Forgets the current paragraph, the remembered next paragraph start and
    // the range closed to the cache.
    void lineProviderStart();
    void lineProviderEnd() {}
    // A flow of the whole text starts: the tables forget the header rows
    // of the last flow.
    void flowStart();
    void setColumnWidth(double width);
    double columnWidth() const { return columnWidth_; }

    // The line starting at the logical offset, after `lastLine` (or none);
    // its flags come back through lineFlags. The note state, wrapping zones
    // and page information may be none. mayBeRandom: the request need not
    // follow the last one.
    pf::Ref<VXLineStrike> lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
        uint64_t offset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* wrappingZones,
        VXPageInfoProvider* pageInfoProvider, bool mayBeRandom, uint32_t* lineFlags);
    // The line at the offset set anew, as the call above would set it
    // without a line cache.
    pf::Ref<VXLineStrike> lineSetAgainForOffsetNoteStateLastLineWrappingZonesPageInfoProviderLineFlags(
        uint64_t offset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* wrappingZones,
        VXPageInfoProvider* pageInfoProvider, uint32_t* lineFlags);
    // While on, a cached line whose note references would now get other
    // numbers, all of their symbols as wide as the ones it shows, comes
    // back as it is (set again, it would break and measure the same);
    // renumberedNotesOfLine then answers its references with the numbers
    // they would get, and the caller sets it again once it places it. A
    // line moved on to where its numbers hold needs no setting.
    void setMayHandBackLinesToRenumber(bool on) { mayHandBackLinesToRenumber_ = on; }
    pf::Array* renumberedNotesOfLine(const VXLineStrike* line) const
    {
        return line && line == lineToRenumber_.get() ? renumberedNotes_.get() : nullptr;
    }
    // Sets a new line at the line offset.
    pf::Ref<VXLineStrike> buildLineAtOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandom(
        VXLineOffset offset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* wrappingZones,
        VXPageInfoProvider* pageInfoProvider, bool mayBeRandom);

    void loadParagraphGlyphsForOffsetNoteState(uint64_t offset, VXNoteState* noteState);
    // How many paragraphs the providers of this process have shaped (their
    // glyphs made) so far: benchmarks count what one edit sets again.
    static uint64_t paragraphsShapedCount();
    // A paragraph longer than longParagraph characters is held a few
    // stretches of about stretchLength characters at a time, shaped as the
    // lines reach them (see VXParagraphStretches.h), so that its glyph
    // records never all exist at once. Process-wide; tests shorten both to
    // compare stretched paragraphs with whole ones (0 holds every paragraph
    // whole).
    static void setParagraphStretching(uint64_t longParagraph, uint64_t stretchLength);
    static uint64_t longParagraphLength();
    bool wouldHaveBeenTableAtOffset(uint64_t offset) const;
    void resetSequanceCaches() { lastParagraphStartOffsetValid_ = false; }
    pf::Array* collectedNotes() const { return collectedNotes_.get(); }

    // The current paragraph, start included and end excluded, and how many
    // glyphs of it are held now (all of them unless it is held in stretches).
    uint64_t currentParagraphStart() const { return currParagraphStart_; }
    uint64_t currentParagraphEnd() const { return currParagraphEnd_; }
    uint64_t currentParagraphGlyphCount() const { return currParagraphGlyphCount_; }

    const char* className() const override { return "VXLineProviderImp"; }

    // Use initWithParameters; public only for pf::make.
    explicit VXLineProviderImp(const VXLineProviderParameters& parameters);

    // The previous flow's lines offered to this one, or none.
    VXLineCacheImp* lineCache() const { return lineCache_.get(); }
    VXAutotitleMap* autotitleResolver() const { return autotitleResolver_; }

private:
    // How pushing a segment's glyphs stopped, or (after a refused glyph)
    // that it goes on from the start of the word being hyphenated.
    enum class PushEnd { Segment, Line, Resume };
    struct LineRequest {
        uint64_t offset;                      // where the line starts
        VXNoteState* noteState;
        VXLineStrike* lastLine;
        VXPageInfoProvider* pageInfoProvider;
        bool segmented;
    };

    pf::Ref<VXLineStrike> cachedLineAtOffset(VXLineOffset offset, VXNoteState* noteState,
                                             VXLineWrappingZones* wrappingZones, bool* recalculationAsked);
    // Inside the damage: the old line of a table row that sets alike,
    // found where the row stood (the same offset, or moved by the edit's
    // change of length); none.
    VXLineStrike* alikeTableLineInDamage(VXLineOffset offset);
    // Whether an old table line may stand for the row at `at`: a line of
    // the table's first row only where it met the text before the table
    // that the row meets now; a line of its last row never.
    bool tableEdgeLineMeetsTheSameText(uint32_t lineFlags, int64_t oldPlace, uint64_t at) const;
    // The cached line's references with the numbers the note state gives
    // them, or none when a symbol would change its width.
    pf::Ref<pf::Array> renumberedNotesOfSameWidth(const VXLineStrike* cached, VXNoteState* noteState) const;
    void adoptLineFlags(VXLineStrike* line, uint64_t offset, VXLineStrike* lastLine);
    void resolveParagraphNotes(VXNoteState* noteState);
    pf::Ref<VXLineStrike> buildSkipLine(VXLineOffset offset, VXLineWrappingZones* zones, VXLineStrike* lastLine);
    void startLine(uint64_t offset, bool paragraphJustLoaded, VXLineStrike* lastLine);
    PushEnd pushGlyphsFrom(const LineRequest& request, uint64_t segmentStart, bool lastSegment);
    PushEnd glyphRefused(const LineRequest& request, uint64_t segmentStart, bool lastSegment, uint64_t* glyphIndex);
    // Page numbers, notes and tables: what only the line being set can show.
    static bool isLatePlaceholder(uint32_t character);
    bool resolvePlaceholder(VXGGGlyph* glyph, const LineRequest& request);
    void generateNoteGlyphNoteState(VXGGGlyph* glyph, VXNoteState* noteState);
    void generateTableGlyph(VXGGGlyph* glyph, const LineRequest& request);
    void refreshTableHeaderOfCachedLineAtOffset(VXLineStrike* line, uint64_t offset);
    void replaceWithStringGlyph(VXGGGlyph* glyph, const QString& string);
    const QString& paragraphString();
    uint64_t glyphIndexOfOffset(uint64_t offset);
    // A paragraph held in stretches: the held glyphs start again with the
    // stretch that holds the offset; the stretches before the one that
    // holds it are let go; one more stretch is added at the end (NO at the
    // paragraph's end).
    void holdStretchesFrom(uint64_t offset);
    void letGoOfStretchesBefore(uint64_t offset);
    bool holdNextStretch();
    uint64_t stretchEndAfter(uint64_t stretchStart);

    pf::Ref<pf::AttributedString> text_;
    pf::Ref<VXLineCacheImp> lineCache_;
    VXLayoutProcessOwner* layoutOwner_;           // not retained
    VXTextVariableProvider* variableProvider_;    // not retained
    VXNoteStreamContainer* noteStreams_;          // not retained
    VXAutotitleMap* autotitleResolver_;           // not retained
    VXXRefMap* xrefResolver_;                     // not retained
    bool markNotesOnScreen_;
    bool markNotesOnPrint_;
    bool doAutotitlesInTables_;
    bool useOldStyleLineSpacing_;
    bool resolveNotesPerParagraph_;
    bool expandStoryPointsInline_;
    VXTextLocation baseTextLocationForLines_;
    double columnWidth_ = 0;

    pf::Ref<VXEffectiveParagraphAttributes> currParagarphAttributes_;
    VXGlyphGenerator* currParagraphGlyphs_;
    pf::Ref<VXInlineAccessString> currParagraphInlineAccessString_;
    uint64_t currParagraphGlyphCount_ = 0;
    uint64_t currParagraphStart_ = 0;
    uint64_t currParagraphEnd_ = 0;
    VXHyphenator* currParagraphHyphenator_ = nullptr;   // the attributes keep it
    // A long paragraph's glyphs are those of the offsets from
    // heldStart_ to heldEnd_, stretch after stretch; otherwise the whole
    // paragraph's (heldStart_ is its start).
    bool heldInStretches_ = false;
    bool paragraphHasAnnotations_ = false;
    uint64_t heldStart_ = 0;
    uint64_t heldEnd_ = 0;
    struct HeldStretch {
        uint64_t start;        // model offset
        uint64_t firstGlyph;   // in currParagraphGlyphs_
    };
    std::vector<HeldStretch> heldStretches_;
    std::vector<uint64_t> stretchEnds_;         // the paragraph's stretch ends found so far, in order
    VXGlyphGeneratorOwner stretchGlyphs_;       // one stretch being shaped

    bool mayHandBackLinesToRenumber_ = false;
    pf::Ref<VXLineStrike> lineToRenumber_;
    pf::Ref<pf::Array> renumberedNotes_;

    uint64_t forbiddenRangeStart_ = 0;
    uint64_t forbiddenRangeEnd_ = 0;
    pf::Ref<VXLineSetter> lineSetter_;
    bool lastParagraphStartOffsetValid_ = false;
    uint64_t lastParagraphStartOffset_ = 0;
    pf::Ref<pf::MutableArray> collectedNotes_;

    // The tables whose header rows this flow has forgotten (it forgets
    // each when it first meets it).
    std::unordered_set<const VXNewTableDefinition*> tablesMetInFlow_;
    // The old table lines this flow took inside the damage, each with the
    // offset it was taken for: a line stands in one place only. A flow
    // over a long table takes thousands: an open-addressed table of the
    // lines' addresses, which allocates nothing per line.
    class TakenTableLines {
    public:
        // Forgets every line, keeping the room.
        void clear();
        // Records the line as taken for the offset; false when it was
        // taken for another offset already.
        bool take(const VXLineStrike* line, uint64_t at);

    private:
        struct Slot {
            const VXLineStrike* line = nullptr;
            uint64_t at = 0;
        };
        void grow();
        std::vector<Slot> slots_;   // a power of two long, at most half full
        size_t count_ = 0;
    };
    TakenTableLines tableLinesTakenInDamage_;
    std::unique_ptr<VXTableRowsAlikeMemo> tableRowsAlikeMemo_;
    // The group at the offset whose old line was last taken inside the
    // damage; the text holds it there until the line is handed out.
    struct AlikeTableLineGroup {
        uint64_t at = 0;
        VXNewTableRowGroup* group = nullptr;
    } alikeTableLineGroup_;
    // Whether the last line taken inside the damage had moved.
    bool lastAlikeTableLineMoved_ = false;
    // The characters of the paragraph being set, for the hyphenator.
    QString paragraphString_;
    uint64_t paragraphStringStart_ = UINT64_MAX;
    uint64_t paragraphStringEnd_ = UINT64_MAX;
    // The hyphenation of the word being pushed, and the glyph after which
    // its next point comes.
    pf::Ref<VXHyphenationResult> hyphenation_;
    uint64_t pendingHyphenGlyph_ = 0;
    // The line's first glyph sets the setter's story-point mode.
    bool firstGlyphOfLineSeen_ = false;
    // Glyphers made for placeholders of the line being set (page numbers,
    // missing notes), kept until the line's strikes hold them.
    std::vector<pf::Ref<VXGlypher>> placeholderGlyphers_;
};
