/*
 * Shapes a range of glyphs with a font's OpenType tables. The range is cut into script and
 * language runs; each run goes through substitution first, then cluster marking and positioning.
 * Substitution can add or remove glyphs, so the steps pass a signed change back and every caller
 * moves its end index by it before going on. During positioning the coordinate fields hold integer
 * font units, and the last step rewrites them as floating-point advances and offsets, so nothing
 * that expects font units may run after it.
 */
#include "typesetting/opentype/GG_OpenTypeRun.h"

#include "attributes/features/VXOpenTypeFeatureBit.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/opentype/VXFontOpenTypeTables.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/opentype/VXOTLookupWalk.h"
#include "unicode/database/VXOTScript.h"
#include "typesetting/shaping/VXUSUB.h"

#include <initializer_list>
#include <span>

namespace {

constexpr uint32_t tag(const char (&t)[5]) { return VXOTTag(t[0], t[1], t[2], t[3]); }

constexpr uint32_t kArab = tag("arab"), kSyrc = tag("syrc"), kMand = tag("mand"), kHebr = tag("hebr");

bool isCursiveScript(uint32_t script) { return script == kArab || script == kSyrc || script == kMand; }

// The first glyph of each glyph's one-to-many group, as GG_FindComponantStart
// gives it, for glyphs asked in increasing order. That function walks back
// over the whole stretch of partial glyphs for every glyph of it; a damaged
// font can make a stretch of thousands, which made marking the clusters of
// one run take time in the square of its length. Here the stretch's first
// glyph is found once and carried forward.
class ClusterGroupStarts {
public:
    // The answers rest on cached indices, so an instance is only good while the glyph array keeps
    // its order and length. Make it after substitution is finished.
    explicit ClusterGroupStarts(const VXGlyphGenerator* gg) : gg_(gg) {}

    uint64_t at(uint64_t k)
    {
        const VXGGGlyph& g = gg_->glyphs[k];
        if (!g.fGlyphIsPartial) {
            inStretch_ = false;
            return k;
        }
        const uint32_t size = g.fGlyphCharacterCount;
        // The same glyph may be asked twice in a row, as the cluster marking does. A larger jump
        // means glyphs in between were not looked at, so the stretch may have ended there and is
        // searched for again.
        const bool continues = inStretch_ && size == stretchSize_ && (k == last_ || k == last_ + 1);
        if (!continues) {
            stretchStart_ = k;
            // Stops at a glyph of another group size, because the division into groups below works
            // only over glyphs of one size.
            while (stretchStart_ > 0 && gg_->glyphs[stretchStart_ - 1].fGlyphIsPartial &&
                   gg_->glyphs[stretchStart_ - 1].fGlyphCharacterCount == size)
                --stretchStart_;
            stretchSize_ = size;
            inStretch_ = true;
        }
        last_ = k;
        // Groups are laid end to end from the start of the stretch. With the stretch starting at
        // 10 and size 3, glyph 14 gives 14 - (4 % 3) = 13, the first of the second group. Size 0
        // would divide by zero, so such a glyph is its own group.
        return size ? k - (k - stretchStart_) % size : k;
    }

private:
    const VXGlyphGenerator* gg_;
    bool inStretch_ = false;
    uint64_t last_ = 0;           // the glyph asked last, inside the stretch
    uint64_t stretchStart_ = 0;   // the first of the partial glyphs of one size up to it
    uint32_t stretchSize_ = 0;
};

// The features of the cursive scripts after the joining forms.
int64_t applyFeatures(VXGSUB* gsub, std::initializer_list<uint32_t> features, uint32_t script, uint32_t language,
                      VXGlyphGenerator* gg, uint64_t first, uint64_t* end)
{
    int64_t total = 0;
    for (uint32_t feature : features) {
        // Features run in list order, each over the output of the one before. The change may be
        // negative, hence the signed arithmetic on the end: with end 10 and a ligature that
        // removes one glyph, the next feature covers the range up to 9.
        const int64_t change = VXGSUB_ApplyFeatureWithRange(gsub, feature, script, language, gg, first, *end);
        *end = uint64_t(int64_t(*end) + change);
        total += change;
    }
    return total;
}

int64_t applyCursiveForms(VXGSUB* gsub, uint32_t script, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                          uint64_t* end)
{
    int64_t change = 0;
    // The last branch takes whatever is not Arabic or Syriac as Mandaic, so call this only for
    // scripts that pass isCursiveScript.
    if (script == kArab)
        change = VXGSUB_ApplyArabicCursiveFeatures(gsub, language, gg, first, *end);
    else if (script == kSyrc)
        change = VXGSUB_ApplySyriacCursiveFeatures(gsub, language, gg, first, *end);
    else
        change = VXGSUB_ApplyMandaicCursiveFeatures(gsub, language, gg, first, *end);
    *end = uint64_t(int64_t(*end) + change);
    return change;
}

uint32_t runFeatures(const VXGlyphGenerator* gg, uint64_t i)
{
    return GRA_RunAtIndex(gg->runs, gg->glyphs[i].fGlyphRunIndex).opentypeFeatures;
}

// Positions (font units) become advances and offsets (points): a base's
// advance is the distance to the next base, a mark's offset the distance
// from its base.
void convertPositions(VXGlyphGenerator* gg, uint64_t first, uint64_t end, double s, bool rtl)
{
    int64_t basePosition = 0;
    int64_t previousPosition = 0;
    // The value end stands for "no base seen yet", since no glyph of the range has that index.
    uint64_t previousBase = end;
    for (uint64_t k = first; k < end; ++k) {
        VXGGGlyph& g = gg->glyphs[k];
        // Read the integer before any write below replaces it with a floating-point value; later
        // glyphs use the copies in basePosition and previousPosition.
        const int64_t x = g.fGlyphX.fInt;
        if (g.fOffsetInsideCluster == 0) {
            if (rtl) {
                // Right to left, a base's advance is the distance back from the previous base,
                // starting at 0. Positions -500 and -1100 with s = 0.01 give advances 5 and 6.
                g.fGlyphX.fFloat = double(previousPosition - x) * s;
            } else if (previousBase != end) {
                // Left to right, an advance is known only once the next base is reached. Bases at
                // 0 and 500 with the pen at 1100 and s = 0.01 give 5 here and 6 after the loop.
                gg->glyphs[previousBase].fGlyphX.fFloat = double(x - basePosition) * s;
            }
            previousBase = k;
            basePosition = x;
            previousPosition = x;
        } else {
            g.fGlyphX.fFloat = double(x - basePosition) * s;
        }
        // fGlyphYExtra is added after scaling, so it must already be in the output unit.
        g.fGlyphY.fFloat = double(g.fGlyphY.fInt) * s + g.fGlyphYExtra;
        g.fGlyphTrackingExtra.fFloat = double(g.fGlyphTrackingExtra.fInt) * s;
    }
    if (!rtl && previousBase != end)
        gg->glyphs[previousBase].fGlyphX.fFloat = double(gg->penX - basePosition) * s;
}

}   // namespace

// The order of the rows is the order in which the features are applied, so moving a row can change
// the result. A zero second tag means the bit stands for one feature only.
const VXOTOptionalFeature VXOTOptionalFeatures[23] = {
    {VXOTFeatureBitSmallCapitals, tag("smcp"), 0},
    {VXOTFeatureBitSmallCapitalsFromCapitals, tag("c2sc"), 0},
    {VXOTFeatureBitTitlingAlternates, tag("titl"), 0},
    {VXOTFeatureBitTabularLining, tag("lnum"), tag("tnum")},
    {VXOTFeatureBitProportionalLining, tag("lnum"), tag("pnum")},
    {VXOTFeatureBitProportionalOldStyle, tag("onum"), tag("pnum")},
    {VXOTFeatureBitTabularOldStyle, tag("onum"), tag("tnum")},
    {VXOTFeatureBitSwash, tag("swsh"), 0},
    {VXOTFeatureBitSuperscriptSuperior, tag("sups"), 0},
    {VXOTFeatureBitSubscriptInferior, tag("sinf"), tag("subs")},
    {VXOTFeatureBitOrdinal, tag("ordn"), 0},
    {VXOTFeatureBitFractions, tag("frac"), 0},
    {VXOTFeatureBitNumerator, tag("numr"), 0},
    {VXOTFeatureBitDenominator, tag("dnom"), 0},
    {VXOTFeatureBitContextualAlternates, tag("calt"), 0},
    {VXOTFeatureBitLigatures, tag("liga"), tag("clig")},
    {VXOTFeatureBitDiscretionaryLigatures, tag("dlig"), 0},
    {VXOTFeatureBitStylisticAlternates, tag("salt"), 0},
    {VXOTFeatureBitJustificationAlternates, tag("jalt"), 0},
    {VXOTFeatureBitHistoricalForms, tag("hist"), 0},
    {VXOTFeatureBitHistoricalLigatures, tag("hlig"), 0},
    {VXOTFeatureBitPetiteCapitals, tag("pcap"), 0},
    {VXOTFeatureBitPetiteCapitalsFromCapitals, tag("c2pc"), 0},
};

int64_t GG_ApplyGSUBOptionalFeature(VXGlyphGenerator* gg, VXGSUB* gsub, uint32_t bit, uint32_t script,
                                    uint32_t language, uint32_t feature1, uint32_t feature2, uint64_t first,
                                    uint64_t end)
{
    int64_t total = 0;
    for (uint64_t i = first; i < end && i < gg->count;) {
        const bool has = (runFeatures(gg, i) & bit) != 0;
        uint64_t j = i + 1;
        // Extends over neighbours with the same on or off state, so the feature sees whole
        // stretches and not single glyphs, which a ligature could not match.
        while (j < end && ((runFeatures(gg, j) & bit) != 0) == has)
            ++j;
        if (has) {
            const uint64_t before = j;
            if (feature2)
                applyFeatures(gsub, {feature1, feature2}, script, language, gg, i, &j);
            else
                applyFeatures(gsub, {feature1}, script, language, gg, i, &j);
            // Example: four glyphs with the bit on, on, off, on. The first stretch is 0 to 2; if a
            // ligature merges it, j becomes 1, end becomes 3, and the walk goes on at 1 with the
            // glyph whose bit is off.
            const int64_t change = int64_t(j) - int64_t(before);
            end = uint64_t(int64_t(end) + change);
            total += change;
        }
        i = j;
    }
    return total;
}

int64_t GG_ApplyGSUBTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXGSUB* gsub, uint32_t script,
                           uint32_t language, const VXJoiningContext& context)
{
    const bool cursive = isCursiveScript(script);
    // Joining is worked out over the whole range before it is cut into smaller runs, so letters on
    // both sides of such a cut still join. It also has to come before substitution, which applies
    // the forms it finds.
    if (script == kArab)
        VXUSUB_AnalyseArabicCursivity(gg, first, end, context);
    else if (script == kSyrc)
        VXUSUB_AnalyseSyriacCursivity(gg, first, end, context);
    else if (script == kMand)
        VXUSUB_AnalyseMandaicCursivity(gg, first, end, context);

    // All the features of the run grow it by no more than one feature may.
    const VXOTGlyphCountCap cap(VXOTBudgetForRange(gg->count, end - first).glyphLimit);
    int64_t total = 0;
    for (uint64_t a = first; a < end;) {
        uint32_t bits = 0;
        uint64_t b = GG_FindNextColorRun(gg, a, end, &bits);
        const uint64_t before = b;
        if (cursive) {
            // Composition comes first, then the joining forms, then the required ligatures and
            // contextual alternates, which can thus match the joined forms.
            applyFeatures(gsub, {tag("ccmp")}, script, language, gg, a, &b);
            applyCursiveForms(gsub, script, language, gg, a, &b);
            applyFeatures(gsub, {tag("rlig"), tag("calt")}, script, language, gg, a, &b);
        } else {
            applyFeatures(gsub, {tag("ccmp"), tag("locl")}, script, language, gg, a, &b);
        }
        for (const VXOTOptionalFeature& f : VXOTOptionalFeatures) {
            // A quick skip for features this run does not use; the function called then checks the
            // bit glyph by glyph.
            if (bits & f.bit) {
                const int64_t change =
                    GG_ApplyGSUBOptionalFeature(gg, gsub, f.bit, script, language, f.feature1, f.feature2, a, b);
                // The next feature must cover the run at its new length, or it would miss added
                // glyphs or reach into the following run.
                b = uint64_t(int64_t(b) + change);
            }
        }
        const int64_t change = int64_t(b) - int64_t(before);
        end = uint64_t(int64_t(end) + change);
        total += change;
        a = b;
    }
    return total;
}

void GG_MarkClustersOpenType(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    ClusterGroupStarts groupStarts(gg);
    auto isMark = [gg](uint64_t k) { return (gg->glyphs[k].fGlyphDefinition & VXGlyphClassMark) != 0; };
    // Characters a glyph adds to its cluster: a one-to-many group counts once.
    auto charactersOf = [gg, &groupStarts](uint64_t k) -> uint64_t {
        const VXGGGlyph& g = gg->glyphs[k];
        if (!g.fGlyphIsPartial)
            return g.fGlyphCharacterCount;
        // The first glyph of a group counts 1 and the others 0, so one character split into three
        // glyphs adds 1 and not 3.
        return groupStarts.at(k) == k ? 1 : 0;
    };
    for (uint64_t i = first; i < end;) {
        const uint64_t start = i;
        const uint64_t group = groupStarts.at(i);
        uint64_t characters = charactersOf(i);
        // The first glyph is taken as a base without a test, so a range that begins with a mark
        // still gets a cluster and the loop moves on.
        gg->glyphs[i++].fOffsetInsideCluster = 0;
        // The other glyphs of the base's own group are bases too, with offset 0. A mark ends this
        // loop even inside the group and is handled below.
        while (i < end && gg->glyphs[i].fGlyphIsPartial && !isMark(i) && groupStarts.at(i) == group) {
            characters += charactersOf(i);
            gg->glyphs[i++].fOffsetInsideCluster = 0;
        }
        const uint64_t marks = i;
        while (i < end && isMark(i)) {
            // A mark's offset is the number of characters before it in the cluster. A
            // two-character ligature with two marks gives the marks offsets 2 and 3, and all three
            // glyphs size 4.
            gg->glyphs[i].fOffsetInsideCluster = characters;
            characters += charactersOf(i);
            ++i;
        }
        // Without marks the size is 1, even for a ligature of several characters.
        const uint64_t size = i > marks ? characters : 1;
        for (uint64_t k = start; k < i; ++k)
            gg->glyphs[k].fClusterSize = size;
    }
}

void GG_ApplyGPOSTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXGPOS* gpos, uint32_t script,
                        uint32_t language)
{
    if (first >= end || end > gg->count)
        return;
    // The first glyph's font, direction, scale and tracking are used for the whole range, so the
    // range must not mix them.
    const VXGGGlyph& lead = gg->glyphs[first];
    auto* font = dynamic_cast<VXFont*>(lead.fGlyphGlypher);
    if (!font)
        return;
    const bool rtl = (lead.fGlyphDirLevel & 1) != 0;
    // Output units per font unit: scale 12 in a font of 1000 units per em gives 0.012.
    const double s = lead.fGlyphScale / font->getUnitsPerEM();
    const int64_t tracking = GRA_RunAtIndex(gg->runs, lead.fGlyphRunIndex).tracking;

    // Has to precede the conversion at the end, which tells bases from marks by the offset inside
    // the cluster.
    GG_MarkClustersOpenType(gg, first, end);
    GG_SetPositionAsRTL(gg, rtl);
    const int64_t pen = font->positionOTGlyphs(gg->glyphs + first, end - first, tracking, rtl);
    GG_SetNextPos(gg, pen, 0, first, end);
    // Without a positioning table the font's own advances still stand and are converted below.
    if (gpos) {
        static constexpr uint32_t arabic[] = {tag("curs"), tag("kern"), tag("mark"), tag("mkmk")};
        static constexpr uint32_t hebrewMandaic[] = {tag("kern"), tag("mark")};
        static constexpr uint32_t others[] = {tag("kern"), tag("mark"), tag("mkmk")};
        // Scripts not named here, Syriac among them, take this list.
        std::span<const uint32_t> features = others;
        if (script == kArab)
            features = arabic;
        else if (script == kHebr || script == kMand)
            features = hebrewMandaic;
        const VXOTGlyphsKept positioningOnly;
        for (uint32_t feature : features)
            VXGPOS_ApplyFeatureWithRange(gpos, feature, script, language, gg, first, end);
    }
    GG_AdjustToPosition(gg, end);
    convertPositions(gg, first, end, s, rtl);
}

int64_t GG_ShapeOpenTypeRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context)
{
    if (first >= end || first >= gg->count)
        return 0;
    auto* font = dynamic_cast<VXFont*>(gg->glyphs[first].fGlyphGlypher);
    if (!font)
        return 0;
    return GG_ShapeOpenTypeRunWithTables(gg, first, end, VXFontGetOpenTypeTables(font), context);
}

int64_t GG_ShapeOpenTypeRunWithTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                      const VXFontOpenTypeTables& tables, const VXJoiningContext& context)
{
    // Clamp before testing for an empty range, as the length end - first is unsigned and would
    // wrap if end fell below first.
    if (end > gg->count)
        end = gg->count;
    if (first >= end)
        return 0;
    GG_ResolveScripts(gg);
    // Sets up the glyph classes before anything uses them; the cluster marking later depends on
    // the mark class.
    VXGDEF_ProcessGlyphs(tables.gdef, gg->glyphs + first, end - first, true);

    int64_t total = 0;
    // A word may change language inside it: each script run joins the
    // letters either side of it, those of the run before as they were pushed.
    VXJoiningContext carried = context;
    for (uint64_t a = first; a < end;) {
        uint32_t script = 0, language = 0;
        uint64_t d = GG_FindNextScriptAndLanguageRun(gg, tables.gsub, a, end, &script, &language);
        // Copied before carried moves on, or the run would see its own letters as those before it.
        // The caller's following letter is the fallback; the next call looks in the rest of the
        // range after d.
        VXJoiningContext around = carried;
        around.afterClass = context.afterClass;
        around.afterCharacter = context.afterCharacter;
        VXUSUB_JoiningContextAfter(gg, d, end, &around);
        // Must run before substitution, while the glyphs from a to d are still as they were
        // pushed.
        VXUSUB_CarryJoiningContext(gg, a, d, &carried);
        if (tables.gsub) {
            const int64_t change = GG_ApplyGSUBTables(gg, a, d, tables.gsub, script, language, around);
            // Both ends move: d so that positioning covers the new glyphs and the next run starts
            // in the right place, end so that the loop stops at the true end.
            d = uint64_t(int64_t(d) + change);
            end = uint64_t(int64_t(end) + change);
            total += change;
        }
        // Only substitution counts towards the total, as positioning leaves the number of glyphs
        // alone.
        GG_ApplyGPOSTables(gg, a, d, tables.gpos, script, language);
        a = d;
    }
    return total;
}
