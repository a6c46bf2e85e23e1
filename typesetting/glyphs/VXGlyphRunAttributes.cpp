/*
 * Keeps the runs of a glyph array as a list of records, beside a second list of references that
 * keeps their inline dictionaries alive. Runs enter through GRA_Append and are read through
 * GRA_RunAtIndex, whose bounds check also covers duplication and both comparisons. Callers should
 * hold on to an index, not a reference, because an append may move the records.
 */
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// What a run looks like when drawn: everything a ligature or a strike must
// agree on, apart from the ligature flags and the case.
bool lookAlike(const VXGlyphRunAttributes& a, const VXGlyphRunAttributes& b)
{
    // objectDict is compared by address, so two dictionaries with equal content still differ, and
    // weights and baseline shift must match exactly. Tracking, OpenType features, language and the
    // spelling and link flags are not compared.
    return a.supersubType == b.supersubType && a.markerType == b.markerType && a.direction == b.direction
        && a.baselineShift == b.baselineShift && a.objectDict == b.objectDict && a.fillType == b.fillType
        && a.strokeType == b.strokeType && a.strokeWeight == b.strokeWeight && a.lineType == b.lineType
        && a.lineStrokeType == b.lineStrokeType && a.lineStrokeWeight == b.lineStrokeWeight
        && a.backgroundType == b.backgroundType && VXFColorsEqual(a.fillColor, b.fillColor)
        && VXFColorsEqual(a.strokeColor, b.strokeColor) && VXFColorsEqual(a.lineStrokeColor, b.lineStrokeColor)
        && VXFColorsEqual(a.backgroundColor, b.backgroundColor)
        && a.characterInsertionDeletionType == b.characterInsertionDeletionType
        && a.characterInsertionDeletionAuthorID == b.characterInsertionDeletionAuthorID
        && EqualFontMetrics(a.fontMetrics, b.fontMetrics);
}

}   // namespace

VXGlyphRunAttributesArray* GRA_Alloc() { return new VXGlyphRunAttributesArray; }

void GRA_Dispose(VXGlyphRunAttributesArray* runs) { delete runs; }

uint64_t GRA_Append(VXGlyphRunAttributesArray* runs, const VXGlyphRunAttributes& run)
{
    // The record holds a bare pointer, so the array takes a reference of its own; a dictionary
    // shared by two runs is entered twice.
    if (run.objectDict)
        GRA_RetainInlineDict(runs, run.objectDict);
    runs->items.push_back(run);
    return runs->items.size() - 1;
}

void GRA_RetainInlineDict(VXGlyphRunAttributesArray* runs, pf::Dictionary* dict)
{
    runs->retainedDicts.emplace_back(dict);
}

void GRA_RemoveAllRuns(VXGlyphRunAttributesArray* runs)
{
    // The records go first, so none is left pointing at a released dictionary. Numbering restarts
    // at 0, which voids indices handed out earlier.
    runs->items.clear();
    runs->retainedDicts.clear();
}

void GRA_FillDefaultAttributes(VXGlyphRunAttributes* run, const VXFontMetrics& metrics)
{
    const VXFColor black = VXFColorBlack();
    *run = VXGlyphRunAttributes{};
    run->fillType = 1;
    run->fillColor = black;
    run->strokeColor = black;
    run->strokeWeight = 1.0;
    run->lineStrokeColor = black;
    run->lineStrokeWeight = 1.0;
    run->backgroundColor = black;
    run->fontMetrics = metrics;
    // Zero is not the default language tag, so clearing the record is not enough.
    run->openTypeLanguage = VXOTDefaultLanguage;
}

const VXGlyphRunAttributes& GRA_RunAtIndex(const VXGlyphRunAttributesArray* runs, uint64_t i)
{
    if (i >= runs->items.size())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("run index %1 beyond bounds %2").arg(i).arg(runs->items.size()));
    return runs->items[i];
}

uint64_t GRA_DuplicateAttributesAtIndexWithFontMetrics(VXGlyphRunAttributesArray* runs, uint64_t i,
                                                       const VXFontMetrics& metrics)
{
    // Works on a copy, so run i and the glyphs that refer to it keep their metrics.
    VXGlyphRunAttributes copy = GRA_RunAtIndex(runs, i);
    copy.fontMetrics = metrics;
    return GRA_Append(runs, copy);
}

bool GRA_CanFormLigatureAcrossRuns(const VXGlyphRunAttributesArray* runs, uint64_t a, uint64_t b)
{
    const VXGlyphRunAttributes& ra = GRA_RunAtIndex(runs, a);
    const VXGlyphRunAttributes& rb = GRA_RunAtIndex(runs, b);
    return ra.ligatures && rb.ligatures && ra.caseType == rb.caseType && lookAlike(ra, rb);
}

bool GRA_CanFormStrikeAcrossRuns(const VXGlyphRunAttributesArray* runs, uint64_t a, uint64_t b)
{
    return lookAlike(GRA_RunAtIndex(runs, a), GRA_RunAtIndex(runs, b));
}
