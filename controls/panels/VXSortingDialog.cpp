/*
 * Lets the user edit a set of sorting options in a modal panel and returns the edited set, or null
 * on cancel. During a run options_ holds the set: the control actions replace it through change,
 * and the adjust methods bring the controls back in line with it. What the popup items stand for
 * is kept beside them in popupValues_, and the ignore list reads its rows through a data source
 * that looks at options_. Sort first takes in text still being typed and may refuse it; Sort and
 * Cancel both end the session, with finishedOK_ telling them apart.
 */
#include "controls/panels/VXSortingDialog.h"
#include "structure-operations/sorting/VXSortingOptions.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/tables/VXTableView.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"

#include <QLocale>

namespace {

constexpr double SortDialogWidth = 440;
constexpr double SortDialogHeight = 420;

VXFColor ignoreListTextColor(bool dark) { return dark ? VXFColorMakeGray(0.9, 1) : VXFColorBlack(); }
VXFColor ignoreListDisabledTextColor(bool dark) { return VXFColorMakeGray(dark ? 0.55 : 0.5, 1); }

} // namespace

// The ignore list's rows: the options' leading words, editable while
// ignoring is on.
class VXSortingIgnoreListSource : public VXTableViewDataSource {
public:
    explicit VXSortingIgnoreListSource(VXSortingDialog& dialog) : dialog_(dialog) {}
    uint64_t numberOfRowsForVXTableView(VXTableView&) override
    {
        // The table outlives a run while options_ does not, so between runs the list has to report
        // no rows. The row methods below rely on this.
        return dialog_.options_ ? uint64_t(dialog_.options_->values().ignoreList.size()) : 0;
    }
    QString stringForRowTableView(int64_t row, VXTableView&) override
    {
        // QList::value gives an empty string for a row past the end, where at() would not allow
        // one.
        return dialog_.options_->values().ignoreList.value(int(row));
    }
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override
    {
        dialog_.editIgnoreEntry(row);
    }
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t) override {}
    // Rows can't be selected while ignoring is off; adjustSortIgnoring also drops the selection at
    // that moment, so Delete finds no row then.
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return active(); }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }
    std::optional<VXFColor> tableViewColorForRowDarkMode(VXTableView&, int64_t, bool dark) override
    {
        return active() ? ignoreListTextColor(dark) : ignoreListDisabledTextColor(dark);
    }

private:
    // The test for options_ lets the table ask for colours between runs too.
    bool active() const { return dialog_.options_ && dialog_.options_->values().ignoreActive; }
    VXSortingDialog& dialog_;
};

VXSortingDialog::VXSortingDialog() : beep([] { pf::ui::Application::beep(); }) {}

VXSortingDialog::~VXSortingDialog()
{
    // The table holds a plain pointer to the source. Cutting it here means the order in which the
    // members are destroyed doesn't matter.
    if (sortIgnoringList_)
        sortIgnoringList_->setDataSource(nullptr);
}

VXSortingDialog& VXSortingDialog::sharedDialog()
{
    // The object is not destroyed at exit, so its window is not torn down after things it depends
    // on. The panel and its popups are reused from one run to the next.
    static VXSortingDialog* dialog = new VXSortingDialog;  // lives to the end of the program
    return *dialog;
}

// ---- building the panel ----

void VXSortingDialog::loadPanel()
{
    if (panel_)
        return;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    auto place = [rtl](double x, double y, double w, double h) {
        // Right to left, the label at x 20, 70 wide, moves to 440 - 20 - 70 = 350. Frames inside
        // the scroll view are not passed through here, as they are relative to it.
        return pf::makeRect(rtl ? SortDialogWidth - x - w : x, y, w, h);
    };
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, SortDialogWidth, SortDialogHeight), pf::ui::Window::Titled,
                                              VXLocalizedString("Sort"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, SortDialogWidth, SortDialogHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    auto label = [&](double x, double y, double w, const QString& text) {
        content->addSubview(std::make_unique<VXLabelView>(place(x, y, w, 18), text, 12, false));
    };
    auto checkbox = [&](double x, double y, double w, const QString& title, std::function<void()> action) {
        auto* box = static_cast<VXCheckboxButton*>(
            content->addSubview(std::make_unique<VXCheckboxButton>(place(x, y, w, 22), title)));
        box->setAction([action](VXBlockBasedButton&) { action(); });
        return box;
    };
    auto popup = [&](double x, double y, double w, std::function<void()> action) {
        auto* button = static_cast<pf::ui::PopUpButton*>(
            content->addSubview(std::make_unique<pf::ui::PopUpButton>(place(x, y, w, 24))));
        button->action = [action](pf::ui::PopUpButton&) { action(); };
        return button;
    };
    // Return in a field goes on to the panel, which sorts: the fields are
    // read there (a refused entry keeps the panel open), not by a field
    // action of their own that would restore the old entry first.
    auto field = [&](double x, double y, double w) {
        return static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(place(x, y, w, 24))));
    };

    label(20, 382, 70, VXLocalizedString("Order:"));
    sortOrderAscending_ = checkbox(90, 380, 120, VXLocalizedString("Ascending"), [this] { sortOrderAscending(); });
    sortOrderAscending_->setRadio(true);
    sortOrderDescending_ = checkbox(220, 380, 130, VXLocalizedString("Descending"), [this] { sortOrderDescending(); });
    sortOrderDescending_->setRadio(true);
    label(20, 347, 70, VXLocalizedString("Sort:"));
    sortDelimiterPopup_ = popup(90, 345, 170, [this] { sortDelimiterPopup(); });
    sortDelimiterField_ = field(270, 345, 100);
    label(20, 312, 70, VXLocalizedString("By:"));
    sortMethodAlphabetic_ = checkbox(90, 310, 110, VXLocalizedString("Alphabetic"), [this] { sortMethodRadioButton(0); });
    sortMethodAlphabetic_->setRadio(true);
    sortMethodNumeric_ = checkbox(200, 310, 100, VXLocalizedString("Numeric"), [this] { sortMethodRadioButton(1); });
    sortMethodNumeric_->setRadio(true);
    sortLanguagePopup_ = popup(300, 309, 120, [this] { sortLanguagePopup(); });
    secondarySortCheckbox_ = checkbox(20, 275, 200, VXLocalizedString("Secondary sort after"), [this] { secondarySortCheckbox(); });
    secondaryItemPrefixPopup_ = popup(220, 274, 90, [this] { secondaryItemPrefixPopup(); });
    secondaryItemPrefixField_ = field(320, 274, 100);
    sortIgnoringCheckbox_ = checkbox(20, 240, 250, VXLocalizedString("Ignore leading words:"), [this] { sortIgnoringCheckbox(); });

    auto scroll = std::make_unique<pf::ui::ScrollView>(place(40, 130, 260, 104));
    auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, 260, 10));
    // Kept in a member because the table is given only the raw pointer.
    ignoreSource_ = std::make_unique<VXSortingIgnoreListSource>(*this);
    list->setDataSource(ignoreSource_.get());
    list->setRowHeight(17);
    auto* scrollView = static_cast<pf::ui::ScrollView*>(content->addSubview(std::move(scroll)));
    sortIgnoringList_ = static_cast<VXTableView*>(scrollView->setDocumentView(std::move(list)));
    sortIgnoringList_->awakeFromNib();
    sortIgnoringListAddButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(310, 210, 30, 24), "+", false, [this] { sortIgnoringListAddButton(); })));
    sortIgnoringListDeleteButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(
        VXMakePanelButton(place(345, 210, 30, 24), QString(QChar(0x2212)), false, [this] { sortIgnoringListDeleteButton(); })));

    alsoIgnoreCheckbox_ = checkbox(20, 95, 200, VXLocalizedString("Also ignore a leading"), [this] { alsoIgnoreCheckbox(); });
    alsoIgnorePopup_ = popup(220, 94, 80, [this] { alsoIgnorePopup(); });
    removeEnclosingCheckbox_ = checkbox(40, 62, 250, VXLocalizedString("Remove the brackets"), [this] { removeEnclosingCheckbox(); });
    content->addSubview(VXMakePanelButton(place(250, 14, 80, 24), VXLocalizedString("Cancel"), false, [this] { cancelButton(); }));
    content->addSubview(VXMakePanelButton(place(340, 14, 80, 24), VXLocalizedString("Sort"), true, [this] { sortButton(); }));
    // Return sorts and Escape cancels, as in the desktop's dialogs.
    VXAnswerReturnAndEscape(*panel_, [this] { sortButton(); }, [this] { cancelButton(); });
    // The close button counts as Cancel. False keeps the window from closing by itself: the run
    // ends through stopModal and then orders the panel out, so the panel can be shown again.
    panel_->shouldClose = [this] {
        cancelButton();
        return false;
    };

    // These three menus don't depend on the options and are filled once. The delimiter menu
    // depends on forTable_ and is filled by adjust on each run.
    setupLanguagePopup();
    setupSecondaryItemPrefixPopup();
    setupAlsoIgnorePopup();
}

// Fills the menu and a list of values that runs parallel to it. An empty title makes a separator,
// which takes a slot in the values as well, so that the item index of the popup is also the index
// of its value.
void VXSortingDialog::setupPopupMenuWithItemData(pf::ui::PopUpButton& popup, const std::vector<ItemData>& items)
{
    popup.removeAllItems();
    std::vector<QVariant>& values = popupValues_[&popup];
    // The delimiter popup is filled again on each run, and values left over from the last one
    // would shift the indexes.
    values.clear();
    for (const ItemData& item : items) {
        if (item.title.isEmpty())
            popup.menu().addSeparator();
        else
            popup.menu().addItemWithTitle(item.title);
        // A separator gets an invalid QVariant. In the delimiter menu for text it stands at index
        // 5 and Custom at 6, in both the menu and the values.
        values.push_back(item.title.isEmpty() ? QVariant() : item.value);
    }
}

QVariant VXSortingDialog::valueOfItem(const pf::ui::PopUpButton& popup, int index) const
{
    // With no selection, an index out of range or an unknown popup the answer is an invalid
    // QVariant, which callers read as 0 or as an empty string.
    auto found = popupValues_.find(&popup);
    if (found == popupValues_.end() || index < 0 || size_t(index) >= found->second.size())
        return {};
    return found->second[size_t(index)];
}

int VXSortingDialog::indexOfValue(const pf::ui::PopUpButton& popup, const QVariant& value) const
{
    auto found = popupValues_.find(&popup);
    if (found == popupValues_.end())
        return pf::ui::PopUpButton::NoSelection;
    // Invalid entries are separators and can't match. An empty QString is a valid QVariant, so
    // looking for one finds the Custom item of the prefix menu.
    for (size_t i = 0; i < found->second.size(); ++i)
        if (found->second[i].isValid() && found->second[i] == value)
            return int(i);
    return pf::ui::PopUpButton::NoSelection;
}

void VXSortingDialog::setupSortDelimiterPopup()
{
    // The kinds offered here have to agree with the fitting in
    // runDialogWithSortingOptionsForTable; a kind without an item would leave the popup with no
    // selection.
    if (forTable_) {
        setupPopupMenuWithItemData(*sortDelimiterPopup_, {{VXLocalizedString("Table rows"), VXSortItemTableRow},
                                                          {VXLocalizedString("Table columns"), VXSortItemTableColumn}});
        return;
    }
    setupPopupMenuWithItemData(*sortDelimiterPopup_, {{VXLocalizedString("Words"), VXSortItemWord},
                                                      {VXLocalizedString("Paragraphs"), VXSortItemParagraph},
                                                      {VXLocalizedString("Sections"), VXSortItemSection},
                                                      {VXLocalizedString("Tab delimited items"), VXSortItemTabDelimited},
                                                      {VXLocalizedString("Comma delimited items"), VXSortItemCommaDelimited},
                                                      {QString(), {}},
                                                      {VXLocalizedString("Custom"), VXSortItemCustomDelimited}});
}

QStringList VXSortingDialog::languageList()
{
    QStringList languages;
    for (const QString& name : QLocale::system().uiLanguages()) {
        // Reduces a locale to its language: \"de-AT\", \"de\" and \"en-US\" become de_AT, de_DE
        // and en_US and so give de and en, in the user's order of preference and without
        // duplicates.
        const QString language = QLocale(name).name().section(QLatin1Char('_'), 0, 0);
        if (!language.isEmpty() && language != QLatin1String("C") && !languages.contains(language))
            languages << language;
    }
    // A desktop in the plain C locale names none: English, the interface's own.
    if (languages.isEmpty())
        languages << QStringLiteral("en");
    return languages;
}

void VXSortingDialog::setupLanguagePopup()
{
    std::vector<ItemData> items;
    for (const QString& identifier : languageList()) {
        const QLocale locale(identifier);
        // A name QLocale doesn't know turns into the C locale; the identifier itself then serves
        // as the title.
        QString title = locale.language() == QLocale::C ? QString() : QLocale::languageToString(locale.language());
        items.push_back({title.isEmpty() ? identifier : title, identifier});
    }
    setupPopupMenuWithItemData(*sortLanguagePopup_, items);
}

void VXSortingDialog::setupSecondaryItemPrefixPopup()
{
    // The values are the prefixes themselves. Custom carries an empty string, by which
    // secondaryItemPrefixPopup and adjustSecondarySortItems recognise it.
    setupPopupMenuWithItemData(*secondaryItemPrefixPopup_, {{VXLocalizedString("Tab"), QStringLiteral("\t")},
                                                            {VXLocalizedString("Space"), QStringLiteral(" ")},
                                                            {QStringLiteral("#"), QStringLiteral("#")},
                                                            {QString(), {}},
                                                            {VXLocalizedString("Custom"), QString()}});
}

void VXSortingDialog::setupAlsoIgnorePopup()
{
    // The numbers go to VXIgnoreEnclosureType::withValue and are compared with its value() when
    // the item is selected, so they must stay in step with that type.
    setupPopupMenuWithItemData(*alsoIgnorePopup_, {{QStringLiteral("( )"), 0},
                                                   {QStringLiteral("[ ]"), 1},
                                                   {QStringLiteral("{ }"), 2},
                                                   {QStringLiteral("< >"), 3}});
}

// ---- running ----

pf::Ref<VXSortingOptions> VXSortingDialog::runDialogWithSortingOptionsForTable(const VXSortingOptions* options,
                                                                               bool forTable)
{
    // Null options give a null result without showing anything, which a caller can't tell from a
    // cancel.
    if (!options)
        return nullptr;
    loadPanel();
    // The cast serves to hold a counted reference; edits go through sortingOptionsBySetting and
    // not into this object directly.
    pf::Ref<VXSortingOptions> fitted(const_cast<VXSortingOptions*>(options));
    const int32_t kind = options->sortItemDelimterType();
    // The kind is fitted to the menu that will be shown. For a table, columns stay and any other
    // kind, such as paragraphs, becomes rows; for text, rows and columns become paragraphs.
    // Confirming without a change can therefore return another kind than was passed in.
    if (forTable && kind != VXSortItemTableColumn)
        fitted = options->sortingOptionsBySetting([](VXSortingOptions::Values& v) { v.sortItemDelimterType = VXSortItemTableRow; });
    else if (!forTable && (kind == VXSortItemTableRow || kind == VXSortItemTableColumn))
        fitted = options->sortingOptionsBySetting([](VXSortingOptions::Values& v) { v.sortItemDelimterType = VXSortItemParagraph; });
    // options_ and forTable_ must be set before adjust, which reads both to fill and select the
    // controls.
    options_ = fitted;
    forTable_ = forTable;
    finishedOK_ = false;
    adjust();
    VXCentreWindowOnMainScreen(*panel_);
    panel_->makeKeyAndShowModally();
    // Queued so that it runs inside the modal loop started below. It is tested again there because
    // didShow may have been cleared in the meantime.
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    // Has to come before options_ is let go: an entry editor may still be open after a cancel, and
    // it must not remain in the table for the next run. Text it writes back after a cancel is
    // dropped with options_.
    endIgnoreEditing();
    panel_->orderOut();
    pf::Ref<VXSortingOptions> result = finishedOK_ ? options_ : nullptr;
    options_ = nullptr;
    return result;
}

// Passes a function that edits the values and puts the resulting options in place of the current
// ones. It needs a run in progress, since options_ is null outside one, and references into the
// old values must not be used after it.
template <class Change> void VXSortingDialog::change(Change change)
{
    options_ = options_->sortingOptionsBySetting(change);
}

// ---- bringing the controls up to the options ----

void VXSortingDialog::adjust()
{
    adjustSortDirection();
    setupSortDelimiterPopup();
    sortDelimiterPopup_->selectItemAtIndex(indexOfValue(*sortDelimiterPopup_, options_->sortItemDelimterType()));
    adjustSortDelimiterField();
    sortMethodAlphabetic_->setOn(!options_->numeric());
    sortMethodNumeric_->setOn(options_->numeric());
    adjustLanguagePopup();
    adjustSecondarySortItems();
    adjustSortIgnoring();
}

void VXSortingDialog::adjustSortDirection()
{
    sortOrderAscending_->setOn(options_->sortAscending());
    sortOrderDescending_->setOn(!options_->sortAscending());
}

void VXSortingDialog::adjustSortDelimiterField()
{
    // The field is visible exactly when the kind is custom, and sortButton relies on that: a
    // hidden field is not read.
    const bool custom = options_->sortItemDelimterType() == VXSortItemCustomDelimited;
    sortDelimiterField_->setHidden(!custom);
    sortDelimiterField_->setEditable(custom);
    sortDelimiterField_->setStringValue(custom ? options_->values().customSortItemDelimiter : QString());
}

void VXSortingDialog::adjustLanguagePopup()
{
    // A language that is not among the user's interface languages leaves the popup without a
    // selection; the options keep it unless another is picked.
    sortLanguagePopup_->selectItemAtIndex(indexOfValue(*sortLanguagePopup_, options_->values().languageIdentifier));
    // The language is offered for alphabetic sorting only.
    sortLanguagePopup_->setEnabled(!options_->numeric());
}

void VXSortingDialog::adjustSecondarySortItems()
{
    const VXSortingOptions::Values& v = options_->values();
    const bool paragraphs = v.sortItemDelimterType == VXSortItemParagraph;
    secondarySortCheckbox_->setEnabled(paragraphs);
    // The box shows off for anything but paragraphs, while secondarySortActive keeps its value, so
    // going back to paragraphs brings the earlier setting back.
    secondarySortCheckbox_->setOn(paragraphs && v.secondarySortActive);
    bool showField = false;
    if (!paragraphs || !v.secondarySortActive) {
        secondaryItemPrefixPopup_->setEnabled(false);
        secondaryItemPrefixPopup_->selectItemAtIndex(0);
    } else {
        secondaryItemPrefixPopup_->setEnabled(true);
        // An empty prefix is sent the same way as an unknown one. Looked up directly it would
        // match Custom and leave the field hidden.
        int index = v.secondarySortPrefix.isEmpty() ? pf::ui::PopUpButton::NoSelection
                                                    : indexOfValue(*secondaryItemPrefixPopup_, v.secondarySortPrefix);
        // A prefix without an item of its own is shown as Custom with the field open: \"#\"
        // selects item 2 and hides the field, while \"~\" is not found, selects item 4 and appears
        // in the field.
        if (index == pf::ui::PopUpButton::NoSelection) {
            index = indexOfValue(*secondaryItemPrefixPopup_, QString());
            showField = true;
        }
        secondaryItemPrefixPopup_->selectItemAtIndex(index);
    }
    secondaryItemPrefixField_->setHidden(!showField);
    secondaryItemPrefixField_->setEditable(showField);
    secondaryItemPrefixField_->setStringValue(showField ? v.secondarySortPrefix : QString());
}

void VXSortingDialog::adjustSortIgnoring()
{
    const VXSortingOptions::Values& v = options_->values();
    sortIgnoringCheckbox_->setOn(v.ignoreActive);
    sortIgnoringList_->setEnabled(v.ignoreActive);
    sortIgnoringListAddButton_->setEnabled(v.ignoreActive);
    sortIgnoringListDeleteButton_->setEnabled(v.ignoreActive);
    // Rows are not selectable while ignoring is off, so a selection from before is taken away.
    if (!v.ignoreActive)
        sortIgnoringList_->setSelectedRowNotify(-1, false);
    sortIgnoringList_->reloadData();
    // A null ignoreEnclosure means that brackets are not ignored. The popup then rests disabled on
    // its first item, and the box below shows off though removeIgnoreEnclosure keeps its value.
    const bool enclosure = v.ignoreEnclosure != nullptr;
    alsoIgnoreCheckbox_->setOn(enclosure);
    alsoIgnorePopup_->setEnabled(enclosure);
    alsoIgnorePopup_->selectItemAtIndex(enclosure ? indexOfValue(*alsoIgnorePopup_, v.ignoreEnclosure->value()) : 0);
    removeEnclosingCheckbox_->setEnabled(enclosure);
    removeEnclosingCheckbox_->setOn(enclosure && v.removeIgnoreEnclosure);
}

// ---- actions ----

void VXSortingDialog::sortOrderAscending()
{
    if (!options_->sortAscending())
        change([](VXSortingOptions::Values& v) { v.sortAscending = true; });
    // Set even when the order was already ascending, so that a click which changes nothing still
    // leaves exactly one of the two buttons on.
    adjustSortDirection();
}

void VXSortingDialog::sortOrderDescending()
{
    if (options_->sortAscending())
        change([](VXSortingOptions::Values& v) { v.sortAscending = false; });
    adjustSortDirection();
}

void VXSortingDialog::sortDelimiterPopup()
{
    const int32_t kind = valueOfItem(*sortDelimiterPopup_, sortDelimiterPopup_->indexOfSelectedItem()).toInt();
    change([kind](VXSortingOptions::Values& v) {
        v.sortItemDelimterType = kind;
        // A custom kind starts with a space if no delimiter was stored, so the field doesn't open
        // empty, which sortDelimiterField would refuse.
        if (kind == VXSortItemCustomDelimited && v.customSortItemDelimiter.isEmpty())
            v.customSortItemDelimiter = QStringLiteral(" ");
    });
    adjustSortDelimiterField();
    if (kind == VXSortItemCustomDelimited) {
        // Comes after adjustSortDelimiterField, which has just made the field visible and editable
        // and filled it.
        sortDelimiterField_->makeFirstResponder();
        sortDelimiterField_->selectText();
    }
    // Secondary sorting depends on the kind being paragraphs, so its controls follow a change of
    // kind.
    adjustSecondarySortItems();
}

// Takes the typed delimiter into the options; false means it was empty and has been refused. Only
// emptiness is tested, so a single space is accepted.
bool VXSortingDialog::sortDelimiterField()
{
    const QString text = sortDelimiterField_->stringValue();
    if (text.isEmpty()) {
        refuseEmptyEntry(*sortDelimiterField_, options_->values().customSortItemDelimiter,
                         VXLocalizedString("Type the characters that stand between the items."));
        return false;
    }
    change([text](VXSortingOptions::Values& v) { v.customSortItemDelimiter = text; });
    return true;
}

void VXSortingDialog::refuseEmptyEntry(pf::ui::TextField& field, const QString& kept, const QString& reason)
{
    if (beep)
        beep();
    // The stored value is put back first and the reason shown after it, so the message belongs to
    // the field's final text. The next press of Sort then finds the field equal to the options and
    // goes through.
    field.setStringValue(kept);
    field.showRefusal(reason);
}

void VXSortingDialog::sortMethodRadioButton(int row)
{
    // Row 1 is numeric, and any other row counts as alphabetic.
    change([row](VXSortingOptions::Values& v) { v.sortingMethod = row == 1 ? 1 : 0; });
    sortMethodAlphabetic_->setOn(row != 1);
    sortMethodNumeric_->setOn(row == 1);
    adjustLanguagePopup();
}

void VXSortingDialog::sortLanguagePopup()
{
    const QString identifier = valueOfItem(*sortLanguagePopup_, sortLanguagePopup_->indexOfSelectedItem()).toString();
    change([identifier](VXSortingOptions::Values& v) { v.languageIdentifier = identifier; });
}

void VXSortingDialog::secondarySortCheckbox()
{
    const bool on = secondarySortCheckbox_->isOn();
    change([on](VXSortingOptions::Values& v) { v.secondarySortActive = on; });
    adjustSecondarySortItems();
}

void VXSortingDialog::secondaryItemPrefixPopup()
{
    const QString prefix = valueOfItem(*secondaryItemPrefixPopup_, secondaryItemPrefixPopup_->indexOfSelectedItem()).toString();
    const bool custom = prefix.isEmpty();
    // Custom needs a prefix that is not empty and not one of the menu's own, or
    // adjustSecondarySortItems would select that item and hide the field. The \"~\" fills this
    // role and is selected below, ready to be typed over.
    change([prefix, custom](VXSortingOptions::Values& v) { v.secondarySortPrefix = custom ? QStringLiteral("~") : prefix; });
    adjustSecondarySortItems();
    if (custom) {
        secondaryItemPrefixField_->makeFirstResponder();
        secondaryItemPrefixField_->selectText();
    }
}

// Works like sortDelimiterField for the prefix. A typed \"#\" is accepted as it is, and the next
// adjustment shows it as the menu's own item with the field hidden.
bool VXSortingDialog::secondaryItemPrefixField()
{
    const QString text = secondaryItemPrefixField_->stringValue();
    if (text.isEmpty()) {
        refuseEmptyEntry(*secondaryItemPrefixField_, options_->values().secondarySortPrefix,
                         VXLocalizedString("Type the characters that begin each secondary line."));
        return false;
    }
    change([text](VXSortingOptions::Values& v) { v.secondarySortPrefix = text; });
    return true;
}

void VXSortingDialog::sortIgnoringCheckbox()
{
    const bool on = sortIgnoringCheckbox_->isOn();
    // Ended before the change, so that a word being typed reaches the list even when ignoring is
    // switched off.
    endIgnoreEditing();
    change([on](VXSortingOptions::Values& v) { v.ignoreActive = on; });
    adjustSortIgnoring();
}

void VXSortingDialog::sortIgnoringListAddButton()
{
    if (!options_->values().ignoreActive)
        return;
    // The open editor belongs to an earlier row, so its text is stored before the list grows.
    endIgnoreEditing();
    change([](VXSortingOptions::Values& v) { v.ignoreList << QString(); });
    // The table has to learn of the new row before it can be selected, scrolled to and covered by
    // an editor. With two words present the new row is 3 - 1 = 2.
    sortIgnoringList_->reloadData();
    const int64_t row = int64_t(options_->values().ignoreList.size()) - 1;
    sortIgnoringList_->setSelectedRowNotify(row, false);
    sortIgnoringList_->scrollToShowSelection();
    editIgnoreEntry(row);
}

void VXSortingDialog::sortIgnoringListDeleteButton()
{
    // Must precede the removal, as the editor remembers its row by number: with row 2 being edited
    // and row 1 deleted, the text would otherwise be written to the wrong word.
    endIgnoreEditing();
    const int64_t row = sortIgnoringList_->selectedRow();
    // Without a selection the row is negative and nothing is removed.
    if (row < 0 || row >= options_->values().ignoreList.size())
        return;
    change([row](VXSortingOptions::Values& v) { v.ignoreList.removeAt(int(row)); });
    sortIgnoringList_->setSelectedRowNotify(-1, false);
    sortIgnoringList_->reloadData();
}

// Lays a text field over the row and remembers the row in ignoreEditedRow_; the text goes into the
// options when endIgnoreEditing runs. Reached by a double click and by the add button, it does
// nothing for a row outside the list or while ignoring is off.
void VXSortingDialog::editIgnoreEntry(int64_t row)
{
    if (!options_->values().ignoreActive || row < 0 || row >= options_->values().ignoreList.size())
        return;
    // Keeps to one editor at a time. Ending an edit replaces a word but doesn't change the number
    // of rows, so the check above still holds.
    endIgnoreEditing();
    ignoreEditedRow_ = row;
    auto editor = std::make_unique<pf::ui::TextField>(sortIgnoringList_->itemRectForRowIndex(row),
                                                      options_->values().ignoreList.at(int(row)));
    ignoreEditor_ = static_cast<pf::ui::TextField*>(sortIgnoringList_->addSubview(std::move(editor)));
    ignoreEditor_->action = [this] {
        // The field answers the key being handled: it goes afterwards.
        pf::ui::Application::shared()->performLater([this] { endIgnoreEditing(); });
    };
    ignoreEditor_->makeFirstResponder();
    ignoreEditor_->selectText();
}

// Stores the edited word and takes the editor away. It may be called at any time, since without an
// editor it returns at once; the actions that change the list or end the run call it first.
void VXSortingDialog::endIgnoreEditing()
{
    if (!ignoreEditor_)
        return;
    const QString text = ignoreEditor_->stringValue();
    const int64_t row = ignoreEditedRow_;
    // The superview gives up ownership here, so the field stays alive in editor. It is later held
    // by a shared_ptr because a lambda that captures a unique_ptr can't be copied.
    std::unique_ptr<pf::ui::View> editor = ignoreEditor_->removeFromSuperview();
    // The members are cleared before the list is reloaded, so a call that comes back here finds no
    // editor.
    ignoreEditor_ = nullptr;
    ignoreEditedRow_ = -1;
    // An unchanged word makes no new options object, and the row is checked against the list as it
    // is now.
    if (options_ && row >= 0 && row < options_->values().ignoreList.size() && options_->values().ignoreList.at(int(row)) != text)
        change([row, text](VXSortingOptions::Values& v) { v.ignoreList[int(row)] = text; });
    sortIgnoringList_->reloadData();
    // Deleted once the events of the moment are over.
    pf::ui::Application::shared()->performLater([held = std::shared_ptr<pf::ui::View>(std::move(editor))] {});
}

void VXSortingDialog::alsoIgnoreCheckbox()
{
    const bool on = alsoIgnoreCheckbox_->isOn();
    change([on](VXSortingOptions::Values& v) {
        // Switching on starts with value 0, the round brackets. Switching off drops the choice, so
        // a bracket picked earlier is not remembered.
        v.ignoreEnclosure = on ? VXIgnoreEnclosureType::withValue(0) : nullptr;
    });
    adjustSortIgnoring();
}

void VXSortingDialog::alsoIgnorePopup()
{
    const int value = valueOfItem(*alsoIgnorePopup_, alsoIgnorePopup_->indexOfSelectedItem()).toInt();
    change([value](VXSortingOptions::Values& v) { v.ignoreEnclosure = VXIgnoreEnclosureType::withValue(value); });
    adjustSortIgnoring();
}

void VXSortingDialog::removeEnclosingCheckbox()
{
    const bool on = removeEnclosingCheckbox_->isOn();
    // No other control depends on this setting, so nothing is adjusted afterwards.
    change([on](VXSortingOptions::Values& v) { v.removeIgnoreEnclosure = on; });
}

void VXSortingDialog::sortButton()
{
    // The editor's word is stored first and stays stored even if one of the fields below is then
    // refused.
    endIgnoreEditing();
    // A field still being typed in counts as ended; a refused entry keeps
    // the dialog open with its reason, rather than sorting by the old one.
    if (!sortDelimiterField_->isHidden() && sortDelimiterField_->stringValue() != options_->values().customSortItemDelimiter
        && !sortDelimiterField())
        return;
    if (!secondaryItemPrefixField_->isHidden() && secondaryItemPrefixField_->stringValue() != options_->values().secondarySortPrefix
        && !secondaryItemPrefixField())
        return;
    // Reached once both visible fields are stored in options_, which becomes the result of the
    // run.
    finishedOK_ = true;
    pf::ui::Application::shared()->stopModal();
}

void VXSortingDialog::cancelButton()
{
    // Also reached by Escape and the close button; the false flag makes the run return null, and
    // the edits are discarded.
    finishedOK_ = false;
    pf::ui::Application::shared()->stopModal();
}
