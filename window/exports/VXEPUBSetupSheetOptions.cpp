// The EPUB setup sheet's right-hand column: how the book's pages are
// written and where its note streams go. Every control stores its choice in
// the setup being edited at once; the document takes that setup only after
// Export or Save.

#include "window/exports/VXEPUBSetupSheetController.h"
#include "window/exports/VXDPIFormatter.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXEnumMenu.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXLabelView.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ComboBox.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

namespace {

// The column's place in the sheet and its rows' height.
constexpr double kOptionsLabelX = 490;
// Labels and boxes start at 490 and controls at 625, which leaves 130 for a label after the gap of
// 5. The controls' right edge is 625 + 215 = 840, the same edge the full-width boxes and the note
// stream table keep.
constexpr double kOptionsControlX = 625;
constexpr double kOptionsControlWidth = 215;
// Controls are 22 or 24 high, so a step of 30 leaves a gap of 6 to 8 between rows.
constexpr double kOptionsRowStep = 30;
// The size a relative font size starts from when it is switched on.
constexpr double kDefaultReferenceFontSize = 11;
constexpr double kNoteStreamRowHeight = 20;

// Both directions use this one set of arguments: relativeSizeAdjust writes the field with it and
// relativeSizeFieldChanged reads the field with it. Changing it for one side only would make them
// disagree on the notation.
pf::Ref<VXMeasureUnitFormatter> epubSheetSizeFormatter()
{
    return VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
}

} // namespace

// Builds the views once and hands them to the content view, keeping plain pointers to them in the
// members. The reading methods and the actions use those pointers without a null check, so this
// has to run before any of them. Most values are filled in later by readOptionControls; only
// choices that don't depend on the setup are added here.
void VXEPUBSetupSheetController::loadOptionControls(pf::ui::View* content)
{
    const double width = content->bounds().size.width;
    const double top = content->bounds().size.height;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for a right-to-left interface, so positions are given as for left to right.
    // In a content 860 wide, a label at x 490 with width 130 lands at 860 - 490 - 130 = 240. A
    // frame built without it would stay on the wrong side.
    auto place = [rtl, width](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? width - x - w : x, y, w, h);
    };
    // y grows upwards, so a higher row number gives a smaller y: in a content 700 high, row 0 sits
    // at 660 and row 13 at 270.
    auto rowY = [top](int row) { return top - 40 - row * kOptionsRowStep; };
    auto label = [&](int row, const char* text) {
        content->addSubview(std::make_unique<VXLabelView>(place(kOptionsLabelX, rowY(row) + 3, kOptionsControlX - kOptionsLabelX - 5, 18),
                                                          VXLocalizedString(text), 12, false));
    };
    // The action captures the box itself, because checkboxChanged tells the boxes apart by
    // comparing pointers with the members.
    auto box = [&](int row, const char* title) {
        auto* made = static_cast<VXCheckboxButton*>(content->addSubview(std::make_unique<VXCheckboxButton>(
            place(kOptionsLabelX, rowY(row), kOptionsControlX + kOptionsControlWidth - kOptionsLabelX, 22), VXLocalizedString(title))));
        made->setAction([this, made](VXBlockBasedButton&) { checkboxChanged(made); });
        return made;
    };
    // Like the boxes, these fields share one handler, textFieldChanged, and pass themselves to it
    // so that it can tell which one was edited.
    auto field = [&](int row, double x, double w) {
        auto* made = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(x, rowY(row), w, 22))));
        made->textDidChange = [this, made] { textFieldChanged(made); };
        return made;
    };
    // The popup is left empty here; fillParagraphStylePopup adds the styles, and does so again at
    // each reading because they depend on the style set.
    auto stylePopup = [&](int row, const char* text) {
        label(row, text);
        auto* made = static_cast<pf::ui::PopUpButton*>(content->addSubview(
            std::make_unique<pf::ui::PopUpButton>(place(kOptionsControlX, rowY(row), kOptionsControlWidth, 24))));
        made->action = [this](pf::ui::PopUpButton& popup) { headingStylePopupChanged(&popup); };
        return made;
    };

    label(0, "Direction:");
    bookDirectionPopup_ = static_cast<VXValuePopup<VXParagraphDirection>*>(content->addSubview(
        std::make_unique<VXValuePopup<VXParagraphDirection>>(place(kOptionsControlX, rowY(0), kOptionsControlWidth, 24))));
    // The two directions are fixed, so they are added once. The language list depends on the book
    // and is rebuilt in readOptionControls instead.
    for (VXParagraphDirection* direction : {VXParagraphDirection::leftToRight(), VXParagraphDirection::rightToLeft()})
        VXAddValueItem(bookDirectionPopup_->menu(), direction->stringDescription(), pf::Ref<pf::Object>(direction));
    bookDirectionPopup_->action = [this](pf::ui::PopUpButton&) { bookDirectionPopupChanged(); };

    label(1, "Language:");
    languagePopup_ = static_cast<VXValuePopup<VXTextLanguage>*>(content->addSubview(
        std::make_unique<VXValuePopup<VXTextLanguage>>(place(kOptionsControlX, rowY(1), kOptionsControlWidth, 24))));
    languagePopup_->action = [this](pf::ui::PopUpButton&) { languagePopupChanged(); };

    exportFontFamilyNamesCheckbox_ = box(2, "Export font family names");
    relativeSizeCheckbox_ = box(3, "Relative font sizes, based on:");
    // Narrows the box from 350 to 250, so that it ends at 740 and leaves room for the size field,
    // which runs from 760 to 840 on the same row.
    relativeSizeCheckbox_->setFrame(place(kOptionsLabelX, rowY(3), 250, 22));
    relativeSizeField_ = field(3, 760, 80);

    label(4, "Images:");
    imageFormatPopup_ = static_cast<VXEnumPopup*>(
        content->addSubview(std::make_unique<VXEnumPopup>(place(kOptionsControlX, rowY(4), 100, 24))));
    imageFormatPopup_->setupWithEnumClass(VXPXCSSExportImageFormatType::enumClassInfo());
    imageFormatPopup_->action = [this](pf::ui::PopUpButton&) { imageFormatPopupChanged(); };
    // Shares row 4 with the format popup: that one runs from 625 to 725, this one from 735 to 840.
    imageResolutionCombo_ = static_cast<pf::ui::ComboBox*>(
        content->addSubview(std::make_unique<pf::ui::ComboBox>(place(kOptionsControlX + 110, rowY(4), 105, 24))));
    imageResolutionCombo_->setFormatter(std::make_unique<VXDPIFormatter>());
    for (uint64_t dpi : {72, 96, 150, 300, 600, 1200})
        imageResolutionCombo_->addItemWithObjectValue(pf::Number::withUnsignedLongLong(dpi));
    imageResolutionCombo_->action = [this](pf::ui::ComboBox&) { imageResolutionComboChanged(); };

    showReferencesAsLinksCheckbox_ = box(5, "Show references as links");
    label(6, "Page references:");
    placeholderField_ = field(6, kOptionsControlX, kOptionsControlWidth);
    expandStoryPointsCheckbox_ = box(7, "Expand story points");
    exportMarkersCheckbox_ = box(8, "Export markers");
    label(9, "Contents heading:");
    tocHeadingTextField_ = field(9, kOptionsControlX, kOptionsControlWidth);
    tocHeadingStylePopup_ = stylePopup(10, "Contents style:");
    tagFlowHeadingStylePopup_ = stylePopup(11, "Tag flow style:");
    noteSectionHeadingStylePopup_ = stylePopup(12, "Note section style:");

    // The note streams: the table picks the stream the two controls below
    // it edit.
    content->addSubview(std::make_unique<VXLabelView>(place(kOptionsLabelX, rowY(13) + 3, 300, 18),
                                                      VXLocalizedString("Note streams:"), 12, true));
    // The table's scroll view takes what is left between its caption and the two controls at 86
    // and 56. Its height is the content's height minus 552, for example 148 in a content 700 high,
    // so another option row or a lower sheet comes straight out of the table.
    const double tableBottom = 116;
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(
        place(kOptionsLabelX, tableBottom, kOptionsControlX + kOptionsControlWidth - kOptionsLabelX, rowY(13) - 6 - tableBottom))));
    noteStreamsTable_ = static_cast<VXNewTableView*>(
        scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, scroll->bounds().size.width, 10))));
    // This controller is also the data source of the spine table, so the source methods have to
    // look at the table they are passed.
    noteStreamsTable_->setDataSource(this);
    noteStreamsTable_->setIsRTL(rtl);
    noteStreamsTable_->viewDidMoveToSuperview();
    content->addSubview(std::make_unique<VXLabelView>(place(kOptionsLabelX, 86 + 3, 130, 18), VXLocalizedString("Heading:"), 12, false));
    noteStreamsHeadingField_ = static_cast<pf::ui::TextField*>(
        content->addSubview(std::make_unique<pf::ui::TextField>(place(kOptionsControlX, 86, kOptionsControlWidth, 22))));
    // Has its own handler instead of the shared one, since this text belongs to the selected
    // stream's options and not to the setup as a whole.
    noteStreamsHeadingField_->textDidChange = [this] { noteStreamsHeadingChanged(); };
    content->addSubview(std::make_unique<VXLabelView>(place(kOptionsLabelX, 56 + 3, 130, 18), VXLocalizedString("Placement:"), 12, false));
    noteStreamsPlacementPopup_ = static_cast<VXEnumPopup*>(
        content->addSubview(std::make_unique<VXEnumPopup>(place(kOptionsControlX, 56, kOptionsControlWidth, 24))));
    noteStreamsPlacementPopup_->setupWithEnumClass(VXEPUBNotePlacement::enumClassInfo());
    noteStreamsPlacementPopup_->action = [this](pf::ui::PopUpButton&) { noteStreamsPlacementPopupChanged(); };
}

void VXEPUBSetupSheetController::setStyleSet(VXStyleSet* styleSet)
{
    // The reference is stored before the refill, because fillParagraphStylePopup takes its items
    // from styleSet_.
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    readEpubSetup();
}

// ---- filling the controls ----

void VXEPUBSetupSheetController::readOptionControls()
{
    // Needs a setup: epubSetup_ is used without a check. Missing options are replaced by default
    // ones for display only; nothing is stored in the setup until a control is changed and
    // modifyCssOptions runs.
    pf::Ref<VXPXCSSExportOptions> css = epubSetup_->cssExportOptions;
    if (!css)
        css = VXPXCSSExportOptions::optionsWithValues({});
    // An unset direction is shown as left to right but stays unset in the options until the user
    // picks one.
    bookDirectionPopup_->setValue(css->documentDirection() ? css->documentDirection() : VXParagraphDirection::leftToRight());

    // The user's favourite languages, and the book's own when it is
    // none of them.
    languagePopup_->removeAllItems();
    std::vector<VXTextLanguage*> languages = VXTextLanguageManager::sharedManager()->favoriteLanguages();
    // Compares language objects by pointer, not by name. The book's own language goes to the front
    // of this local list, so the user's favourites are not altered.
    if (epubSetup_->language && std::find(languages.begin(), languages.end(), epubSetup_->language.get()) == languages.end())
        languages.insert(languages.begin(), epubSetup_->language.get());
    // Null entries and the "none" language get no item, even when "none" is the book's own
    // language.
    for (VXTextLanguage* language : languages)
        if (language && !language->isNone())
            VXAddValueItem(languagePopup_->menu(), language->name(), pf::Ref<pf::Object>(language));
    languagePopup_->setValue(epubSetup_->language.get());

    exportFontFamilyNamesCheckbox_->setOn(css->exportFontFamilyNames());
    relativeSizeAdjust();
    imageFormatPopup_->setEnumValue(css->exportImageFormat());
    // A stored resolution of 0 means that none was chosen, so the default is shown in its place
    // without being written back.
    imageResolutionCombo_->setObjectValue(pf::Number::withUnsignedLongLong(
        css->exportImageResolution() ? css->exportImageResolution() : VXPXCSSDefaultImageResolution));
    // The option is stored the other way round from the box: box on means decorations are not
    // suppressed. checkboxChanged negates it again when storing.
    showReferencesAsLinksCheckbox_->setOn(!css->suppressLinkDecorationsForReferences());
    placeholderField_->setStringValue(css->placeholderTextForPageNumberReferences());
    expandStoryPointsCheckbox_->setOn(css->expandStoryPointsInline());
    exportMarkersCheckbox_->setOn(css->exportMarkers());
    tocHeadingTextField_->setStringValue(css->tocHeadingText());
    fillParagraphStylePopup(tocHeadingStylePopup_, css->tocHeadingParagraphStyle());
    fillParagraphStylePopup(tagFlowHeadingStylePopup_, css->tagFlowHeadingParagraphStyle());
    fillParagraphStylePopup(noteSectionHeadingStylePopup_, css->noteSectionHeadingParagraphStyle());
    noteStreamsTable_->reloadData();
    // Picks the first stream when nothing is selected, so that the controls below the table have
    // something to edit. An existing selection is kept. The controls are then filled by the direct
    // call that follows, whether or not the table reports this selection.
    if (noteStreamsTable_->selection().empty() && !epubSetup_->noteStreamOptionsPairs.empty())
        noteStreamsTable_->setSelection({0});
    readNoteStreamControls();
}

void VXEPUBSetupSheetController::readNoteStreamControls()
{
    // With no selection the row is 0, so the size check is what catches an empty list: 0 < 0 is
    // false and options stays null. A pair without options ends up the same way, with the heading
    // cleared and both controls locked. The placement popup then keeps its last value, which is
    // why it is disabled as well.
    const uint64_t row = selectedNoteStreamRow();
    const bool any = row < epubSetup_->noteStreamOptionsPairs.size();
    const VXPXNoteStreamOptions* options = any ? epubSetup_->noteStreamOptionsPairs[row].options.get() : nullptr;
    noteStreamsHeadingField_->setEditable(options != nullptr);
    noteStreamsPlacementPopup_->setEnabled(options != nullptr);
    noteStreamsHeadingField_->setStringValue(options ? options->noteSectionHeading() : QString());
    if (options)
        noteStreamsPlacementPopup_->setEnumValue(options->notePlacement());
}

// The box on: the size shown and editable; off: 11 shown, not editable.
void VXEPUBSetupSheetController::relativeSizeAdjust()
{
    // A reference size of 0 is how the options say "absolute sizes"; there is no separate flag.
    // Missing options count as 0 too.
    const double size = epubSetup_->cssExportOptions ? epubSetup_->cssExportOptions->referenceFontSize() : 0;
    relativeSizeCheckbox_->setOn(size != 0);
    relativeSizeField_->setEditable(size != 0);
    // Raises reading_ so that relativeSizeFieldChanged ignores the text set here, then restores
    // the earlier value instead of false. When this runs inside a larger fill that has already
    // raised the flag, the rest of that fill stays guarded.
    const bool wasReading = reading_;
    reading_ = true;
    relativeSizeField_->setStringValue(
        epubSheetSizeFormatter()->stringForObjectValue(VXFloat::floatWithNumber(size != 0 ? size : kDefaultReferenceFontSize).get()));
    reading_ = wasReading;
}

void VXEPUBSetupSheetController::fillParagraphStylePopup(pf::ui::PopUpButton* popup, const QString& selectedName)
{
    // Emptying the popup first keeps item numbers equal to style numbers, which the selection
    // below relies on.
    popup->removeAllItems();
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->paragraphStylesArray() : nullptr;
    int selected = -1;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        VXStyle* style = styles->styleAtIndex(i);
        VXAddValueItem(popup->menu(), style->styleName(), pf::Ref<pf::Object>(style));
        // The first style with the name wins. With "Body", "Heading", "Heading" and the name
        // "Heading", item 1 is selected. An unknown name leaves -1, which becomes item 0; without
        // a style set the popup is empty and nothing is selected.
        if (selected < 0 && style->styleName() == selectedName)
            selected = int(i);
    }
    // A name no style has shows the default style (the set's first).
    popup->selectItemAtIndex(popup->numberOfItems() > 0 ? std::max(selected, 0) : -1);
}

// ---- the controls' actions ----

void VXEPUBSetupSheetController::modifyCssOptions(const std::function<void(VXPXCSSMutableExportOptions&)>& change)
{
    // Changes a copy and then swaps it in, so anyone else holding the old options object sees no
    // difference. Without options it starts from the defaults, which makes the first change create
    // them. The change runs before this returns, so the callers' lambdas may capture plain
    // pointers.
    pf::Ref<VXPXCSSMutableExportOptions> options = epubSetup_->cssExportOptions
                                                       ? epubSetup_->cssExportOptions->mutableCopy()
                                                       : VXPXCSSExportOptions::optionsWithValues({})->mutableCopy();
    change(*options);
    epubSetup_->cssExportOptions = options;
}

void VXEPUBSetupSheetController::bookDirectionPopupChanged()
{
    VXParagraphDirection* direction = bookDirectionPopup_->value();
    modifyCssOptions([direction](VXPXCSSMutableExportOptions& css) { css.setDocumentDirection(direction); });
}

void VXEPUBSetupSheetController::languagePopupChanged()
{
    // The language is kept in the setup itself and not in the CSS options, so modifyCssOptions
    // isn't involved. With no value in the popup the old language stays.
    if (VXTextLanguage* language = languagePopup_->value())
        epubSetup_->language = pf::Ref<VXTextLanguage>(language);
}

void VXEPUBSetupSheetController::checkboxChanged(VXCheckboxButton* box)
{
    const bool on = box->isOn();
    if (box == exportFontFamilyNamesCheckbox_) {
        modifyCssOptions([on](VXPXCSSMutableExportOptions& css) { css.setExportFontFamilyNames(on); });
    } else if (box == relativeSizeCheckbox_) {
        // Switching off stores 0 and so forgets the size: with 14 set, off and on again gives 11.
        // relativeSizeAdjust must follow the change, since it reads the stored size to update the
        // field's text and whether it can be edited.
        modifyCssOptions([on](VXPXCSSMutableExportOptions& css) { css.setReferenceFontSize(on ? kDefaultReferenceFontSize : 0); });
        relativeSizeAdjust();
    } else if (box == showReferencesAsLinksCheckbox_) {
        modifyCssOptions([on](VXPXCSSMutableExportOptions& css) { css.setSuppressLinkDecorationsForReferences(!on); });
    } else if (box == expandStoryPointsCheckbox_) {
        modifyCssOptions([on](VXPXCSSMutableExportOptions& css) { css.setExpandStoryPointsInline(on); });
    } else if (box == exportMarkersCheckbox_) {
        modifyCssOptions([on](VXPXCSSMutableExportOptions& css) { css.setExportMarkers(on); });
    }
}

void VXEPUBSetupSheetController::relativeSizeFieldChanged()
{
    // Ignores text the sheet sets itself. With the box off the field only shows the starting size,
    // and storing that would switch relative sizes on.
    if (reading_ || !relativeSizeCheckbox_->isOn())
        return;
    pf::Ref<pf::Object> value;
    QString error;
    // Text that can't be read leaves the last good size in place, and the field's text is not
    // corrected, so the user can go on typing.
    if (!epubSheetSizeFormatter()->getObjectValueForStringErrorDescription(&value, relativeSizeField_->stringValue(), &error))
        return;
    double size = 0;
    // The value may arrive as either number class. For anything else size stays 0, which the range
    // check below refuses.
    if (auto* number = dynamic_cast<const VXFloat*>(value.get()))
        size = number->number();
    else if (auto* number = dynamic_cast<const pf::Number*>(value.get()))
        size = number->doubleValue();
    // Between 1 and 1000 points, as the field's stepper would go.
    if (size < 1 || size > 1000)
        return;
    modifyCssOptions([size](VXPXCSSMutableExportOptions& css) { css.setReferenceFontSize(size); });
}

void VXEPUBSetupSheetController::imageFormatPopupChanged()
{
    auto* format = dynamic_cast<VXPXCSSExportImageFormatType*>(imageFormatPopup_->enumValue());
    if (format)
        modifyCssOptions([format](VXPXCSSMutableExportOptions& css) { css.setExportImageFormat(format); });
}

void VXEPUBSetupSheetController::imageResolutionComboChanged()
{
    // A value that isn't a number is ignored and the stored resolution stays. The number itself is
    // not limited to the listed choices; a 0 would be shown as the default at the next reading.
    auto* number = dynamic_cast<const pf::Number*>(imageResolutionCombo_->objectValue().get());
    if (!number)
        return;
    const uint64_t dpi = number->unsignedLongLongValue();
    modifyCssOptions([dpi](VXPXCSSMutableExportOptions& css) { css.setExportImageResolution(dpi); });
}

void VXEPUBSetupSheetController::headingStylePopupChanged(pf::ui::PopUpButton* popup)
{
    const pf::ui::MenuItem* item = popup->selectedItem();
    auto* style = item ? dynamic_cast<VXStyle*>(item->representedObject.get()) : nullptr;
    if (!style)
        return;
    // Only the name is stored, not the style, and fillParagraphStylePopup finds the style again by
    // that name.
    const QString name = style->styleName();
    if (popup == tocHeadingStylePopup_)
        modifyCssOptions([name](VXPXCSSMutableExportOptions& css) { css.setTocHeadingParagraphStyle(name); });
    else if (popup == tagFlowHeadingStylePopup_)
        modifyCssOptions([name](VXPXCSSMutableExportOptions& css) { css.setTagFlowHeadingParagraphStyle(name); });
    else if (popup == noteSectionHeadingStylePopup_)
        modifyCssOptions([name](VXPXCSSMutableExportOptions& css) { css.setNoteSectionHeadingParagraphStyle(name); });
}

// ---- the note streams ----

uint64_t VXEPUBSetupSheetController::selectedNoteStreamRow() const
{
    const VXIndexSet& rows = noteStreamsTable_->selection();
    // An empty selection also answers 0, so a caller can't tell it from the first row and must
    // check the row against the number of streams before using it.
    return rows.empty() ? 0 : *rows.begin();
}

void VXEPUBSetupSheetController::selectNoteStreamRow(uint64_t row)
{
    // A row past the end is ignored and the selection stays. The true asks the table to report the
    // change, unlike the plain setSelection in readOptionControls, which is followed by its own
    // refill of the controls.
    if (row < epubSetup_->noteStreamOptionsPairs.size())
        noteStreamsTable_->setSelectionNotify({row}, true);
}

void VXEPUBSetupSheetController::noteStreamsHeadingChanged()
{
    const uint64_t row = selectedNoteStreamRow();
    if (reading_ || row >= epubSetup_->noteStreamOptionsPairs.size())
        return;
    VXPXNoteStreamOptionsPair& pair = epubSetup_->noteStreamOptionsPairs[row];
    const QString heading = noteStreamsHeadingField_->stringValue();
    // Nothing is replaced when the text equals the stored heading or the pair has no options to
    // take the name and placement from.
    if (!pair.options || pair.options->noteSectionHeading() == heading)
        return;
    // Builds new options instead of changing the old ones, so the stream name and placement have
    // to be carried over by hand; any further property of a stream would need the same here and in
    // noteStreamsPlacementPopupChanged.
    pair.options = VXPXNoteStreamOptions::noteStreamOptions(pair.options->streamName(), heading, pair.options->notePlacement());
}

void VXEPUBSetupSheetController::noteStreamsPlacementPopupChanged()
{
    const uint64_t row = selectedNoteStreamRow();
    auto* placement = dynamic_cast<VXEPUBNotePlacement*>(noteStreamsPlacementPopup_->enumValue());
    if (!placement || row >= epubSetup_->noteStreamOptionsPairs.size())
        return;
    VXPXNoteStreamOptionsPair& pair = epubSetup_->noteStreamOptionsPairs[row];
    // A pair without options gets new ones here, with an empty name and heading. This must come
    // before the spine is adjusted, because that step reads the placements from the pairs.
    pair.options = VXPXNoteStreamOptions::noteStreamOptions(pair.options ? pair.options->streamName() : QString(),
                                                           pair.options ? pair.options->noteSectionHeading() : QString(),
                                                           placement);
    spineAdjustForNoteStreamOptions();
}

// The streams gathered at the end of the book get a unit of their own in
// the reading order; the others lose theirs. The rest stays as it is.
void VXEPUBSetupSheetController::spineAdjustForNoteStreamOptions()
{
    // Collects one unit for each stream gathered at the end, in the order of the pairs: three
    // streams of which the first and third have placement 2 give two units, the first stream's
    // before the third's. If none has it, the list is empty.
    std::vector<pf::Ref<VXPXSpineElement>> units;
    for (const VXPXNoteStreamOptionsPair& pair : epubSetup_->noteStreamOptionsPairs)
        if (pair.options && pair.options->placementValue() == 2)
            units.push_back(VXPXSpineElement::endnotesUnit(pair.streamIdentification, pair.options->noteSectionHeading()));
    pf::Ref<VXPXSpine> current = epubSetup_->spine ? epubSetup_->spine : VXPXSpine::spineWithElements({});
    // The mask limits the update to endnotes units, so that parts missing from the new spine, such
    // as the book's own units, are not taken as removed. The temporary spine lives until the whole
    // statement has ended, so passing its plain pointer is enough. The result goes through
    // setSpine rather than straight into the setup.
    setSpine(current->spineByUpdatingWithSpine(VXPXSpine::spineWithElements(std::move(units)).get(),
                                               VXPXSpineElementTypeMask(VXPXSpineElement::EndnotesUnit)));
}
