/*
 * Builds the controls for a plain-text export's options and turns their states into a
 * VXPlainTextExportOptions value. The constructor makes the controls once; startSession fills them
 * from the user defaults, options() reads them back, and stopSession stores that reading when the
 * panel was accepted. The controls themselves hold the state, so no second copy can drift from
 * what is shown. A change of encoding goes through encodingPopupChanged, which decides whether the
 * missing-character pop-up can be used.
 */
#include "window/exports/VXExportOptionsPanel.h"

#include "attributes/interface/VXLocalization.h"

namespace {

constexpr double kPlainTextPanelWidth = 460;
// Four rows of 26 points with a margin of 12 above and below: 4 * 26 + 24 = 128. A fifth row would
// need 154.
constexpr double kPlainTextPanelHeight = 128;
constexpr double kPlainTextLabelWidth = 150;

} // namespace

VXExportOptionsPanel::VXExportOptionsPanel() : view_(VXMakeExportAccessoryView(kPlainTextPanelWidth, kPlainTextPanelHeight))
{
    pf::ui::View& root = *view_;
    VXAddExportLabel(root, 0, VXLocalizedString("Encoding:"), kPlainTextLabelWidth);
    // The root view owns the new control; the member only borrows it and is valid as long as view_
    // is.
    encodingPopup_ = static_cast<VXEncodingPopup*>(
        root.addSubview(std::make_unique<VXEncodingPopup>(VXExportRowFrame(root, 0, kPlainTextLabelWidth, 260))));
    encodingPopup_->setShowUnicodeShowUTF8ShowAutoDetect(true, true, false);
    encodingPopup_->action = [this](pf::ui::PopUpButton&) { encodingPopupChanged(); };
    VXAddExportLabel(root, 1, VXLocalizedString("Missing characters:"), kPlainTextLabelWidth);
    missingCharacterOptionPopup_ = static_cast<pf::ui::PopUpButton*>(
        root.addSubview(std::make_unique<pf::ui::PopUpButton>(VXExportRowFrame(root, 1, kPlainTextLabelWidth, 260))));
    // The order here is the menu's order, but the tag is what gets stored: "Write a bullet" is
    // item 1 and is kept as 3.
    const struct {
        const char* title;
        int32_t tag;
    } behaviours[] = {{"Write a question mark", kQuestionMark},
                      {"Write a bullet", kBullet},
                      {"Write a blank", kBlank},
                      {"Leave them out", kLeaveOut}};
    for (const auto& behaviour : behaviours)
        missingCharacterOptionPopup_->menu().addItemWithTitle(VXLocalizedString(behaviour.title))->tag = behaviour.tag;
    missingCharacterOptionPopup_->selectItemAtIndex(0);
    exportNotesCheckbox_ = VXAddExportCheckbox(root, 2, VXLocalizedString("Export notes"));
    includeURLWithHyperlinksCheckbox_ = VXAddExportCheckbox(root, 3, VXLocalizedString("Add each link's address after it"));
}

VXExportOptionsPanel::~VXExportOptionsPanel() = default;

void VXExportOptionsPanel::startSession()
{
    const VXPlainTextExportOptions stored = VXPlainTextExportOptions::fromUserDefaults();
    encodingPopup_->setEncoding(VXEncoding::encodingWithValue(stored.encoding));
    selectBehaviour(stored.noMappingBehaviour);
    exportNotesCheckbox_->setOn(stored.exportNotes);
    encodingPopupChanged();
}

void VXExportOptionsPanel::stopSession(bool accepted)
{
    if (accepted)
        options().storeInUserDefaults();
}

void VXExportOptionsPanel::encodingPopupChanged()
{
    const int32_t encoding = getSelectedEncoding();
    // An encoding of 0, which also stands for no selection, or of 20 greys the pop-up. Its
    // selected item stays, so options() still reports that behaviour.
    missingCharacterOptionPopup_->setEnabled(encoding != 0 && encoding != 20);
}

int32_t VXExportOptionsPanel::getSelectedEncoding() const
{
    VXEncoding* encoding = encodingPopup_->encoding();
    return encoding ? encoding->value() : 0;
}

int32_t VXExportOptionsPanel::getNoMappingBehaviour() const
{
    pf::ui::MenuItem* item = missingCharacterOptionPopup_->selectedItem();
    return item ? item->tag : kLeaveOut;
}

VXPlainTextExportOptions VXExportOptionsPanel::options() const
{
    VXPlainTextExportOptions options;
    options.encoding = getSelectedEncoding();
    options.noMappingBehaviour = getNoMappingBehaviour();
    options.exportNotes = getExportNotes();
    options.includeURLWithHyperlinks = getIncludeURLWithHyperlinks();
    return options;
}

// Finds the item by its tag. A stored 1 matches none of 2, 3, 4 and 0, so the second call looks
// for kLeaveOut and selects item 3. The recursion ends only because the constructor adds an item
// with that tag.
void VXExportOptionsPanel::selectBehaviour(int32_t behaviour)
{
    for (int index = 0; index < missingCharacterOptionPopup_->numberOfItems(); ++index)
        if (missingCharacterOptionPopup_->itemAtIndex(index)->tag == behaviour) {
            missingCharacterOptionPopup_->selectItemAtIndex(index);
            return;
        }
    // Any other stored value leaves the characters out.
    selectBehaviour(kLeaveOut);
}
