#pragma once
// Serves an editor the text of one table cell as a string of its own (the
// stored contents rendered with the cell's resolved attributes) and writes
// every change of that string back into the document, unrendered, as one
// replacement of the damaged range. Any document change it did not cause
// drops the string; the editor then takes a fresh one.

#include "document/model/VXDocumentEditorClient.h"
#include "foundation/records/VXGridRecords.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

#include <functional>

class VXNewTableDefinition;
class VXNewTableEditorAdapter;
class VXResolvedTableCellAttributes;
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
    // The cell's rectangle in table rows; a zero rectangle without a cell.
    VXGridRect cellGridRect() const;
    VXNewTableDefinition* tableDefinition() const;
    bool hasTableStyleOverrides() const;
    // The cell's text loses every character and paragraph attribute, so that
    // the table style's cell formatting shows again.
    void removeTextFormatting();
    // Run a block on the table around the cell (a table adapter of its own)
    // with the cell's rectangle; the modification writes the table back
    // afterwards. False, with nothing run, when there is no table there.
    using TableBlock = std::function<void(VXNewTableEditorAdapter*, VXGridRect)>;
    bool applyTableInspection(const TableBlock& block) const;
    bool applyTableModification(const TableBlock& block);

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
