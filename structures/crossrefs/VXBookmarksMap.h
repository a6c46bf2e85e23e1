#pragma once
// The bookmarks one pass over the planned pages met, in document order: a
// bookmark in a note stands at its note's anchor in the main text. Its
// cross-reference map owns it and keeps the bookmarks' rendering objects
// alive, so the items do not hold them.

#include "text/locations/VXTextLocation.h"

#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXBookmark;

// What the rendering of a bookmark in a line (the object a map item names)
// answers to those who list it.
class VXBookmarkRenderingObject {
public:
    virtual ~VXBookmarkRenderingObject() = default;
    virtual VXBookmark* bookmarkObject() const = 0;
};

struct VXBookmarksMapItem {
    const pf::Object* bookmark = nullptr;   // the rendering object; not owned
    int32_t marker = 0;
    VXTextLocation textLocation{};          // in its own text (the note's)
    bool inNote = false;
    VXTextLocation noteTextLocation{};      // the note's anchor, in a note
};

// −1, 0, 1 by position in the document.
int VXBookmarksMapItemCompare(const VXBookmarksMapItem& a, const VXBookmarksMapItem& b);
// The item's position (its note's anchor in a note) against a location.
int VXBookmarksMapItemCompareWithTextLocation(const VXBookmarksMapItem& item, VXTextLocation location);

class VXBookmarksMap : public pf::Object {
public:
    static constexpr uint64_t kDefaultCapacity = 16;

    explicit VXBookmarksMap(uint64_t capacity = kDefaultCapacity);
    static pf::Ref<VXBookmarksMap> initWithCapacity(uint64_t capacity);
    static pf::Ref<VXBookmarksMap> create() { return initWithCapacity(kDefaultCapacity); }

    // Bookmarks arrive nearly in order: each goes after the last item that
    // does not come after it, so equal positions keep their arrival order.
    void addBookmarkAtTextLocationInNoteNoteTextLocationMarker(const pf::Object* bookmark, VXTextLocation location,
                                                              bool inNote, VXTextLocation noteTextLocation,
                                                              int32_t marker);
    uint64_t count() const { return items_.size(); }
    // Raises an internal-inconsistency exception at or past the count.
    VXBookmarksMapItem itemAtIndex(uint64_t index) const;
    const std::vector<VXBookmarksMapItem>& items() const { return items_; }

    const char* className() const override { return "VXBookmarksMap"; }

private:
    std::vector<VXBookmarksMapItem> items_;
};
