// The header rendering a table's later row groups carry: which groups leave
// their header cells and which carry the rendering, made once per flow of
// the gathered cells and made again in the next flow.

#include "strikes/tables/VXTableRepeatingHeader.h"
#include "strikes/tables/VXTableRowGroupRenderer.h"

#include "structures/testing/TableTestSupport.h"

using namespace tabletest;

namespace {

// Stands in for the table line's builder: remembers the groups it renders
// and answers a new marker object for each.
class RecordingRowGroupRenderer : public VXTableRowGroupRenderer {
public:
    pf::Ref<pf::Object> renderingForRowGroupFrameWidth(const VXNewTableRowGroup* group, double frameWidth) const override
    {
        groups.push_back(pf::Ref<VXNewTableRowGroup>(const_cast<VXNewTableRowGroup*>(group)));
        widths.push_back(frameWidth);
        return pf::Array::create();
    }
    mutable std::vector<pf::Ref<VXNewTableRowGroup>> groups;
    mutable std::vector<double> widths;
};

// Two header rows in the first group, a third header row and a body row in
// the second, then three body groups.
VXTableRowGroupArray tableWithSplitHeader(const pf::Ref<VXNewTableDefinition>& definition)
{
    return makeTable(definition, {40, 40},
                     {{{10, 11}, {{rect(0, 0, 2, 1), "title"}, {rect(0, 1, 2, 1), "sub"}}},
                      {{12, 30}, {{rect(0, 0, 2, 1), "units"}, {rect(0, 1, 2, 1), "body 1"}}},
                      {{30}, {{rect(0, 0, 2, 1), "body 2"}}},
                      {{30}, {{rect(0, 0, 2, 1), "body 3"}}},
                      {{30}, {{rect(0, 0, 2, 1), "body 4"}}}});
}

// What layout's step hands each group of the table, in text order.
std::vector<pf::Ref<pf::Object>> flowTable(const VXTableRowGroupArray& table, double frameWidth)
{
    std::vector<pf::Ref<pf::Object>> carried;
    for (const auto& group : table)
        carried.push_back(repeatingHeaderRenderingForRowGroupFrameWidth(group.get(), frameWidth));
    return carried;
}

} // namespace

class TableRepeatingHeaderRenderingTest : public TableStyleTest {
protected:
    RecordingRowGroupRenderer renderer_;
    VXServiceScope<VXTableRowGroupRenderer> installed_{&renderer_};
};

TEST_F(TableRepeatingHeaderRenderingTest, GroupsBelowTheHeaderShareOneRenderingPerFlow)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 3);
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    auto table = tableWithSplitHeader(definition);

    std::vector<pf::Ref<pf::Object>> carried = flowTable(table, 300);
    // The groups holding header rows carry none (the second group starts
    // inside the header); every later group carries the same rendering.
    EXPECT_EQ(carried[0], nullptr);
    EXPECT_EQ(carried[1], nullptr);
    ASSERT_NE(carried[2], nullptr);
    EXPECT_EQ(carried[3], carried[2]);
    EXPECT_EQ(carried[4], carried[2]);
    EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderRenderingKey), carried[2].get());

    // Made once, from the three header rows of both groups, at the width of
    // the first group that asked.
    ASSERT_EQ(renderer_.groups.size(), 1u);
    EXPECT_EQ(renderer_.widths[0], 300);
    const VXNewTableRowGroup* header = renderer_.groups[0].get();
    ASSERT_EQ(header->cellCount(), 3u);
    EXPECT_EQ(header->cellAtIndex(2)->contents()->string(), QStringLiteral("units") + eotString());
    EXPECT_TRUE(sameRect(header->cellAtIndex(2)->gridRect(), rect(0, 2, 2, 1)));
    EXPECT_EQ(header->rowHeights()->count(), 3u);

    // The next flow gathers afresh and makes a new rendering, at its width.
    std::vector<pf::Ref<pf::Object>> again = flowTable(table, 250);
    ASSERT_NE(again[2], nullptr);
    EXPECT_NE(again[2], carried[2]);
    EXPECT_EQ(renderer_.groups.size(), 2u);
    EXPECT_EQ(renderer_.widths[1], 250);
    EXPECT_EQ(renderer_.groups[1]->cellCount(), 3u);   // not the first flow's cells twice
}

TEST_F(TableRepeatingHeaderRenderingTest, TablesThatRepeatNoHeaderCarryNone)
{
    struct Case {
        const char* what;
        uint64_t headerRows;
        int64_t mode;
    };
    // Both header rows and a mode that repeats them are needed.
    for (const Case& c : {Case{"header rows, mode none", 3, 0}, Case{"no header rows", 0, 1}}) {
        auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), c.headerRows);
        definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::initWithValue(c.mode));
        auto table = tableWithSplitHeader(definition);
        for (const auto& rendering : flowTable(table, 300))
            EXPECT_EQ(rendering, nullptr) << c.what;
        EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderDataKey), nullptr) << c.what;
        EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderRenderingKey), nullptr) << c.what;
    }
    EXPECT_TRUE(renderer_.groups.empty());
}

TEST_F(TableRepeatingHeaderRenderingTest, NothingIsCachedWithoutGatheredCellsOrARenderer)
{
    auto definition = makeDefinition(VXTableStyle::defaultTableStyle(), 3);
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    auto table = tableWithSplitHeader(definition);
    // A group below the header met before any header group: nothing to show.
    EXPECT_EQ(repeatingHeaderRenderingForRowGroupFrameWidth(table[2].get(), 300), nullptr);
    EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderRenderingKey), nullptr);

    // Without a renderer, the gathered cells wait for the next group that asks.
    VXServiceScope<VXTableRowGroupRenderer> noRenderer(nullptr);
    repeatingHeaderRenderingForRowGroupFrameWidth(table[0].get(), 300);
    repeatingHeaderRenderingForRowGroupFrameWidth(table[1].get(), 300);
    EXPECT_EQ(repeatingHeaderRenderingForRowGroupFrameWidth(table[2].get(), 300), nullptr);
    EXPECT_EQ(definition->cacheValueForKey(kRepeatingHeaderRenderingKey), nullptr);
    EXPECT_NE(definition->cacheValueForKey(kRepeatingHeaderDataKey), nullptr);
}
