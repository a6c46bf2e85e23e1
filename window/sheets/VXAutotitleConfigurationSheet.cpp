/*
 * Lets the user edit a copy of an auto-title configuration: a list of streams on one side, the
 * chosen stream's attributes and one of its formats on the other. Row numbers in the list are
 * stream indexes, and currentRow_ and formatKind_ say what the controls show. A control's action
 * writes into configuration_, then usually runs adjustToCurrentStream, which reads the controls
 * back from it. adjusting_ marks that refill so that it is not taken for an edit.
 * setupWithConfiguration comes first, then runSheetForWindow, whose result tells whether the sheet
 * was closed with OK.
 */
#include "window/sheets/VXAutotitleConfigurationSheet.h"

#include "window/fields/VXAutotitleFormatEditor.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/tags/VXFormatElementRendering.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/ui/VXInterfaceServices.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {
constexpr double kSheetWidth = 640;
constexpr double kSheetHeight = 440;
constexpr double kSheetRightX = 270;
constexpr double kSheetLabelWidth = 100;
// The right-hand column's controls start at 270 + 100 + 6 = 376.
constexpr double kSheetControlX = kSheetRightX + kSheetLabelWidth + 6;
// What is left beside a margin of 20: 640 - 20 - 376 = 244.
constexpr double kSheetControlWidth = kSheetWidth - 20 - kSheetControlX;
// A level's rows stand this far in from its parent's.
constexpr uint64_t kSheetIndentPerLevel = 1;
// The configuration's attribute that the Auto Indent box writes; it belongs to the whole
// configuration, not to a stream.
const QString kSheetConfigurationAutoIndent = QStringLiteral("auto-indent");
} // namespace

// The position in this list is the value of formatKind_. The titles of the format popup and the
// formats array in adjustToCurrentStream stand in the same order, so a new kind has to be put at
// the same place in all three. Position 0, the main format, is also special: it has no custom
// switch.
const QStringList& VXAutotitleConfigurationSheet::formatKeys()
{
    static const QStringList keys = {VXAutotitleMainFormat, VXAutotitleTOCFormat, VXAutotitleMentionFormat,
                                     VXAutotitleReferenceFormat, VXAutotitleOutlineFormat};
    return keys;
}

VXAutotitleConfigurationSheet::VXAutotitleConfigurationSheet() = default;
VXAutotitleConfigurationSheet::~VXAutotitleConfigurationSheet() = default;

// Builds the sheet's own window once; later calls keep it and its controls.
void VXAutotitleConfigurationSheet::loadWindow()
{
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Auto-Title Configuration"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    loadControlsInto(content, 0);
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces. OK, at x 510 and 110 wide, lands at 640 - 510
    // - 110 = 20 there.
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kSheetWidth - x - w : x, y, w, h); };
    content->addSubview(VXMakePanelButton(place(kSheetWidth - 130, 14, 110, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kSheetWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
}

// Fills the content view with the controls, raised by bottom; the sheet's own window passes 0. It
// runs once, with streamList_ as the sign that it has. The views are handed over to their parent,
// and the members are plain pointers to them, so they are good only as long as that parent keeps
// them.
void VXAutotitleConfigurationSheet::loadControlsInto(pf::ui::View* content, double bottom)
{
    if (streamList_)
        return;
    // The same mirroring as in loadWindow, with the vertical shift added.
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl, bottom](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kSheetWidth - x - w : x, y + bottom, w, h);
    };

    // The tree of streams and its buttons.
    content->addSubview(std::make_unique<VXLabelView>(place(20, 404, 230, 20), VXLocalizedString("Streams:"), 12, true));
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 120, 230, 280))));
    auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, 230, 10));
    // The list asks this object for its rows, texts and indents and reports its selection here.
    list->setDataSource(this);
    list->setRowHeight(18);
    list->setDrawsIndented(true);
    streamList_ = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
    streamList_->awakeFromNib();
    content->addSubview(VXMakePanelButton(place(20, 86, 112, 24), VXLocalizedString("Add Heading"), false, [this] { addStream(true); }));
    content->addSubview(VXMakePanelButton(place(138, 86, 112, 24), VXLocalizedString("Add Caption"), false, [this] { addStream(false); }));
    deleteButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(20, 56, 112, 24), VXLocalizedString("Delete"), false, [this] { deleteStream(); })));
    // Promoting moves a stream outwards, so the arrow points to the side the indents start from:
    // left, or right when the interface is mirrored. The demote arrow is the opposite one.
    promoteButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(138, 56, 53, 24), QString(QChar(rtl ? 0x25B6 : 0x25C0)), false, [this] { promoteStream(); })));
    demoteButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(197, 56, 53, 24), QString(QChar(rtl ? 0x25C0 : 0x25B6)), false, [this] { demoteStream(); })));
    auto autoIndent = std::make_unique<VXCheckboxButton>(place(20, 16, 230, 22), VXLocalizedString("Auto Indent"));
    autoIndent->setAction([this](VXBlockBasedButton&) { autoIndentToggled(); });
    autoIndentBox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(autoIndent)));

    // The chosen stream, a row each.
    double y = 400;
    // Captures y by reference: a call places its text on whatever row y stands at by then, so y
    // has to be moved before the label is made. The extra 4 lines the text up with the control
    // beside it.
    const auto label = [&](const char* text) {
        content->addSubview(std::make_unique<VXLabelView>(place(kSheetRightX, y + 4, kSheetLabelWidth, 20), VXLocalizedString(text), 11, false));
    };
    label("Name:");
    auto name = std::make_unique<pf::ui::TextField>(place(kSheetControlX, y, kSheetControlWidth, 24));
    name->setAccessibleName(VXLocalizedString("Name"));
    // Return and leaving the field both end here. When both happen for one edit, the second call
    // finds the name already stored and only refills the controls.
    name->action = [this] { renameStream(nameField_->stringValue()); };
    name->didEndEditing = [this] { renameStream(nameField_->stringValue()); };
    nameField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(name)));
    y -= 34;
    label("Identification:");
    auto identification = std::make_unique<pf::ui::TextField>(place(kSheetControlX, y, kSheetControlWidth - 70, 24));
    identification->setAccessibleName(VXLocalizedString("Identification"));
    // Unlike the name, an identification is not taken when the field is merely left: it needs the
    // field's action or the Set button, since it can be refused with a warning.
    identification->action = [this] { setIdentification(identificationField_->stringValue()); };
    // A warning speaks of the text that was refused, so it goes as soon as that text changes.
    identification->textDidChange = [this] { setWarning(QString()); };
    identificationField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(identification)));
    content->addSubview(VXMakePanelButton(place(kSheetWidth - 20 - 64, y, 64, 24), VXLocalizedString("Set"), false,
                                          [this] { setIdentification(identificationField_->stringValue()); }));
    y -= 22;
    warningLabel_ = static_cast<VXLabelView*>(
        content->addSubview(std::make_unique<VXLabelView>(place(kSheetControlX, y, kSheetControlWidth, 18), QString(), 10, false)));
    y -= 32;
    label("Numbering:");
    auto numbering = std::make_unique<VXNumericNotationTypePopup>(place(kSheetControlX, y, kSheetControlWidth, 26));
    numbering->action = [this](pf::ui::PopUpButton&) { numberTypeChosen(); };
    numberTypePopup_ = static_cast<VXNumericNotationTypePopup*>(content->addSubview(std::move(numbering)));
    y -= 34;
    label("Start at:");
    auto startAt = std::make_unique<pf::ui::TextField>(place(kSheetControlX, y, 80, 24));
    startAt->setAccessibleName(VXLocalizedString("Start at"));
    startAt->action = [this] { startAtChosen(); };
    startAt->didEndEditing = [this] { startAtChosen(); };
    startAtField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::move(startAt)));
    // A format that shows a level the stream is no longer under (after a
    // promotion): flagged, with its repair and the way to see it.
    invalidLabel_ = static_cast<VXLabelView*>(content->addSubview(std::make_unique<VXLabelView>(
        place(kSheetControlX + 90, y + 4, kSheetControlWidth - 90, 18), VXLocalizedString("Stream Contains Invalid Formats"), 10, true)));
    y -= 26;
    fixButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(kSheetControlX, y, 120, 22), VXLocalizedString("Fix Format(s)"), false, [this] { fixInvalidFormats(); })));
    showButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(kSheetControlX + 126, y, 110, 22), VXLocalizedString("Show Format"), false, [this] { showInvalidFormat(); })));
    y -= 18;

    // The chosen format of the chosen stream.
    label("Format:");
    auto kinds = std::make_unique<pf::ui::PopUpButton>(place(kSheetControlX, y, kSheetControlWidth, 26));
    // In the order of formatKeys, because the index of the chosen item is used as formatKind_.
    for (const char* title : {"Main Format", "TOC Format", "Mention Format", "Reference Format", "Outline Format"})
        kinds->menu().addItemWithTitle(VXLocalizedString(title));
    kinds->selectItemAtIndex(0);
    kinds->action = [this](pf::ui::PopUpButton& popup) { formatKindChosen(popup.indexOfSelectedItem()); };
    formatKindPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(kinds)));
    y -= 30;
    auto custom = std::make_unique<VXCheckboxButton>(place(kSheetControlX, y, kSheetControlWidth, 22), VXLocalizedString("Use custom format"));
    custom->setAction([this](VXBlockBasedButton&) { useCustomFormatToggled(); });
    customFormatBox_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(custom)));
    y -= 40;
    auto insert = std::make_unique<pf::ui::PopUpButton>(place(kSheetRightX, y, kSheetLabelWidth, 26));
    insert->action = [this](pf::ui::PopUpButton& popup) { insertElement(popup.indexOfSelectedItem()); };
    insertPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(insert)));
    auto field = std::make_unique<VXAutotitleFormatEditor>(place(kSheetControlX, y, kSheetControlWidth, 26));
    // Typing and inserted elements are stored through formatEdited, not when the sheet closes.
    field->formatDidChange = [this] { formatEdited(); };
    formatEditor_ = static_cast<VXAutotitleFormatEditor*>(content->addSubview(std::move(field)));
    formatEditor_->embed();

}

// ---- the configuration ----

void VXAutotitleConfigurationSheet::setupWithConfiguration(const VXAutotitleConfiguration* configuration,
                                                           const QString& streamIdentification, const QString& formatKey)
{
    // Needs the controls, as it fills them. If loadControlsInto has already put them into some
    // view, no window is made here.
    if (!streamList_)
        loadWindow();
    // Forgets the answer of an earlier run.
    sheetOK_ = false;
    // Edits go into a copy, so the caller's configuration stays as it was and Cancel has nothing
    // to undo. Without a configuration the controls are shown empty and disabled.
    configuration_ = configuration ? pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy()) : nullptr;
    // An unknown key gives -1 from indexOf, which becomes 0, the main format.
    formatKind_ = std::max<int>(0, int(formatKeys().indexOf(formatKey)));
    formatKindPopup_->selectItemAtIndex(formatKind_);
    // Starts at the first stream, or at none (-1) when there are no streams; a known
    // identification overrides this below, and an unknown one leaves it.
    int64_t row = configuration_ && configuration_->streamCount() > 0 ? 0 : -1;
    if (configuration_ && !streamIdentification.isEmpty())
        if (const uint64_t found = configuration_->streamIndexForStreamIdentification(streamIdentification); found != pf::NotFound)
            row = int64_t(found);
    reloadAndSelect(row);
}

// Blocks in the modal run until finish stops it, then returns what finish noted. The streams shown
// are those of the last setupWithConfiguration.
bool VXAutotitleConfigurationSheet::runSheetForWindow(pf::ui::Window* parent)
{
    loadWindow();
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // Tells finish that the modal run is this sheet's own.
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return sheetOK_;
}

void VXAutotitleConfigurationSheet::finish(bool ok)
{
    if (ok)
        commitTypedFields();
    // Kept in a member because runSheetForWindow reads it only after the modal run has ended.
    sheetOK_ = ok;
    if (window_)
        window_->orderOut();
    // Without the test of running_, closing the sheet outside its own run could stop a modal run
    // that belongs to another window.
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}

void VXAutotitleConfigurationSheet::commitTypedFields()
{
    renameStream(nameField_->stringValue());
    startAtChosen();
}

void VXAutotitleConfigurationSheet::ok() { finish(true); }
void VXAutotitleConfigurationSheet::cancel() { finish(false); }

// ---- the streams ----

void VXAutotitleConfigurationSheet::reloadAndSelect(int64_t row)
{
    streamList_->reloadData();
    const int64_t count = configuration_ ? int64_t(configuration_->streamCount()) : 0;
    selectRow(count == 0 ? -1 : std::clamp<int64_t>(row, 0, count - 1));
}

// Makes a row the current one, whether the code or a click in the list chose it. The list is told
// without a notification, as otherwise it would report the selection straight back. currentRow_
// has to be set before the refill, which reads it.
void VXAutotitleConfigurationSheet::selectRow(int64_t row)
{
    if (streamList_->selectedRow() != row)
        streamList_->setSelectedRowNotify(row, false);
    currentRow_ = row;
    setWarning(QString());
    adjustToCurrentStream();
}

void VXAutotitleConfigurationSheet::addStream(bool isStructure)
{
    if (!configuration_)
        return;
    // With no stream chosen the new one goes below the last. Of three streams, below is first 3,
    // the count, and then 2, the last index. In an empty configuration it stays 0.
    const uint64_t below = currentRow_ >= 0 ? uint64_t(currentRow_) : configuration_->streamCount();
    const uint64_t added = configuration_->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(
        below == configuration_->streamCount() && below > 0 ? below - 1 : below, QString(), isStructure);
    // The configuration decides where the stream lands, so the index it returned is selected.
    reloadAndSelect(int64_t(added));
}

void VXAutotitleConfigurationSheet::deleteStream()
{
    if (!configuration_ || currentRow_ < 0)
        return;
    // The tree keeps at least one stream, and the chosen stream takes its
    // children with it.
    if (configuration_->subtreeRangeForStreamIndex(uint64_t(currentRow_)).length >= configuration_->streamCount()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    configuration_->deleteStreamAtStreamIndex(uint64_t(currentRow_));
    // The same row number now holds the stream that moved up, or is clamped to the new last row.
    reloadAndSelect(currentRow_);
}

void VXAutotitleConfigurationSheet::promoteStream()
{
    // The same test enables the button in adjustToCurrentStream; it is repeated here for calls
    // that do not come from an enabled button.
    if (!configuration_ || currentRow_ < 0 || !configuration_->canPromoteStreamAtStreamIndex(uint64_t(currentRow_))) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The move can give the stream another index, so the selection follows the returned one.
    reloadAndSelect(int64_t(configuration_->promoteStreamAtStreamIndex(uint64_t(currentRow_))));
}

void VXAutotitleConfigurationSheet::demoteStream()
{
    if (!configuration_ || currentRow_ < 0 || !configuration_->canDemoteStreamAtStreamIndex(uint64_t(currentRow_))) {
        VXInterfaceServices::shared().beep();
        return;
    }
    reloadAndSelect(int64_t(configuration_->demoteStreamAtStreamIndex(uint64_t(currentRow_))));
}

// Stores the name without surrounding spaces. Calls made while the controls are being refilled are
// ignored.
void VXAutotitleConfigurationSheet::renameStream(const QString& name)
{
    if (adjusting_ || !configuration_ || currentRow_ < 0)
        return;
    const QString trimmed = name.trimmed();
    VXAutotitleStream* stream =
        configuration_->streamWithIdentification(configuration_->streamIdentificationForStreamIndex(uint64_t(currentRow_)));
    // A stream keeps a name: an emptied field gives the old one back.
    if (trimmed.isEmpty() || (stream && stream->name() == trimmed)) {
        adjustToCurrentStream();
        return;
    }
    configuration_->setStreamAttributeForKeyInStreamIndex(pf::str(trimmed), VXAutotitleStreamName, uint64_t(currentRow_));
    // The field shows the stored form, so typed spaces around the name vanish; it is left alone
    // when it already matches.
    if (nameField_->stringValue() != trimmed)
        nameField_->setStringValue(trimmed);
    // The list shows the name as well.
    streamList_->reloadData();
}

// Returns true when the stream has the wanted identification at the end, also when it had it
// before. When it is refused, the field keeps the typed text so that it can be corrected.
bool VXAutotitleConfigurationSheet::setIdentification(const QString& identification)
{
    if (!configuration_ || currentRow_ < 0)
        return false;
    const QString trimmed = identification.trimmed();
    const QString current = configuration_->streamIdentificationForStreamIndex(uint64_t(currentRow_));
    // Comes before the test for taken ones, so entering the stream's present identification again
    // counts as success.
    if (trimmed == current) {
        setWarning(QString());
        return true;
    }
    if (trimmed.isEmpty()) {
        setWarning(VXLocalizedString("A stream needs an identification."));
        return false;
    }
    if (configuration_->streamIdentificationIsTaken(trimmed)) {
        setWarning(VXLocalizedString("The identification \"%@\" is already taken.").replace(QStringLiteral("%@"), trimmed));
        // Selects the refused text so that typing replaces it.
        identificationField_->selectText();
        return false;
    }
    configuration_->setStreamIdentificationForStreamIndex(trimmed, uint64_t(currentRow_));
    setWarning(QString());
    reloadAndSelect(currentRow_);
    return true;
}

void VXAutotitleConfigurationSheet::numberTypeChosen()
{
    if (adjusting_ || !configuration_ || currentRow_ < 0)
        return;
    // A popup without a type changes nothing; the refill below then shows the stored one again.
    if (VXNumericNotationType* type = numberTypePopup_->numbericNotationType())
        configuration_->setStreamAttributeForKeyInStreamIndex(pf::Ref<pf::Object>(type), VXAutotitleNumberType, uint64_t(currentRow_));
    adjustToCurrentStream();
}

void VXAutotitleConfigurationSheet::startAtChosen()
{
    if (adjusting_ || !configuration_ || currentRow_ < 0)
        return;
    bool ok = false;
    // Text that is not wholly a number, such as "12a" or an empty field, leaves ok false.
    const qlonglong value = startAtField_->stringValue().trimmed().toLongLong(&ok);
    VXAutotitleStream* stream =
        configuration_->streamWithIdentification(configuration_->streamIdentificationForStreamIndex(uint64_t(currentRow_)));
    // Numbers start between 0 and a million; anything else is refused.
    if (ok && value >= 0 && value <= 1000000 && stream && value != stream->firstIndex())
        configuration_->setStreamAttributeForKeyInStreamIndex(pf::num(int32_t(value)), VXAutotitleNumberStartAt,
                                                              uint64_t(currentRow_));
    // Runs after a refusal too, and so puts the stored number back into the field.
    adjustToCurrentStream();
}

// ---- the formats ----

void VXAutotitleConfigurationSheet::formatKindChosen(int kind)
{
    // Keeps the index usable for formatKeys().at(); a popup with nothing selected, -1, gives the
    // main format.
    formatKind_ = std::clamp<int>(kind, 0, int(formatKeys().size()) - 1);
    adjustToCurrentStream();
}

void VXAutotitleConfigurationSheet::useCustomFormatToggled()
{
    // The main format is left out because it is always the stream's own and has nothing to switch
    // to.
    if (adjusting_ || !configuration_ || currentRow_ < 0 || formatKind_ == 0)
        return;
    configuration_->toggleFormatForKeyInStreamIndex(formatKeys().at(formatKind_), uint64_t(currentRow_));
    adjustToCurrentStream();
}

void VXAutotitleConfigurationSheet::formatEdited()
{
    if (adjusting_ || !configuration_ || currentRow_ < 0)
        return;
    const QString key = formatKeys().at(formatKind_);
    pf::Ref<pf::Dictionary> attributes = configuration_->streamAttributesForStreamIndex(uint64_t(currentRow_));
    // Only the main format and the stream's own formats are typed in.
    if (formatKind_ != 0 && !(attributes && pf::as<VXAutotitleFormat>(attributes->objectForKey(key))))
        return;
    // When the editor yields no format, the stored one stays.
    pf::Ref<VXAutotitleFormat> format = formatEditor_->getFormat();
    if (!format)
        return;
    configuration_->setStreamAttributeForKeyInStreamIndex(format, key, uint64_t(currentRow_));
    if (formatKind_ == 0)
        streamList_->reloadData();
}

// Offers the elements that fit the format's kind and the stream's level. The level comes from the
// editor, so setFormatKeyLevel has to run first, as it does in adjustToCurrentStream.
void VXAutotitleConfigurationSheet::rebuildInsertMenu()
{
    const QString key = formatKeys().at(formatKind_);
    const VXAutotitleFormatOptions options = VXAutotitleConfiguration::formatOptionsForFormatKey(key);
    insertPopup_->removeAllItems();
    // Item 0 is only the popup's caption, so real elements start at index 1.
    insertPopup_->menu().addItemWithTitle(VXLocalizedString("Insert Element"));
    const int64_t level = formatEditor_->level();
    for (const pf::Ref<VXAutotitleFormatElement>& element :
         VXAutotitleFormatInsertableElements(level, options.lineBreaksAllowed, options.pageNumbersAllowed)) {
        VXAutotitleFormatElementRendering rendering(element->type(), -1);
        // The item carries its element, which insertElement takes from it.
        insertPopup_->menu().addItemWithTitle(rendering.menuItemTitle())->representedObject = element;
    }
    insertPopup_->selectItemAtIndex(0);
}

void VXAutotitleConfigurationSheet::insertElement(int menuIndex)
{
    // The item is fetched before the selection goes back to the caption; index 0 and -1 insert
    // nothing.
    pf::ui::MenuItem* item = menuIndex > 0 ? insertPopup_->itemAtIndex(menuIndex) : nullptr;
    insertPopup_->selectItemAtIndex(0);
    auto* element = item ? pf::as<VXAutotitleFormatElement>(item->representedObject.get()) : nullptr;
    if (!element || !formatEditor_->isEnabled())
        return;
    // Takes the focus from the popup, so that the next keys go to the format.
    formatEditor_->makeFirstResponder();
    formatEditor_->insertFormatElement(element);
}

void VXAutotitleConfigurationSheet::fixInvalidFormats()
{
    if (!configuration_ || currentRow_ < 0)
        return;
    configuration_->fixInvalidFormatsForStreamIndex(uint64_t(currentRow_));
    // The repair can take away the warning sign in the stream's row, so the list is reloaded along
    // with the controls.
    streamList_->reloadData();
    adjustToCurrentStream();
}

void VXAutotitleConfigurationSheet::showInvalidFormat()
{
    if (!configuration_ || currentRow_ < 0)
        return;
    const QString key = configuration_->firstInvalidFormatKeyForStreamIndex(uint64_t(currentRow_));
    if (!key.isNull())
        formatKindChosen(int(std::max<qsizetype>(0, formatKeys().indexOf(key))));
}

void VXAutotitleConfigurationSheet::autoIndentToggled()
{
    // Needs no chosen stream, as the setting holds for the whole configuration.
    if (adjusting_ || !configuration_)
        return;
    configuration_->setAttributeForKey(pf::Ref<pf::Object>(autoIndentBox_->isOn() ? VXBool::yes() : VXBool::no()),
                                       kSheetConfigurationAutoIndent);
}

// ---- the controls ----

bool VXAutotitleConfigurationSheet::showsInvalidFormats() const { return fixButton_ && !fixButton_->isHidden(); }

QString VXAutotitleConfigurationSheet::warning() const { return warningLabel_ ? warningLabel_->text() : QString(); }

void VXAutotitleConfigurationSheet::setWarning(const QString& text)
{
    if (warningLabel_)
        warningLabel_->setText(text);
}

// Refills the controls from the configuration, the current row and the format kind, and is the one
// place that decides what is enabled. adjusting_ stays set throughout, because setting a control
// may run its action. An early return in between would leave it set, and later edits would be
// ignored.
void VXAutotitleConfigurationSheet::adjustToCurrentStream()
{
    adjusting_ = true;
    const bool has = configuration_ && currentRow_ >= 0 && uint64_t(currentRow_) < configuration_->streamCount();
    // The 0 only fills the gap when there is no valid row; the calls below use the index only when
    // has is true.
    const uint64_t index = has ? uint64_t(currentRow_) : 0;
    const QString identification = has ? configuration_->streamIdentificationForStreamIndex(index) : QString();
    VXAutotitleStream* stream = has ? configuration_->streamWithIdentification(identification) : nullptr;
    deleteButton_->setEnabled(has && configuration_->streamCount() > 1);
    promoteButton_->setEnabled(has && configuration_->canPromoteStreamAtStreamIndex(index));
    demoteButton_->setEnabled(has && configuration_->canDemoteStreamAtStreamIndex(index));
    nameField_->setEditable(has);
    nameField_->setStringValue(stream ? stream->name() : QString());
    identificationField_->setEditable(has);
    identificationField_->setStringValue(identification);
    numberTypePopup_->setEnabled(has);
    numberTypePopup_->setNumbericNotationType(stream ? stream->numberNotationType() : nullptr);
    startAtField_->setEditable(has);
    startAtField_->setStringValue(stream ? QString::number(stream->firstIndex()) : QString());
    autoIndentBox_->setOn(configuration_ && configuration_->autoIndent());

    const QString key = formatKeys().at(formatKind_);
    pf::Ref<pf::Dictionary> attributes = has ? configuration_->streamAttributesForStreamIndex(index) : nullptr;
    // The main format always counts as the stream's own. Another kind does only when the
    // attributes hold a format object under its key.
    const bool own = formatKind_ == 0 || (attributes && pf::as<VXAutotitleFormat>(attributes->objectForKey(key)));
    customFormatBox_->setEnabled(has && formatKind_ != 0);
    // For the main format the box is thus shown ticked but disabled.
    customFormatBox_->setOn(has && own);
    formatEditor_->setFormatKeyLevel(key, has ? configuration_->streamLevelForStreamIndex(index) : 0);
    VXAutotitleFormat* shown = nullptr;
    if (stream) {
        const QStringList& keys = formatKeys();
        // In the order of formatKeys, as formatKind_ picks from it. A format that is not the
        // stream's own is shown as well, but the editor is disabled below.
        VXAutotitleFormat* const formats[] = {stream->mainFormat(), stream->tocFormat(), stream->mentionFormat(),
                                              stream->referenceFormat(), stream->outlineFormat()};
        shown = formats[std::clamp<int>(formatKind_, 0, int(keys.size()) - 1)];
    }
    formatEditor_->setFormat(shown);
    const bool invalid = has && !configuration_->firstInvalidFormatKeyForStreamIndex(index).isNull();
    invalidLabel_->setHidden(!invalid);
    fixButton_->setHidden(!invalid);
    showButton_->setHidden(!invalid);
    formatEditor_->setEnabled(has && own);
    // After the editor has its key and level, since the offered elements depend on both.
    rebuildInsertMenu();
    insertPopup_->setEnabled(has && own);
    adjusting_ = false;
}

// ---- the list ----

uint64_t VXAutotitleConfigurationSheet::numberOfRowsForVXTableView(VXTableView&)
{
    return configuration_ ? configuration_->streamCount() : 0;
}

QString VXAutotitleConfigurationSheet::stringForRowTableView(int64_t row, VXTableView&)
{
    // A row outside the streams gets an empty text instead of reaching the configuration.
    if (!configuration_ || row < 0 || uint64_t(row) >= configuration_->streamCount())
        return QString();
    VXAutotitleStream* stream = configuration_->streamWithIdentification(configuration_->streamIdentificationForStreamIndex(uint64_t(row)));
    const QString name = stream ? stream->name() : QString();
    // A stream with a format it cannot show is flagged in the list too.
    return configuration_->firstInvalidFormatKeyForStreamIndex(uint64_t(row)).isNull() ? name
                                                                                        : QString(QChar(0x26A0)) + QChar(' ') + name;
}

uint64_t VXAutotitleConfigurationSheet::indentForRowTableView(int64_t row, VXTableView&)
{
    if (!configuration_ || row < 0 || uint64_t(row) >= configuration_->streamCount())
        return 0;
    // A negative level counts as 0; level 2 gives an indent of 2 * 1 = 2.
    return uint64_t(std::max<int64_t>(0, configuration_->streamLevelForStreamIndex(uint64_t(row)))) * kSheetIndentPerLevel;
}

void VXAutotitleConfigurationSheet::tableViewSelectedRowIndex(VXTableView&, int64_t row)
{
    // A report of the row already current is dropped, which spares a refill that would overwrite
    // text being typed.
    if (row != currentRow_)
        selectRow(row);
}
