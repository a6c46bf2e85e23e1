#pragma once
// Serves an editor the shown text of an inline element whose placeholder
// run carries a text of its own (a hyperlink, a citation), and writes each
// change back by rebuilding the element and putting its new placeholder run
// in place of the old one, in the part's text or, inside a table cell, in a
// string of the cell whose row group is then put back into the table. A
// change of those texts that it did not make drops its strings.

#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXChangeAuthor;

class VXRenderedInlineEditorAdapter : public pf::Object, public VXStringModelProvider, public VXStringClient {
public:
    // `location` addresses the element's first placeholder character (the
    // element's location stepped out of the inline), perhaps in a cell.
    VXRenderedInlineEditorAdapter(pf::Ref<VXString> parentString, pf::Ref<VXDocumentTextRange> location);
    ~VXRenderedInlineEditorAdapter() override;

    void setParentStringLocation(pf::Ref<VXString> parentString, pf::Ref<VXDocumentTextRange> location);
    // Drops both strings.
    void setLocation(pf::Ref<VXDocumentTextRange> location);
    VXDocumentTextRange* location() const { return location_.get(); }
    // All zero without a location.
    VXTextLocation textLocation() const;
    VXString* parentString() const { return parentString_.get(); }
    // The author of the tracked insertion that made the element; none.
    VXChangeAuthor* insertionAuthor() const { return insertionAuthor_.get(); }
    // The cell's string in a cell, else the parent.
    VXString* containingString();
    // None (logged) outside a cell.
    VXString* cellString();
    // The element's placeholder run in the containing text.
    pf::Range elementRange();
    // The run in the parent: the element's, or the table's for a cell.
    pf::Range parentStringRange();
    pf::Ref<pf::AttributedString> renderedString();
    // The cell string's text becomes the cell's contents in the parent.
    void propagateCellChangesToParent();

    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return editableStringGeneration_; }
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

protected:
    virtual const QString& elementKey() const = 0;
    virtual pf::Range elementRangeInText(const pf::AttributedString* text, uint64_t offset) const = 0;
    virtual pf::Ref<pf::Object> elementBySettingRenderedString(pf::Object* element,
                                                               const pf::AttributedString* text) const = 0;
    virtual pf::Ref<pf::AttributedString> modelStringOfElement(pf::Object* element,
                                                               const pf::Dictionary* attributes) const = 0;

private:
    void dropEditableString();
    void dropCellString();
    void writeEditedText();
    uint64_t fineOffset() const { return location_ ? location_->fineOffset() : 0; }

    pf::Ref<VXString> editableString_;
    uint64_t editableStringGeneration_ = 0;
    pf::Ref<VXString> cellString_;
    pf::Ref<VXString> parentString_;
    pf::Ref<VXChangeAuthor> insertionAuthor_;
    pf::Ref<VXDocumentTextRange> location_;
    int64_t blockUpdateNesting_ = 0;
};
