#pragma once
// Tables flowed through the real engine: a text of a paragraph, a table of
// one row group per row and a closing paragraph, in A4 pages with margins
// of 72 points (content 451 x 698) at an exact pitch of 17 points, cells
// included. Each cell's text names its row and column, so a test can find
// which cells a page shows.

#include "layout/testing/EngineFlowTestSupport.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/PageModelTestSupport.h"

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "strikes/tables/VXTableLineStrike.h"

#include "pf/MutableAttributedString.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <gtest/gtest.h>

#include <vector>

namespace tableflowtest {

// Text at the pitch of 17 points.
inline pf::Ref<pf::MutableDictionary> exactParagraphAttributes()
{
    auto attributes = linetest::paragraphAttributes({})->mutableCopy();
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
    return attributes;
}

// The main text's attributes: the page range, one column, the pitch.
inline pf::Ref<pf::MutableDictionary> bodyAttributes()
{
    using namespace pagetest;
    auto attributes = rangeAttributes(StyleSpec{.top = 72, .bottom = 72, .outer = 72, .inner = 72});
    attributes->addEntriesFromDictionary(exactParagraphAttributes().get());
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    return attributes;
}

// "r<row> c<column>", or the text given for the row.
inline QString cellName(uint64_t row, uint64_t column)
{
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

struct TableSpec {
    uint64_t rows = 10;
    uint64_t headerRows = 1;
    bool repeatHeader = true;
    // Lines of text (one word each) of the first cell of this row, 0 for none.
    uint64_t tallRow = ~uint64_t(0);
    uint64_t tallRowLines = 0;
    bool rtl = false;
    // Notes referenced at the end of the first cell of a row.
    std::vector<std::pair<uint64_t, VXNote*>> notesInRows = {};
};

inline pf::Ref<pf::AttributedString> cellTextOfLines(const QString& name, uint64_t lines, VXNote* note = nullptr)
{
    QString text = name;
    for (uint64_t i = 1; i < lines; ++i)
        text += QChar(0x2028) + name + QStringLiteral("x%1").arg(i);
    auto contents = pf::MutableAttributedString::create();
    contents->appendAttributedString(pf::AttributedString::create(text, exactParagraphAttributes()).get());
    if (note) {
        auto withNote = exactParagraphAttributes();
        withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
        contents->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
    }
    contents->appendAttributedString(pf::AttributedString::create(eotString(), exactParagraphAttributes()).get());
    return contents;
}

// Two columns of 200 points, one row group of one 20-point row per table row.
inline VXTableRowGroupArray makeRowGroups(const TableSpec& spec)
{
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            spec.rtl ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight(), spec.headerRows, 0, 0,
            0, spec.repeatHeader ? VXNewTableRepeatingHeaderMode::all() : VXNewTableRepeatingHeaderMode::none());
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray({200, 200}).get(), 0, 0, 0);
    VXTableRowGroupArray groups;
    for (uint64_t row = 0; row < spec.rows; ++row) {
        auto cells = pf::MutableArray::create();
        for (int64_t column = 0; column < 2; ++column) {
            const uint64_t lines = row == spec.tallRow && column == 0 ? spec.tallRowLines : 1;
            VXNote* note = nullptr;
            for (const auto& [noteRow, rowNote] : spec.notesInRows)
                if (noteRow == row && column == 0)
                    note = rowNote;
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(column, 0, 1, 1), cellTextOfLines(cellName(row, uint64_t(column)), lines, note).get(),
                nullptr));
        }
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({20}).get(), cells.get(), row, spec.rows));
    }
    return groups;
}

// A paragraph, the table, a paragraph.
inline pf::Ref<pf::MutableAttributedString> makeTextWithTable(const TableSpec& spec)
{
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Before\r"), bodyAttributes()).get());
    text->appendAttributedString(
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(makeRowGroups(spec), bodyAttributes().get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("After\r"), bodyAttributes()).get());
    return text;
}

// The cells' texts as their lines show them, in cell order.
inline QStringList cellTextsOf(const VXNewTableRowGroupRendering* rendering, const pf::AttributedString* text,
                               uint64_t offset, bool header)
{
    QStringList out;
    auto* group = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    for (size_t i = 0; rendering && i < rendering->cells().size(); ++i) {
        const VXNewTableCellRendering* cell = rendering->cells()[i].get();
        uint64_t length = 0;
        for (uint64_t k = 0; k < cell->lineChunks()->count(); ++k)
            length += dynamic_cast<VXLineChunk*>(cell->lineChunks()->objectAtIndex(k))->logicalLength();
        if (header) {
            out << QStringLiteral("header %1").arg(length);
            continue;
        }
        const QString whole = group->cellAtIndex(i)->contents()->string();
        out << whole.left(qsizetype(length)).remove(eotString());
    }
    return out;
}

// One text flowed again and again into A4 pages, each flow reusing the
// last one's lines through the line cache where the damage leaves them.
class TableFlowRun {
public:
    pf::Ref<pf::Array> flow(const pf::AttributedString* text, VXTextModelDemage damage = {})
    {
        if (!model_ || model_->text() != text)
            model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
                text, noteStreams_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        layouttest::EngineFlow flow;
        flow.text = text;
        flow.textModel = model_.get();
        flow.pageMap = map_.get();
        flow.previousPages = pages_.get();
        flow.damage = damage;
        flow.noteStreams = noteStreams_.get();
        pages_ = layouttest::flowThroughEngine(flow);
        return pages_;
    }
    // The notes of the texts flowed from now on.
    void setNoteStreams(pf::Ref<VXNoteStreamContainer> noteStreams)
    {
        noteStreams_ = std::move(noteStreams);
        forget();
    }
    // The next flow starts from nothing.
    void forget()
    {
        pages_ = nullptr;
        model_ = nullptr;
    }

private:
    pf::Ref<VXPageMapImp> map_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(pagetest::kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    pf::Ref<VXEditableTextModel> model_;
    pf::Ref<pf::Array> pages_;
    pf::Ref<VXNoteStreamContainer> noteStreams_;
};

class TableFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    pf::Ref<pf::Array> flow(const pf::AttributedString* text, VXTextModelDemage damage = {})
    {
        return run_.flow(text, damage);
    }

    static std::vector<VXPlannedColumn*> columnsOf(const pf::Array* pages, uint64_t pageIndex)
    {
        std::vector<VXPlannedColumn*> out;
        auto* page = static_cast<VXPlannedPageImp*>(pages->objectAtIndex(pageIndex));
        for (const pf::Ref<pf::Object>& f : *page->flachtas())
            for (const pf::Ref<pf::Object>& c : *static_cast<VXPlannedFlachta*>(f.get())->columns())
                out.push_back(static_cast<VXPlannedColumn*>(c.get()));
        return out;
    }

    static std::vector<VXLineStrike*> linesOfPage(const pf::Array* pages, uint64_t pageIndex)
    {
        std::vector<VXLineStrike*> out;
        for (VXPlannedColumn* column : columnsOf(pages, pageIndex))
            if (pf::Array* lines = column->mainFrameLines())
                for (const pf::Ref<pf::Object>& line : *lines)
                    out.push_back(static_cast<VXLineStrike*>(line.get()));
        return out;
    }

    structurestest::TextModelEditDelegate delegate_;
    TableFlowRun run_;
};

} // namespace tableflowtest
