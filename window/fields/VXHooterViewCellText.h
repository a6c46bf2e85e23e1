#pragma once
// The text of one table cell of a rich-text field, served to the field's
// cell editor: the cell's stored contents rendered with the cell's resolved
// attributes, each change written back into the cell unrendered.

#include "window/fields/VXHooterViewNestedText.h"

class VXResolvedTableCellAttributes;

class VXHooterViewCellText : public VXHooterViewNestedText {
public:
    // `cellLocation` names the cell (its fine offset is not used).
    VXHooterViewCellText(VXHooterView& field, pf::Ref<VXDocumentTextRange> cellLocation)
        : VXHooterViewNestedText(field, std::move(cellLocation))
    {
    }

    // The cell's location with its fine range at 0.
    VXDocumentTextRange* cellLocation() const { return location(); }
    bool isCellAt(uint64_t tableOffset, uint64_t cellIndex) const;

    const char* className() const override { return "VXHooterViewCellText"; }

protected:
    pf::Ref<pf::AttributedString> readContents() const override;
    bool writeBack(pf::Range replaced, const pf::AttributedString* shown) override;

private:
    pf::Ref<VXResolvedTableCellAttributes> cellAttributes() const;
};
