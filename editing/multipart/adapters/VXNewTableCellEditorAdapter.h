#pragma once
// Serves an editor the text of one table cell as a string of its own (the
// stored contents rendered with the cell's resolved attributes) and writes
// every change of that string back into the document, unrendered, as one
// replacement of the damaged range. Any document change it did not cause
// drops the string; the editor then takes a fresh one.

#include "document/model/VXDocumentEditorClient.h"
#include "model/structures/tables/VXResolvedTableCellAttributes.h"
#include "model/text/editing/VXString.h"
#include "model/text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXTarsinDocumentModel;

class VXNewTableCellEditorAdapter : public pf::Object,
                                    public VXStringModelProvider,
                                    public VXStringClient,
                                    public VXDocumentEditorClient {
public:
    VXNewTableCellEditorAdapter(pf::Ref<VXDocumentTextRange> cellLocation, VXTarsinDocumentModel* documentEditor);
    ~VXNewTableCellEditorAdapter() override;
    static pf::Ref<VXNewTableCellEditorAdapter> initWithTableCellLocationDocumentEditor(
        pf::Ref<VXDocumentTextRange> cellLocation, VXTarsinDocumentModel* documentEditor);

    VXDocumentTextRange* tableCellLocation() const { return tableCellLocation_.get(); }
    // Only the location: a document change has already dropped the string.
    void setTableCellLocation(pf::Ref<VXDocumentTextRange> location) { tableCellLocation_ = std::move(location); }

    // None when the location no longer has a row group.
    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return editableStringGeneration_; }
    VXString* textWrapper() { return provideStringModelForObject(nullptr); }
    void underlyingModelChanged();
    pf::Ref<VXResolvedTableCellAttributes> cellAttributes() const;
    // The whole table, in the text that holds it.
    pf::Ref<VXDocumentTextRange> tableRange() const;

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    void documentEditorChangedInRangeDelta(VXDocumentEditor* editor, VXDocumentTextRange* range,
                                           int64_t delta) override;
    void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor* editor, bool changed) override;

    const char* className() const override { return "VXNewTableCellEditorAdapter"; }

private:
    void dropString();

    pf::Ref<VXDocumentTextRange> tableCellLocation_;
    VXTarsinDocumentModel* documentEditor_;
    pf::Ref<VXString> editableString_;
    uint64_t editableStringGeneration_ = 0;
    uint32_t blockChanges_ = 0;
};
