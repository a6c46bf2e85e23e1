/*
 * Lets the user assign replacement styles to combinations of character and paragraph attributes in
 * a modal window. The caller hands over two arrays and a style set, then runs the sheet; the
 * arrays are flattened into table rows with a title before each run of items from one area. A
 * selection change refreshes that side's labels and pop-ups, and a pop-up choice is written
 * straight into the selected items, after which the table, the side and the OK button are brought
 * up to date. The run itself returns only whether OK ended it, so the replacements are read from
 * the items, and Cancel does not take back those already written.
 */
#include "find-ui/strip/VXAttributeReplaceSheet.h"

#include "find-ui/strip/VXAttributeReplaceItemCellView.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "palettes/character/VXCharacterStylePopups.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Format.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"

namespace {

// The two sides fill the width between margins of 20: the first spans 20 to 380, the second 380 to
// 740. Changing one width means checking the other.
constexpr double kSheetWidth = 760;
constexpr double kSheetHeight = 420;
constexpr double kSideWidth = 360;
constexpr int kSheetOK = 1;
constexpr int kSheetCancel = 0;

// The replacement of a character choice; none for "Don't Replace".
pf::Ref<pf::Dictionary> characterReplacement(VXCharacterStyle* style, pf::Object* variation)
{
    // Null is the signal applyReplacement() takes for clearing, so a variation without a style is
    // not kept.
    if (!style)
        return nullptr;
    auto replacement = pf::MutableDictionary::create();
    replacement->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    if (variation)
        replacement->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
    return replacement;
}

pf::Ref<pf::Dictionary> paragraphReplacement(pf::Object* style, pf::Object* direction)
{
    if (!style)
        return nullptr;
    auto replacement = pf::MutableDictionary::create();
    replacement->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    // The direction is optional: without one the key is left out altogether.
    if (direction)
        replacement->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    return replacement;
}

pf::Object* valueForKey(const pf::Dictionary* attributes, const QString& key)
{
    // A null dictionary reads as one without the key, so the adjust methods can look things up
    // when nothing is selected.
    return attributes ? attributes->objectForKey(key) : nullptr;
}

} // namespace

pf::Ref<VXAttributeReplaceSheet> VXAttributeReplaceSheet::create() { return pf::make<VXAttributeReplaceSheet>(); }

VXAttributeReplaceSheet::VXAttributeReplaceSheet() { awakeFromNib(); }

VXAttributeReplaceSheet::~VXAttributeReplaceSheet()
{
    // The tables belong to the window and hold this sheet as their data source. They are detached
    // here, while the members they would ask for are still alive.
    characterTable_->setDataSource(nullptr);
    paragraphTable_->setDataSource(nullptr);
}

QString VXAttributeReplaceSheet::areaTitle(int32_t area)
{
    // The area number is the index into this table, so the order of the titles is significant: 0
    // gives "Document Text", 3 gives "Index", and -1 or 7 gives an empty title.
    static const char* const titles[] = {"Document Text", "Auto-title Configuration", "Note Streams", "Index",
                                         "Style Set",     "Document Styles",          "Bibliography Style Mappings"};
    if (area < 0 || area >= int32_t(std::size(titles)))
        return QString();
    return VXLocalizedString(titles[area]);
}

// Two sides, characters at the leading one: each a list, the selection's
// title and two descriptions, and the popups of the replacement. OK and
// Cancel below; the whole mirrored right to left.
void VXAttributeReplaceSheet::awakeFromNib()
{
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Takes coordinates as laid out left to right and mirrors them when needed: the OK button at x
    // 660, 80 wide, lands at 760 - 660 - 80 = 20. Only x changes.
    auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kSheetWidth - x - w : x, y, w, h);
    };
    // The window takes ownership of the views added below; the members keep plain pointers to
    // them, valid as long as window_ lives.
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight), pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kSheetWidth, kSheetHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));

    auto makeTable = [&](double x) {
        auto* scroll = static_cast<pf::ui::ScrollView*>(
            content->addSubview(std::make_unique<pf::ui::ScrollView>(place(x, 190, kSideWidth, 210))));
        auto* table = static_cast<VXNewTableView*>(
            scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, kSideWidth, 210))));
        table->viewDidMoveToSuperview();
        table->setIsRTL(rtl);
        table->setLeadingCellMargin(4);
        // One pop-up choice can then be applied to several combinations at once.
        table->setAllowMultipleSelection(true);
        table->setDataSource(this);
        return table;
    };
    auto makeLabel = [&](double x, double y, double h, bool bold) {
        return static_cast<VXLabelView*>(
            content->addSubview(std::make_unique<VXLabelView>(place(x, y, kSideWidth, h), QString(), 12, bold)));
    };
    const double left = 20;
    const double right = kSheetWidth - 20 - kSideWidth;

    characterTable_ = makeTable(left);
    characterTitle_ = makeLabel(left, 166, 18, true);
    characterStyleDescription_ = makeLabel(left, 128, 34, false);
    characterDescription_ = makeLabel(left, 90, 34, false);
    characterStylePopup_ = static_cast<VXCharacterStylePopup*>(
        content->addSubview(std::make_unique<VXCharacterStylePopup>(place(left, 58, 220, 22))));
    // Puts the "Don't Replace" entry at index 0, which adjustForCharacterAttributes() selects when
    // there is no replacement style.
    characterStylePopup_->setShowsNoneItemItemString(true, VXLocalizedString("Don't Replace"));
    characterStylePopup_->action = [this](pf::ui::PopUpButton&) { characterStylePopup(); };
    // The two pop-ups share the side's width: 220, a gap of 10, and 130 make 360.
    variationPopup_ = static_cast<VXCharacterStyleVariationPopup*>(
        content->addSubview(std::make_unique<VXCharacterStyleVariationPopup>(place(left + 230, 58, 130, 22))));
    variationPopup_->action = [this](pf::ui::PopUpButton&) { characterStyleVariationPopup(); };

    paragraphTable_ = makeTable(right);
    paragraphTitle_ = makeLabel(right, 166, 18, true);
    paragraphStyleDescription_ = makeLabel(right, 128, 34, false);
    paragraphDescription_ = makeLabel(right, 90, 34, false);
    paragraphStylePopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(right, 58, 220, 22))));
    paragraphStylePopup_->action = [this](pf::ui::PopUpButton&) { paragraphStylePopup(); };
    directionPopup_ = static_cast<pf::ui::PopUpButton*>(
        content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(right + 230, 58, 130, 22))));
    directionPopup_->action = [this](pf::ui::PopUpButton&) { paragraphDirectionPopup(); };
    // No style set is known yet, so this leaves only "Don't Replace" and the two directions; the
    // menu is filled again when a style set arrives.
    setupParagraphPopups();

    okButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(kSheetWidth - 100, 14, 80, 24), VXLocalizedString("OK"), true, [this] { okButton(); })));
    cancelButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        place(kSheetWidth - 190, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancelButton(); })));
    // Return calls this handler and not the button, so the enabled state has to be tested here.
    // Escape cancels unconditionally.
    VXAnswerReturnAndEscape(
        *window_, [this] { if (okButtonEnabled()) okButton(); }, [this] { cancelButton(); });
    okButton_->setEnabled(false);
    // With empty tables these two calls put both sides into their "nothing selected" state,
    // pop-ups disabled.
    adjustForCharacterAttributes();
    adjustForParagraphAttributes();
}

// Replaces the whole content of the sheet, and is meant to come before runSheetForWindow(). The
// new arrays and the stale marks are in place before a table is touched, because selection changes
// and reloads ask this object for rows.
void VXAttributeReplaceSheet::setCharacterCombinationsParagraphCombinationsStyleSet(
    pf::Ref<VXAttributeReplaceItemArray> characters, pf::Ref<VXAttributeReplaceItemArray> paragraphs,
    pf::Ref<VXStyleSet> styleSet)
{
    characterCombinations_ = std::move(characters);
    paragraphCombinations_ = std::move(paragraphs);
    styleSet_ = std::move(styleSet);
    // The cached rows still refer to items of the previous arrays, so they must be rebuilt before
    // anything reads them.
    characterItemsMade_ = paragraphItemsMade_ = false;
    characterStylePopup_->setStyleSet(styleSet_.get());
    setupParagraphPopups();
    // The old row numbers mean nothing in the new lists, so the selection is emptied before the
    // reload.
    characterTable_->setSelection({});
    paragraphTable_->setSelection({});
    characterTable_->reloadData();
    paragraphTable_->reloadData();
    adjustForCharacterAttributes();
    adjustForParagraphAttributes();
    // OK starts disabled whatever replacements the arrays already carry; the first pop-up choice
    // has it worked out anew by adjustOKButton().
    okButton_->setEnabled(false);
}

bool VXAttributeReplaceSheet::runSheetForWindow(pf::ui::Window* parent)
{
    if (parent)
        window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    window_->makeKeyAndShowModally();
    // Blocks until endSheet() stops the modal loop; the code given there comes back here, and a
    // code other than kSheetOK counts as cancelled.
    const int code = pf::ui::Application::shared()->runModalForWindow(*window_);
    window_->orderOut();
    // Hands the keyboard back to the parent once the sheet is off the screen.
    if (parent)
        parent->makeKeyAndShow();
    return code == kSheetOK;
}

void VXAttributeReplaceSheet::endSheet(int code)
{
    window_->orderOut();
    pf::ui::Application::shared()->stopModal(code);
}

void VXAttributeReplaceSheet::okButton() { endSheet(kSheetOK); }

void VXAttributeReplaceSheet::cancelButton() { endSheet(kSheetCancel); }

bool VXAttributeReplaceSheet::okButtonEnabled() const { return okButton_->isEnabled(); }

// ---- rows ----

std::vector<VXAttributeReplaceSheet::Row> VXAttributeReplaceSheet::rowsOfArray(const VXAttributeReplaceItemArray* array)
{
    std::vector<Row> rows;
    // A missing array gives an empty list, which is the state before the first content is set.
    if (!array)
        return rows;
    for (uint64_t i = 0; i < array->count(); ++i) {
        VXAttributeReplaceItem* item = array->objectAtIndex(i);
        // A title is added whenever the area differs from that of the item before, so items must
        // come grouped by area or titles repeat. Areas 0, 0, 3 give five rows: title, item, item,
        // title, item. A title row is recognised elsewhere by its null item.
        if (i == 0 || item->area() != array->objectAtIndex(i - 1)->area())
            rows.push_back({areaTitle(item->area()), nullptr});
        rows.push_back({QString(), item});
    }
    return rows;
}

// Builds a table's rows on first use and keeps them until new arrays are set. A table that is not
// the character table is taken to be the paragraph one.
const std::vector<VXAttributeReplaceSheet::Row>& VXAttributeReplaceSheet::rowsOfTable(VXNewTableView& table)
{
    if (&table == characterTable_) {
        if (!characterItemsMade_)
            characterItems_ = rowsOfArray(characterCombinations_.get());
        // A flag, and not a test for emptiness, so that an array without items is not worked
        // through again at each call.
        characterItemsMade_ = true;
        return characterItems_;
    }
    if (!paragraphItemsMade_)
        paragraphItems_ = rowsOfArray(paragraphCombinations_.get());
    paragraphItemsMade_ = true;
    return paragraphItems_;
}

std::vector<VXAttributeReplaceItem*> VXAttributeReplaceSheet::selectedItems(VXNewTableView& table)
{
    const std::vector<Row>& rows = rowsOfTable(table);
    std::vector<VXAttributeReplaceItem*> items;
    // Title rows and row numbers past the end are skipped, so callers get real items only and need
    // not check for null.
    for (uint64_t row : table.selection())
        if (row < rows.size() && rows[row].item)
            items.push_back(rows[row].item);
    return items;
}

uint64_t VXAttributeReplaceSheet::rowCountInTableView(VXNewTableView& table) { return rowsOfTable(table).size(); }

double VXAttributeReplaceSheet::rowHeightForRowIndexFittingWidthTableView(uint64_t, double, VXNewTableView&)
{
    return 17;
}

std::unique_ptr<VXNewTableViewCellView> VXAttributeReplaceSheet::cellViewForRowIndexTableView(uint64_t row,
                                                                                             VXNewTableView& table)
{
    auto cell = std::make_unique<VXAttributeReplaceItemCellView>(pf::makeRect(0, 0, 100, 16));
    // A click on the text is the row's: the cell hands it to the table.
    cell->setIgnoresMouseEvents(true);
    const std::vector<Row>& rows = rowsOfTable(table);
    if (row < rows.size()) {
        if (VXAttributeReplaceItem* item = rows[row].item) {
            cell->setTitle(item->title());
            // Clear here means dealt with: an item that has its replacement is clear and loses the
            // bold weight.
            cell->setIsClear(item->hasReplacement());
        } else {
            cell->setTitle(rows[row].areaTitle);
            cell->setIsSectionHeader(true);
        }
    }
    // The wrapping cell is also what drawnSelected() searches for among the superviews to learn
    // whether the row is selected.
    return VXNewTableViewCellView::viewWithContentView(std::move(cell));
}

uint64_t VXAttributeReplaceSheet::indentLevelForRowTableView(uint64_t row, VXNewTableView& table)
{
    const std::vector<Row>& rows = rowsOfTable(table);
    return row < rows.size() && rows[row].item ? 1 : 0;
}

// Keeps area titles from being selected: with a title in row 0, a proposed {0, 1, 2} becomes {1,
// 2}.
VXIndexSet VXAttributeReplaceSheet::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table)
{
    const std::vector<Row>& rows = rowsOfTable(table);
    VXIndexSet items;
    for (uint64_t row : proposed)
        if (row < rows.size() && rows[row].item)
            items.insert(row);
    return items;
}

void VXAttributeReplaceSheet::tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet&,
                                                              const VXIndexSet&)
{
    if (&table == characterTable_)
        adjustForCharacterAttributes();
    else
        adjustForParagraphAttributes();
}

// ---- the two sides ----

void VXAttributeReplaceSheet::adjustForCharacterAttributes()
{
    // Source descriptions appear for exactly one selected combination; for none or several the
    // title gives the state or the count and both descriptions are emptied.
    const std::vector<VXAttributeReplaceItem*> items = selectedItems(*characterTable_);
    if (items.size() == 1) {
        VXAttributeReplaceItem* item = items.front();
        characterTitle_->setText(item->title());
        characterDescription_->setText(item->stringDescription());
        const pf::Dictionary* source = item->sourceAttributes();
        // A cast that fails gives null, so a value of another class is treated like a missing one.
        auto* style = dynamic_cast<VXCharacterStyle*>(valueForKey(source, kCharacterStyleKey));
        auto* variation = dynamic_cast<VXCharacterStyleVariation*>(valueForKey(source, kCharacterStyleVariationKey));
        characterStyleDescription_->setText(style ? style->summeryForVariation(variation ? variation->value() : 0)
                                                  : VXLocalizedString("No Character Style applied"));
    } else {
        characterTitle_->setText(items.empty() ? VXLocalizedString("nothing selected")
                                               : VXLocalizedStringWithFormat("%ld items selected", int64_t(items.size())));
        characterDescription_->setText(QString());
        characterStyleDescription_->setText(QString());
    }
    // The popups show the first selected combination's replacement.
    const pf::Dictionary* replacement = items.empty() ? nullptr : items.front()->replacementAttributes();
    auto* style = dynamic_cast<VXCharacterStyle*>(valueForKey(replacement, kCharacterStyleKey));
    characterStylePopup_->setEnabled(!items.empty());
    characterStylePopup_->setCharacterStyle(style);
    // Without a style the first entry is chosen explicitly, so that the choice made for an earlier
    // selection does not stay visible.
    if (!style)
        characterStylePopup_->selectItemAtIndex(0);
    // A variation has meaning only along with a style: without one the pop-up falls back to the
    // variation of value 0 and is disabled.
    pf::Object* variation = style ? valueForKey(replacement, kCharacterStyleVariationKey) : nullptr;
    variationPopup_->setCharacterStyleVariation(
        variation ? variation : VXCharacterStyleVariation::characterStyleVariationWithValue(0));
    variationPopup_->setEnabled(style != nullptr);
}

void VXAttributeReplaceSheet::adjustForParagraphAttributes()
{
    // Works like the character side, except that a combination without a paragraph style leaves
    // the style description empty.
    const std::vector<VXAttributeReplaceItem*> items = selectedItems(*paragraphTable_);
    if (items.size() == 1) {
        VXAttributeReplaceItem* item = items.front();
        paragraphTitle_->setText(item->title());
        paragraphDescription_->setText(item->stringDescription());
        auto* style = dynamic_cast<VXParagraphStyle*>(valueForKey(item->sourceAttributes(), xml_paragraph_style));
        paragraphStyleDescription_->setText(style ? style->summery() : QString());
    } else {
        paragraphTitle_->setText(items.empty() ? VXLocalizedString("nothing selected")
                                               : VXLocalizedStringWithFormat("%ld items selected", int64_t(items.size())));
        paragraphDescription_->setText(QString());
        paragraphStyleDescription_->setText(QString());
    }
    const pf::Dictionary* replacement = items.empty() ? nullptr : items.front()->replacementAttributes();
    pf::Object* style = valueForKey(replacement, xml_paragraph_style);
    paragraphStylePopup_->setEnabled(!items.empty());
    selectParagraphStyle(style);
    // Without a style or a stored direction, left to right is shown; the direction can be changed
    // only once a style is chosen.
    pf::Object* direction = style ? valueForKey(replacement, xml_direction) : nullptr;
    selectDirection(direction ? direction : VXParagraphDirection::leftToRight());
    directionPopup_->setEnabled(style != nullptr);
}

// The paragraph styles of the style set after "Don't Replace", and the two
// directions.
void VXAttributeReplaceSheet::setupParagraphPopups()
{
    // Runs again for each new style set, so the previous entries are removed first.
    paragraphStylePopup_->removeAllItems();
    paragraphStylePopup_->menu().addItemWithTitle(VXLocalizedString("Don't Replace"));
    if (VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->paragraphStylesArray() : nullptr) {
        paragraphStylePopup_->menu().addSeparator();
        for (size_t i = 0; i < styles->count(); ++i) {
            VXStyle* style = styles->styleAtIndex(i);
            // A style named "-" stands for a separator in the menu and cannot be chosen.
            if (style->styleName() == QLatin1String("-")) {
                paragraphStylePopup_->menu().addSeparator();
                continue;
            }
            // The entry carries its style, which paragraphStylePopup() reads back and
            // selectParagraphStyle() searches for. "Don't Replace" carries none and so leads to a
            // null replacement.
            paragraphStylePopup_->menu().addItemWithTitle(style->styleName())->representedObject =
                pf::Ref<pf::Object>(style);
        }
    }
    paragraphStylePopup_->selectItemAtIndex(0);
    directionPopup_->removeAllItems();
    for (VXParagraphDirection* direction : {VXParagraphDirection::leftToRight(), VXParagraphDirection::rightToLeft()})
        directionPopup_->menu().addItemWithTitle(direction->stringDescription())->representedObject =
            pf::Ref<pf::Object>(direction);
    directionPopup_->selectItemAtIndex(0);
}

void VXAttributeReplaceSheet::selectParagraphStyle(const pf::Object* style)
{
    // A style absent from the menu is shown as "Don't Replace"; the item's stored replacement is
    // not changed by that.
    const int index = style ? paragraphStylePopup_->indexOfItemWithRepresentedObject(style) : 0;
    paragraphStylePopup_->selectItemAtIndex(index == pf::ui::PopUpButton::NoSelection ? 0 : index);
}

void VXAttributeReplaceSheet::selectDirection(const pf::Object* direction)
{
    directionPopup_->selectItemAtIndex(directionPopup_->indexOfItemWithRepresentedObject(direction));
}

// ---- choosing a replacement ----

void VXAttributeReplaceSheet::characterStylePopup()
{
    VXCharacterStyle* style = characterStylePopup_->characterStyle();
    // The temporary reference lives to the end of the statement, so the plain pointer stays valid
    // throughout the call.
    applyReplacement(*characterTable_, characterReplacement(style, variationPopup_->characterStyleVariation()).get());
}

void VXAttributeReplaceSheet::paragraphStylePopup()
{
    pf::ui::MenuItem* styleItem = paragraphStylePopup_->selectedItem();
    pf::ui::MenuItem* directionItem = directionPopup_->selectedItem();
    applyReplacement(*paragraphTable_,
                     paragraphReplacement(styleItem ? styleItem->representedObject.get() : nullptr,
                                          directionItem ? directionItem->representedObject.get() : nullptr)
                         .get());
}

// Gives the same replacement to all selected items of one table, or clears theirs when it is null.
void VXAttributeReplaceSheet::applyReplacement(VXNewTableView& table, const pf::Dictionary* replacement)
{
    for (VXAttributeReplaceItem* item : selectedItems(table)) {
        if (replacement)
            item->setReplacementAttributes(replacement);
        else
            item->clearReplacementAttributes();
    }
    // The reload redraws the titles, whose weight depends on having a replacement. The rows
    // themselves stay the same, so the selection copied beforehand still fits and can be put back.
    const VXIndexSet selection = table.selection();
    table.reloadData();
    table.setSelection(selection);
    if (&table == characterTable_)
        adjustForCharacterAttributes();
    else
        adjustForParagraphAttributes();
    adjustOKButton();
}

void VXAttributeReplaceSheet::adjustOKButton()
{
    // One replaced item on either side is enough, and clearing the last one disables OK again. An
    // array not yet set counts as having none.
    okButton_->setEnabled((characterCombinations_ && characterCombinations_->hasReplacedItems())
                          || (paragraphCombinations_ && paragraphCombinations_->hasReplacedItems()));
}
