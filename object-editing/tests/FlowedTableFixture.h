/*
 * Builds a styled text with one placeholder character per table row, wraps it in a document model,
 * and ties a table editor and its presentation to it. makeTable has to run first: it creates the
 * model, editor and presentation, and ends in reflow, which creates the view that the accessors
 * read. After a change to the model, calling reflow again replaces the view and hands the editor a
 * fresh adapter for the same table range.
 */
#pragma once
// A document whose main text holds one table between two paragraphs, laid
// out on the real layout and shown in a headless document view, with a
// table editor over the table and its presentation.

#include "object-editing/tables/VXTableEditorPresentation.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableEditorImp.h"
#include "object-editing/tests/ObjectDocumentTestBase.h"
#include "text-editing/testing/HeadlessViews.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "structures/testing/TableTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <memory>

class VXNewTableRowGroupRendering;

namespace objectstest {

// Answers the editor's callbacks with fixed values: editing is on, there is no change author, and
// the position is 0. Deleting the table returns a default range and leaves the model alone.
class QuietTableOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

class FlowedTableTest : public DocumentTest {
protected:
    // Row groups of one row each, the rows of the given heights, three
    // columns of 60 with a word in each cell ("r0c0" …).
    void makeTable(const std::vector<double>& rowHeights, bool objectMode = false)
    {
        std::vector<tabletest::GroupSpecification> rows;
        for (size_t y = 0; y < rowHeights.size(); ++y) {
            tabletest::GroupSpecification group{{rowHeights[y]}, {}};
            // Each group has its own grid with a single row, so the cell's y stays 0 while the
            // word carries the row number y.
            for (int x = 0; x < 3; ++x)
                group.cells.push_back({tabletest::rect(x, 0, 1, 1), QStringLiteral("r%1c%2").arg(y).arg(x)});
            rows.push_back(group);
        }
        const VXTableRowGroupArray groups =
            tabletest::makeTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle(), 0), {60, 60, 60}, rows);
        const QString lead = QStringLiteral("Lead\r");
        // The lead is five characters, so the table starts at 5. With two rows, their placeholders
        // stand at 5 and 6 and "Tail" starts at 7.
        tableStart_ = uint64_t(lead.size());
        tableLength_ = groups.size();
        const QString plain =
            lead + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("Tail");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        // One group per character keeps a simple rule: offset minus tableStart_ is the row's
        // index.
        for (size_t row = 0; row < groups.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(tableStart_ + row, 1));
        model_ = VXTarsinDocumentModel::initWithText(text.get());
        model_->setOwner(&owner_);
        editor_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, objectMode);
        // The lambda asks for a provider at the time of use, so the presentation follows the view
        // of the latest reflow.
        presentation_ = pf::make<VXTableEditorPresentation>(editor_.get(), [this] { return provider(); });
        reflow();
    }
    pf::Ref<VXDocumentTextRange> tableRange() const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(tableStart_), tableLength_));
    }
    // Lays the document out again and points the editor at the table anew.
    void reflow()
    {
        model_->flowTextAndUpdateXrefs();
        // This destroys the previous view, so a pointer taken from view() earlier has to be
        // fetched again.
        documentView_ = std::make_unique<editingtest::HeadlessDocumentView>(model_.get());
        // The range comes from tableStart_ and tableLength_, which are not recomputed here. A test
        // that adds rows or shifts the table must update them first.
        editor_->setModelFocusedSectionHint(
            VXNewTableEditorAdapter::initWithDocumentModelTableRange(model_.get(), tableRange().get()), tableStart_);
    }
    pf::Ref<VXTextFrameAccessorProvider> provider() const
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(documentView_.get(),
                                                                                       model_.get(), tableRange().get());
    }
    VXNewTableRowGroupRendering* renderedRowGroup(uint64_t group) const;
    editingtest::RecordingView* view() const { return documentView_->view(); }
    // From the document view to page 0's coordinates.
    pf::Rect toPage(pf::Rect viewRect) const;

    uint64_t tableStart_ = 0;
    uint64_t tableLength_ = 0;
    // Members are destroyed from the last to the first, so the view goes before the model it was
    // built on, and the editor before its owner.
    pf::Ref<VXTarsinDocumentModel> model_;
    QuietTableOwner tableOwner_;
    pf::Ref<VXTableEditorImp> editor_;
    pf::Ref<VXTableEditorPresentation> presentation_;
    std::unique_ptr<editingtest::HeadlessDocumentView> documentView_;
};

} // namespace objectstest
