#pragma once
// One table of a document, held for the table editor: its editable form,
// built from the row groups of its run of placeholders, and written back
// into the document as new row groups in one undoable change.
//
// The adapter remembers the row groups it read or wrote. When the text at
// the table's range no longer holds them (the table was deleted, or undo
// put other row groups there) the adapter has no table: editors refuse
// their commands rather than write a stale grid over other text.
#include "structures/tables/VXTableRowGroupArray.h"

#include "text/locations/VXDocumentTextRange.h"

#include <vector>

#include <memory>

class VXDocumentPart;
class VXEditableTable;
class VXNewTableRowGroup;
class VXTarsinDocumentModel;

// Where a table's text is read and its rows are written: a document's model,
// or a view that holds a small text of its own (a rich-text field).
class VXTableTextHost {
public:
    virtual ~VXTableTextHost() = default;
    virtual pf::Ref<pf::AttributedString> tableHostStringForDocumentPart(const VXDocumentPart* part) = 0;
    // Around a write: what the write sets off waits until the adapter knows
    // its new rows.
    virtual void tableHostDisableTriggers() = 0;
    virtual void tableHostEnableTriggers() = 0;
    // Replaces a run of whole row-group placeholders, undoably.
    virtual void tableHostReplaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                                               const VXTableRowGroupArray& rowGroups) = 0;
};

class VXNewTableEditorAdapter : public pf::Object {
public:
    VXNewTableEditorAdapter(VXTarsinDocumentModel* model, pf::Ref<VXDocumentTextRange> tableRange);
    VXNewTableEditorAdapter(VXTableTextHost* host, pf::Ref<VXDocumentTextRange> tableRange);
    ~VXNewTableEditorAdapter() override;
    // None unless the range is a whole table's run of row groups.
    static pf::Ref<VXNewTableEditorAdapter> initWithDocumentModelTableRange(VXTarsinDocumentModel* model,
                                                                            const VXDocumentTextRange* range);
    // The same over a host's text; the host outlives the adapter.
    static pf::Ref<VXNewTableEditorAdapter> initWithTableTextHostTableRange(VXTableTextHost* host,
                                                                            const VXDocumentTextRange* range);

    // None over a host's text.
    VXTarsinDocumentModel* documentModel() const { return model_; }
    // The placeholders of the table's row groups, as last read or written.
    VXDocumentTextRange* tableRange() const { return tableRange_.get(); }
    // The grid being edited; none when the table is no longer there.
    VXEditableTable* editableTable();
    // Whether the document still holds the row groups this adapter knows.
    bool isIntact() const;
    // Replaces the table's row groups with the grid's; false (nothing
    // written) when the table is no longer there.
    bool flushChangesInEditableTable();

    const char* className() const override { return "VXNewTableEditorAdapter"; }

private:
    std::vector<pf::Ref<VXNewTableRowGroup>> rowGroupsInText(pf::Range range) const;
    // Reads the row groups at the table's range as the known ones, with the
    // text's content stamp: until the text is edited, it holds them still.
    void readKnownRowGroups();

    static pf::Ref<VXNewTableEditorAdapter> checkedAdapter(pf::Ref<VXNewTableEditorAdapter> adapter,
                                                           const VXDocumentTextRange* range);

    VXTarsinDocumentModel* model_ = nullptr;   // the document outlives its editors
    std::unique_ptr<VXTableTextHost> modelHost_;   // the model as a host
    VXTableTextHost* host_ = nullptr;
    pf::Ref<VXDocumentTextRange> tableRange_;
    std::vector<pf::Ref<VXNewTableRowGroup>> known_;
    // The text the known groups were last found in, and its stamp then.
    mutable pf::Ref<pf::AttributedString> knownText_;   // held: its address is not taken again meanwhile
    mutable uint64_t knownStamp_ = 0;
    pf::Ref<VXEditableTable> table_;
};
