// The table editor's hold on one table of a document.
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/tables/VXNewTableRowGroup.h"

namespace {

class VXModelTableTextHost : public VXTableTextHost {
public:
    explicit VXModelTableTextHost(VXTarsinDocumentModel* model) : model_(model) {}
    pf::Ref<pf::AttributedString> tableHostStringForDocumentPart(const VXDocumentPart* part) override
    {
        return model_->stringForDocumentPart(part);
    }
    void tableHostDisableTriggers() override { model_->disableTriggers(); }
    void tableHostEnableTriggers() override { model_->enableTriggers(); }
    void tableHostReplaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                                       const VXTableRowGroupArray& rowGroups) override
    {
        model_->replaceTableRowsInRangeWithTableRows(range, rowGroups);
    }

private:
    VXTarsinDocumentModel* model_;
};

} // namespace

VXNewTableEditorAdapter::VXNewTableEditorAdapter(VXTarsinDocumentModel* model, pf::Ref<VXDocumentTextRange> tableRange)
    : model_(model), modelHost_(std::make_unique<VXModelTableTextHost>(model)), host_(modelHost_.get()),
      tableRange_(std::move(tableRange))
{
    readKnownRowGroups();
}

VXNewTableEditorAdapter::VXNewTableEditorAdapter(VXTableTextHost* host, pf::Ref<VXDocumentTextRange> tableRange)
    : host_(host), tableRange_(std::move(tableRange))
{
    readKnownRowGroups();
}

VXNewTableEditorAdapter::~VXNewTableEditorAdapter() = default;

void VXNewTableEditorAdapter::readKnownRowGroups()
{
    knownText_ = host_->tableHostStringForDocumentPart(tableRange_->documentPart());
    knownStamp_ = knownText_ ? knownText_->contentStamp() : 0;
    known_ = rowGroupsInText(tableRange_->fineRange());
}

pf::Ref<VXNewTableEditorAdapter> VXNewTableEditorAdapter::initWithDocumentModelTableRange(VXTarsinDocumentModel* model,
                                                                                        const VXDocumentTextRange* range)
{
    if (!model || !range)
        return nullptr;
    return checkedAdapter(
        pf::make<VXNewTableEditorAdapter>(model, pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range))),
        range);
}

pf::Ref<VXNewTableEditorAdapter> VXNewTableEditorAdapter::initWithTableTextHostTableRange(VXTableTextHost* host,
                                                                                        const VXDocumentTextRange* range)
{
    if (!host || !range)
        return nullptr;
    return checkedAdapter(
        pf::make<VXNewTableEditorAdapter>(host, pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(range))),
        range);
}

pf::Ref<VXNewTableEditorAdapter> VXNewTableEditorAdapter::checkedAdapter(pf::Ref<VXNewTableEditorAdapter> adapter,
                                                                         const VXDocumentTextRange* range)
{
    if (range->fineRange().length == 0 || !range->isPlain())
        return nullptr;
    pf::Ref<pf::AttributedString> text = adapter->host_->tableHostStringForDocumentPart(range->documentPart());
    if (!text || range->fineRange().location >= text->length())
        return nullptr;
    const pf::Range table = getTableRangeAtOffset(text.get(), range->fineRange().location);
    if (table.location != range->fineRange().location || table.length != range->fineRange().length)
        return nullptr;
    if (adapter->known_.size() != table.length)
        return nullptr;
    return adapter;
}

// The placeholders are read run by run: a long table's run of them is
// read twice a command, and looking each one up from the top costs more.
std::vector<pf::Ref<VXNewTableRowGroup>> VXNewTableEditorAdapter::rowGroupsInText(pf::Range range) const
{
    std::vector<pf::Ref<VXNewTableRowGroup>> groups;
    pf::Ref<pf::AttributedString> text = host_->tableHostStringForDocumentPart(tableRange_->documentPart());
    if (!text || range.location + range.length >= text->length())
        return groups;
    groups.reserve(range.length);
    bool whole = true;
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineTableRowGroupKey, range, pf::AttributedString::LongestEffectiveRangeNotRequired,
        [&](pf::Object* value, pf::Range stretch, bool* stop) {
            auto* group = pf::as<VXNewTableRowGroup>(value);
            if (!group) {
                whole = false;
                *stop = true;
                return;
            }
            groups.insert(groups.end(), stretch.length, pf::Ref<VXNewTableRowGroup>(group));
        });
    if (!whole)
        return {};
    return groups;
}

// A command asks this several times; the text of a long table is walked
// again only when it was edited since the groups were read.
bool VXNewTableEditorAdapter::isIntact() const
{
    if (known_.empty())
        return false;
    pf::Ref<pf::AttributedString> text = host_->tableHostStringForDocumentPart(tableRange_->documentPart());
    if (text && text == knownText_ && text->contentStamp() == knownStamp_)
        return true;
    if (rowGroupsInText(tableRange_->fineRange()) != known_)
        return false;
    knownText_ = text;
    knownStamp_ = text ? text->contentStamp() : 0;
    return true;
}

VXEditableTable* VXNewTableEditorAdapter::editableTable()
{
    if (!isIntact())
        return nullptr;
    if (!table_)
        table_ = VXEditableTable::initWithRowGroups(known_);
    return table_.get();
}

// Only the groups between those kept at the start and at the end are
// replaced, so that the text of the rest, and what was laid out for it,
// stays. At least one group is replaced, so the edit is always one change.
bool VXNewTableEditorAdapter::flushChangesInEditableTable()
{
    if (!table_ || !isIntact())
        return false;
    const VXTableRowGroupArray groups = table_->rowGroupsKeeping(known_);
    if (groups.empty())
        return false;
    size_t head = 0;
    while (head < groups.size() && head < known_.size() && groups[head] == known_[head])
        ++head;
    size_t tail = 0;
    while (tail < groups.size() - head && tail < known_.size() - head &&
           groups[groups.size() - 1 - tail] == known_[known_.size() - 1 - tail])
        ++tail;
    while (groups.size() - head - tail == 0 || known_.size() - head - tail == 0) {
        if (tail > 0)
            --tail;
        else
            --head;
    }
    const uint64_t start = tableRange_->fineRange().location;
    const VXTableRowGroupArray replacing(groups.begin() + std::ptrdiff_t(head), groups.end() - std::ptrdiff_t(tail));
    host_->tableHostDisableTriggers();
    host_->tableHostReplaceTableRowsInRangeWithTableRows(
        tableRange_->documentTextRangeBySettingFineRange(pf::makeRange(start + head, known_.size() - head - tail)).get(),
        replacing);
    // The adapter knows its new rows before the triggers run again: the
    // editors then find the table intact and keep this adapter, rather
    // than take the table up again and let go of it mid-flush.
    tableRange_ = tableRange_->documentTextRangeBySettingFineRange(pf::makeRange(start, groups.size()));
    readKnownRowGroups();
    host_->tableHostEnableTriggers();
    return true;
}
