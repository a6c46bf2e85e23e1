/*
 * Decides what happens to the autotitles of a text when a new configuration lacks some of their
 * streams. figureOutChangesForNewConfiguration compares the streams used in the text with the new
 * configuration, opens the sheet only when one is missing, and passes the answers on to build the
 * dictionary of changes. The constructor gives each row it shows a pop-up set to a proposal, and
 * reassignmentDictionary reads the pop-ups back. rows_ and popups_ run in parallel, and the
 * pop-ups belong to the window's content view, so the answers must be read while the sheet object
 * still exists.
 */
#include "window/sheets/VXAutotitleStreamReassignmentSheet.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Null.h"
#include "pf/ui/Application.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"

#include <QCollator>

#include <algorithm>

namespace {
constexpr double kReassignWidth = 520;
constexpr double kReassignRowHeight = 32;
// So many rows show; more deleted streams than that is a tree no one made.
constexpr size_t kReassignMaximumRows = 12;

// Fills the localized pattern in order: the first placeholder takes the name, the next the
// identification, so "Figure" and "fig" give "Figure (fig)" with the pattern as written here. A
// pattern with fewer placeholders leaves out what has no place.
QString streamTitle(const QString& name, const QString& identification)
{
    QString title = VXLocalizedString("%@ (%@)");
    const qsizetype first = title.indexOf(QStringLiteral("%@"));
    if (first >= 0)
        title.replace(first, 2, name);
    // The second search starts behind the inserted name, so a name that itself contains the
    // placeholder does not get the identification put inside it.
    const qsizetype second = title.indexOf(QStringLiteral("%@"), first >= 0 ? first + name.size() : 0);
    if (second >= 0)
        title.replace(second, 2, identification);
    return title;
}

// Made on first use and shared by all sheets; it is empty until setRunner fills it, and empty
// means the modal run.
VXAutotitleStreamReassignmentSheet::Runner& sheetRunner()
{
    static VXAutotitleStreamReassignmentSheet::Runner runner;
    return runner;
}
} // namespace

// Applies to every later sheet; an empty Runner brings back the modal run.
void VXAutotitleStreamReassignmentSheet::setRunner(Runner runner) { sheetRunner() = std::move(runner); }

// newConfiguration must not be null when the text uses streams, as it is asked about each of them.
// A null text counts as one that uses none. The result is cleared first, so a refused sheet leaves
// it null.
bool VXAutotitleStreamReassignmentSheet::figureOutChangesForNewConfiguration(VXAutotitleConfiguration* oldConfiguration,
                                                                             VXAutotitleConfiguration* newConfiguration,
                                                                             const pf::AttributedString* text,
                                                                             pf::ui::Window* parent,
                                                                             pf::Ref<pf::Dictionary>* changes,
                                                                             bool cancelTakesProposals)
{
    *changes = nullptr;
    pf::Ref<pf::MutableArray> used = text ? collectUsedAutotitleStreams(text) : pf::MutableArray::create();
    // Each missing identification is listed once, even if the used streams name it again; a second
    // row for it would give one dictionary key two answers.
    QStringList deleted;
    for (uint64_t i = 0; used && i < used->count(); ++i)
        if (const QString identification = pf::stringValue(used->objectAtIndex(i));
            !newConfiguration->hasStreamWithIdentification(identification) && !deleted.contains(identification))
            deleted << identification;
    // Stays null when no stream is missing; the changes are then still worked out, without asking.
    pf::Ref<pf::Dictionary> reassignments;
    if (!deleted.isEmpty()) {
        VXAutotitleStreamReassignmentSheet sheet(deleted, oldConfiguration, newConfiguration);
        // Read before the sheet runs, because the person may have changed the pop-ups by the time
        // they cancel.
        const pf::Ref<pf::Dictionary> proposed = sheet.reassignmentDictionary();
        const Runner& runner = sheetRunner();
        if ((runner ? runner(sheet, parent) : sheet.runSheetForWindow(parent)) == 1)
            reassignments = sheet.reassignmentDictionary();
        else if (cancelTakesProposals)
            reassignments = proposed;
        else
            return false;
    }
    *changes =
        VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
            oldConfiguration, newConfiguration, used.get(), reassignments.get());
    return true;
}

// Walks the new streams in their order. One of the same name wins at once, whatever its kind or
// level; until then each stream of the same kind and level replaces the candidate before it. With
// captions A and B, both of the old stream's level and neither of its name, the result is B.
QString VXAutotitleStreamReassignmentSheet::proposedTargetForStream(const VXAutotitleStream* oldStream,
                                                                    const VXAutotitleConfiguration* newConfiguration)
{
    if (!oldStream || !newConfiguration)
        return QString();
    QString candidate;
    for (uint64_t i = 0; i < newConfiguration->streamCount(); ++i) {
        const QString identification = newConfiguration->streamIdentificationForStreamIndex(i);
        VXAutotitleStream* stream = newConfiguration->streamWithIdentification(identification);
        if (!stream)
            continue;
        if (stream->name() == oldStream->name())
            return identification;
        if (stream->isStructure() == oldStream->isStructure() && stream->level() == oldStream->level())
            candidate = identification;
    }
    return candidate;
}

VXAutotitleStreamReassignmentSheet::VXAutotitleStreamReassignmentSheet(const QStringList& deletedStreams,
                                                                       VXAutotitleConfiguration* oldConfiguration,
                                                                       VXAutotitleConfiguration* newConfiguration)
{
    struct Row {
        QString name, identification, target;
    };
    std::vector<Row> rows;
    for (const QString& identification : deletedStreams) {
        VXAutotitleStream* old = oldConfiguration ? oldConfiguration->streamWithIdentification(identification) : nullptr;
        // Without an old stream, or with one whose identification is empty, the identification
        // stands in for the name, so the row still has a title and a key to sort by.
        const QString name = old && !old->identification().isEmpty() ? old->name() : identification;
        rows.push_back({name, identification, proposedTargetForStream(old, newConfiguration)});
    }
    QCollator collator;
    // Numeric mode puts "Heading 2" before "Heading 10"; the stable sort below keeps streams of
    // equal names in the order they were passed in.
    collator.setNumericMode(true);
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return collator.compare(a.name, b.name) < 0; });

    const size_t shown = std::min(rows.size(), kReassignMaximumRows);
    // The 110 points hold the question and the buttons. Three rows make 110 + 3 * 32 = 206: the
    // first row lies at 206 - 50 - 32 = 124 and the third at 60, above the buttons, which end at
    // 14 + 24 = 38.
    const double height = 110 + kReassignRowHeight * double(shown);
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kReassignWidth, height), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Deleted Auto-Title Streams"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces: a label at x 20 that is 220 wide moves to 520
    // - 20 - 220 = 280.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kReassignWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kReassignWidth, height));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(
        place(20, height - 50, kReassignWidth - 40, 36),
        VXLocalizedString("Auto-titles in the text belong to streams that are no longer there. Where should they go?"), 12, false));
    double y = height - 50 - kReassignRowHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Added for every row, shown or not, in step with popups_, because reassignmentDictionary
        // uses one index for both.
        rows_ << rows[i].identification;
        if (i >= shown) {
            // Rows beyond the sheet keep their proposal.
            popups_.push_back(nullptr);
            continue;
        }
        content->addSubview(std::make_unique<VXLabelView>(place(20, y + 4, 220, 20), streamTitle(rows[i].name, rows[i].identification), 12, false));
        auto popup = std::make_unique<pf::ui::PopUpButton>(place(250, y, kReassignWidth - 270, 26));
        // The null object tells deletion apart from an identification string. This item comes
        // first, so the 0 that selected starts with means deletion.
        popup->menu().addItemWithTitle(VXLocalizedString("Delete Auto-Title"))->representedObject = pf::Ref<pf::Object>(pf::Null::null());
        popup->menu().addSeparator();
        int selected = 0;
        for (uint64_t s = 0; newConfiguration && s < newConfiguration->streamCount(); ++s) {
            const QString identification = newConfiguration->streamIdentificationForStreamIndex(s);
            VXAutotitleStream* stream = newConfiguration->streamWithIdentification(identification);
            popup->menu().addItemWithTitle(streamTitle(stream ? stream->name() : identification, identification))->representedObject =
                pf::str(identification);
            // The item just added is the last one, so its index already allows for the items above
            // the streams. Without a match, deletion stays selected.
            if (identification == rows[i].target)
                selected = popup->numberOfItems() - 1;
        }
        popup->selectItemAtIndex(selected);
        popup->setAccessibleName(rows[i].name);
        popups_.push_back(static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(popup))));
        y -= kReassignRowHeight;
    }
    // The proposals of rows not shown.
    for (size_t i = shown; i < rows.size(); ++i)
        hidden_->setObjectForKey(rows[i].target.isNull() ? pf::Ref<pf::Object>(pf::Null::null()) : pf::Ref<pf::Object>(pf::str(rows[i].target)), rows[i].identification);
    // The buttons and keys call back through this, so the sheet object must live as long as its
    // window can be used.
    content->addSubview(VXMakePanelButton(place(kReassignWidth - 130, 14, 110, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kReassignWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
}

VXAutotitleStreamReassignmentSheet::~VXAutotitleStreamReassignmentSheet() = default;

// A shown row answers with its pop-up's current item, a hidden one with its stored proposal. A
// missing item or target becomes the null object, so such a row counts as deletion instead of
// being absent from the result.
pf::Ref<pf::Dictionary> VXAutotitleStreamReassignmentSheet::reassignmentDictionary() const
{
    auto dictionary = pf::MutableDictionary::create();
    for (int i = 0; i < rows_.size(); ++i) {
        pf::ui::PopUpButton* popup = popups_[size_t(i)];
        pf::Object* target = nullptr;
        if (popup) {
            pf::ui::MenuItem* item = popup->selectedItem();
            target = item ? item->representedObject.get() : nullptr;
        } else {
            target = hidden_->objectForKey(rows_.at(i));
        }
        dictionary->setObjectForKey(target ? pf::Ref<pf::Object>(target) : pf::Ref<pf::Object>(pf::Null::null()), rows_.at(i));
    }
    return dictionary;
}

// Blocks until the modal loop ends. The result is code_, not what the loop returns; it starts at
// 0, so a loop ended by anything but finish reads as Cancel.
int VXAutotitleStreamReassignmentSheet::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    code_ = 0;
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return code_;
}

void VXAutotitleStreamReassignmentSheet::ok() { finish(1); }
void VXAutotitleStreamReassignmentSheet::cancel() { finish(0); }

// Records the answer before stopping the loop, since runSheetForWindow returns it once the loop
// ends. Outside a run, as when a runner calls ok(), it only records the code and hides the window;
// stopping a loop then could end another window's.
void VXAutotitleStreamReassignmentSheet::finish(int code)
{
    code_ = code;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(code);
}
