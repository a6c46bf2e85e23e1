// The bookmarks a pass over the pages meets: kept in document order with
// bookmarks in notes at their notes' anchors, equal positions in the order
// they came, and a clear refusal past the end.

#include "structures/crossrefs/VXBookmarksMap.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include <gtest/gtest.h>

TEST(BookmarksMap, KeepsDocumentOrderWithNoteBookmarksAtTheirAnchors)
{
    auto map = VXBookmarksMap::initWithCapacity(0);
    auto plain = VXTextLocationMakePlain;
    // Markers name the bookmarks; the pass meets a page's notes after its text.
    map->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, plain(10), false, plain(0), 1);
    map->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, plain(50), false, plain(0), 4);
    map->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, plain(3), true, plain(20), 2);
    map->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, plain(1), true, plain(20), 3);
    map->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, plain(50), false, plain(0), 5);

    std::vector<int32_t> markers;
    for (const auto& item : map->items())
        markers.push_back(item.marker);
    EXPECT_EQ(markers, (std::vector<int32_t>{1, 3, 2, 4, 5}));
    EXPECT_EQ(VXBookmarksMapItemCompareWithTextLocation(map->itemAtIndex(1), plain(20)), 0);
    EXPECT_THROW(map->itemAtIndex(5), pf::Exception);
}
