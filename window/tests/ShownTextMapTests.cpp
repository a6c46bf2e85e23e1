// Offsets between a text with placeholders and the text as shown.

#include "window/accessibility/VXShownTextMap.h"

#include <gtest/gtest.h>

namespace {

// "AB" + a heading's run of four placeholders shown as "1 Title" + "C" + a
// note's placeholder shown as "12" + "D" + a bookmark shown as nothing + "E".
QString shownMapText(pf::Range range)
{
    static const QString text = QStringLiteral("AB\uF6FD\uF6FD\uF6FD\uF6FDC\uF600D\uF6FBE");
    return text.mid(qsizetype(range.location), qsizetype(range.length));
}

VXShownTextMap headingNoteAndBookmark()
{
    return VXShownTextMap({{2, 4, QStringLiteral("1 Title")}, {7, 1, QStringLiteral("12")}, {9, 1, QString()}}, 11);
}

} // namespace

TEST(ShownTextMap, OffsetsGoBothWaysAroundPiecesLongerShorterAndEmpty)
{
    const VXShownTextMap map = headingNoteAndBookmark();
    const QString shown = QStringLiteral("AB1 TitleC12DE");
    EXPECT_EQ(map.shownLength(), uint64_t(shown.size()));
    EXPECT_EQ(map.shownString(pf::makeRange(0, map.shownLength()), shownMapText), shown);

    struct Case {
        uint64_t text;
        uint64_t shown;
    };
    // Text offsets and where they show: inside a piece, at its start.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 2}, {5, 2}, {6, 9}, {7, 10}, {8, 12}, {9, 13}, {10, 13}, {11, 14}};
    for (const Case& c : cases)
        EXPECT_EQ(map.shownOffset(c.text), c.shown) << c.text;
    // Shown offsets inside a piece's text go to its start, or its end
    // rounding up.
    EXPECT_EQ(map.textOffset(4, false), 2u);
    EXPECT_EQ(map.textOffset(4, true), 6u);
    EXPECT_EQ(map.textOffset(9, false), 6u);
    EXPECT_EQ(map.textOffset(11, true), 8u);
    EXPECT_EQ(map.textOffset(14, false), 11u);
    EXPECT_EQ(map.textOffset(99, false), 11u) << "past the end: the end";

    // Ranges: a part of a piece's text reads as that part; a text range
    // over a piece shows over its whole text.
    EXPECT_EQ(map.shownString(pf::makeRange(4, 3), shownMapText), QStringLiteral("Tit"));
    EXPECT_EQ(map.shownString(pf::makeRange(8, 4), shownMapText), QStringLiteral("eC12"));
    EXPECT_EQ(map.shownRange(pf::makeRange(1, 6)), pf::makeRange(1, 9));
    EXPECT_EQ(map.textRange(pf::makeRange(4, 6)), pf::makeRange(2, 5));
    EXPECT_EQ(map.textRange(pf::makeRange(4, 7)), pf::makeRange(2, 6)) << "into the note mark: the whole note";
}

TEST(ShownTextMap, PiecesOutOfOrderOverlappingOrPastTheTextAreLeftOut)
{
    const VXShownTextMap map({{4, 2, QStringLiteral("x")}, {3, 2, QStringLiteral("y")}, {5, 0, QStringLiteral("z")},
                              {9, 5, QStringLiteral("w")}},
                             10);
    ASSERT_EQ(map.pieces().size(), 1u);
    EXPECT_EQ(map.shownLength(), 9u);
    const VXShownTextMap none({}, 7);
    EXPECT_EQ(none.shownLength(), 7u);
    EXPECT_EQ(none.shownOffset(3), 3u);
    EXPECT_EQ(none.textOffset(5, true), 5u);
}
