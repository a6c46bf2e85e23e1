// The commands that concern a whole document and its window: what the
// pages show (hidden characters, frames, margins), what the window shows
// (toolbar, ruler, bottom bar), compact or normal page view, tracking
// changes on and off; and the validation of their menu items. The view
// options live in the model, so they are saved with the document and apply
// to every pane.

#include "window/document/VXTarsinDocument.h"

#include "docx/formats/VXExportFormats.h"
#include "window/sheets/VXDocumentSetupSheet.h"
#include "window/views/VXCommandTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXViewOptions.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/undo/VXUndoManager.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/PageSetupPanel.h"

#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include <optional>

namespace {

// The nine kinds of hidden characters.
constexpr uint32_t kAllHiddenCharacters = 0x1FF;

const QString kTrackChangesAction = QStringLiteral("trackChangesButton:");
const QString kCompactViewAction = QStringLiteral("tarsinSwitchToCompactView:");
const QString kPageViewAction = QStringLiteral("tarsinSwitchToTarsinView:");

// The name is compared whole, colon included, first with the command of each export format and
// then with the three fixed names. A format added to VXExportFormats is therefore recognised here
// without a change, while another print or setup command has to be added to the list by hand.
bool isExportOrPrintAction(const QString& action)
{
    for (const VXExportFormat& format : VXExportFormats())
        if (action == QLatin1String(format.command))
            return true;
    for (const char* name : {"printDocument:", "tarsinShowDocumentSetup:", "runPageLayout:"})
        if (action == QLatin1String(name))
            return true;
    return false;
}

VXDocumentCommandValidation::State stateOf(bool on)
{
    return on ? VXDocumentCommandValidation::State::On : VXDocumentCommandValidation::State::Off;
}

} // namespace

// Built once at the first call and shared by all documents. Each mask belongs to one of two
// separate sets of bits: entries marked Options::Window are tested against the window's options,
// the rest against the document's, so a number may mean different things in the two. The mask of
// showAllHidden: is the union of the nine rows above it (0x1 to 0x100, together 0x1FF); a new kind
// of hidden character needs its bit in kAllHiddenCharacters as well.
const std::vector<VXDocumentViewOptionCommand>& VXTarsinDocument::documentViewOptionCommands()
{
    // In the order of the Show menu; a group ends where its last command
    // says so.
    static const std::vector<VXDocumentViewOptionCommand> commands = {
        {"showSpaces:", "&Spaces", 0x1},
        {"showTabs:", "&Tabs", 0x2},
        {"showSoftHyphens:", "Soft &Hyphens", 0x20, true},
        {"showLineBreaks:", "&Line Breaks", 0x8},
        {"showParagraphBreaks:", "&Paragraph Breaks", 0x4},
        {"showColumnBreaks:", "&Column Breaks", 0x40},
        {"showSectionBreaks:", "S&ection Breaks", 0x80},
        {"showPageBreaks:", "Pa&ge Breaks", 0x10},
        {"showPageStyleBreaks:", "Page Section Brea&ks", 0x100, true},
        {"showAllHidden:", "&All Invisible Characters", kAllHiddenCharacters, true},
        {"showPageMargins:", "Page &Margins", 0x80000000},
        {"showHooterFrames:", "Hea&der/Footer Frames", 0x10000000, true},
        {"showInvisibleTableLines:", "I&nvisible Table Lines", 0x40000000},
        {"showCitationFrames:", "C&itations", 0x4000000},
        {"showAutotitleFrames:", "A&uto-Titles", 0x2000000},
        {"showReferenceFrames:", "&References", 0x1000000},
        {"showHyperlinkFrames:", "H&yperlinks", 0x800000},
        {"showFormulaFrames:", "&Formulas", 0x400000},
        {"tarsinShowToolbar:", "T&oolbar", VXWindowViewToolbar, false, VXDocumentViewOptionCommand::Options::Window},
        {"showParagraphRuler:", "&Ruler", VXWindowViewRuler, false, VXDocumentViewOptionCommand::Options::Window},
        {"showBottomBar:", "&Bottom Bar", VXWindowViewBottomBar, false, VXDocumentViewOptionCommand::Options::Window},
    };
    return commands;
}

// A mask of several bits is cleared only when all its bits are set; otherwise the missing ones are
// added. With the mask 0x1FF and options 0x3 the first call gives 0x1FF and the second 0. Bits
// outside the mask keep their value.
void VXTarsinDocument::toggleDocumentViewOption(uint32_t mask)
{
    const uint32_t options = documentModel_->documentViewOptions();
    documentModel_->setDocumentViewOptions((options & mask) != mask ? options | mask : options & ~mask);
}

void VXTarsinDocument::toggleWindowViewOption(uint32_t mask)
{
    // Asked once and used for both the read and the write, because the model keeps window options
    // by full-screen state: options read for one state must not be written to the other.
    const bool fullScreen = inFullscreenMode();
    const uint32_t options = documentModel_->windowViewOptionsWithFullScreen(fullScreen);
    documentModel_->setWindowViewOptionsFullScreen((options & mask) != mask ? options | mask : options & ~mask,
                                                   fullScreen);
}

// The mask alone does not tell which set of options it belongs to, so the choice rests on the
// entry's options field. An entry with the wrong field would switch an unrelated bit.
void VXTarsinDocument::performViewOptionCommand(const VXDocumentViewOptionCommand& command)
{
    if (command.options == VXDocumentViewOptionCommand::Options::Window)
        toggleWindowViewOption(command.mask);
    else
        toggleDocumentViewOption(command.mask);
}

// This command and the next each set a fixed mode instead of toggling, so choosing the view
// already shown does not leave it.
void VXTarsinDocument::tarsinSwitchToCompactView() { documentModel_->setCompactViewMode(true); }

void VXTarsinDocument::tarsinSwitchToTarsinView() { documentModel_->setCompactViewMode(false); }

// Turning tracking on takes effect at once, and so does turning it off while no tracked change is
// left. With tracked changes present, the mode is not touched here: the sheet takes over and its
// answer decides.
void VXTarsinDocument::trackChangesButton()
{
    // Pending typing has to reach the model first, under the mode it was typed in, and before
    // containsTrackedChanges is asked.
    flushChanges();
    if (documentModel_->trackChangesMode() != 0) {
        if (documentModel_->containsTrackedChanges()) {
            displayTrackChangesExitSheet();
            return;
        }
        documentModel_->setTrackChangesDisplayMode(nullptr);
        documentModel_->setTrackChangesMode(0);
        return;
    }
    documentModel_->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    documentModel_->setTrackChangesMode(1);
}

void VXTarsinDocument::displayTrackChangesExitSheet()
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("All changes must be accepted or rejected to turn off Track Changes");
    alert.informativeText = VXLocalizedString("Click Accept All Changes to keep the current version of the document. "
                                              "Click Reject All Changes to reject all tracked changes");
    alert.buttons = {VXLocalizedString("Accept All Changes"), VXLocalizedString("Reject All Changes"),
                     VXLocalizedString("Cancel")};
    // The answer is the index into the buttons above, so their order is part of the logic: 0
    // accepts, 1 rejects, and the comparison with 0 below passes that on as the accept flag.
    const int answer = alert.runModal(textEditorWindow());
    // Cancel keeps tracking on, as it was.
    if (answer == 0 || answer == 1)
        documentModel_->exitTrackChangesByAcceptingOrRejectingAllRevisions(answer == 0);
}

// Items outside the list, unknown identifiers included, follow editingEnabled(). The listed ones
// stay on even when the document cannot be edited.
bool VXTarsinDocument::validateToolbarItem(const QString& identifier) const
{
    static const QStringList alwaysOn = {
        QStringLiteral("tab-well"),      QStringLiteral("style-well"),  QStringLiteral("find"),
        QStringLiteral("alignment"),     QStringLiteral("direction"),   QStringLiteral("navigation"),
        QStringLiteral("track-changes"), QStringLiteral("full-screen"), QStringLiteral("note"),
        QStringLiteral("autotitle"),     QStringLiteral("undo"),        QStringLiteral("redo"),
        QStringLiteral("sort"),          QStringLiteral("cut"),         QStringLiteral("paste"),
        QStringLiteral("break")};
    return alwaysOn.contains(identifier) || editingEnabled();
}

// The order of the tests matters, since the first that matches decides. A blocking sheet disables
// everything, export and printing included; after it, export and print commands pass without a
// look at whether editing is enabled. Names that no test knows are left to respondsToAction at the
// end.
VXDocumentCommandValidation VXTarsinDocument::validateDocumentCommand(const QString& action) const
{
    VXDocumentCommandValidation validation;
    if (sheetBlocking_) {
        validation.enabled = false;
        return validation;
    }
    if (isExportOrPrintAction(action))
        return validation;
    if (VXCommandNamed(action) == VXCommand::ShowStyleReplaceSheet) {
        validation.enabled = editingEnabled();
        return validation;
    }
    for (const VXDocumentViewOptionCommand& command : documentViewOptionCommands()) {
        if (action != QLatin1String(command.action))
            continue;
        // Read from the same place toggleWindowViewOption and toggleDocumentViewOption write to,
        // so that the tick shows what the command would change.
        const uint32_t options = command.options == VXDocumentViewOptionCommand::Options::Window
                                     ? documentModel_->windowViewOptionsWithFullScreen(inFullscreenMode())
                                     : documentModel_->documentViewOptions();
        // Mixed can only come from a mask of several bits. With 0x1FF and options 0x5, shown is
        // 0x5, neither the whole mask nor 0, so the item is Mixed; choosing it then turns all nine
        // on.
        const uint32_t shown = options & command.mask;
        validation.state = shown == command.mask ? VXDocumentCommandValidation::State::On
                           : shown == 0          ? VXDocumentCommandValidation::State::Off
                                                 : VXDocumentCommandValidation::State::Mixed;
        return validation;
    }
    if (action == kCompactViewAction || action == kPageViewAction) {
        // Exactly one of the two items is On. In compact view the compact item compares true with
        // true and is On, the page item compares true with false and is Off.
        validation.state = stateOf(documentModel_->compactViewMode() == (action == kCompactViewAction));
        return validation;
    }
    if (action == kTrackChangesAction) {
        // The title names what the command will do next, not the present mode, and the state is
        // left alone.
        validation.title = documentModel_->trackChangesMode() != 0 ? VXLocalizedString("Turn Off &Track Changes")
                                                                   : VXLocalizedString("Activate &Track Changes");
        return validation;
    }
    validation.enabled = respondsToAction(action);
    return validation;
}

// ---- the document setup sheet ----

namespace {

// One runner for the whole program, not one for each document. It is returned by reference so that
// the setter can replace it, and it starts empty, in which case the sheet runs itself over the
// window.
VXTarsinDocument::DocumentSetupSheetRunner& documentSetupSheetRunner()
{
    static VXTarsinDocument::DocumentSetupSheetRunner runner;
    return runner;
}

} // namespace

void VXTarsinDocument::setDocumentSetupSheetRunner(DocumentSetupSheetRunner runner)
{
    documentSetupSheetRunner() = std::move(runner);
}

// The sheet works on what it was handed, and the model is written only after it reports a save.
// Cancelling therefore leaves setup and info as they were.
void VXTarsinDocument::tarsinShowDocumentSetup()
{
    flushChanges();
    VXDocumentSetupSheet sheet;
    sheet.setDocumentSetupDocumentInfo(documentModel_->documentSetup(), documentModel_->documentInfo());
    pf::ui::Window* parent = textEditorWindow();
    const bool saved = documentSetupSheetRunner() ? documentSetupSheetRunner()(sheet, parent) : sheet.runOverWindow(parent);
    if (!saved)
        return;
    // Tested after the sheet, not before: validation lets this command through without asking
    // about editing, so the setup can be looked at in a document that cannot be changed.
    if (!editingEnabled()) {
        pf::ui::Application::beep();
        return;
    }
    documentModel_->setDocumentSetup(sheet.documentSetup());
    documentModel_->setDocumentInfo(sheet.documentInfo());
}

// The choice covers either the section at the caret or the whole document. Without a caret in the
// main text, or with a single page section, only the whole document is offered.
void VXTarsinDocument::runPageLayout()
{
    flushChanges();
    // In a document of several sections of pages the panel offers the one
    // at the caret (in the main text) and shows its paper.
    std::optional<uint64_t> caret;
    const pf::Ref<pf::Object> selection =
        windowSide_ && documentModel_->hasSeveralPageSections() ? windowSide_->currentPaneSelection() : nullptr;
    // A range that names no part counts as main text. A selection in another part leaves caret
    // empty, because its offset would not be one in the main text.
    if (auto* range = pf::as<VXDocumentTextRange>(selection.get()))
        if (!range->documentPart() || range->documentPart()->isMainColumn())
            caret = range->rootOffset();
    pf::ui::PaperChoice choice;
    const pf::Size paper = documentModel_->paperSize();
    const pf::Size shown = caret ? documentModel_->pageSectionPaperSizeAtOffset(*caret) : paper;
    const bool landscape = caret ? documentModel_->pageSectionIsLandscapeAtOffset(*caret)
                                 : documentModel_->paperOrientationIsLandscape();
    choice.width = shown.width;
    choice.height = shown.height;
    choice.landscape = landscape;
    choice.offersSection = caret.has_value();
    choice.thisSection = caret.has_value();
    // The choice goes in with the present values and comes back with the chosen ones. thisSection
    // may come back true only if a section was offered, since caret is read below on its word
    // alone.
    if (!pf::ui::runPageSetupPanel(textEditorWindow(), &choice))
        return;
    if (!editingEnabled()) {
        pf::ui::Application::beep();
        return;
    }
    const pf::Size chosen{choice.width, choice.height};
    const pf::Range whole = pf::makeRange(0, documentModel_->mainTextString()->length());
    // An unchanged choice must not make an undo step. For the whole document this holds only with
    // a single section: with several, confirming the document's own paper still has work to do, as
    // a section may differ from it.
    if (choice.thisSection ? (chosen == shown && choice.landscape == landscape)
                           : (chosen == paper && choice.landscape == documentModel_->paperOrientationIsLandscape()
                              && !documentModel_->hasSeveralPageSections()))
        return;
    // The paper and the orientation are one step: what came before is
    // closed, and so is this step once made.
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    if (choice.thisSection) {
        documentModel_->setPaperSizeOrientationOfPageSectionsInRange(
            chosen, choice.landscape, documentModel_->pageSectionRangeAtOffset(*caret));
    } else {
        // The paper goes into a copy of the setup, which is then handed to the model through its
        // setter instead of being altered in place. This comes before the sections are set,
        // because they take their paper from the document.
        if (chosen != paper) {
            auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(documentModel_->documentSetup()->copy());
            setup->setPaperSize(chosen);
            documentModel_->setDocumentSetup(setup);
        }
        // Every section takes the document's paper and the orientation.
        if (documentModel_->hasSeveralPageSections())
            documentModel_->setPaperSizeOrientationOfPageSectionsInRange(pf::Size{0, 0}, choice.landscape, whole);
        else
            documentModel_->setPaperOrientationIsLandscape(choice.landscape);
    }
    undo->closeAllOpenGroups();
}
