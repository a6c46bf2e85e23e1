/*
 * Runs a modal sheet in which a copy of a document's EPUB setup is edited and then handed back, or
 * dropped on Cancel. The fields, the cover picture and the reading order write into that one copy,
 * and readEpubSetup fills the controls from it again after changes made outside the fields. The
 * controller is also the data source of its tables, whose rows are built from the setup, so a
 * changed spine has to be followed by a reload. Buttons, Escape and the close box end the sheet,
 * and the completion runs after the modal loop has returned.
 */
#include "window/exports/VXEPUBSetupSheetController.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXImageView.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXImageData.h"

#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QStringList>

namespace {

constexpr double kEPUBSheetWidth = 860;
constexpr double kEPUBSheetHeight = 640;
// Rows of both tables have this height. A caption starts 1 down and is 2 less high, so it keeps a
// margin of 1 above and below.
constexpr double kSpineRowHeight = 20;

// One runner shared by all controllers, made on first use. While it is set,
// presentSheetWithEPUBSetupOverWindow calls it in place of the modal loop, and finish leaves the
// application's modal state alone.
VXEPUBSetupSheetController::Runner& epubSheetRunner()
{
    static VXEPUBSetupSheetController::Runner runner;
    return runner;
}

// One row of the spine: its include box, then the part's caption; a press
// beside the box goes to the table (to select or drag the row).
class EPUBSpineRowContent : public pf::ui::View {
public:
    EPUBSpineRowContent(const QString& caption, bool included, bool editable, std::function<void(bool)> apply)
        : View(pf::makeRect(0, 0, 100, kSpineRowHeight))
    {
        box_ = static_cast<VXCheckboxButton*>(
            addSubview(std::make_unique<VXCheckboxButton>(pf::makeRect(2, 0, 20, kSpineRowHeight), QString())));
        // A cover row without a picture shows an empty, disabled box even when its element is
        // marked as included. The element itself keeps its mark, so the box is ticked again once a
        // picture is set.
        box_->setOn(editable && included);
        box_->setEnabled(editable);
        box_->setAction([this, apply](VXBlockBasedButton&) {
            if (apply)
                apply(box_->isOn());
        });
        caption_ = addSubview(std::make_unique<VXLabelView>(pf::makeRect(24, 1, 74, kSpineRowHeight - 2), caption, 12, false));
        // Without this a press on the caption would stop at the label and not reach this row,
        // which passes it on to the table.
        caption_->setIgnoresMouseEvents(true);
    }
    // Presses beside the box are the table's: they select and drag the row.
    void mouseDown(const pf::ui::MouseEvent& event) override { forward(event, &pf::ui::View::mouseDown); }
    void mouseDragged(const pf::ui::MouseEvent& event) override { forward(event, &pf::ui::View::mouseDragged); }
    void mouseUp(const pf::ui::MouseEvent& event) override { forward(event, &pf::ui::View::mouseUp); }
    void frameDidChange() override
    {
        // 26 is the caption's left edge of 24 plus a right margin of 2: a row 100 wide gives 74,
        // as in the constructor. The lower bound keeps a very narrow row from giving a negative
        // width.
        caption_->setFrame(pf::makeRect(24, 1, std::max(0.0, bounds().size.width - 26), kSpineRowHeight - 2));
    }

private:
    // Climbs to the nearest enclosing table and hands it the event in the table's own coordinates,
    // since the table has to work out the row from the position. The handlers are virtual, so the
    // call through the member pointer reaches the table's override. A row that is in no table
    // drops the event.
    void forward(const pf::ui::MouseEvent& event, void (pf::ui::View::*handler)(const pf::ui::MouseEvent&))
    {
        pf::ui::View* table = superview();
        while (table && !dynamic_cast<VXNewTableView*>(table))
            table = table->superview();
        if (!table)
            return;
        pf::ui::MouseEvent inTable = event;
        inTable.location = convertPointToView(event.location, table);
        (table->*handler)(inTable);
    }

    // Both views are owned by this row as subviews; the pointers only reach them.
    VXCheckboxButton* box_ = nullptr;
    pf::ui::View* caption_ = nullptr;
};

} // namespace

VXEPUBSetupSheetController::VXEPUBSetupSheetController() { loadWindow(); }

// The window and its tables are members, or belong to one, and go after this body has run.
// Detaching first keeps a table from asking a controller that is already partly destroyed for
// rows.
VXEPUBSetupSheetController::~VXEPUBSetupSheetController()
{
    if (spineTable_)
        spineTable_->setDataSource(nullptr);
    if (noteStreamsTable_)
        noteStreamsTable_->setDataSource(nullptr);
}

void VXEPUBSetupSheetController::setRunner(Runner runner) { epubSheetRunner() = std::move(runner); }

// Blocks until the sheet is done, so the controller can live on the stack. The completion gets a
// null setup on Cancel, the edited copy with false on Save, and the copy with true on Export.
void VXEPUBSetupSheetController::presentSheetWithEPUBSetupOverWindow(
    const VXEPUBSetup* setup, VXStyleSet* styleSet, pf::ui::Window* parent,
    const std::function<void(pf::Ref<VXEPUBSetup> setup, bool exportBook)>& completion)
{
    VXEPUBSetupSheetController controller;
    controller.styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    controller.setEpubSetup(setup);
    Result result;
    if (epubSheetRunner()) {
        result = epubSheetRunner()(controller);
        // A runner only returns a result; finish then takes over the text still standing in the
        // fields, as the buttons do in the modal case.
        controller.finish(result);
    } else {
        if (parent)
            controller.window_->setParentWindow(parent);
        VXCentreWindowOnMainScreen(*controller.window_);
        controller.window_->makeKeyAndShowModally();
        pf::ui::Application::shared()->runModalForWindow(*controller.window_);
        controller.window_->orderOut();
        result = controller.result_;
    }
    if (completion)
        completion(result == Cancel ? nullptr : controller.epubSetup_, result == Export);
}

// ---- the window ----

void VXEPUBSetupSheetController::loadWindow()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces by measuring x from the right edge: a label at
    // x 20 and 100 wide moves to 860 - 20 - 100 = 740. Every control placed through it needs its
    // true width, or the mirrored columns no longer line up.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kEPUBSheetWidth - x - w : x, y, w, h);
    };
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kEPUBSheetWidth, kEPUBSheetHeight), pf::ui::Window::Titled,
                                               VXLocalizedString("EPUB Setup"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kEPUBSheetWidth, kEPUBSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    // Adds a caption with its text field and sends the field's changes to textFieldChanged, which
    // tells the fields apart by their pointers. A new field therefore needs a branch there too, or
    // its text is ignored.
    auto labelled = [&](double y, const char* label, double width) {
        content->addSubview(std::make_unique<VXLabelView>(place(20, y + 3, 100, 18), VXLocalizedString(label), 12, false));
        auto* field = static_cast<pf::ui::TextField*>(
            content->addSubview(std::make_unique<pf::ui::TextField>(place(125, y, width, 22))));
        field->textDidChange = [this, field] { textFieldChanged(field); };
        return field;
    };
    titleField_ = labelled(kEPUBSheetHeight - 40, "Title:", 205);
    authorField_ = labelled(kEPUBSheetHeight - 70, "Author:", 205);
    subjectField_ = labelled(kEPUBSheetHeight - 100, "Subject:", 205);
    uniqueIDField_ = labelled(kEPUBSheetHeight - 130, "Identifier:", 260);
    content->addSubview(VXMakePanelButton(place(390, kEPUBSheetHeight - 130, 70, 22), VXLocalizedString("New"), false,
                                          [this] { regenerateUUIDButton(); }));

    content->addSubview(std::make_unique<VXLabelView>(place(345, kEPUBSheetHeight - 18, 115, 16), VXLocalizedString("Cover:"), 12, false));
    coverImageView_ = static_cast<VXImageView*>(
        content->addSubview(std::make_unique<VXImageView>(place(345, kEPUBSheetHeight - 100, 115, 80))));
    coverImageView_->setEnableHiding(false);
    coverImageView_->setAction([this](VXImageView&) { coverImageChanged(); });

    content->addSubview(
        std::make_unique<VXLabelView>(place(20, kEPUBSheetHeight - 165, 300, 18), VXLocalizedString("Reading order:"), 12, true));
    auto* scroll = static_cast<pf::ui::ScrollView*>(
        content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 60, 440, kEPUBSheetHeight - 230))));
    spineTable_ = static_cast<VXNewTableView*>(
        scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, 440, 10))));
    spineTable_->setDataSource(this);
    spineTable_->setAllowMultipleSelection(true);
    spineTable_->setIsRTL(rtl);
    spineTable_->registerForDraggedTypes({VXEPUBSetupSheetSpineElementDragType});
    spineTable_->viewDidMoveToSuperview();
    loadOptionControls(content);

    content->addSubview(VXMakePanelButton(place(180, 16, 90, 24), VXLocalizedString("Cancel"), false, [this] { cancelButton(); }));
    content->addSubview(VXMakePanelButton(place(280, 16, 80, 24), VXLocalizedString("Save"), false, [this] { saveButton(); }));
    content->addSubview(VXMakePanelButton(place(370, 16, 90, 24), VXLocalizedString("Export"), true, [this] { exportButton(); }));
    // Returning true marks Escape as used; other keys are left to the usual handling.
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key == pf::ui::Key::Escape) {
            cancelButton();
            return true;
        }
        return false;
    };
    // The close box counts as Cancel. The close itself is refused because finish takes the window
    // off the screen and ends the modal loop, while the controller goes on owning the window.
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };
}

// Edits go to a copy, so Cancel has nothing to undo in the caller's setup. A null setup starts a
// fresh one.
void VXEPUBSetupSheetController::setEpubSetup(const VXEPUBSetup* setup)
{
    epubSetup_ = setup ? setup->copySetup() : pf::make<VXEPUBSetup>();
    readEpubSetup();
}

// Spine edits come here as a whole new spine put in place of the old one. Cells hold the captions
// and row numbers they were built with, hence the reload.
void VXEPUBSetupSheetController::setSpine(pf::Ref<VXPXSpine> spine)
{
    epubSetup_->spine = std::move(spine);
    spineTable_->reloadData();
}

void VXEPUBSetupSheetController::readEpubSetup()
{
    if (!epubSetup_)
        return;
    // While this is set textFieldChanged returns at once, so filling one control cannot write
    // half-loaded values back into the setup.
    reading_ = true;
    titleField_->setStringValue(epubSetup_->documentTitle);
    authorField_->setStringValue(epubSetup_->author);
    subjectField_->setStringValue(epubSetup_->category);
    uniqueIDField_->setStringValue(epubSetup_->uniqueID);
    coverImageView_->setImageData(epubSetup_->coverImage);
    spineTable_->reloadData();
    readOptionControls();
    reading_ = false;
}

// ---- actions ----

void VXEPUBSetupSheetController::finish(Result result)
{
    // A field being typed in counts.
    for (pf::ui::TextField* field :
         {titleField_, authorField_, subjectField_, uniqueIDField_, placeholderField_, tocHeadingTextField_, relativeSizeField_})
        textFieldChanged(field);
    noteStreamsHeadingChanged();
    // Has to be stored before the modal loop is stopped: presentSheetWithEPUBSetupOverWindow reads
    // it as soon as the loop returns.
    result_ = result;
    window_->orderOut();
    // With a runner no modal loop was started for this sheet, so one that happens to be running
    // belongs to something else and must go on.
    if (!epubSheetRunner() && pf::ui::Application::shared() && pf::ui::Application::shared()->isRunningModal())
        pf::ui::Application::shared()->stopModal();
}

void VXEPUBSetupSheetController::regenerateUUIDButton()
{
    epubSetup_->uniqueID = VXEPUBSetup::generateUniqueID();
    readEpubSetup();
}

void VXEPUBSetupSheetController::coverImageChanged()
{
    epubSetup_->coverImage = pf::Ref<VXImageData>(coverImageView_->imageData());
    // Setting or removing the picture also changes whether the cover row can be edited and what
    // its caption says, so the table has to be built again.
    readEpubSetup();
}

void VXEPUBSetupSheetController::textFieldChanged(pf::ui::TextField* field)
{
    if (reading_)
        return;
    const QString text = field->stringValue();
    if (field == titleField_)
        epubSetup_->documentTitle = text;
    else if (field == authorField_)
        epubSetup_->author = text;
    else if (field == subjectField_)
        epubSetup_->category = text;
    else if (field == uniqueIDField_)
        epubSetup_->uniqueID = text;
    else if (field == placeholderField_)
        modifyCssOptions([&text](VXPXCSSMutableExportOptions& css) { css.setPlaceholderTextForPageNumberReferences(text); });
    else if (field == tocHeadingTextField_)
        modifyCssOptions([&text](VXPXCSSMutableExportOptions& css) { css.setTocHeadingText(text); });
    else if (field == relativeSizeField_)
        relativeSizeFieldChanged();
}

void VXEPUBSetupSheetController::spineElementIncludeChanged(uint64_t row, bool include)
{
    // The change arrives after the click has ended, when the spine may be another one. This test
    // also covers a missing spine and a row past its end, which the next lines rely on.
    if (!spineRowIsEditable(row))
        return;
    const VXPXSpineElement* element = epubSetup_->spine->elements()[row].get();
    setSpine(epubSetup_->spine->spineByReplacingElementAtIndex(row, element->spineElementBySettingIncludeInSpine(include)));
}

bool VXEPUBSetupSheetController::moveSpineRowsToIndex(const VXIndexSet& rows, uint64_t target)
{
    if (rows.empty() || !epubSetup_->spine)
        return false;
    // Dropped right above or right below the first row dragged: nothing moves.
    const uint64_t first = *rows.begin();
    if (target == first || target == first + 1)
        return false;
    // Rows taken from above the target pull it up by one each. Moving rows 1 and 3 to 5 has two
    // such rows, so the moved block starts at 5 - 2 = 3 and rows 3 and 4 are selected.
    uint64_t below = 0;
    for (uint64_t row : rows)
        if (row < target)
            ++below;
    setSpine(epubSetup_->spine->spineByMovingElementsAtIndexesToIndex(std::vector<uint64_t>(rows.begin(), rows.end()), target));
    spineTable_->setSelectionRange(pf::makeRange(target - below, rows.size()));
    return true;
}

QString VXEPUBSetupSheetController::captionOfSpineRow(uint64_t row) const
{
    if (!epubSetup_->spine || row >= epubSetup_->spine->elements().size())
        return QString();
    const VXPXSpineElement* element = epubSetup_->spine->elements()[row].get();
    switch (element->type()) {
    case VXPXSpineElement::TOC:
        return VXLocalizedString("Table of Contents");
    case VXPXSpineElement::PageRange:
        return VXLocalizedString("Unit: %1").arg(element->excerpt());
    case VXPXSpineElement::EndnotesUnit:
        return VXLocalizedString("Endnotes: %1").arg(element->name());
    // Remaining types are captioned as the cover, with a hint when the missing picture is what
    // keeps the row disabled.
    default:
        return spineRowIsEditable(row) ? VXLocalizedString("Cover Page")
                                       : VXLocalizedString("Cover Page (Cover Image not set)");
    }
}

bool VXEPUBSetupSheetController::spineRowIsEditable(uint64_t row) const
{
    if (!epubSetup_->spine || row >= epubSetup_->spine->elements().size())
        return false;
    // The cover page needs a cover picture.
    return epubSetup_->spine->elements()[row]->type() != VXPXSpineElement::Cover || epubSetup_->coverImage;
}

// ---- the spine table ----

uint64_t VXEPUBSetupSheetController::rowCountInTableView(VXNewTableView& table)
{
    // The spine table gets its data source while the window is being built, before a setup has
    // been given, so a missing setup has to count as no rows.
    if (&table == noteStreamsTable_)
        return epubSetup_ ? epubSetup_->noteStreamOptionsPairs.size() : 0;
    return epubSetup_ && epubSetup_->spine ? epubSetup_->spine->elements().size() : 0;
}

double VXEPUBSetupSheetController::rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&)
{
    return kSpineRowHeight;
}

std::unique_ptr<VXNewTableViewCellView> VXEPUBSetupSheetController::cellViewForRowIndexTableView(uint64_t row,
                                                                                                VXNewTableView& table)
{
    if (&table == noteStreamsTable_) {
        const VXPXNoteStreamOptions* options = epubSetup_->noteStreamOptionsPairs[row].options.get();
        auto caption = std::make_unique<VXLabelView>(pf::makeRect(0, 1, 100, kSpineRowHeight - 2),
                                                     options ? options->streamName() : QString(), 12, false);
        caption->setIgnoresMouseEvents(true);
        return VXNewTableViewCellView::viewWithContentView(std::move(caption));
    }
    const bool included = epubSetup_->spine->elements()[row]->includeInSpine();
    return VXNewTableViewCellView::viewWithContentView(std::make_unique<EPUBSpineRowContent>(
        captionOfSpineRow(row), included, spineRowIsEditable(row),
        [this, row](bool include) {
            // The table builds its rows again: after the click has ended.
            pf::ui::Application::shared()->performLater([this, row, include] { spineElementIncludeChanged(row, include); });
        }));
}

void VXEPUBSetupSheetController::tableViewWriteToDragPasboardForRowIndexes(VXNewTableView& table, pf::ui::Pasteboard& board,
                                                                         const VXIndexSet& rows)
{
    // Only the reading order is reordered.
    if (&table != spineTable_)
        return;
    // Only row numbers travel, as text such as "1,3", so they mean something only against the
    // spine they were dragged from.
    QStringList indexes;
    for (uint64_t row : rows)
        indexes << QString::number(row);
    board.clearContents();
    board.setStringForType(indexes.join(QLatin1Char(',')), VXEPUBSetupSheetSpineElementDragType);
}

VXIndexSet VXEPUBSetupSheetController::rowsOfPasteboard(const pf::ui::Pasteboard& board)
{
    VXIndexSet rows;
    for (const QString& index : board.stringForType(VXEPUBSetupSheetSpineElementDragType).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint64_t row = index.toULongLong(&ok);
        // One unreadable number empties the whole set, so a damaged list never moves just some of
        // its rows. Both callers refuse an empty set.
        if (!ok)
            return {};
        rows.insert(row);
    }
    return rows;
}

VXNewTableViewDropPosition VXEPUBSetupSheetController::validateDropPositionWithDragPasteboard(
    VXNewTableViewDropPosition position, const pf::ui::Pasteboard& board)
{
    const VXIndexSet rows = rowsOfPasteboard(board);
    // The set is in ascending order, so checking its last row against the row count covers the
    // others.
    if (rows.empty() || *rows.rbegin() >= rowCountInTableView(*spineTable_))
        return VXNewTableViewDropPositionNone;
    // A drop onto a row goes above it.
    if (position.relativePosition == 2)
        position.relativePosition = 1;
    position.indentLevel = 0;
    // Position 3 means below the row: below row 4 gives target 5, above it gives 4. The target
    // counts rows as they stand before the move.
    const uint64_t target = position.row + (position.relativePosition == 3 ? 1 : 0);
    // The same test as in moveSpineRowsToIndex, so a drop that would be turned down there is not
    // offered here.
    if (target == *rows.begin() || target == *rows.begin() + 1)
        return VXNewTableViewDropPositionNone;
    return position;
}

bool VXEPUBSetupSheetController::acceptDropAtPositionPasteboard(VXNewTableViewDropPosition position,
                                                              const pf::ui::Pasteboard& board)
{
    // The rows are read and checked again, so accepting does not depend on an earlier validation.
    // A drop onto a row, position 2, also gets the row itself as target and so lands above it.
    const VXIndexSet rows = rowsOfPasteboard(board);
    if (rows.empty() || *rows.rbegin() >= rowCountInTableView(*spineTable_))
        return false;
    return moveSpineRowsToIndex(rows, position.row + (position.relativePosition == 3 ? 1 : 0));
}

// The note-stream table keeps one row selected: the one its controls edit.
VXIndexSet VXEPUBSetupSheetController::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table)
{
    if (&table != noteStreamsTable_ || !proposed.empty() || epubSetup_->noteStreamOptionsPairs.empty())
        return proposed;
    // An emptied selection falls back to the first row selected so far, or to row 0 if there was
    // none. With no note streams the empty selection was let through above, as row 0 would not
    // exist.
    return {table.selection().empty() ? 0 : *table.selection().begin()};
}

void VXEPUBSetupSheetController::tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet&, const VXIndexSet&)
{
    if (&table != noteStreamsTable_)
        return;
    // Showing another stream's options must not count as the person editing them, so the fields'
    // change handler is held off while the controls are filled.
    reading_ = true;
    readNoteStreamControls();
    reading_ = false;
}
