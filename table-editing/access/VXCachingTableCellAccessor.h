#pragma once
// Many edits of the cells of one text's tables, each row group copied once
// per stretch of edits in it and each table's formulas evaluated once, when
// the edits leave it. Create it on the text, edit cells through
// editableTableCellForTextLocation or modifyRenderedCellContentsForTextLocation,
// then call flush once.
//
// The live cell handed out belongs to the text's own (copied) row group, so a
// change of its contents is a change of the text; nothing else is written back.

#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/locations/VXTextLocation.h"

#include "pf/MutableAttributedString.h"

#include <functional>

class VXCachingTableCellAccessor : public pf::Object {
public:
    explicit VXCachingTableCellAccessor(pf::MutableAttributedString* containerString);
    static pf::Ref<VXCachingTableCellAccessor> initWithContainerString(pf::MutableAttributedString* containerString)
    {
        return pf::make<VXCachingTableCellAccessor>(containerString);
    }

    // The cell at a location inside a table cell of the text; none when the
    // location names no cell there.
    VXNewTableCell* editableTableCellForTextLocation(VXTextLocation location);
    // The block gets the cell's contents with the table style's attributes
    // applied; they are stored back in model form.
    void modifyRenderedCellContentsForTextLocationModificationBlock(
        VXTextLocation location, const std::function<void(pf::MutableAttributedString*)>& block);

    void flushRowGroup();
    void flushTable();
    void flush() { flushTable(); }

    // How many row groups were copied into the text so far (each stretch of
    // edits in one row group copies it once).
    uint64_t rowGroupCopies() const { return rowGroupCopies_; }
    const char* className() const override { return "VXCachingTableCellAccessor"; }

private:
    pf::Ref<pf::MutableAttributedString> containerString_;
    VXNewTableRowGroup* currentTableRowGroup_ = nullptr;   // held by the string
    uint64_t currentTableRowGroupOffset_ = 0;
    pf::Range currentTableRange_{pf::NotFound, 0};
    bool cellFormulasChanged_ = false;
    bool containsFormulas_ = false;
    uint64_t rowGroupCopies_ = 0;
};
