/*
 * Turns a template's stored cell texts into rendered or unrendered ones by resolving each as a
 * cell of a table that is never laid out. A definition is built once from the template's counts
 * and the style, then each text is resolved by its place in the grid and put under its old key.
 * The install function hands this operation to the template class, which stands below the table
 * model.
 */
#include "structures/tables/VXTableTemplateRendering.h"

#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "attributes/styles/table/VXTableStyle.h"

#include "pf/String.h"

pf::Ref<pf::Dictionary> VXTableTemplateCellTextsByProcessingRendering(const VXTableTemplate* tableTemplate,
                                                                     const VXTableStyle* style, bool render)
{
    // Without a template or texts the answer is null, not an empty dictionary; past this point the
    // template is known to exist.
    const pf::Dictionary* texts = tableTemplate ? tableTemplate->values().cellContents.get() : nullptr;
    if (!texts)
        return nullptr;
    pf::Ref<pf::Dictionary> attributes = pf::Dictionary::withStringKeys(
        {{QStringLiteral("table-style"), pf::Ref<pf::Object>(const_cast<VXTableStyle*>(style))}});
    if (!style)
        attributes = pf::Dictionary::create();
    auto definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
        attributes.get(), VXParagraphDirection::leftToRight(), tableTemplate->headerRowCount(),
        tableTemplate->footerRowCount(), tableTemplate->leadingColumnCount(), tableTemplate->trailingColumnCount(),
        pf::Ref<VXNewTableRepeatingHeaderMode>(tableTemplate->repeatingHeaderMode()));
    const VXGridSize size = tableTemplate->gridSize();

    auto processed = pf::MutableDictionary::create();
    for (const auto& entry : *texts) {
        auto* text = pf::as<pf::AttributedString>(entry.value);
        // The key names the cell: x is its column, y its row. In a grid 3 wide and 2 high, x runs
        // 0 to 2 and y 0 to 1, so a text at x = 3 is carried over unchanged.
        const VXGridPoint point = VXGridPointFromKey(pf::stringValue(entry.key.get()));
        if (!text || point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height) {
            processed->setObjectForKey(entry.value, entry.key);   // nothing to resolve it against
            continue;
        }
        // The one-cell rect is placed in the whole grid because the cell's type depends on where
        // it stands, such as in a header row or a leading column.
        auto resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            definition->cellTypeRecordForCellGridRectInGridSize(VXGridRectMake(point.x, point.y, 1, 1), size), nullptr, 0,
            definition.get());
        pf::Ref<pf::MutableAttributedString> result = render ? resolved->renderCellContents(text)
                                                             : resolved->unrenderCellContents(text);
        processed->setObjectForKey(result->copy(), entry.key);
    }
    return processed;
}

void VXInstallTableTemplateCellRendering()
{
    VXTableTemplate::setCellTextsRenderer(&VXTableTemplateCellTextsByProcessingRendering);
}
