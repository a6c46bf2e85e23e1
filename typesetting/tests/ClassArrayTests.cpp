// Class tables read into flat arrays answer every glyph as the table's own
// reader does, damaged tables included.

#include "typesetting/tests/OTTableBuilder.h"

#include "typesetting/opentype/VXOTClassArray.h"
#include "typesetting/opentype/VXOTCommon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A class table at offset 2 of the bytes (so that offset 0 is not the table).
std::vector<uint8_t> classTable(const ot::Node& table)
{
    std::vector<uint8_t> bytes{0, 0};
    bytes.insert(bytes.end(), table.bytes.begin(), table.bytes.end());
    return bytes;
}

}   // namespace

// The table's own reader decides what is right, for damaged tables too, and the flat array has to
// agree with it on all 65,536 glyphs. In the first case glyphs 40 to 43 have classes 3, 0, 7 and
// 1, and the others 0.
TEST(ClassArray, AnswersEveryGlyphAsTheTablesReader)
{
    struct Case {
        const char* what;
        ot::Node table;
        size_t cut;   // bytes taken off the end (a table cut short)
    };
    const Case cases[] = {
        {"format 1", ot::Node().u16s({1, 40, 4, 3, 0, 7, 1}), 0},
        {"format 1 running past the table's end", ot::Node().u16s({1, 40, 200, 3, 2, 1}), 0},
        {"format 2, ranges in order", ot::Node().u16s({2, 3, 10, 12, 1, 20, 20, 2, 300, 310, 3}), 0},
        {"format 2, ranges out of order and overlapping",
         ot::Node().u16s({2, 4, 300, 310, 3, 10, 12, 1, 11, 25, 2, 50, 40, 4}), 0},
        {"format 2, ranges touching", ot::Node().u16s({2, 2, 10, 12, 1, 13, 15, 2}), 0},
        {"format 2, a range inside the one before", ot::Node().u16s({2, 2, 10, 14, 1, 12, 13, 2}), 0},
        {"format 2, a range ending before it starts", ot::Node().u16s({2, 3, 10, 12, 1, 20, 18, 2, 30, 31, 3}), 0},
        {"format 2 cut inside its last range", ot::Node().u16s({2, 2, 10, 12, 1, 20, 30, 2}), 3},
        {"format 2 without ranges", ot::Node().u16s({2, 0}), 0},
        {"a class range ending at the last glyph", ot::Node().u16s({2, 1, 0xFFF0, 0xFFFF, 5}), 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = classTable(c.table);
        // Cutting 3 bytes off the two-range table leaves the second range with its start and half
        // of its end.
        bytes.resize(bytes.size() - c.cut);
        // The span points into bytes, which therefore has to outlive both t and the comparison.
        const VXOTBytes t{VXFontTableSpan(bytes.data(), bytes.size())};
        const auto array = VXOTClassArray::read(t, 2);
        ASSERT_TRUE(array) << c.what;
        // The counter is wider than a glyph ID because a 16-bit one would wrap at 0xFFFF and loop
        // forever. ASSERT stops at the first difference, sparing thousands of messages.
        for (uint32_t glyph = 0; glyph <= 0xFFFF; ++glyph)
            ASSERT_EQ(array->classOf(uint16_t(glyph)), GetGlyphClass(t, 2, uint16_t(glyph)))
                << c.what << ", glyph " << glyph;
    }
}

TEST(ClassArray, AnUnknownFormatIsLeftToTheReader)
{
    // Format 3 is neither of the two known formats, so read gives nothing and the caller must go
    // on using the table's reader.
    const std::vector<uint8_t> bytes = classTable(ot::Node().u16s({3, 1, 2}));
    EXPECT_FALSE(VXOTClassArray::read(VXOTBytes{VXFontTableSpan(bytes.data(), bytes.size())}, 2));
}
