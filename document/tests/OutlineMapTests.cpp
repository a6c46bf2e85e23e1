// The outline of a Hebrew and English document: headings, captions and
// bookmarks merged in text order from the autotitle map (filled as a flow
// fills it) and the bookmarks of the pass, the translation between rows and
// map indexes, open states kept over updates, and bookmarks that vanish with
// the text that held them.

#include "document/maps/VXOutlineMap.h"
#include "document/tests/AutotitleNumberingTestSupport.h"

#include "foundation/containers/VXExceptionNames.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/objects/VXBookmark.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace numberingtest;

namespace {

// Stands for a bookmark's rendering in a line.
class OutlineTestBookmarkRendering : public pf::Object, public VXBookmarkRenderingObject {
public:
    explicit OutlineTestBookmarkRendering(const char* name)
        : bookmark_(VXBookmark::bookmarkWithTargetID(QString::fromUtf8(name)))
    {
    }
    VXBookmark* bookmarkObject() const override { return bookmark_.get(); }
    QString description() const override { return bookmark_->xRefTargetID(); }

private:
    pf::Ref<VXBookmark> bookmark_;
};

struct OutlinePiece {
    uint64_t offset;
    pf::Ref<VXAutotitle> autotitle;                    // or a bookmark:
    pf::Ref<OutlineTestBookmarkRendering> bookmark{};
    int64_t noteAnchor = -1;                           // a bookmark in the note anchored here
};

OutlinePiece outlineHeading(uint64_t offset, const char* stream, const char* title)
{
    return {offset, autotitleOf(QString::fromUtf8(stream), QString::fromUtf8(title))};
}

OutlinePiece bookmarkAt(uint64_t offset, const char* name, int64_t noteAnchor = -1)
{
    return {offset, nullptr, pf::make<OutlineTestBookmarkRendering>(name), noteAnchor};
}

pf::Ref<VXAutotitleConfiguration> outlineConfiguration()
{
    return configurationOf({
        StreamSpec{.identification = "chapter", .level = 0, .numberType = 3},
        StreamSpec{.identification = "section", .level = 1},
        StreamSpec{.identification = "figure", .level = 1, .structure = false},
    });
}

// The maps one flow and its pass leave: the autotitles met in text order,
// the bookmarks in the order the pages are visited (notes after the text
// of their page).
struct OutlineFlowMaps {
    pf::Ref<VXAutotitleMap> autotitles = pf::make<VXAutotitleMap>();
    pf::Ref<VXBookmarksMap> bookmarks = VXBookmarksMap::create();
};

OutlineFlowMaps flowOutlineMaps(const std::vector<OutlinePiece>& pieces, VXAutotitleConfiguration* configuration)
{
    OutlineFlowMaps maps;
    maps.autotitles->setAutotitleConfiguration(configuration);
    maps.autotitles->resetPointers();
    maps.autotitles->setTotalTextLength(1000);
    for (const OutlinePiece& p : pieces)
        if (p.autotitle)
            maps.autotitles->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
                p.autotitle.get(), nullptr, p.offset, nullptr, nullptr, nullptr, 0);
    for (const OutlinePiece& p : pieces)
        if (p.bookmark && p.noteAnchor < 0)
            maps.bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(
                p.bookmark.get(), VXTextLocationMakePlain(p.offset), false, VXTextLocationMakePlain(0), 0);
    for (const OutlinePiece& p : pieces)
        if (p.bookmark && p.noteAnchor >= 0)
            maps.bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(
                p.bookmark.get(), VXTextLocationMakePlain(p.offset), true,
                VXTextLocationMakePlain(uint64_t(p.noteAnchor)), 3);
    return maps;
}

// One row per line: kind, level and what it names; "+" open, "-" closed.
std::string outlineRows(const VXOutlineMap* outline)
{
    std::string out;
    for (const VXOutlineElement& row : outline->elements()) {
        const char* kinds[] = {"heading", "caption", "bookmark"};
        QString name = row.fObject ? row.fObject->description() : QStringLiteral("?");
        if (auto* autotitle = dynamic_cast<VXAutotitle*>(row.fObject.get()))
            name = autotitle->attributedTitle()->string().chopped(1);
        out += std::string(kinds[row.fElementType]) + " " + std::to_string(row.fLevel) + " "
               + name.toStdString() + (row.fIsOpen ? " +" : " -") + "\n";
    }
    return out;
}

const uint64_t kOutlineTestNotFound = uint64_t(std::numeric_limits<int64_t>::max());

// Chapter 1 with a section, a figure and bookmarks (one in a footnote),
// then chapter 2 with a section.
std::vector<OutlinePiece> hebrewAndEnglishDocument()
{
    return {
        outlineHeading(0, "chapter", "מבוא"),   bookmarkAt(0, "start"),           outlineHeading(20, "section", "Scope"),
        bookmarkAt(25, "נמל"),          outlineHeading(30, "figure", "מפה"),      bookmarkAt(4, "in a note", 35),
        outlineHeading(50, "chapter", "Results"), outlineHeading(60, "section", "תוצאות"), bookmarkAt(70, "end"),
    };
}

} // namespace

TEST(OutlineMap, HebrewAndEnglishHeadingsAndBookmarksStandInDocumentOrder)
{
    auto configuration = outlineConfiguration();
    const std::vector<OutlinePiece> document = hebrewAndEnglishDocument();
    OutlineFlowMaps maps = flowOutlineMaps(document, configuration.get());
    auto outline = VXOutlineMap::create();
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), false));

    // The bookmark at the chapter's own offset follows it; the note's
    // bookmark stands at its anchor.
    EXPECT_EQ(outlineRows(outline.get()),
              "heading 0 מבוא +\n"
              "bookmark 0 start +\n"
              "heading 1 Scope +\n"
              "bookmark 0 נמל +\n"
              "caption 1 מפה +\n"
              "bookmark 0 in a note +\n"
              "heading 0 Results +\n"
              "heading 1 תוצאות +\n"
              "bookmark 0 end +\n");
    EXPECT_EQ(outline->maxDepth(), 1u);
    const auto& rows = outline->elements();
    EXPECT_EQ(rows[6].fGivenNumber, 2) << "the second chapter";
    EXPECT_EQ(rows[6].fObjectIdentification, document[6].autotitle->identification());
    EXPECT_EQ(rows[5].fObjectIdentification, document[5].bookmark->bookmarkObject()->runtimeIdentification());
    EXPECT_EQ(rows[5].marker, 3);
    EXPECT_EQ(rows[3].fOriginalIndex, 1u) << "the second bookmark of the map";

    // Nothing changed: the next update keeps the rows.
    EXPECT_FALSE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), false));
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), true));
    EXPECT_EQ(outline->autotitleMap(), nullptr) << "the maps are held only while an update runs";
}

TEST(OutlineMap, RowsTranslateToMapIndexesAndBack)
{
    auto configuration = outlineConfiguration();
    const std::vector<OutlinePiece> document = hebrewAndEnglishDocument();
    OutlineFlowMaps maps = flowOutlineMaps(document, configuration.get());
    auto outline = VXOutlineMap::create();
    outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), false);

    // Rows: 0 H מבוא, 1 B, 2 H Scope, 3 B, 4 C מפה, 5 B, 6 H Results, 7 H תוצאות, 8 B.
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(6), 3u);
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(1), 0u) << "a bookmark row";
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(99), 5u) << "past the end: the autotitle count";
    EXPECT_EQ(outline->bookmarkMapIndexWithOutlineMapIndex(8), 3u);
    EXPECT_EQ(outline->bookmarkMapIndexWithOutlineMapIndex(99), 4u);
    EXPECT_EQ(outline->outlineMapIndexWithAutotitleMapIndex(2), 4u);
    EXPECT_EQ(outline->outlineMapIndexWithAutotitleMapIndex(7), 9u) << "none: the row count";

    struct RangeCase {
        pf::Range rows;
        pf::Range expected;
    };
    const std::vector<RangeCase> ranges = {
        {pf::makeRange(0, 6), pf::makeRange(0, 3)},   // chapter 1 up to chapter 2
        {pf::makeRange(6, 3), pf::makeRange(3, 2)},   // to the end
        {pf::makeRange(0, 1), pf::makeRange(0, 0)},   // ends on a bookmark: refused
        {pf::makeRange(1, 1), pf::makeRange(0, 0)},   // starts on one
    };
    for (const RangeCase& c : ranges) {
        const pf::Range got = outline->autotitleMapRangeWithOutlineMapRange(c.rows);
        EXPECT_EQ(got.location, c.expected.location) << c.rows.location << "+" << c.rows.length;
        EXPECT_EQ(got.length, c.expected.length) << c.rows.location << "+" << c.rows.length;
    }
    const pf::Range back = outline->outlineMapRangeWithAutotitleRange(pf::makeRange(1, 2));
    EXPECT_EQ(back.location, 2u);
    EXPECT_EQ(back.length, 4u);

    // A chapter takes its sections, captions and bookmarks up to the next
    // chapter; a section stops at the next heading; a bookmark is alone.
    const auto quantized = [&](uint64_t row) {
        const pf::Range r = outline->quantizeMapIndex(row);
        return std::to_string(r.location) + "+" + std::to_string(r.length);
    };
    EXPECT_EQ(quantized(0), "0+6");
    EXPECT_EQ(quantized(2), "2+4");
    EXPECT_EQ(quantized(6), "6+3");
    EXPECT_EQ(quantized(4), "4+1");
    EXPECT_EQ(quantized(8), "8+1");
    try {
        outline->quantizeMapIndex(9);
        ADD_FAILURE() << "a row past the end was quantized";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), QStringLiteral("index 9 out of bounds: 9"));
    }

    // Found by identification from a hint after the row: the backward search.
    const uint64_t sectionID = document[2].autotitle->identification();
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(sectionID, true, 7), 2u);
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(sectionID, true, 99), 2u);
    EXPECT_NE(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(sectionID, false, 0), 2u)
        << "a heading is not found as a bookmark";
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(kOutlineTestNotFound - 1, true, 4),
              kOutlineTestNotFound);
    const uint64_t endID = document[8].bookmark->bookmarkObject()->runtimeIdentification();
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(endID, false, 3), 8u);

    const QString described = outline->description();
    EXPECT_TRUE(described.startsWith(QStringLiteral("0\nfElementType: structure\nfLevel: 0\nfOriginalIndex: 0\n")));
    EXPECT_TRUE(described.contains(QStringLiteral("fElementType: bookmark\nfLevel: 0\nfOriginalIndex: 3\nfObject: end\n")));
}

// A collapsed chapter stays collapsed when a new chapter comes before it;
// the new one is open.
TEST(OutlineMap, AnUpdateKeepsEachHeadingsOpenState)
{
    auto configuration = outlineConfiguration();
    std::vector<OutlinePiece> document = hebrewAndEnglishDocument();
    OutlineFlowMaps maps = flowOutlineMaps(document, configuration.get());
    auto outline = VXOutlineMap::create();
    outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), false);

    pf::Ref<pf::Array> states = outline->disclosureStates();
    auto changed = pf::MutableArray::create();
    for (uint64_t i = 0; i < states->count(); ++i)
        changed->addObject(pf::Ref<pf::Object>(i == 6 ? VXBool::no() : VXBool::yes()));
    outline->setDisclosureStates(changed.get());
    outline->setDisclosureStates(pf::Array::create().get());   // the wrong count: ignored
    ASSERT_FALSE(outline->elements()[6].fIsOpen);

    // "Prologue" is inserted at the start; everything after moves by 10.
    std::vector<OutlinePiece> edited = {outlineHeading(0, "chapter", "Prologue")};
    for (OutlinePiece p : document) {
        p.offset += p.noteAnchor < 0 ? 10 : 0;
        p.noteAnchor += p.noteAnchor < 0 ? 0 : 10;
        edited.push_back(p);
    }
    OutlineFlowMaps next = flowOutlineMaps(edited, configuration.get());
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(next.autotitles.get(), next.bookmarks.get(), false));
    EXPECT_EQ(outlineRows(outline.get()),
              "heading 0 Prologue +\n"
              "heading 0 מבוא +\n"
              "bookmark 0 start +\n"
              "heading 1 Scope +\n"
              "bookmark 0 נמל +\n"
              "caption 1 מפה +\n"
              "bookmark 0 in a note +\n"
              "heading 0 Results -\n"
              "heading 1 תוצאות +\n"
              "bookmark 0 end +\n");
    EXPECT_EQ(outline->elements()[7].fGivenNumber, 3) << "Results is now the third chapter";
}

// Deleting text that held a bookmark and a heading: the next pass no longer
// meets them and the flow drops the map that held their renderings. The
// rows the outline still shows stay readable, and the update leaves rows
// and indexes that match the new maps. A map item that names no bookmark
// rendering gets a row without identification.
TEST(OutlineMap, ABookmarkInADeletedRangeLeavesTheOutlineSound)
{
    auto configuration = outlineConfiguration();
    std::vector<OutlinePiece> document = hebrewAndEnglishDocument();
    auto outline = VXOutlineMap::create();
    {
        OutlineFlowMaps maps = flowOutlineMaps(document, configuration.get());
        outline->updateWithAutotitleMapBookmarkMapForceUpdate(maps.autotitles.get(), maps.bookmarks.get(), false);
    }
    const uint64_t harbourID = document[3].bookmark->bookmarkObject()->runtimeIdentification();
    // Offsets 20 to 30 are deleted: the section "Scope" and the bookmark in it.
    std::vector<OutlinePiece> edited;
    for (OutlinePiece p : document) {
        if (p.offset >= 20 && p.offset < 30 && p.noteAnchor < 0)
            continue;
        p.offset -= p.offset >= 30 && p.noteAnchor < 0 ? 10 : 0;
        p.noteAnchor -= p.noteAnchor >= 30 ? 10 : 0;
        edited.push_back(p);
    }
    document.clear();   // nothing but the outline holds the deleted bookmark now
    EXPECT_TRUE(outline->description().contains(QStringLiteral("fObject: נמל")));

    OutlineFlowMaps next = flowOutlineMaps(edited, configuration.get());
    next.bookmarks->addBookmarkAtTextLocationInNoteNoteTextLocationMarker(nullptr, VXTextLocationMakePlain(900), false,
                                                                          VXTextLocationMakePlain(0), 0);
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(next.autotitles.get(), next.bookmarks.get(), false));
    EXPECT_EQ(outlineRows(outline.get()),
              "heading 0 מבוא +\n"
              "bookmark 0 start +\n"
              "caption 1 מפה +\n"
              "bookmark 0 in a note +\n"
              "heading 0 Results +\n"
              "heading 1 תוצאות +\n"
              "bookmark 0 end +\n"
              "bookmark 0 ? +\n");
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueIDIsAutotitleIndexHint(harbourID, false, 0), kOutlineTestNotFound);
    EXPECT_EQ(outline->bookmarkMapIndexWithOutlineMapIndex(6), 2u) << "\"end\" is the third bookmark now";
    EXPECT_EQ(outline->elements()[7].fObjectIdentification, 0u);
    EXPECT_EQ(outline->quantizeMapIndex(0).length, 4u);

    // A document left without headings or bookmarks has an empty outline.
    EXPECT_TRUE(outline->updateWithAutotitleMapBookmarkMapForceUpdate(nullptr, nullptr, false));
    EXPECT_EQ(outline->count(), 0u);
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(0), 0u);
    EXPECT_EQ(outline->outlineMapIndexWithAutotitleMapIndex(0), 0u);
}
