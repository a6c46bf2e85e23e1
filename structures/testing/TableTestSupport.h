#pragma once
// Shared fixtures of the table tests: tables built from a compact
// description, cell texts, a table style with known cell attributes, and
// archives written and read with the document format.

#include "attributes/testing/TestCharacterFont.h"

#include "attributes/values/VXCellBorder.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXTableValues.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/FileWrapper.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace tabletest {

// The text of a cell: the characters and the end-of-text character, with the
// attributes (none by default, as unrendered cells hold them).
inline pf::Ref<pf::AttributedString> cellText(const QString& characters, const pf::Ref<pf::Dictionary>& attributes = nullptr)
{
    return pf::AttributedString::create(characters + eotString(), attributes);
}

// A text holding a formula's run between two plain pieces.
inline pf::Ref<pf::AttributedString> formulaText(const pf::Ref<VXTableFormula>& formula, const QString& before = QString())
{
    auto text = pf::MutableAttributedString::create(before);
    text->appendAttributedString(formula->modelString(nullptr).get());
    text->appendAttributedString(pf::AttributedString::create(eotString()).get());
    return text;
}

struct CellSpecification {
    CellSpecification(VXGridRect r, const QString& t, pf::Ref<pf::AttributedString> c = nullptr,
                      pf::Ref<pf::Dictionary> o = nullptr)
        : rect(r), text(t), contents(std::move(c)), overrides(std::move(o))
    {
    }
    CellSpecification(VXGridRect r, const char* t) : CellSpecification(r, QString::fromUtf8(t)) {}
    VXGridRect rect;
    QString text;
    pf::Ref<pf::AttributedString> contents;   // instead of the text when set
    pf::Ref<pf::Dictionary> overrides;
};

struct GroupSpecification {
    std::vector<double> rowHeights;
    std::vector<CellSpecification> cells;
};

inline VXGridRect rect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return VXGridRectMake(x, y, w, h);
}

inline bool sameRect(VXGridRect a, VXGridRect b)
{
    return VXGridRectsEqual(a, b);
}

inline pf::Ref<VXNewTableCell> makeCell(const CellSpecification& spec)
{
    pf::Ref<pf::AttributedString> contents = spec.contents ? spec.contents : cellText(spec.text);
    return VXNewTableCell::initWithGridRectContentsOverrides(spec.rect, contents.get(), spec.overrides.get());
}

// Row groups of one table sharing the definition and metrics, with their
// row offsets and the table's row count.
inline VXTableRowGroupArray makeTable(const pf::Ref<VXNewTableDefinition>& definition, const std::vector<double>& columnWidths,
                                      const std::vector<GroupSpecification>& groups)
{
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(columnWidths).get(), 0, 0, 0);
    uint64_t rowCount = 0;
    for (const auto& g : groups)
        rowCount += g.rowHeights.size();
    VXTableRowGroupArray table;
    uint64_t offset = 0;
    for (const auto& g : groups) {
        auto cells = pf::MutableArray::create();
        for (const auto& c : g.cells)
            cells->addObject(makeCell(c));
        table.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray(g.rowHeights).get(), cells.get(), offset, rowCount));
        offset += g.rowHeights.size();
    }
    return table;
}

// A definition with the style and counts, left to right unless told.
inline pf::Ref<VXNewTableDefinition> makeDefinition(const pf::Ref<VXTableStyle>& style, uint64_t header = 0,
                                                    uint64_t footer = 0, uint64_t leading = 0, uint64_t trailing = 0,
                                                    VXParagraphDirection* direction = VXParagraphDirection::leftToRight())
{
    pf::Ref<pf::Dictionary> attributes =
        style ? pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), style}}) : pf::Dictionary::create();
    return VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        attributes.get(), direction, header, footer, leading, trailing, VXNewTableRepeatingHeaderMode::none());
}

// A grid of one-cell rows and columns holding the texts (row by row), one
// row group per row.
inline VXTableRowGroupArray makeTextTable(const pf::Ref<VXNewTableDefinition>& definition,
                                          const std::vector<std::vector<QString>>& rows)
{
    std::vector<GroupSpecification> groups;
    size_t columns = 0;
    for (const auto& row : rows) {
        GroupSpecification g{{20}, {}};
        for (size_t x = 0; x < row.size(); ++x)
            g.cells.push_back({rect(int64_t(x), 0, 1, 1), row[x], nullptr, nullptr});
        columns = std::max(columns, row.size());
        groups.push_back(g);
    }
    return makeTable(definition, std::vector<double>(columns, 50), groups);
}

inline VXNewTableCell* cellOf(const VXTableRowGroupArray& table, size_t group, size_t index)
{
    return table.at(group)->cellAtIndex(index);
}

// The first formula of a cell's text.
inline VXTableFormula* formulaOf(const VXNewTableCell* cell)
{
    pf::Ref<pf::Array> formulas = collectTableFormulas(cell->contents());
    return formulas ? pf::as<VXTableFormula>(formulas->firstObject()) : nullptr;
}

// main.xml of the root dictionary written with the document archiver.
inline QString tableArchiveXML(const pf::Dictionary* root)
{
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(root);
    return QString::fromUtf8(wrapper->regularFileContents());
}

inline pf::Ref<pf::Dictionary> tableUnarchivedXML(const QString& xml, const VXXMLBuilderMap& builders,
                                                 pf::Ref<pf::Error>* error = nullptr)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml.toUtf8());
    int64_t delta = 0;
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders(builders), nullptr,
                               &delta, false, error);
    return pf::dynamicCast<pf::Dictionary>(root);
}

// Writes the value under "v" and reads it back with the builder.
inline pf::Ref<pf::Object> tableRoundTrip(const pf::Ref<pf::Object>& value, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    auto root = tableUnarchivedXML(tableArchiveXML(pf::Dictionary::withStringKeys({{"v", value}}).get()), {{"v", builder}});
    return root ? pf::Ref<pf::Object>(root->objectForKey("v")) : nullptr;
}

// A hand-written archive holding the elements in its root.
inline QString archiveWithRootForTables(const QString& rootContent)
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' compatibility-version='18'>"
                          "<pooled-objects></pooled-objects><root>%1</root></archive>")
        .arg(rootContent);
}

// The user's locale for the life of the object.
class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleScope() { QLocale::setDefault(previous_); }
    DefaultLocaleScope(const DefaultLocaleScope&) = delete;
    DefaultLocaleScope& operator=(const DefaultLocaleScope&) = delete;

private:
    QLocale previous_;
};

// Tests that use styles run with the test fonts, as the style tests do.
class TableStyleTest : public ::testing::Test {
protected:
    TestFontRegistration fonts_;
};

} // namespace tabletest
