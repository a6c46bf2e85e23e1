/*
 * Edits a table style on a working copy, with a sample table, embedded table controls and the
 * shared table palette as its front ends. Both the controls and the palette read from that copy
 * and from the template the sample shows. Changes take one of two paths: attributes go in as style
 * overrides, mostly under the key of the current cell type, while grid, counts, width and position
 * are set on a mutable copy of the shown template, which then replaces the old one in the style's
 * array. Writes to the style first ask mayChange(), and end in didModifyStyle(), which marks the
 * change and refreshes the controls. The sample view holds the template index and the text
 * direction, so it has to be set up before the controls are adjusted.
 */
#include "window/styles/VXTableStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"
#include "window/styles/VXTableStyleRegions.h"
#include "window/styles/VXTableStyleSampleView.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXColorAlternationAttributesPickerButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXAppearanceImageView.h"
#include "controls/views/VXLabelView.h"
#include "palettes/selectors/VXTableStyleBorderTypeSelector.h"
#include "palettes/tables/VXTableAttributesUIController.h"
#include "palettes/tables/VXTablePalette.h"
#include "palettes/tables/VXTablePopups.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "table-editing/grid/VXEditableTable.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/values/VXCellBorder.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kTseWidth = 900;
constexpr double kTseHeight = 600;
// The sample on the leading side under the cell-type and template rows, the
// table controls beside it, the paddings and the header counts at the far side.
constexpr double kTseSampleX = 20;
// y counts up from the bottom edge of the window. The sample spans 56 to 414 and so ends just
// under the template row, whose buttons start at 600 - 40 - 134 = 426. Changing the height here
// means checking that gap.
constexpr double kTseSampleY = 56;
constexpr double kTseSampleWidth = 400;
constexpr double kTseSampleHeight = 358;
constexpr double kTseTableX = 440;
constexpr double kTseTableWidth = 235;
constexpr double kTseTableHeight = 358;
// The side column runs from 690 to 880, which leaves a margin of 20 in the 900 wide window and 15
// beside the table controls, which end at 440 + 235 = 675.
constexpr double kTseSideX = 690;
constexpr double kTseSideWidth = 190;
constexpr double kTsePaddingHeight = 226;
constexpr double kTseHeadersHeight = 158;

// A frame in the window's left-to-right layout, mirrored when the interface
// runs right to left.
pf::Rect tsePlaced(double x, double y, double width, double height)
{
    // The width is subtracted too because x names the left edge of the frame in both layouts. The
    // sample at 20, 400 wide, moves to 900 - 20 - 400 = 480 and so keeps its margin of 20 on the
    // other side.
    if (pf::ui::Appearance::interfaceIsRTL())
        x = kTseWidth - x - width;
    return pf::makeRect(x, y, width, height);
}

// Both keys are used for reading the table configuration and for writing it back, so the two
// directions stay in step through these constants.
const QString kTseDirectionKey = QStringLiteral("direction");
const QString kTseRepeatingHeaderKey = QStringLiteral("repeating-header-mode");

} // namespace

// The style must not be null, since editStyle() copies it at once. The style set may be null; the
// editor then has no style environment. No window exists yet, so this call of editStyle() only
// takes the copy, and loadWindow() fills the controls later.
VXTableStyleEditor::VXTableStyleEditor(VXTableStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Table, styleSet, owner),
      environment_(styleSet ? VXDocumentStyleEnvironment::initWithStyleSet(styleSet) : nullptr)
{
    editStyle(style);
}

VXTableStyleEditor::~VXTableStyleEditor()
{
    // An open formula popover closes with nothing to write into.
    alive_.reset();
    // alive_ is reset before dismiss() runs, so whatever the closing sets off and asks alive_
    // finds it empty already.
    if (formulaEditorPopover_)
        formulaEditorPopover_->dismiss();
    formulaEditorPopover_ = nullptr;
    // The palette must not reach an editor that is gone.
    VXTablePalette::sharedPalette().resignFrontTableUIClient(this);
    // The controller exists only once loadWindow() has run. It loses its owner here because it is
    // destroyed with the members, after this body, when calls back into the editor would no longer
    // be valid.
    if (attributeWidgets_)
        attributeWidgets_->setOwner(nullptr);
}

void VXTableStyleEditor::registerWithPalettes() { VXTablePalette::sharedPalette().registerFrontTableUIClient(this); }

void VXTableStyleEditor::resignFromPalettes() { VXTablePalette::sharedPalette().resignFrontTableUIClient(this); }

void VXTableStyleEditor::registerWithStyleSetEditor()
{
    // The maker hands on the style set editor as the owner of the new editor. It captures nothing,
    // so it can stay registered however many editors come and go.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Table,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              auto* table = dynamic_cast<VXTableStyle*>(style);
                                              // A style of another class gives no editor, which is
                                              // why the cast is checked here: editStyle() itself
                                              // casts without checking.
                                              if (!table)
                                                  return nullptr;
                                              return pf::make<VXTableStyleEditor>(table, set, owner);
                                          });
}

void VXTableStyleEditor::editStyle(VXStyle* style)
{
    // The caller must pass a table style, because static_cast does not test it. original_ keeps a
    // reference to the style as it came in, while the edits below go to working_.
    original_ = pf::Ref<VXTableStyle>(static_cast<VXTableStyle*>(style));
    // The copy is returned as a temporary reference. working_ takes its own within the same
    // expression, before the temporary lets go.
    working_ = pf::Ref<VXTableStyle>(static_cast<VXTableStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    // With a window open, the name is set here without conditions, since adjustToCurrentStyle()
    // leaves an empty name field alone. The sample comes before the adjusting, which reads the
    // direction and the shown template from it.
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        showSample();
        adjustToCurrentStyle();
    }
}

void VXTableStyleEditor::saveChanges()
{
    // Picking another template does not set madeChanges_, so a user who only looked through the
    // templates does not change which one opens next time.
    if (madeChanges_)
        storeSampleSettings();
    VXWindowedStyleEditor::saveChanges();
}

void VXTableStyleEditor::storeSampleSettings()
{
    if (sample_)
        setDefaultTemplateIndex(sample_->templateIndex());
}

// ---- the window ----

void VXTableStyleEditor::loadWindow()
{
    // The controls are built once. Later calls return here and keep the existing window with what
    // it shows.
    if (window_)
        return;
    pf::ui::View* content = makeWindow(kTseWidth, kTseHeight);
    addNameRow(content, kTseWidth, kTseHeight, 50);
    nameField_->setAccessibleName(VXLocalizedString("Name:"));
    const double top = kTseHeight - 40;

    // The view belongs to content, which takes over the unique_ptr. The pointer returned is
    // borrowed and lasts only as long as content keeps the view.
    auto label = [content](double x, double y, double width, const QString& text, double size = 12, double height = 18) {
        return static_cast<VXLabelView*>(
            content->addSubview(std::make_unique<VXLabelView>(tsePlaced(x, y, width, height), text, size, false)));
    };
    label(20, top - 37, 80, VXLocalizedString("Cell type:"));
    cellTypePopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(tsePlaced(100, top - 40, 260, 24))));
    cellTypePopup_->setAccessibleName(VXLocalizedString("Cell type"));
    cellTypePopup_->action = [this](pf::ui::PopUpButton& sender) {
        // The item carries the cell type as a number, put there by rebuildCellTypePopup(), so the
        // choice depends neither on the item's title nor on its place in the menu.
        if (pf::ui::MenuItem* item = sender.selectedItem(); item && item->representedObject)
            setCurrentCellType(VXTableCellType(pf::doubleValue(item->representedObject.get(), 0)));
    };
    // Two lines: the longest description takes them.
    cellTypeDescription_ = label(20, top - 78, 340, QString(), 11, 32);
    cellTypeDescription_->setAccessibleName(VXLocalizedString("Cell type description"));
    // The big picture of the type, beside the menu and its description.
    cellTypeIcon_ = static_cast<VXAppearanceImageView*>(
        content->addSubview(std::make_unique<VXAppearanceImageView>(tsePlaced(372, top - 80, 48, 36))));
    cellTypeIcon_->setAccessibleName(VXLocalizedString("Cell type picture"));
    cellTypeWarningText_ = label(20, top - 100, 260, QString(), 11);
    // Text and button belong together: adjustToCurrentStyle() hides both while the template has
    // cells of the current type.
    cellTypeWarningButton_ = addButton(content, 285, top - 104, 135, VXLocalizedString("Add Missing Cells"), false,
                                       [this] { addMissingRowsOrColumns(); });

    label(20, top - 131, 80, VXLocalizedString("Template:"));
    templatePopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(tsePlaced(100, top - 134, 180, 24))));
    templatePopup_->setAccessibleName(VXLocalizedString("Template"));
    templatePopup_->action = [this](pf::ui::PopUpButton& sender) {
        // A negative index stands for no choice and has to stop here: -1 cast to uint64_t would
        // become 18446744073709551615.
        if (sender.indexOfSelectedItem() >= 0)
            chooseTemplate(uint64_t(sender.indexOfSelectedItem()));
    };
    newTemplateButton_ = addButton(content, 285, top - 134, 65, VXLocalizedString("New"), false, [this] {
        // A cancelled panel adds nothing; any name is taken as typed.
        if (const std::optional<QString> name = VXModalStringGetterPanel::getNameInitialStringPanelTitleParentWindow(
                VXLocalizedString("untitled table template"), VXLocalizedString("New Table Template"), nullptr))
            newTemplate(*name);
    });
    deleteTemplateButton_ =
        addButton(content, 355, top - 134, 65, VXLocalizedString("Delete"), false, [this] { deleteTemplate(); });

    sample_ = static_cast<VXTableStyleSampleView*>(content->addSubview(std::make_unique<VXTableStyleSampleView>(
        tsePlaced(kTseSampleX, kTseSampleY, kTseSampleWidth, kTseSampleHeight))));
    sample_->setAccessibleName(VXLocalizedString("Sample table"));
    sample_->cellTypeClicked = [this](VXTableCellType type) {
        // A click beside the cell being typed into ends its typing.
        writeCellTextField();
        closeCellTextField();
        setCurrentCellType(type);
    };
    sample_->cellDoubleClicked = [this](VXGridPoint cell) {
        writeCellTextField();
        closeCellTextField();
        // A double click while a formula popover is open ends the typing in a cell but starts no
        // second editor.
        if (formulaEditorPopover_)
            return;
        // The formula editor is tried first. Whether it opened is seen only from
        // formulaEditorPopover_, and when that is still null the cell is edited as text instead.
        editTableFormulaOfSampleCell(cell);
        if (!formulaEditorPopover_)
            editTextOfSampleCell(cell);
    };

    // The embedded table controls, in views of the window.
    auto* table = content->addSubview(std::make_unique<pf::ui::View>(
        tsePlaced(kTseTableX, kTseHeight - 42 - kTseTableHeight, kTseTableWidth, kTseTableHeight)));
    auto* paddings = content->addSubview(std::make_unique<pf::ui::View>(
        tsePlaced(kTseSideX, kTseHeight - 42 - kTsePaddingHeight, kTseSideWidth, kTsePaddingHeight)));
    auto* headers = content->addSubview(std::make_unique<pf::ui::View>(tsePlaced(
        kTseSideX, kTseHeight - 52 - kTsePaddingHeight - kTseHeadersHeight, kTseSideWidth, kTseHeadersHeight)));
    // The controller has no model of its own here: as its owner, this editor answers its questions
    // and takes its changes in the methods ending in ForUIController. It needs the three container
    // views first, because buildControls() places the controls in them.
    attributeWidgets_ = std::make_unique<VXTableAttributesUIController>();
    attributeWidgets_->setOwner(this);
    attributeWidgets_->buildControls(table, 0, paddings, headers);
    // What a screen reader calls the embedded controls: the words beside them.
    {
        using Count = VXTableAttributesUIController::Count;
        using Measure = VXTableAttributesUIController::CellMeasure;
        VXTableAttributesUIController& c = *attributeWidgets_;
        const std::pair<pf::ui::View*, const char*> names[] = {
            {c.countField(Count::Rows), "Rows"},
            {c.countField(Count::Columns), "Columns"},
            {c.countField(Count::HeaderRows), "Header Rows"},
            {c.countField(Count::FooterRows), "Footer Rows"},
            {c.countField(Count::LeadingColumns), "Leading"},
            {c.countField(Count::TrailingColumns), "Trailing"},
            {c.widthField(), "Width"},
            {c.cellBackgroundAttributesPicker(), "Cell Background"},
            {c.cellBorderAttributesPicker(), "Border Attributes"},
            {c.colorAlternationAttributesPickerButton(), "Color Alternation"},
            {c.cellVerticalAlignmentPopup(), "Alignment"},
            {c.cellInnerPaddingPopup(), "Padding"},
            {c.cellMeasureField(Measure::OuterPadding), "Outer Padding"},
            {c.cellMeasureField(Measure::CornerRadius), "Corner Radius"},
        };
        // The list may hold null where the controller has no such control. dynamic_cast of a null
        // pointer gives null, and the second branch tests the view, so such an entry is passed
        // over.
        for (const auto& [view, name] : names) {
            // A field names its editing part too.
            if (auto* field = dynamic_cast<pf::ui::TextField*>(view))
                field->setAccessibleName(VXLocalizedString(name));
            else if (view)
                view->setAccessibleName(VXLocalizedString(name));
        }
    }

    label(kTseTableX + 8, 130, 200, VXLocalizedString("Border kinds"), 11);
    // This selector decides which border keys cellBordersForUIController() reads and
    // applyTableBordersForUIController() writes. It is kept apart from the controller, so a change
    // of cell type has to reset both.
    borderTypes_ = static_cast<VXTableStyleBorderTypeSelector*>(content->addSubview(
        std::make_unique<VXTableStyleBorderTypeSelector>(tsePlaced(kTseTableX + 8, 100, 222, 26))));
    borderTypes_->setAccessibleName(VXLocalizedString("Border kinds"));
    borderTypes_->reset();
    // Other kinds chosen: the border controls show theirs.
    borderTypes_->setAction([this](VXAttributeSelector&) { attributeWidgets_->adjust(); });

    addBottomRow(content, {20, 55, 30, kTseWidth - 200, kTseWidth - 105});
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    // Forced, because nothing is built yet. It starts with left-to-right titles;
    // adjustToCurrentStyle() builds the menu again if the sample turns out to run right to left.
    rebuildCellTypePopup(false, true);
    VXCentreWindowOnMainScreen(*window_);
    showSample();
}

void VXTableStyleEditor::showSample()
{
    if (!sample_)
        return;
    // The order matters: the template index refers to the templates of the style just set, and the
    // popup selects the index that the sample then reports.
    sample_->setTableStyle(working_.get());
    sample_->setTemplateIndex(defaultTemplateIndex());
    rebuildTemplatesPopup();
}

void VXTableStyleEditor::rebuildCellTypePopup(bool isRTL, bool force)
{
    // The titles depend on the direction, so the menu is built again only when that changes. After
    // a build with false, another call with false returns here and a call with true rebuilds.
    // Without this test every refresh would empty and refill the menu.
    if (!cellTypePopup_ || (!force && cellTypePopupBuilt_ && isRTL == cellTypePopupLastWasRTL_))
        return;
    cellTypePopup_->removeAllItems();
    for (VXTableCellType type : VXTableStyleEditableCellTypes()) {
        const VXTableCellTypeInfo info = VXTableCellTypeInfoForType(type, isRTL);
        pf::ui::MenuItem* item = cellTypePopup_->menu().addItemWithTitle(info.menuTitle);
        item->representedObject = pf::numUnsigned(type);
        const QString picture = pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(info.smallImage)
                                                             : info.smallImage;
        // An item whose picture is not found keeps its title alone.
        if (const std::shared_ptr<const VXControlImage> image = VXControlImage::named(picture))
            item->image = image->bitmapAtScale(1);
    }
    cellTypePopupLastWasRTL_ = isRTL;
    cellTypePopupBuilt_ = true;
}

void VXTableStyleEditor::rebuildTemplatesPopup()
{
    if (!templatePopup_)
        return;
    templatePopup_->removeAllItems();
    const pf::Array* templates = working_->templates();
    // Items are added in the order of the array, so a menu index serves as the template index in
    // chooseTemplate(). This holds as long as the array contains templates and nothing else, since
    // other objects get no item.
    if (templates)
        for (const pf::Ref<pf::Object>& each : *templates)
            if (auto* tableTemplate = dynamic_cast<VXTableTemplate*>(each.get()))
                templatePopup_->menu().addItemWithTitle(tableTemplate->name());
    templatePopup_->selectItemAtIndex(sample_ ? int(sample_->templateIndex()) : 0);
    // The same limit as in deleteTemplate(): the last template cannot go. The button is created
    // together with the popup, so the test of the popup above covers it too.
    deleteTemplateButton_->setEnabled(templates && templates->count() > 1);
}

// ---- showing ----

void VXTableStyleEditor::adjustToCurrentStyle()
{
    // This brings the controls in line with the working copy and the sample, and writes nothing to
    // the style. Refused changes call it as well, to put back a control that already shows the
    // value the user tried to set. A window stands for the full set of controls, which is why they
    // are used below without tests.
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Table Style: %1").arg(working_->styleName()));
    // An empty field is left alone. A user who has cleared it to type a new name would otherwise
    // get the old one back at the next refresh.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    const bool isRTL = sample_->isRTL();
    rebuildCellTypePopup(isRTL, false);
    // The item is found by the type it carries. If none carries the current type, the selection
    // stays as it was.
    for (int i = 0; i < cellTypePopup_->numberOfItems(); ++i)
        if (pf::ui::MenuItem* item = cellTypePopup_->itemAtIndex(i);
            item && VXTableCellType(pf::doubleValue(item->representedObject.get(), 0)) == currentCellType_)
            cellTypePopup_->selectItemAtIndex(i);
    const VXTableCellTypeInfo info = VXTableCellTypeInfoForType(currentCellType_, isRTL);
    cellTypeDescription_->setText(info.description);
    cellTypeIcon_->setImage(VXControlImage::named(info.bigImage), info.bigImage);
    sample_->update();
    sample_->setCurrentCellType(currentCellType_);
    const QString warning = cellTypeWarning();
    cellTypeWarningText_->setText(warning);
    cellTypeWarningText_->setHidden(warning.isEmpty());
    cellTypeWarningButton_->setHidden(warning.isEmpty());
    attributeWidgets_->adjust();
    adjustBottomRow();
    // The palette shows the same style, so it is refreshed here with the editor's own controls
    // rather than by each method that changes something.
    VXTablePalette::sharedPalette().adjustForTableUIClient(this);
}

QString VXTableStyleEditor::cellTypeWarning() const
{
    // The helper names the type that the template really shows for the one asked. Getting the same
    // type back means that the template has such cells. An empty string is the sign for no
    // warning.
    if (!sample_ || VXTableTemplateShownCellType(sample_->currentTemplate(), currentCellType_) == currentCellType_)
        return QString();
    return VXLocalizedString("Template doesn't include cells of this type");
}

void VXTableStyleEditor::setCurrentCellType(VXTableCellType type)
{
    // Choosing the current type again stops here, which spares a full refresh when the palette
    // methods adopt the sample's type before each edit. A type without a menu title is not one the
    // user can pick, so it is refused.
    if (type == currentCellType_ || VXTableCellTypeInfoForType(type, false).menuTitle.isEmpty() ||
        type == VXTableCellTypeNone)
        return;
    currentCellType_ = type;
    // The selectors are reset before the refresh, because adjusting the controls reads the borders
    // through them. With the old selection still in place, the controls would show the new type
    // through the choice made for the old one.
    if (attributeWidgets_)
        attributeWidgets_->resetSelectors();
    if (borderTypes_)
        borderTypes_->reset();
    adjustToCurrentStyle();
}

// ---- changes ----

bool VXTableStyleEditor::mayChange()
{
    // Callers ask this immediately before they write, and usually as the last of their conditions,
    // so that a request which would change nothing anyway does not bring up the alert.
    if (!styleBelongsToLockedSet())
        return true;
    // The change is refused at once; the alert comes once the control that
    // asked is done with its event: a modal alert run from inside a
    // picker's popover would close the popover under its own click.
    if (!lockedAlertPending_) {
        // Several refusals before the delayed call runs lead to one alert. The flag is cleared
        // before the alert is shown, so a later refusal can ask for a new one.
        lockedAlertPending_ = true;
        // The reference keeps the editor in existence until the delayed call has run, even if its
        // window is closed in the meantime.
        pf::Ref<VXTableStyleEditor> keep(this);
        pf::ui::Application::shared()->performLater([keep] {
            keep->lockedAlertPending_ = false;
            VXShowLockedStyleAlert();
        });
    }
    return false;
}

void VXTableStyleEditor::didModifyStyle()
{
    // The flag is set before the refresh, so whatever the refresh asks already finds the style
    // marked as changed.
    madeChanges_ = true;
    adjustToCurrentStyle();
}

pf::Ref<VXMutableTableTemplate> VXTableStyleEditor::mutableCurrentTemplate() const
{
    // The result is a separate copy: nothing set on it reaches the style until
    // replaceCurrentTemplate() puts it back. It is null without a sample or a shown template, and
    // callers have to test for that.
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    return shown ? shown->mutableCopy() : nullptr;
}

void VXTableStyleEditor::replaceCurrentTemplate(VXMutableTableTemplate* changed)
{
    // The index comes from the sample and the array from the style, so the two are compared before
    // the replacement. The lock is not tested here: callers must have asked mayChange().
    if (!changed || !sample_ || !working_->templates() || sample_->templateIndex() >= working_->templates()->count())
        return;
    // The array is copied and set again as a whole, so the change goes through setTemplates() and
    // the style's current array is not altered in place.
    pf::Ref<pf::MutableArray> templates = working_->templates()->mutableCopy();
    templates->replaceObjectAtIndexWithObject(sample_->templateIndex(), pf::Ref<pf::Object>(changed));
    working_->setTemplates(templates.get());
    didModifyStyle();
}

void VXTableStyleEditor::addMissingRowsOrColumns()
{
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    if (!changed)
        return;
    // The raised counts are those the current type needs. For a header type, for example, there
    // has to be at least one header row; the other counts are carried along so that they can be
    // set together below.
    const VXTableCellTypeCounts before = VXTableTemplateCellTypeCounts(changed.get());
    const VXTableCellTypeCounts raised = VXTableCellTypeCountsRaisedForType(before, currentCellType_);
    // Counts the grid clamped are not there either: the region decides.
    if (VXTableTemplateShownCellType(changed.get(), currentCellType_) == currentCellType_ || !mayChange())
        return;
    // A grid too small for the rows or columns asked grows by them.
    VXGridSize size = changed->gridSize();
    // One row is kept beyond headers and footers. With one of each the height must be at least 1 +
    // 1 + 1 = 3: a grid of 2 rows grows to 3, and one of 5 rows stays at 5. Columns follow the
    // same rule.
    size.height = std::max<int64_t>(size.height, int64_t(raised.headerRows + raised.footerRows) + 1);
    size.width = std::max<int64_t>(size.width, int64_t(raised.leadingColumns + raised.trailingColumns) + 1);
    // The grid grows before the counts are set, so they meet a grid that already has room for
    // them.
    changed->setGridSize(size);
    changed->setHeaderRowCount(raised.headerRows);
    changed->setFooterRowCount(raised.footerRows);
    changed->setLeadingColumnCount(raised.leadingColumns);
    changed->setTrailingColumnCount(raised.trailingColumns);
    replaceCurrentTemplate(changed.get());
}

uint64_t VXTableStyleEditor::defaultTemplateIndex() const
{
    // The indexes of the styles lie in one dictionary in the user defaults, keyed by style ID. A
    // style without an entry starts at 0.
    const pf::Ref<pf::Dictionary> remembered =
        pf::UserDefaults::standard()->dictionaryForKey(VXTableStyleEditorDefaultTemplatesKey);
    const pf::Object* index = remembered ? remembered->objectForKey(working_->styleID()) : nullptr;
    const double value = pf::doubleValue(index, 0);
    const uint64_t count = working_->templates() ? working_->templates()->count() : 0;
    // The stored number can be out of date, for instance after a new template was remembered but
    // its style was not saved, so it is clamped to the templates there are now. The test for more
    // than 0 comes before the cast, because converting a negative double to uint64_t is undefined;
    // it also turns NaN into 0.
    return VXTableStyleClampedTemplateIndex(value > 0 ? uint64_t(value) : 0, count);
}

void VXTableStyleEditor::setDefaultTemplateIndex(uint64_t index)
{
    const pf::Ref<pf::Dictionary> remembered =
        pf::UserDefaults::standard()->dictionaryForKey(VXTableStyleEditorDefaultTemplatesKey);
    // The whole dictionary is copied and written back with one entry changed, so the indexes
    // remembered for other styles stay.
    pf::Ref<pf::MutableDictionary> changed = remembered ? remembered->mutableCopy() : pf::MutableDictionary::create();
    changed->setObjectForKey(pf::numUnsigned(index), working_->styleID());
    pf::UserDefaults::standard()->setObjectForKey(changed, VXTableStyleEditorDefaultTemplatesKey);
}

void VXTableStyleEditor::chooseTemplate(uint64_t index)
{
    if (!sample_)
        return;
    // Only the view changes here. Neither the style nor madeChanges_ is touched, so this needs no
    // mayChange() and works for a style in a locked set too.
    sample_->setTemplateIndex(index);
    rebuildTemplatesPopup();
    adjustToCurrentStyle();
}

void VXTableStyleEditor::newTemplate(const QString& name)
{
    // A new template starts as a copy of the shown one, with its grid, counts and contents.
    // Without a shown template there is nothing to copy and nothing is added.
    pf::Ref<VXMutableTableTemplate> copy = mutableCurrentTemplate();
    if (!copy || !mayChange())
        return;
    copy->setName(name);
    pf::Ref<pf::MutableArray> templates = working_->templates()->mutableCopy();
    templates->addObject(copy);
    working_->setTemplates(templates.get());
    // The new template is the last: with two templates before, the count is now 3 and the index 2.
    // The sample gets the index through the stored default, so what is shown and what is
    // remembered agree.
    setDefaultTemplateIndex(templates->count() - 1);
    sample_->update();
    sample_->setTemplateIndex(defaultTemplateIndex());
    rebuildTemplatesPopup();
    didModifyStyle();
}

void VXTableStyleEditor::deleteTemplate()
{
    const pf::Array* templates = working_->templates();
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    // A style keeps at least one template.
    if (!templates || templates->count() < 2 || !shown) {
        pf::ui::Application::beep();
        return;
    }
    if (!mayChange())
        return;
    // When confirmDeleteTemplate is set, it answers in place of the alert and receives the name of
    // the template.
    const bool confirmed = confirmDeleteTemplate ? confirmDeleteTemplate(shown->name()) : [&] {
        pf::ui::Alert alert;
        alert.style = pf::ui::Alert::Style::Warning;
        alert.messageText = VXLocalizedString("Are you sure you want to delete \"%1\"?").arg(shown->name());
        alert.informativeText = VXLocalizedString("Clicking \"Delete Template\" will remove the template from the style.");
        alert.buttons = {VXLocalizedString("Delete Template"), VXLocalizedString("Cancel")};
        // Button 0 is the first in the list above, "Delete Template". Any other answer keeps the
        // template.
        return alert.runModal(window_.get()) == 0;
    }();
    if (!confirmed)
        return;
    pf::Ref<pf::MutableArray> remaining = templates->mutableCopy();
    uint64_t index = sample_->templateIndex();
    remaining->removeObjectAtIndex(index);
    // The template that moved into the gap is shown next, or the new last one. Deleting index 2 of
    // 3 leaves 2 templates and gives min(2, 1) = 1; deleting index 0 gives 0. At least one
    // template remains after the test above, so count() - 1 cannot wrap around.
    index = std::min<uint64_t>(index, remaining->count() - 1);
    // The pointers templates and shown come from the array being replaced and may not outlive it,
    // so they are not used after this line.
    working_->setTemplates(remaining.get());
    setDefaultTemplateIndex(index);
    sample_->setTableStyle(working_.get());
    sample_->setTemplateIndex(defaultTemplateIndex());
    rebuildTemplatesPopup();
    didModifyStyle();
}

// ---- the cell attributes of the current type ----

pf::Ref<VXResolvedTableCellAttributes> VXTableStyleEditor::currentCellTypeAttributes() const
{
    // A lone cell of the type with the table's outer edge on all four sides.
    pf::Ref<pf::Dictionary> attributes = pf::Dictionary::withStringKeys(
        {{QStringLiteral("table-style"), pf::Ref<pf::Object>(working_)}, {QStringLiteral("alternate-row-count"), pf::numUnsigned(0)}});
    // All header, footer and side column counts are 0 and no header repeats, so the record below
    // is what determines the type of the cell. The direction is the sample's, or left to right
    // before there is one.
    pf::Ref<VXNewTableDefinition> definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            attributes.get(), sample_ ? sample_->direction() : VXParagraphDirection::leftToRight(), 0, 0, 0, 0,
            VXNewTableRepeatingHeaderMode::none());
    VXTableCellTypeRecord record;
    record.type = currentCellType_;
    return VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        record, nullptr, 0, definition.get());
}

void VXTableStyleEditor::applyCellTypeAttributes(const pf::Dictionary* attributes)
{
    // A null dictionary counts as a refusal: the refresh puts the controls back to the style's
    // values.
    if (!attributes || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    // A type without a key has no place in the style where its attributes could be stored.
    const QString key = VXTableCellTypeKey(currentCellType_);
    if (key.isEmpty())
        return;
    // The attributes are nested under the type's key, so they affect that cell type and not the
    // style's own top-level values. The const_cast is needed only because the dictionary holds
    // references to non-const objects; nothing is altered through it here.
    working_->applyStyleOverrides(pf::Dictionary::withStringKeys({{key, pf::Ref<pf::Object>(const_cast<pf::Dictionary*>(attributes))}}).get());
    didModifyStyle();
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::multicellAttributesForUIController(VXTableAttributesUIController*)
{
    // One value each: the type's values are never mixed.
    pf::Ref<pf::Dictionary> resolved = currentCellTypeAttributes()->attributes();
    pf::Ref<pf::MutableDictionary> wrapped = pf::MutableDictionary::create();
    // The controller takes a list of values for each key, as several cells could give several. A
    // single background B is therefore passed on as [B].
    for (const pf::Dictionary::Entry& entry : *resolved)
        wrapped->setObjectForKey(pf::Array::withObjects({entry.value}), entry.key);
    return wrapped;
}

void VXTableStyleEditor::addMulticellellAttributesForUIController(const pf::Dictionary* attributes,
                                                                  VXTableAttributesUIController*)
{
    applyCellTypeAttributes(attributes);
}

std::vector<pf::Ref<VXCellBorder>> VXTableStyleEditor::cellBordersForUIController(VXTableAttributesUIController*)
{
    std::vector<pf::Ref<VXCellBorder>> borders;
    const std::optional<QStringList> keys = borderTypes_ ? borderTypes_->effectiveModelKeys() : std::nullopt;
    if (!keys)
        return borders;
    // Each key adds one entry, in the order of the keys. Where the style gives no border for a key
    // the entry is null, so the list keeps one place per key.
    for (const QString& key : *keys)
        borders.push_back(pf::Ref<VXCellBorder>(pf::as<VXCellBorder>(
            VXResolvedTableCellAttributes::cellAttributeForCellTypeTableStyle(key, currentCellType_, working_.get()))));
    return borders;
}

void VXTableStyleEditor::applyTableBordersForUIController(const BorderModification& modification,
                                                          VXTableAttributesUIController*)
{
    const std::optional<QStringList> keys = borderTypes_ ? borderTypes_->effectiveModelKeys() : std::nullopt;
    if (!keys || keys->isEmpty())
        return;
    pf::Ref<pf::MutableDictionary> changed = pf::MutableDictionary::create();
    // The modification is called once per key, with the current border or null. When it returns
    // null, that key is left out and its border stays as it is. The results are collected first
    // and applied together, which makes one change and one refresh however many kinds are chosen.
    for (const QString& key : *keys) {
        auto* border = pf::as<VXCellBorder>(
            VXResolvedTableCellAttributes::cellAttributeForCellTypeTableStyle(key, currentCellType_, working_.get()));
        if (pf::Ref<VXCellBorder> result = modification(border))
            changed->setObjectForKey(result, key);
    }
    applyCellTypeAttributes(changed.get());
}

VXStyleEnvironment* VXTableStyleEditor::styleEnvironmentForUIController(VXTableAttributesUIController*)
{
    // Null for an editor made without a style set.
    return environment_.get();
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::tableCellCharacterAttributesForUIController(VXTableAttributesUIController*)
{
    // The resolved attributes are a temporary, so the reference returned is made in the same
    // expression, while they still exist.
    return pf::Ref<pf::Dictionary>(currentCellTypeAttributes()->characterAttributes());
}

void VXTableStyleEditor::setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                                        VXTableAttributesUIController*)
{
    // Character attributes go under the same cell type key as fills and borders, as do the
    // paragraph attributes below: applyCellTypeAttributes() makes no difference between the kinds.
    applyCellTypeAttributes(attributes);
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::tableCellParagraphAttributesForUIController(VXTableAttributesUIController*)
{
    return pf::Ref<pf::Dictionary>(currentCellTypeAttributes()->paragraphAttributes());
}

void VXTableStyleEditor::setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                                        VXTableAttributesUIController*)
{
    applyCellTypeAttributes(attributes);
}

// ---- the table and its template ----

VXGridSize VXTableStyleEditor::tableGridSizeForUIController(VXTableAttributesUIController*)
{
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    return shown ? shown->gridSize() : VXGridSize{};
}

void VXTableStyleEditor::setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController*)
{
    // The copy is made before the lock is asked about, so without a template the controls are put
    // back and no alert comes up.
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    if (!changed || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    changed->setGridSize(size);
    replaceCurrentTemplate(changed.get());
}

pf::Ref<pf::Object> VXTableStyleEditor::tableSelectionPointWidthForUIController(VXTableAttributesUIController*)
{
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    // The result can be null although a template is shown, namely when the template has no width
    // of its own.
    return shown ? pf::Ref<pf::Object>(shown->tablePointWidth()) : nullptr;
}

void VXTableStyleEditor::setTableSelectionPointWidthForUIController(const pf::Object* width, VXTableAttributesUIController*)
{
    // Two kinds of input are accepted: a measure, absolute or relative, is used as it is, and a
    // number such as 200 becomes 200 points. Zero, negative numbers and NaN fail the test for more
    // than 0, and infinity fails the one for finite values. mayChange() comes last in that
    // condition, so a bad number does not raise the alert.
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    // A plain number is a width in points.
    pf::Ref<VXAbsorelativeFloat> measure(const_cast<VXAbsorelativeFloat*>(pf::as<VXAbsorelativeFloat>(width)));
    if (!measure && pf::as<pf::Number>(width))
        measure = VXAbsorelativeFloat::absorelativeFloatWithAbsoluteValue(pf::doubleValue(width, 0));
    // Only a measure that makes a table: more than nothing.
    if (!changed || !measure || !(measure->value() > 0) || !std::isfinite(measure->value()) || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    changed->setTablePointWidth(measure);
    replaceCurrentTemplate(changed.get());
}

double VXTableStyleEditor::relativeTablePositionForUIController(VXTableAttributesUIController*)
{
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    return shown ? shown->relativeTablePosition() : 0;
}

void VXTableStyleEditor::setRelativeTablePositionForUIController(double position, VXTableAttributesUIController*)
{
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    if (!changed || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    // A percentage of the room beside the table: from the leading edge (0)
    // to the trailing one (100).
    if (!std::isfinite(position)) {
        adjustToCurrentStyle();
        return;
    }
    // A position of 150 becomes 100 and one of -5 becomes 0. NaN has to be sorted out beforehand,
    // because it fails every comparison and clamping would not bring it into the range.
    changed->setRelativeTablePosition(std::clamp(position, 0.0, 100.0));
    replaceCurrentTemplate(changed.get());
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::tableConfigurationAttributesForUIController(VXTableAttributesUIController*)
{
    // The result joins two sources: the direction comes from the sample, the counts and the header
    // mode from the shown template. Without a template it holds the direction alone.
    pf::Ref<pf::MutableDictionary> configuration = pf::MutableDictionary::create();
    configuration->setObjectForKey(
        pf::Ref<pf::Object>(sample_ ? sample_->direction() : VXParagraphDirection::leftToRight()), kTseDirectionKey);
    if (VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr) {
        using Count = VXTableAttributesUIController::Count;
        configuration->setObjectForKey(pf::numUnsigned(shown->headerRowCount()),
                                       VXTableAttributesUIController::keyOfCount(Count::HeaderRows));
        configuration->setObjectForKey(pf::numUnsigned(shown->footerRowCount()),
                                       VXTableAttributesUIController::keyOfCount(Count::FooterRows));
        configuration->setObjectForKey(pf::numUnsigned(shown->leadingColumnCount()),
                                       VXTableAttributesUIController::keyOfCount(Count::LeadingColumns));
        configuration->setObjectForKey(pf::numUnsigned(shown->trailingColumnCount()),
                                       VXTableAttributesUIController::keyOfCount(Count::TrailingColumns));
        if (shown->repeatingHeaderMode())
            configuration->setObjectForKey(pf::Ref<pf::Object>(shown->repeatingHeaderMode()), kTseRepeatingHeaderKey);
    }
    return configuration;
}

void VXTableStyleEditor::addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                                        VXTableAttributesUIController*)
{
    if (!attributes || !sample_)
        return;
    // The sample's direction is the editor's alone: the style keeps none.
    if (auto* direction = pf::as<VXParagraphDirection>(attributes->objectForKey(kTseDirectionKey))) {
        // This happens before mayChange() is asked, so the direction can be switched for a style
        // in a locked set too. The method then goes on, since the same dictionary may also carry
        // counts.
        sample_->setDirection(direction);
        didModifyStyle();
    }
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    if (!changed)
        return;
    using Count = VXTableAttributesUIController::Count;
    // Tells whether the dictionary held anything for the template. If it held only a direction,
    // the method ends before it asks about the lock and replaces no template.
    bool touched = false;
    // A count is set only when its key is present, so absent ones keep their values. Numbers of 0
    // or less become 0 before the cast to an unsigned type, and fractions are cut off: 2.7 gives
    // 2.
    auto count = [&](Count which, void (VXMutableTableTemplate::*set)(uint64_t)) {
        if (const pf::Object* value = attributes->objectForKey(VXTableAttributesUIController::keyOfCount(which))) {
            const double number = pf::doubleValue(value, 0);
            (changed.get()->*set)(number > 0 ? uint64_t(number) : 0);
            touched = true;
        }
    };
    count(Count::HeaderRows, &VXMutableTableTemplate::setHeaderRowCount);
    count(Count::FooterRows, &VXMutableTableTemplate::setFooterRowCount);
    count(Count::LeadingColumns, &VXMutableTableTemplate::setLeadingColumnCount);
    count(Count::TrailingColumns, &VXMutableTableTemplate::setTrailingColumnCount);
    if (auto* mode = pf::as<VXNewTableRepeatingHeaderMode>(attributes->objectForKey(kTseRepeatingHeaderKey))) {
        changed->setRepeatingHeaderMode(pf::Ref<VXNewTableRepeatingHeaderMode>(mode));
        touched = true;
    }
    if (!touched)
        return;
    // So far only the separate copy has been changed. A refusal simply drops it, and the refresh
    // shows the old counts again.
    if (!mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    replaceCurrentTemplate(changed.get());
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::tableStylingAttributesForUIController(VXTableAttributesUIController*)
{
    pf::Ref<pf::MutableDictionary> styling = pf::MutableDictionary::create();
    // These two values sit at the top level of the style and not under a cell type. A key the
    // style does not have is left out of the result.
    for (const char* key : {"alternate-row-count", "alternate-row-color"})
        if (pf::Object* value = working_->attributes()->objectForKey(QString::fromLatin1(key)))
            styling->setObjectForKey(pf::Ref<pf::Object>(value), QString::fromLatin1(key));
    return styling;
}

void VXTableStyleEditor::addTableStylingAttributesForUIController(const pf::Dictionary* attributes,
                                                                  VXTableAttributesUIController*)
{
    if (!attributes || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    // Applied without a cell type key around them, so they count for the table as a whole, in
    // contrast to applyCellTypeAttributes().
    working_->applyStyleOverrides(attributes);
    didModifyStyle();
}

// ---- the table palette ----

namespace {

// The commands arrive as plain numbers, so these values must match those that the sender uses.
// Numbers not listed here are turned down by canPerformTableCommand().
enum TseTableCommand : int32_t {
    tseSelectAllCells = 3,
    tseAddRowAbove = 11,
    tseAddRowBelow = 12,
    tseAddColumnBefore = 13,
    tseAddColumnAfter = 14,
    tseRemoveTextFormatting = 16,
};

} // namespace

double VXTableStyleEditor::tableSelectionPointWidth()
{
    // The answer is in points. Without a width of its own, the table counts as wide as the
    // sample's layout. A relative width is a percentage: 50 in a layout of 360 gives 50 / 100 *
    // 360 = 180. A shown template implies a sample, which is why sample_ is not tested again in
    // the last line.
    VXTableTemplate* shown = sample_ ? sample_->currentTemplate() : nullptr;
    const VXAbsorelativeFloat* width = shown ? shown->tablePointWidth() : nullptr;
    if (!width)
        return sample_ ? sample_->layoutWidth() : 0;
    // A relative width is a share of the width the sample is laid out in.
    return width->isAbsolute() ? width->value() : width->value() / 100 * sample_->layoutWidth();
}

void VXTableStyleEditor::setTableSelectionPointWidth(double value, bool relative)
{
    // The flag is turned round, because the measure asks whether it is absolute. The temporary
    // lasts until the call ends, and the method called takes its own reference. That method
    // ignores its controller argument, so null will do; it also refuses widths that are not more
    // than 0.
    setTableSelectionPointWidthForUIController(VXAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(value, !relative).get(),
                                               nullptr);
}

bool VXTableStyleEditor::canPerformTableCommand(int32_t command)
{
    switch (command) {
    case tseSelectAllCells:
    case tseAddRowAbove:
    case tseAddRowBelow:
    case tseAddColumnBefore:
    case tseAddColumnAfter:
    case tseRemoveTextFormatting:
        // The commands listed work on the shown template, so without one they are unavailable.
        return sample_ && sample_->currentTemplate();
    default:
        return false;
    }
}

void VXTableStyleEditor::performTableCommand(int32_t command)
{
    // Through this test the cases below can count on a sample with a current template.
    if (!canPerformTableCommand(command))
        return;
    const VXGridSize size = tableGridSize();
    switch (command) {
    case tseSelectAllCells:
        setCurrentCellType(VXTableCellTypeTable);
        return;
    case tseAddRowAbove:
    case tseAddRowBelow:
        // Above and below come to the same here: the grid is made one row larger, so 4 columns by
        // 3 rows become 4 by 4. The lock is asked about in the setter. The column commands work
        // the same way on the width.
        setTableGridSize({size.width, size.height + 1});
        return;
    case tseAddColumnBefore:
    case tseAddColumnAfter:
        setTableGridSize({size.width + 1, size.height});
        return;
    case tseRemoveTextFormatting: {
        // The sample's texts are the template's: they lose their own
        // attributes there, keeping what the style gives them.
        setCurrentCellType(sample_->currentCellType());
        pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
        if (!changed || !mayChange()) {
            adjustToCurrentStyle();
            return;
        }
        const VXGridRect region = VXTableTemplateRegionOfCellType(changed.get(), currentCellType_);
        // The region runs from its origin up to, but not including, origin plus size: rows
        // starting at 1 with a height of 2 are rows 1 and 2. An empty region changes no cell.
        // Cells without a text are passed over, the others get a new string with the same
        // characters and no attributes.
        for (int64_t row = region.origin.y; row < region.origin.y + region.size.height; ++row)
            for (int64_t column = region.origin.x; column < region.origin.x + region.size.width; ++column)
                if (const pf::AttributedString* text = changed->cellContentForCellAtGridPoint({column, row}))
                    changed->setCellContentsAtGridPoint(pf::AttributedString::create(text->string()).get(), {column, row});
        replaceCurrentTemplate(changed.get());
        return;
    }
    default:
        return;
    }
}

void VXTableStyleEditor::editSampleCells(const std::function<void(VXEditableTable& table, VXGridRect region)>& edit)
{
    if (!sample_)
        return;
    // The palette edits the cells the sample frames: the editor follows.
    setCurrentCellType(sample_->currentCellType());
    const pf::Ref<VXEditableTable> table = sample_->editableTable();
    // The region is in grid coordinates of the current template and covers the cells of the
    // sample's type. The template may have none, in which case the size is 0 and the edit is
    // dropped by the next test, before the lock is asked about.
    const VXGridRect region = VXTableTemplateRegionOfCellType(sample_->currentTemplate(), sample_->currentCellType());
    if (!table || region.size.width <= 0 || region.size.height <= 0 || !mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    // The callback works on the cells of the sample table. Its result reaches the style only
    // through the overrides gathered afterwards, so the order of these steps has to stay as it is.
    edit(*table, region);
    // What the cells of each type now share goes into the copy as that
    // type's attributes; a value they do not all have stays out.
    const pf::Ref<pf::Dictionary> overrides = table->tableStyleOverrides();
    table->applyTableStyleOverrides(overrides.get());
    didModifyStyle();
}

void VXTableStyleEditor::hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal)
{
    // Both answers start as false, so they are defined even when there is no sample table to ask.
    if (vertical)
        *vertical = false;
    if (horizontal)
        *horizontal = false;
    const pf::Ref<VXEditableTable> table = sample_ ? sample_->editableTable() : nullptr;
    if (!table)
        return;
    table->hasInnerBordersInGridRect(
        VXTableTemplateRegionOfCellType(sample_->currentTemplate(), sample_->currentCellType()), vertical, horizontal);
}

std::vector<pf::Ref<VXCellBorder>> VXTableStyleEditor::cellBordersInBorderSet(uint64_t set)
{
    // The palette names the borders by a set of its own, so these are read from the cells of the
    // sample and not through the keys of borderTypes_, as cellBordersForUIController() does.
    const pf::Ref<VXEditableTable> table = sample_ ? sample_->editableTable() : nullptr;
    if (!table)
        return {};
    return table->bordersInGridRectBorderSet(
        VXTableTemplateRegionOfCellType(sample_->currentTemplate(), sample_->currentCellType()), VXTableBorderSet(set));
}

void VXTableStyleEditor::applyCellBordersOnBordersInSet(
    const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification, uint64_t set)
{
    // Capturing by reference is fine because editSampleCells() runs the callback before it returns
    // and does not keep it.
    editSampleCells([&](VXEditableTable& table, VXGridRect region) {
        table.applyBordersInGridRectBorderSet(region, VXTableBorderSet(set), modification);
    });
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::multicellAttributes()
{
    const pf::Ref<VXEditableTable> table = sample_ ? sample_->editableTable() : nullptr;
    if (!table)
        return pf::Dictionary::create();
    // The last argument, false, leaves the inner edges in. addMulticellAttributes() passes the
    // same value, so reading and writing cover the same edges.
    return table->multicellAttributesInGridRectExcludeInnerEdges(
        VXTableTemplateRegionOfCellType(sample_->currentTemplate(), sample_->currentCellType()), false);
}

void VXTableStyleEditor::addMulticellAttributes(const pf::Dictionary* attributes)
{
    // A null dictionary is ignored without a refresh, as no cell has been touched.
    if (!attributes)
        return;
    editSampleCells([&](VXEditableTable& table, VXGridRect region) {
        table.addMulticellAttributesInGridRectExcludeInnerEdges(attributes, region, false);
    });
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::cellCharacterAttributes()
{
    // The first cell's, as the style gives them to a cell of the type.
    return tableCellCharacterAttributesForUIController(nullptr);
}

void VXTableStyleEditor::setCellCharacterAttributes(const pf::Dictionary* attributes)
{
    // The attributes are stored under currentCellType_, so the editor first takes over the type
    // framed in the sample. Otherwise they could land on the type chosen earlier.
    if (sample_)
        setCurrentCellType(sample_->currentCellType());
    setTableCellCharacterAttributesForUIController(attributes, nullptr);
}

pf::Ref<pf::Dictionary> VXTableStyleEditor::cellParagraphAttributes()
{
    return tableCellParagraphAttributesForUIController(nullptr);
}

void VXTableStyleEditor::setCellParagraphAttributes(const pf::Dictionary* attributes)
{
    // Needed before the write for the same reason as with the character attributes: the type key
    // is taken from currentCellType_.
    if (sample_)
        setCurrentCellType(sample_->currentCellType());
    setTableCellParagraphAttributesForUIController(attributes, nullptr);
}
