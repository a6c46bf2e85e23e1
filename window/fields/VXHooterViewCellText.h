#pragma once
// The text of one table cell of a rich-text field, served to the field's
// cell editor as a string of its own: the cell's stored contents rendered
// with the cell's resolved attributes. Each change the editor makes to that
// string goes back into the cell, unrendered, as one replacement in the
// field's text (undoable there); any other change of the field's text drops
// the string, and the editor takes a fresh one at its next use.

#include "model/text/editing/VXString.h"
#include "model/text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXHooterView;
class VXNewTableCell;
class VXResolvedTableCellAttributes;

class VXHooterViewCellText : public pf::Object, public VXStringModelProvider, public VXStringClient {
public:
    // `cellLocation` names the cell (its fine offset is not used); the field
    // outlives this text.
    VXHooterViewCellText(VXHooterView& field, pf::Ref<VXDocumentTextRange> cellLocation);
    ~VXHooterViewCellText() override;

    // The cell's location with its fine range at 0.
    VXDocumentTextRange* cellLocation() const { return cellLocation_.get(); }
    bool isCellAt(uint64_t tableOffset, uint64_t cellIndex) const;
    // None when the field's text no longer holds the cell.
    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return generation_; }
    // The field's text changed: unless this text wrote it, the string is
    // read again.
    void fieldTextChanged();

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    const char* className() const override { return "VXHooterViewCellText"; }

private:
    pf::Ref<VXResolvedTableCellAttributes> cellAttributes() const;
    void dropString();

    VXHooterView& field_;
    pf::Ref<VXDocumentTextRange> cellLocation_;
    pf::Ref<VXString> string_;
    uint64_t generation_ = 0;
    int writing_ = 0;
};
