// Insert Table… over the text editor that has the selection, on the
// document's default table options.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "palettes/tables/VXInsertTableSheet.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// A missing dictionary, a missing key and a value that is not a string all come back as an empty
// string, so callers can pass the options unchecked.
QString ditString(const pf::Dictionary* options, const QString& key)
{
    auto* value = options ? dynamic_cast<const pf::String*>(options->objectForKey(key)) : nullptr;
    return value ? value->value() : QString();
}

// The first template with exactly this name wins, otherwise the first in the list. With templates
// "Plain" and "Grid", asking for "Gone" gives "Plain". Without a style, or with no templates in
// it, the result is null, which the caller has to test.
VXTableTemplate* ditTemplateNamed(VXTableStyle* style, const QString& name)
{
    pf::Array* templates = style ? style->templates() : nullptr;
    for (size_t i = 0; templates && i < templates->count(); ++i)
        if (auto* each = pf::as<VXTableTemplate>(templates->objectAtIndex(i)); each && each->name() == name)
            return each;
    return templates && templates->count() > 0 ? pf::as<VXTableTemplate>(templates->objectAtIndex(0)) : nullptr;
}

} // namespace

// The checks run left to right, each guarding the pointer the next one follows. performInsertTable
// relies on them when it reaches the style set and its table styles without testing again, and
// validateTextToTable builds on them too.
bool VXDocumentAspect::validateInsertTable()
{
    VXMultipartEditor* editor = multipartEditor();
    VXDocumentStyleEnvironment* styles = documentModel_ ? documentModel_->styleEnvironment() : nullptr;
    return editor && editor->currentEditor() && editor->currentEditor()->allowNormalInlines() && editingEnabled()
           && styles && styles->styleSet() && styles->styleSet()->tableStylesArray()
           && styles->styleSet()->tableStylesArray()->count() > 0;
}

// True means that a table went in. A cancelled sheet returns before the stored defaults or the
// text are touched.
bool VXDocumentAspect::performInsertTable(std::function<void(VXInsertTableSheet&)> didShow)
{
    if (!validateInsertTable())
        return false;
    VXStyleSet* set = documentModel_->styleEnvironment()->styleSet();
    VXStyleSetStyleArray* tableStyles = set->tableStylesArray();
    // The defaults name a style and one of its templates; a name the set no
    // longer holds falls back to its first table style and first template.
    const pf::Dictionary* options = documentModel_->defaultTableOptions();
    // The cast gives null both for an unknown name and for a style that is not a table style, so
    // either case takes the fallback.
    auto* style = dynamic_cast<VXTableStyle*>(tableStyles->styleWithName(ditString(options, kDefaultTableStyleKey)));
    if (!style)
        style = dynamic_cast<VXTableStyle*>(tableStyles->defaultStyle());
    // The stored template name is looked up even in a fallback style, unlike in
    // performTextToTable, which then ignores it.
    VXTableTemplate* tableTemplate = ditTemplateNamed(style, ditString(options, kDefaultTableTemplateKey));
    if (!style || !tableTemplate)
        return false;
    // The template's own size is the starting point, and each stored count replaces its side
    // independently. For a template 3 wide and 4 high with only a column count of 5 stored, the
    // sheet is offered 5 by 4.
    VXGridSize size = tableTemplate->gridSize();
    if (options) {
        if (const pf::Object* columns = options->objectForKey(kDefaultTableColumnCountKey))
            size.width = int64_t(pf::doubleValue(columns, double(size.width)));
        if (const pf::Object* rows = options->objectForKey(kDefaultTableRowCountKey))
            size.height = int64_t(pf::doubleValue(rows, double(size.height)));
    }
    const bool rtl = ditString(options, kDefaultTableDirectionKey) == QStringLiteral("rtl");

    VXInsertTableSheet sheet(set);
    sheet.offerTableStyleTableTemplateDirectionGridSize(style, tableTemplate, VXParagraphDirection::paragraphDirectionWithIsRTL(rtl),
                                                        size);
    // The callback has to be in place before run(), which returns only once the sheet is done.
    sheet.didShow = std::move(didShow);
    if (!sheet.run(documentView_ ? documentView_->window() : nullptr) || !sheet.effectiveTemplate() || !sheet.tableStyle())
        return false;
    // The sheet's loop may have let the selection go elsewhere.
    VXTextEditor* editor = multipartEditor() ? multipartEditor()->currentEditor() : nullptr;
    if (!editor || !editor->allowNormalInlines())
        return false;
    // The size comes from the template actually inserted, not from the one offered at the start.
    const VXGridSize chosen = sheet.effectiveTemplate()->gridSize();
    // Stored ahead of the insertion, so the choices are kept even if no table can be put in. The
    // keys and the "rtl" spelling must match what is read at the top of this method.
    documentModel_->setDefaultTableOptions(pf::Dictionary::withStringKeys(
        {{kDefaultTableStyleKey, pf::str(sheet.tableStyle()->styleName())},
         {kDefaultTableTemplateKey, pf::str(sheet.tableTemplate() ? sheet.tableTemplate()->name() : QString())},
         {kDefaultTableRowCountKey, pf::Number::withInteger(chosen.height)},
         {kDefaultTableColumnCountKey, pf::Number::withInteger(chosen.width)},
         {kDefaultTableDirectionKey,
          pf::str(sheet.tableDirection() && sheet.tableDirection()->isRTL() ? QStringLiteral("rtl") : QStringLiteral("ltr"))}}));
    // The owner hears of the action only after every way of backing out of the sheet, and just
    // before the text changes.
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    const uint64_t at = editor->insertTableWithStyleTableTemplateDirectionContentRows(
        sheet.tableStyle(), sheet.effectiveTemplate(), sheet.tableDirection(), nullptr);
    if (at == pf::NotFound)
        return false;
    // Typing goes on in the first cell, where the caret is drawn: the
    // caret at the table's offset would type into the text before it.
    editor->setSelectedRange(pf::makeRange(at, 0));
    // The current range supplies only the document part; the place itself is built from the
    // table's offset. For a table at 120, the caret goes from offset 120 to row 0, column 0 of
    // that table.
    if (VXMultipartEditor* multipart = multipartEditor())
        if (pf::Ref<VXDocumentTextRange> here = multipart->currentDocumentTextRange())
            multipart->selectDocumentTextRangeScroll(
                VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(here->documentPartRef(),
                                                                               VXTextLocationMakeTableCell(at, 0, 0))
                    .get(),
                1);
    return true;
}
