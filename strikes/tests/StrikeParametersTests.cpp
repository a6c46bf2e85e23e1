/*
 * Builds strike parameter records from glyph run attributes and reads each part back through the
 * VXCGSP accessors. A full run supplies recognisable values, from which the first test copies
 * every subset of seven parts; the other tests cover content sizes, null records and dark copies.
 * Records are reference counted by hand, so each allocation or dark copy has to be paired with a
 * release.
 */
#include "strikes/glyphruns/VXCGStrikeParameters.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include <gtest/gtest.h>

namespace {

VXFColor rgb(uint16_t r, uint16_t g, uint16_t b) { return {1, {r, g, b, 0xFFFF, 0}}; }

// The braces value-initialise the run, so a field the caller does not set is never left
// indeterminate.
VXGlyphRunAttributes emptyRun()
{
    VXGlyphRunAttributes run{};
    return run;
}

// The four colours all differ, so a part read from another part's place shows up. The weights -50
// and 1.5 would lose their sign or fraction in a wrong type, and the author ID needs 37 bits, so a
// cut to 32 bits would change it.
VXGlyphRunAttributes fullRun()
{
    VXGlyphRunAttributes run = emptyRun();
    run.fillType = 1;
    run.fillColor = rgb(1, 2, 3);
    run.strokeType = 3;
    run.strokeWeight = -50;
    run.strokeColor = rgb(4, 5, 6);
    run.lineType = 17;
    run.lineStrokeType = 7;
    run.lineStrokeWeight = 1.5;
    run.lineStrokeColor = rgb(7, 8, 9);
    run.backgroundType = 1;
    run.backgroundColor = rgb(10, 11, 12);
    run.markerType = 4;
    run.characterInsertionDeletionType = 2;
    run.characterInsertionDeletionAuthorID = 0x1234567890ULL;
    run.isHyperlink = 1;
    return run;
}

// An absent colour counts as different; the test of the optional comes first so that it is not
// dereferenced when empty.
bool same(std::optional<VXFColor> a, VXFColor b) { return a && VXFColorsEqual(*a, b); }

TEST(StrikeParameters, EveryCombinationOfPartsReadsBackExactly)
{
    const VXGlyphRunAttributes full = fullRun();
    // One bit per part gives 127 non-empty combinations. Zero is left out because the loop demands
    // a record.
    for (uint32_t mask = 1; mask < 128; ++mask) {
        VXGlyphRunAttributes run = emptyRun();
        // The comma operators keep each part's assignments in the one statement its if governs.
        if (mask & 0x01) run.fillType = 1, run.fillColor = full.fillColor;
        if (mask & 0x02) run.strokeType = full.strokeType, run.strokeWeight = full.strokeWeight, run.strokeColor = full.strokeColor;
        if (mask & 0x04) run.lineType = full.lineType;
        if (mask & 0x08) run.lineStrokeType = full.lineStrokeType, run.lineStrokeWeight = full.lineStrokeWeight, run.lineStrokeColor = full.lineStrokeColor;
        if (mask & 0x10) run.backgroundType = 1, run.backgroundColor = full.backgroundColor;
        if (mask & 0x20) run.markerType = full.markerType;
        if (mask & 0x40) run.characterInsertionDeletionType = 2, run.characterInsertionDeletionAuthorID = full.characterInsertionDeletionAuthorID;
        // Tied to the fill's bit, so the hyperlink is always accompanied by a part that makes a
        // record exist.
        run.isHyperlink = mask & 1;
        VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(mask);
        // The mask bits are the record's own flag bits, with 0x80 added for the hyperlink: mask
        // 0x05 must read 0x85, mask 0x04 stays 0x04. Reordering the bits above would break this.
        EXPECT_EQ(VXCGSP_GetFlags(record), mask | ((mask & 1) ? 0x80u : 0u));
        EXPECT_EQ(VXCGSP_GetFillColor(record).has_value(), bool(mask & 0x01));
        if (mask & 0x01) {
            EXPECT_TRUE(same(VXCGSP_GetFillColor(record), full.fillColor));
        }
        if (mask & 0x02) {
            const auto stroke = VXCGSP_GetStroke(record);
            // Has to be an ASSERT, which leaves the test before the empty optional is
            // dereferenced.
            ASSERT_TRUE(stroke);
            EXPECT_EQ(stroke->type, 3u);
            EXPECT_EQ(stroke->weight, -50);
            EXPECT_TRUE(VXFColorsEqual(stroke->color, full.strokeColor));
        } else {
            EXPECT_FALSE(VXCGSP_GetStroke(record));
        }
        // Comparing whole optionals checks presence and value at once.
        EXPECT_EQ(VXCGSP_GetLine(record), (mask & 0x04) ? std::optional<uint64_t>(17) : std::nullopt);
        if (mask & 0x08) {
            const auto lineStroke = VXCGSP_GetLineStroke(record);
            ASSERT_TRUE(lineStroke);
            EXPECT_EQ(lineStroke->type, 7u);
            EXPECT_EQ(lineStroke->weight, 1.5);
            EXPECT_TRUE(VXFColorsEqual(lineStroke->color, full.lineStrokeColor));
        } else {
            EXPECT_FALSE(VXCGSP_GetLineStroke(record));
        }
        EXPECT_EQ(VXCGSP_GetBackgroundColor(record).has_value(), bool(mask & 0x10));
        if (mask & 0x10) {
            EXPECT_TRUE(same(VXCGSP_GetBackgroundColor(record), full.backgroundColor));
        }
        EXPECT_EQ(VXCGSP_GetMarkerType(record), (mask & 0x20) ? std::optional<uint64_t>(4) : std::nullopt);
        // The author and the type share bit 0x40, so they appear and vanish together.
        EXPECT_EQ(VXCGSP_GetInsertionDeletionAuthorID(record),
                  (mask & 0x40) ? std::optional<uint64_t>(0x1234567890ULL) : std::nullopt);
        EXPECT_EQ(VXCGSP_GetInsertionDeletionType(record), (mask & 0x40) ? std::optional<uint64_t>(2) : std::nullopt);
        VXCGSP_Release(record);
    }
}

TEST(StrikeParameters, ContentSizeAndHyperlinkAlone)
{
    EXPECT_EQ(VXCGSP_ContentSizeForFlags(0), 0u);
    // The terms follow the flag bits from 0x01 to 0x40 and add up to 120; the hyperlink flag 0x80
    // takes no space.
    EXPECT_EQ(VXCGSP_ContentSizeForFlags(0xFF), 12u + 32 + 8 + 32 + 12 + 8 + 16);
    // Fill and background colour take 12 each, the hyperlink nothing.
    EXPECT_EQ(VXCGSP_ContentSizeForFlags(0x01 | 0x10 | 0x80), 24u);
    VXGlyphRunAttributes run = emptyRun();
    run.isHyperlink = 1;
    // A hyperlink alone makes no record, so callers get null, which the calls below accept.
    EXPECT_EQ(VXCGSP_AllocWithGlyphRunAttributes(run), nullptr);
    EXPECT_EQ(VXCGSP_GetFlags(nullptr), 0u);
    EXPECT_FALSE(VXCGSP_GetFillColor(nullptr));
    VXCGSP_Release(nullptr);
    EXPECT_EQ(VXCGSP_Retain(nullptr), nullptr);
}

TEST(StrikeParameters, DarkCopiesConvertColoursAndShareTheRest)
{
    VXGlyphRunAttributes run = emptyRun();
    run.fillType = 1;
    run.fillColor = rgb(0x1000, 0x2000, 0x3000);
    run.backgroundType = 1;
    run.backgroundColor = rgb(0xF000, 0xF000, 0xE000);
    VXCGStrikeParameters* record = VXCGSP_AllocWithGlyphRunAttributes(run);
    VXCGStrikeParameters* dark = VXCGSP_CopyAsDark(record);
    ASSERT_NE(dark, record);
    EXPECT_EQ(VXCGSP_RetainCount(dark), 1u);
    // The conversion's second argument is true for the fill and false for the background, so
    // exchanging the two roles would be noticed.
    EXPECT_TRUE(same(VXCGSP_GetFillColor(dark), VXFColorConvertToDarkMode(run.fillColor, true)));
    EXPECT_TRUE(same(VXCGSP_GetBackgroundColor(dark), VXFColorConvertToDarkMode(run.backgroundColor, false)));
    // The source record must keep its colours, as the dark one is a separate record.
    EXPECT_TRUE(same(VXCGSP_GetFillColor(record), run.fillColor));
    VXCGSP_Release(dark);

    // Markers keep the user's colours; records without colours have nothing to convert.
    for (auto adjust : {+[](VXGlyphRunAttributes& r) { r.markerType = 2; }, +[](VXGlyphRunAttributes& r) {
             // With the line type alone a record still exists, but holds no colour.
             r.fillType = 0;
             r.backgroundType = 0;
             r.lineType = 1;
         }}) {
        // A fresh copy for each pass, so the second adjustment does not inherit the marker of the
        // first.
        VXGlyphRunAttributes other = run;
        adjust(other);
        VXCGStrikeParameters* normal = VXCGSP_AllocWithGlyphRunAttributes(other);
        VXCGStrikeParameters* shared = VXCGSP_CopyAsDark(normal);
        EXPECT_EQ(shared, normal);
        // Sharing adds a reference to the same record, hence the two releases below.
        EXPECT_EQ(VXCGSP_RetainCount(normal), 2u);
        VXCGSP_Release(shared);
        VXCGSP_Release(normal);
    }
    VXCGSP_Release(record);
}

} // namespace
