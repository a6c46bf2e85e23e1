/*
 * Shows the document's citations beside the reference each one resolves to, with its fields and
 * notes, in a modal window. Control runs down a chain: showCitation looks the reference up and
 * fills the fields, the link address and notes_, then calls showNote, which puts one note in the
 * field that copyNote reads. The two tables share this object as data source and are told apart by
 * address. The constructor already shows a citation, so the window has content before runForWindow
 * starts it.
 */
#include "window/sheets/VXCitationInspector.h"

#include "window/sheets/VXReferenceFields.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/citations/VXCitationStrings.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

namespace {
constexpr double kInspectorWidth = 660;
constexpr double kInspectorHeight = 460;
constexpr int kFieldRows = 14;
} // namespace

// Strips the member down to what the library looks up, removing its extras first and then
// filtering the rest. Gives null without a library, so callers need not check for one.
const VXReferenceRecord* VXReferenceForCitationMember(const VXReferenceLibrary* library, const QString& member)
{
    if (!library)
        return nullptr;
    QString bare = stripCitationExtras(member).trimmed();
    filterForTempCitation(&bare);
    return library->recordForCitationComponent(bare.trimmed());
}

// list_ is built from the member citations_, the parameter having been moved from, so citations_
// must be declared before list_.
VXCitationInspector::VXCitationInspector(pf::Ref<VXReferenceLibrary> library, const QString& libraryProblem,
                                         std::vector<const VXExternalCitation*> citations, const QString& shown)
    : library_(std::move(library)), libraryProblem_(libraryProblem), citations_(std::move(citations)), list_(citations_, true)
{
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kInspectorWidth, kInspectorHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Citation Inspector"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left: the citations at x 20, 190 wide, go to 660 - 20 - 190 =
    // 450.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kInspectorWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kInspectorWidth, kInspectorHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    // Expects a frame already mirrored by place. The table starts 10 high inside its scroll view,
    // which owns it; the pointer returned is only borrowed.
    const auto addList = [&](const pf::Rect& frame) {
        auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(frame)));
        auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, frame.size.width, 10));
        list->setDataSource(this);
        list->setRowHeight(18);
        auto* table = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
        table->awakeFromNib();
        return table;
    };
    content->addSubview(std::make_unique<VXLabelView>(place(20, 430, 190, 18), VXLocalizedString("Citations"), 12, true));
    citationsTable_ = addList(place(20, 60, 190, 364));
    status_ = static_cast<VXLabelView*>(content->addSubview(std::make_unique<VXLabelView>(place(230, 430, 410, 18), QString(), 12, true)));
    for (int i = 0; i < kFieldRows; ++i) {
        // Rows go downwards from 404 in steps of 18; the fourteenth is at 404 - 13 * 18 = 170,
        // clear of the notes heading at 134.
        const double y = 404 - i * 18;
        auto* label = static_cast<VXLabelView*>(content->addSubview(std::make_unique<VXLabelView>(place(230, y, 80, 16), QString(), 11, true)));
        auto* value = static_cast<VXLabelView*>(content->addSubview(std::make_unique<VXLabelView>(place(315, y, 325, 16), QString(), 11, false)));
        fields_.emplace_back(label, value);
    }
    notesStatus_ = static_cast<VXLabelView*>(
        content->addSubview(std::make_unique<VXLabelView>(place(230, 134, 410, 18), VXLocalizedString("Notes and Annotations"), 12, true)));
    notesTable_ = addList(place(230, 84, 410, 46));
    auto note = std::make_unique<pf::ui::TextField>(place(230, 52, 410, 24));
    note->setEditable(false);
    note->setAccessibleName(VXLocalizedString("Note"));
    note_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(note)));
    note_->action = [this] { copyNote(); };
    content->addSubview(VXMakePanelButton(place(530, 14, 110, 24), VXLocalizedString("Close"), false, [this] { close(); }));
    content->addSubview(VXMakePanelButton(place(410, 14, 110, 24), VXLocalizedString("Copy"), true, [this] { copyNote(); }));
    openLink_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(230, 14, 110, 24), VXLocalizedString("Open Link"), false, [this] {
            // Does nothing unless the owner has set openAddress.
            if (!address_.isEmpty() && openAddress)
                openAddress(address_);
        })));
    VXAnswerReturnAndEscape(*window_, [this] { copyNote(); }, [this] { close(); });

    citationsTable_->reloadData();
    int64_t first = list_.items().empty() ? -1 : 0;
    // The citation asked for is reduced to its canonical form before being compared with the list.
    // Of several equal entries the first is taken; with no match the first row is shown, or none
    // (-1) for an empty list.
    const QString wanted = stringByStrippingCitationToCanonical(stripCitationExtras(shown)).trimmed();
    for (size_t i = 0; i < list_.items().size(); ++i)
        if (list_.items()[i].tempCitation == wanted) {
            first = int64_t(i);
            break;
        }
    showCitation(first);
}

VXCitationInspector::~VXCitationInspector() = default;

// Also called from the table's own selection callback. A row outside the list, such as -1, clears
// the whole right side.
void VXCitationInspector::showCitation(int64_t row)
{
    const bool valid = row >= 0 && uint64_t(row) < list_.items().size();
    // Changed only when it differs, and without notifying, so that the callback does not lead back
    // here.
    if (citationsTable_->selectedRow() != (valid ? row : -1))
        citationsTable_->setSelectedRowNotify(valid ? row : -1, false);
    reference_ = valid ? VXReferenceForCitationMember(library_.get(), list_.items()[size_t(row)].tempCitation) : nullptr;
    std::vector<std::pair<QString, QString>> rows;
    QString status;
    // From the most general reason to the most particular: no row, no library, no reference found.
    // Only the last branch fills rows, so the others leave the fields blank.
    if (!valid)
        status = VXLocalizedString("No Citation Selected");
    else if (!library_)
        status = libraryProblem_;
    else if (!reference_)
        status = VXLocalizedString("Citation not Verified") + QStringLiteral(": ") + list_.items()[size_t(row)].presentationString();
    else {
        status = VXReferenceSummary(reference_->csl);
        rows = VXReferenceFieldRows(reference_->csl);
    }
    status_->setText(status);
    window_->setTitle(valid ? VXLocalizedString("Citation Inspector: %1").arg(list_.items()[size_t(row)].presentationString())
                            : VXLocalizedString("Citation Inspector"));
    // Cleared first, so the link button does not keep the previous reference's address.
    address_.clear();
    // Runs over all the label pairs, not just the rows found: a reference with 5 rows blanks pairs
    // 5 to 13, which may still hold the previous one's text.
    for (size_t i = 0; i < fields_.size(); ++i) {
        fields_[i].first->setText(i < rows.size() ? rows[i].first : QString());
        fields_[i].second->setText(i < rows.size() ? rows[i].second : QString());
        if (i < rows.size() && rows[i].first == QStringLiteral("URL"))
            address_ = rows[i].second;
    }
    openLink_->setEnabled(!address_.isEmpty());
    notes_ = reference_ ? VXReferenceNotes(reference_->csl) : QStringList();
    // The message about missing notes is kept for a reference that was found; without one the
    // plain heading stands.
    notesStatus_->setText(reference_ && notes_.isEmpty() ? VXLocalizedString("No Notecards or Annotations for Reference")
                                                         : VXLocalizedString("Notes and Annotations"));
    // The table must know the new notes before showNote selects a row in it.
    notesTable_->reloadData();
    showNote(notes_.isEmpty() ? -1 : 0);
}

void VXCitationInspector::showNote(int64_t row)
{
    const bool valid = row >= 0 && row < notes_.size();
    if (notesTable_->selectedRow() != (valid ? row : -1))
        notesTable_->setSelectedRowNotify(valid ? row : -1, false);
    note_->setStringValue(valid ? notes_.at(row) : QString());
    // Skipped while the constructor fills the window; runForWindow selects the first note itself.
    if (running_)
        note_->selectText();
}

uint64_t VXCitationInspector::numberOfRowsForVXTableView(VXTableView& table)
{
    return &table == citationsTable_ ? list_.items().size() : uint64_t(notes_.size());
}

QString VXCitationInspector::stringForRowTableView(int64_t row, VXTableView& table)
{
    if (&table == citationsTable_)
        return row >= 0 && uint64_t(row) < list_.items().size() ? list_.items()[size_t(row)].presentationString() : QString();
    // A table row shows the note with its line breaks and runs of spaces simplified to single
    // spaces; the field below gets the note unchanged.
    return row >= 0 && row < notes_.size() ? notes_.at(row).simplified() : QString();
}

void VXCitationInspector::tableViewSelectedRowIndex(VXTableView& table, int64_t row)
{
    if (&table == citationsTable_)
        showCitation(row);
    else
        showNote(row);
}

void VXCitationInspector::copyNote()
{
    // Copies the whole note shown, whatever part of it is selected.
    const QString note = note_->stringValue();
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
    // With no note, or no pasteboard to be had, it beeps before startAdd, so the pasteboard is not
    // touched.
    if (note.isEmpty() || !pasteboard) {
        pf::ui::Application::beep();
        return;
    }
    pasteboard->startAdd();
    pasteboard->addStringForType(note, VXPasteboardTypeString);
    pasteboard->endAdd();
}

void VXCitationInspector::runForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Set before the modal loop, so that showNote selects the text of each note chosen and close
    // knows there is a loop to stop.
    running_ = true;
    // The note chosen has the keyboard: it can be selected and copied.
    note_->selectText();
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
}

void VXCitationInspector::close()
{
    // Remembered and cleared at once: a second call still orders the window out but does not stop
    // a modal loop that belongs to another window.
    const bool wasRunning = running_;
    running_ = false;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); wasRunning && application && application->isRunningModal())
        application->stopModal(0);
}
