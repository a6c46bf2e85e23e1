/*
 * Runs the panel in which expansion snippets are listed and edited, and holds the expander's
 * switch and sound. The snippet library keeps the data; snippets_ is a sorted list read from it,
 * dropped after a change and read again on demand. Table row 0 is the heading, so snippet i stands
 * in row i + 1. An edit goes from a field through modifyCurrentSnippet to the library; then the
 * list is reloaded, the snippet found again by its identification and the fields refilled. The
 * window is built on first showing, so methods that may run earlier test for it.
 */
#include "app/preferences/VXAutoExpanderPanel.h"

#include "app/preferences/VXExpansionSnippetView.h"
#include "app/preferences/VXExpansionSound.h"
#include "app/templates/VXFileBrowserFolderListItemView.h"

#include "libraries/snippets/VXExpansionSnippetLibrary.h"
#include "libraries/snippets/VXAutoExpanderSettings.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/additions/VXScreenAdditions.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "window/container/VXSplitView.h"
#include "window/views/VXCommandTable.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr double kExpanderPanelWidth = 640;
constexpr double kExpanderPanelHeight = 400;
constexpr double kOptionsBarHeight = 44;

// "{{x, y}, {w, h}}" as a rectangle; none for anything else.
std::optional<pf::Rect> panelFrameFromString(const QString& text)
{
    static const QRegularExpression numbers(
        QStringLiteral(R"(^\{\{(-?[0-9.]+), (-?[0-9.]+)\}, \{([0-9.]+), ([0-9.]+)\}\}$)"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const pf::Rect frame = pf::makeRect(match.captured(1).toDouble(), match.captured(2).toDouble(),
                                        match.captured(3).toDouble(), match.captured(4).toDouble());
    if (frame.size.width < 1 || frame.size.height < 1)
        return std::nullopt;
    return frame;
}

pf::Ref<pf::Dictionary> storedConfiguration()
{
    return pf::UserDefaults::standard()->dictionaryForKey(VXAutoExpanderPanel::configurationKey());
}

// Snippets without a shortcut go last; shortcuts compare code unit by code
// unit, so capitals come before small letters.
bool snippetSortsBefore(const pf::Ref<VXExpansionSnippet>& a, const pf::Ref<VXExpansionSnippet>& b)
{
    const QString& x = a->abbreviation();
    const QString& y = b->abbreviation();
    // Two snippets without a shortcut compare as equal, which keeps the order strict; the stable
    // sort then leaves them as the library gave them.
    if (x.isEmpty() || y.isEmpty())
        return !x.isEmpty() && y.isEmpty();
    return QString::compare(x, y, Qt::CaseSensitive) < 0;
}

struct SoundChoice {
    const char* title;
    const char* name;
};
// A null title stands for the separator.
constexpr SoundChoice kSoundChoices[] = {{"None", ""},        {nullptr, nullptr},     {"Bell", "bell"},
                                         {"Ching", "chaching"}, {"Chamber", "chamber"}, {"Deep", "deep"},
                                         {"Type-Ping", "typeping"}, {"Typing", "typing"}};

// One slot for sharedPanel, setDefaultSoundName and the destructor, so that the sound can be
// changed without creating a panel.
VXAutoExpanderPanel*& sharedPanelSlot()
{
    static VXAutoExpanderPanel* panel = nullptr;
    return panel;
}

} // namespace

QString VXAutoExpanderPanel::autoExpanderStatusChangedNotificationName()
{
    return VXAutoExpanderPanelStatusChangedNotification;
}

VXAutoExpanderPanel* VXAutoExpanderPanel::sharedPanel()
{
    // Lives to the end of the process, as the library it reads.
    if (!sharedPanelSlot())
        sharedPanelSlot() = new VXAutoExpanderPanel();
    return sharedPanelSlot();
}

VXAutoExpanderPanel::VXAutoExpanderPanel(VXExpansionSnippetLibrary* library)
    : library_(library ? library : VXExpansionSnippetLibrary::sharedLibrary())
{
    // The observer captures this, so the destructor has to remove it.
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXExpansionSnippetLibrary::expansionSetChangedNotificationName(), nullptr,
        [this](const pf::Notification&) { expansionSetChanged(); });
    // Loads the sound ahead of the first expansion.
    expandSound();
}

VXAutoExpanderPanel::~VXAutoExpanderPanel()
{
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
    // A panel made apart from sharedPanel leaves the slot alone.
    if (sharedPanelSlot() == this)
        sharedPanelSlot() = nullptr;
}

// ---- the switch and the sound ----

bool VXAutoExpanderPanel::autoExpanderOn()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // The switch counts as on until a value has been stored.
    return !defaults->objectForKey(VXAutoExpanderOnKey) || defaults->boolForKey(VXAutoExpanderOnKey);
}

void VXAutoExpanderPanel::setAutoExpanderOn(bool on)
{
    pf::UserDefaults::standard()->setBoolForKey(on, VXAutoExpanderOnKey);
    // Posted after the value is stored, so that observers read the new state.
    pf::NotificationCenter::defaultCenter().postNotification(autoExpanderStatusChangedNotificationName(), nullptr);
}

QString VXAutoExpanderPanel::defaultSoundName()
{
    return pf::UserDefaults::standard()->stringForKey(defaultSoundNameKey());
}

void VXAutoExpanderPanel::setDefaultSoundName(const QString& name)
{
    // Clears only the shared panel's loaded sound; the slot is read directly so that no panel is
    // created for this.
    if (VXAutoExpanderPanel* panel = sharedPanelSlot())
        panel->clearExpandSound();
    pf::UserDefaults::standard()->setStringForKey(name, defaultSoundNameKey());
}

VXExpansionSound* VXAutoExpanderPanel::expandSound()
{
    // The flag is apart from the pointer because a name that yields no sound is a valid result too
    // and is not looked up again at each expansion.
    if (!expandSoundValid_) {
        expandSound_ = VXExpansionSound::soundNamed(defaultSoundName());
        if (expandSound_)
            expandSound_->setVolume(0.25);
        expandSoundValid_ = true;
    }
    return expandSound_.get();
}

void VXAutoExpanderPanel::clearExpandSound()
{
    expandSound_.reset();
    expandSoundValid_ = false;
}

void VXAutoExpanderPanel::didExpand()
{
    if (VXExpansionSound* sound = expandSound()) {
        // Stopped first so that quick expansions restart the sound instead of meeting one still
        // playing.
        sound->stop();
        sound->play();
    }
}

// ---- the menu ----

void VXAutoExpanderPanel::buildAutoExpanderMenu(pf::ui::Menu& menu, std::function<void()> createSnippet)
{
    // Each item is its command's row: its title and key.
    const auto add = [&menu](VXCommand command, std::function<void(pf::ui::MenuItem&)> action) {
        pf::ui::MenuItem* item = menu.addItemWithTitle(VXLocalizedString(VXCommandRowOf(command).title), std::move(action));
        item->keyEquivalent = VXCommandKeyEquivalent(command);
        return item;
    };
    pf::ui::MenuItem* toggle = add(VXCommand::ToggleAutoExpander, [this](pf::ui::MenuItem&) { toggleAutoExpander(); });
    // The mark shows the switch as it stands while the menu is built.
    toggle->state = autoExpanderOn() ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    pf::ui::MenuItem* create = add(VXCommand::CreateSnippetFromSelection, [createSnippet](pf::ui::MenuItem&) {
        if (createSnippet)
            createSnippet();
    });
    // Without a callback the item stays in the menu but cannot be chosen.
    create->enabled = bool(createSnippet);
    add(VXCommand::ConfigureAutoExpander, [this](pf::ui::MenuItem&) { configureAutoExpander(); });
}

void VXAutoExpanderPanel::toggleAutoExpander()
{
    setAutoExpanderOn(!autoExpanderOn());
    // The checkbox exists only once the window has been built; the switch works without it.
    if (onOffCheckbox_)
        onOffCheckbox_->setOn(autoExpanderOn());
}

// ---- the list ----

const std::vector<pf::Ref<VXExpansionSnippet>>& VXAutoExpanderPanel::snippets()
{
    // An empty optional means the list must be read again, while an empty vector is a library
    // without snippets. A reset destroys the vector, so a reference to it, or a bare snippet
    // pointer from it, should not be kept across one.
    if (!snippets_) {
        snippets_ = library_->loadSnippets();
        std::stable_sort(snippets_->begin(), snippets_->end(), snippetSortsBefore);
    }
    return *snippets_;
}

void VXAutoExpanderPanel::expansionSetChanged()
{
    // Taken before the reset, since the selected row means something only in the old order; the
    // reference keeps the snippet alive once the list lets go of it.
    const pf::Ref<VXExpansionSnippet> selected(selectedExpansionItem());
    snippets_.reset();
    if (!itemsTable_)
        return;
    itemsTable_->reloadData();
    // The same snippet stays chosen wherever the change moved it; the
    // fields are left alone then, so a value being typed stays.
    selectSnippetRow(selected.get());
    // The chosen snippet is gone from the library, so the editor gives way to the notice.
    if (selected && !selectedExpansionItem())
        adjustToSelectedExpansionItem();
}

VXExpansionSnippet* VXAutoExpanderPanel::selectedExpansionItem()
{
    if (!itemsTable_ || itemsTable_->selection().empty())
        return nullptr;
    const uint64_t row = *itemsTable_->selection().begin();
    // Row 0 is the heading, and a row past the end can be left from a longer list.
    if (row == 0 || row > snippets().size())
        return nullptr;
    return snippets()[row - 1].get();
}

std::optional<uint64_t> VXAutoExpanderPanel::indexOfSnippet(const VXExpansionSnippet* snippet)
{
    if (!snippet)
        return std::nullopt;
    const auto& list = snippets();
    // Compared by identification, because a reload may give new objects for the same snippets. The
    // answer counts from 0 in the list; selectSnippetRow adds 1 for the heading.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->identification() == snippet->identification())
            return uint64_t(i);
    return std::nullopt;
}

uint64_t VXAutoExpanderPanel::rowCountInTableView(VXNewTableView&) { return snippets().size() + 1; }

double VXAutoExpanderPanel::rowHeightForRowIndexFittingWidthTableView(uint64_t row, double, VXNewTableView&)
{
    return row == 0 ? kHeaderRowHeight : kSnippetRowHeight;
}

std::unique_ptr<VXNewTableViewCellView> VXAutoExpanderPanel::cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table)
{
    const double height = rowHeightForRowIndexFittingWidthTableView(row, 200, table);
    auto cell = std::make_unique<VXNewTableViewCellView>(pf::makeRect(0, 0, 200, height));
    cell->setIsRTL(table.isRTL());
    if (row == 0) {
        cell->setContentView(std::make_unique<VXFileBrowserFolderListItemView>(
            pf::makeRect(0, 0, 200, height), VXLocalizedString("Snippets"), true));
    } else if (row <= snippets().size()) {
        cell->setContentView(VXExpansionSnippetView::viewWithAutoExpansionItem(snippets()[row - 1].get()));
    }
    return cell;
}

uint64_t VXAutoExpanderPanel::indentLevelForRowTableView(uint64_t row, VXNewTableView&) { return row == 0 ? 0 : 1; }

VXIndexSet VXAutoExpanderPanel::filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&)
{
    // The heading cannot be chosen, and of several rows the first is kept: {2, 5} becomes {2}, and
    // {0} becomes nothing.
    if (proposed.empty() || *proposed.begin() == 0)
        return {};
    return {*proposed.begin()};
}

void VXAutoExpanderPanel::tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet&, const VXIndexSet&)
{
    adjustToSelectedExpansionItem();
}

void VXAutoExpanderPanel::selectSnippetRow(const VXExpansionSnippet* snippet)
{
    if (!itemsTable_)
        return;
    const std::optional<uint64_t> index = indexOfSnippet(snippet);
    // A snippet that is not in the list, or null, clears the selection.
    itemsTable_->setSelection(index ? VXIndexSet{*index + 1} : VXIndexSet{});
    if (index)
        itemsTable_->scrollToShowRowAtIndex(*index + 1);
}

// ---- the editor ----

bool VXAutoExpanderPanel::secondaryViewOn() const { return secondaryView_ && secondaryView_->superview(); }

void VXAutoExpanderPanel::setSecondaryViewOn(bool on)
{
    if (!secondaryViewContainer_)
        return;
    // One of the two is always parked, the other shown.
    pf::ui::View* wanted = on ? secondaryView_ : secondaryBlocker_;
    pf::ui::View* other = on ? secondaryBlocker_ : secondaryView_;
    // Holds the view taken out until the parked one has been moved in, since parkedView_ owns only
    // one at a time.
    std::unique_ptr<pf::ui::View> removed;
    if (other->superview())
        removed = other->removeFromSuperview();
    // Nothing moves when the wanted view is already shown, so a repeated call changes nothing.
    if (!wanted->superview() && parkedView_) {
        // The container may have been resized while the view was parked, so it is fitted again
        // before it is shown.
        parkedView_->setFrame(secondaryViewContainer_->bounds());
        secondaryViewContainer_->addSubview(std::move(parkedView_));
    }
    if (removed)
        parkedView_ = std::move(removed);
}

void VXAutoExpanderPanel::adjustToSelectedExpansionItem()
{
    if (!window_)
        return;
    VXExpansionSnippet* snippet = selectedExpansionItem();
    setSecondaryViewOn(snippet != nullptr);
    deleteItemButton_->setEnabled(snippet != nullptr);
    // The fields are emptied without a selection, so that the hidden editor keeps nothing of the
    // last snippet.
    textField_->setStringValue(snippet ? snippet->text() : QString());
    labelField_->setStringValue(snippet ? snippet->label() : QString());
    abbreviationField_->setStringValue(snippet ? snippet->abbreviation() : QString());
}

// Run before the selection or the window goes away, for a field that still has the focus and has
// not reported the end of its editing.
void VXAutoExpanderPanel::endEditing()
{
    VXExpansionSnippet* snippet = selectedExpansionItem();
    if (!snippet || !window_)
        return;
    if (textField_->stringValue() != snippet->text())
        textFieldAction();
    // Asked for again after each action, because storing reloads the list and the earlier pointer
    // may no longer be valid.
    snippet = selectedExpansionItem();
    if (snippet && labelField_->stringValue() != snippet->label())
        labelFieldAction();
    snippet = selectedExpansionItem();
    if (snippet && abbreviationField_->stringValue() != snippet->abbreviation())
        abbreviationFieldAction();
}

void VXAutoExpanderPanel::addNewSnippet(VXExpansionSnippet* snippet)
{
    // The field in use belongs to the snippet chosen now, so it is dealt with before the selection
    // moves to the new one.
    endEditing();
    library_->storeSnippet(snippet);
    // The store announced the change: the list is read again.
    snippets_.reset();
    if (itemsTable_)
        itemsTable_->reloadData();
    // Found by identification in the new list; an empty shortcut puts it among the snippets at the
    // end.
    selectSnippetRow(snippet);
    adjustToSelectedExpansionItem();
}

void VXAutoExpanderPanel::modifyCurrentSnippet(const std::function<void(VXExpansionSnippet&)>& change)
{
    VXExpansionSnippet* selected = selectedExpansionItem();
    if (!selected)
        return;
    // The list's own reference goes with the reset below, and the snippet is still needed for
    // storing and for finding its new row.
    const pf::Ref<VXExpansionSnippet> snippet(selected);
    change(*snippet);
    library_->storeSnippet(snippet.get());
    snippets_.reset();
    if (itemsTable_)
        itemsTable_->reloadData();
    // A changed shortcut can move the snippet: with "b" and "d" listed, turning "b" into "e" takes
    // it from row 1 to row 2.
    selectSnippetRow(snippet.get());
    adjustToSelectedExpansionItem();
}

void VXAutoExpanderPanel::addItemButtonAction()
{
    const pf::Ref<VXExpansionSnippet> snippet =
        VXExpansionSnippet::snippetWithAbbreviationLabelText(QString(), QString(), QString());
    addNewSnippet(snippet.get());
}

void VXAutoExpanderPanel::newSnippetWithText(const QString& text)
{
    // Comes first because the table made with the window is what can select the new snippet.
    showPanel();
    const pf::Ref<VXExpansionSnippet> snippet = VXExpansionSnippet::snippetWithAbbreviationLabelText(QString(), QString(), text);
    addNewSnippet(snippet.get());
}

void VXAutoExpanderPanel::deleteItemButtonAction()
{
    endEditing();
    // Asked for after endEditing, which can reload the list. The reference keeps the snippet
    // through the alert.
    const pf::Ref<VXExpansionSnippet> snippet(selectedExpansionItem());
    if (!snippet)
        return;
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("Delete Snippet?");
    alert.informativeText = VXLocalizedString("Are you sure you want to delete this snippet?");
    alert.buttons = {VXLocalizedString("Delete Snippet"), VXLocalizedString("Cancel")};
    // 0 is the first button, Delete Snippet.
    if (alert.runModal(window_.get()) != 0)
        return;
    // Read before the deletion, as a reload caused by it may clear the selection.
    const uint64_t row = *itemsTable_->selection().begin();
    library_->deleteSnippet(snippet.get());
    snippets_.reset();
    itemsTable_->reloadData();
    // The row the snippet stood in goes to the one below it, or to the last
    // snippet when it was the last.
    itemsTable_->setSelection({});
    // With three snippets, deleting row 3 leaves two and selects row 2, while deleting row 1
    // selects row 1 again.
    if (!snippets().empty())
        itemsTable_->setSelection({std::min<uint64_t>(row, snippets().size())});
    adjustToSelectedExpansionItem();
}

void VXAutoExpanderPanel::textFieldAction()
{
    const QString text = textField_->stringValue();
    modifyCurrentSnippet([&](VXExpansionSnippet& snippet) { snippet.setText(text); });
}

void VXAutoExpanderPanel::labelFieldAction()
{
    const QString label = labelField_->stringValue();
    modifyCurrentSnippet([&](VXExpansionSnippet& snippet) { snippet.setLabel(label); });
}

void VXAutoExpanderPanel::abbreviationFieldAction()
{
    VXExpansionSnippet* selected = selectedExpansionItem();
    if (!selected)
        return;
    const QString value = abbreviationField_->stringValue();
    // The match is exact, so "Sig" and "sig" can stand side by side. The snippet itself is
    // skipped, or its own shortcut would count as taken.
    for (const auto& other : snippets()) {
        if (other->identification() == selected->identification() || other->abbreviation() != value)
            continue;
        pf::ui::Alert alert;
        alert.style = pf::ui::Alert::Style::Warning;
        alert.messageText = VXLocalizedString("Shortcut Already Used");
        alert.informativeText =
            VXLocalizedString("The shortcut \"%1\" is used by another snippet. Please choose a different shortcut.").arg(value);
        alert.buttons = {VXLocalizedString("OK")};
        alert.runModal(window_.get());
        // Puts the stored shortcut back in the field and selects it, ready for another try; the
        // refused value is not stored.
        adjustToSelectedExpansionItem();
        abbreviationField_->selectText();
        return;
    }
    modifyCurrentSnippet([&](VXExpansionSnippet& snippet) { snippet.setAbbreviation(value); });
}

void VXAutoExpanderPanel::onOffCheckbox() { setAutoExpanderOn(onOffCheckbox_->isOn()); }

void VXAutoExpanderPanel::soundsPopupMenu()
{
    pf::ui::MenuItem* item = soundsPopup_->selectedItem();
    // None carries an empty name, which is stored like the others and plays nothing here.
    const QString name = item ? pf::stringValue(item->representedObject) : QString();
    if (!name.isEmpty()) {
        // A preview of the chosen sound, at its own volume.
        if (std::unique_ptr<VXExpansionSound> preview = VXExpansionSound::soundNamed(name))
            preview->play();
    }
    setDefaultSoundName(name);
    // Needed for a panel that is not the shared one, which setDefaultSoundName does not reach.
    clearExpandSound();
}

int VXAutoExpanderPanel::soundItemIndex(const QString& name) const
{
    for (int i = 0; i < soundsPopup_->numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = soundsPopup_->itemAtIndex(i);
        // Separators are passed over because they have no name of their own.
        if (item && !item->isSeparator && pf::stringValue(item->representedObject) == name)
            return i;
    }
    return -1;
}

void VXAutoExpanderPanel::setupSoundsPopupMenu()
{
    soundsPopup_->removeAllItems();
    for (const SoundChoice& choice : kSoundChoices) {
        if (!choice.title) {
            soundsPopup_->menu().addSeparator();
            continue;
        }
        pf::ui::MenuItem* item = soundsPopup_->menu().addItemWithTitle(VXLocalizedString(choice.title));
        // The item carries the name that gets stored, apart from the title, which is translated.
        item->representedObject = pf::str(QString::fromLatin1(choice.name));
    }
}

// ---- the split ----

double VXAutoExpanderPanel::constrainSplitPosition(double proposed, double total, double dividerThickness)
{
    return VXSplitView::constrainLeadingExtent(proposed, total, dividerThickness, kMinimumListWidth,
                                               kMinimumEditorWidth);
}

pf::ui::View* VXAutoExpanderPanel::listPane() const
{
    // The list stands at the right in a right-to-left interface.
    return mainSplit_ ? mainSplit_->leadingPane(rtl_) : nullptr;
}

double VXAutoExpanderPanel::listPaneWidth() const
{
    const pf::ui::View* pane = listPane();
    return pane ? pane->frame().size.width : 0;
}

void VXAutoExpanderPanel::recordMainSplitRatio()
{
    const double width = mainSplit_ ? mainSplit_->bounds().size.width : 0;
    // Without a width the last ratio is kept, which also avoids dividing by zero.
    if (width > 0)
        lastMainSplitProportion_ = listPaneWidth() / width;
}

// ---- the window ----

void VXAutoExpanderPanel::makeWindow()
{
    // Read before anything is placed, because the frames and the order of the panes below depend
    // on it.
    rtl_ = pf::ui::Appearance::interfaceIsRTL();
    const double w = kExpanderPanelWidth, h = kExpanderPanelHeight;
    window_ = std::make_unique<pf::ui::Window>(
        pf::makeRect(0, 0, w, h), pf::ui::Window::Titled | pf::ui::Window::Closable | pf::ui::Window::Resizable,
        VXLocalizedString("Auto Expander"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, w, h));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    // Mirrors a frame for right-to-left: the add button at x 10, 28 wide, moves to 640 - 10 - 28 =
    // 602.
    const auto place = [this, w](double x, double y, double width, double height) {
        return pf::makeRect(rtl_ ? w - x - width : x, y, width, height);
    };

    // The options bar along the bottom: add and delete, the switch, the sound.
    auto options = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, w, kOptionsBarHeight));
    options->setBackgroundColorType(29);
    pf::ui::View* bar = content->addSubview(std::move(options));
    // addSubview takes ownership, so the members kept here only point into the window's views.
    addItemButton_ = static_cast<VXBlockBasedButton*>(bar->addSubview(
        VXMakePanelButton(place(10, 10, 28, 24), QStringLiteral("+"), false, [this] { addItemButtonAction(); })));
    addItemButton_->setToolTip(VXLocalizedString("Add Snippet"));
    deleteItemButton_ = static_cast<VXBlockBasedButton*>(bar->addSubview(
        VXMakePanelButton(place(42, 10, 28, 24), QStringLiteral("−"), false, [this] { deleteItemButtonAction(); })));
    deleteItemButton_->setToolTip(VXLocalizedString("Delete Snippet"));
    auto box = std::make_unique<VXCheckboxButton>(place(90, 11, 200, 22), VXLocalizedString("Enable Auto Expander"));
    box->setAction([this](VXBlockBasedButton&) { onOffCheckbox(); });
    onOffCheckbox_ = static_cast<VXCheckboxButton*>(bar->addSubview(std::move(box)));
    auto popup = std::make_unique<pf::ui::PopUpButton>(place(w - 170, 10, 160, 24));
    popup->action = [this](pf::ui::PopUpButton&) { soundsPopupMenu(); };
    soundsPopup_ = static_cast<pf::ui::PopUpButton*>(bar->addSubview(std::move(popup)));

    // The list beside the editor.
    const double paneHeight = h - kOptionsBarHeight;
    mainSplit_ = static_cast<VXSplitView*>(
        content->addSubview(std::make_unique<VXSplitView>(pf::makeRect(0, kOptionsBarHeight, w, paneHeight), true)));
    auto listScroll = std::make_unique<pf::ui::ScrollView>(pf::makeRect(0, 0, kDefaultSplitPosition, paneHeight));
    itemsTable_ = static_cast<VXNewTableView*>(
        listScroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, kDefaultSplitPosition, 10))));
    itemsTable_->setIsRTL(rtl_);
    itemsTable_->setDataSource(this);
    const double editorWidth = w - kDefaultSplitPosition;
    auto container = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, editorWidth, paneHeight));
    secondaryViewContainer_ = container.get();
    // Panes are added from left to right, so the order turns round to put the list at the right.
    if (rtl_) {
        mainSplit_->addPane(std::move(container));
        mainSplit_->addPane(std::move(listScroll));
    } else {
        mainSplit_->addPane(std::move(listScroll));
        mainSplit_->addPane(std::move(container));
    }
    mainSplit_->limitLeadingPane(rtl_, [](double proposed, double total) {
        return constrainSplitPosition(proposed, total, VXSplitView::kDividerThickness);
    });
    itemsTable_->viewDidMoveToSuperview();

    // The editor: text, label and shortcut, labels before the fields; y
    // grows upwards, so the first row is the highest.
    auto editor = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, editorWidth, paneHeight));
    const auto editorPlace = [this, editorWidth](double x, double y, double width, double height) {
        return pf::makeRect(rtl_ ? editorWidth - x - width : x, y, width, height);
    };
    // Each row ties a field member to the action that stores it, so one loop builds all three.
    const struct {
        const char* label;
        pf::ui::TextField** field;
        void (VXAutoExpanderPanel::*action)();
    } rows[] = {{"Shortcut:", &abbreviationField_, &VXAutoExpanderPanel::abbreviationFieldAction},
                {"Text:", &textField_, &VXAutoExpanderPanel::textFieldAction},
                {"Label:", &labelField_, &VXAutoExpanderPanel::labelFieldAction}};
    // The pane is 400 - 44 = 356 high, so the rows stand at y 306, 266 and 226.
    double y = paneHeight - 50;
    for (const auto& row : rows) {
        editor->addSubview(std::make_unique<VXLabelView>(editorPlace(16, y, 80, 24), VXLocalizedString(row.label), 13, false));
        auto field = std::make_unique<pf::ui::TextField>(editorPlace(100, y, editorWidth - 120, 24));
        field->setRightToLeft(rtl_);
        // Copied out because the table of rows is gone when the field later reports.
        const auto action = row.action;
        pf::ui::TextField* raw = field.get();
        field->didEndEditing = [this, action, raw] {
            // Only a changed value is stored (the focus leaving an
            // untouched field stores nothing).
            VXExpansionSnippet* snippet = selectedExpansionItem();
            if (!snippet)
                return;
            const QString value = raw->stringValue();
            const QString stored = raw == textField_ ? snippet->text()
                                   : raw == labelField_ ? snippet->label()
                                                        : snippet->abbreviation();
            if (value != stored)
                (this->*action)();
        };
        *row.field = static_cast<pf::ui::TextField*>(editor->addSubview(std::move(field)));
        y -= 40;
    }
    secondaryView_ = editor.get();
    // Starts parked with the notice shown, which is the state setSecondaryViewOn expects: one view
    // in the container, the other in parkedView_.
    parkedView_ = std::move(editor);
    auto blocker = std::make_unique<VXLabelView>(pf::makeRect(0, 0, editorWidth, paneHeight),
                                                 VXLocalizedString("No Snippet Selected"), 13, false);
    secondaryBlocker_ = blocker.get();
    blocker->setFrame(secondaryViewContainer_->bounds());
    secondaryViewContainer_->addSubview(std::move(blocker));

    // Both ways of leaving the window go through endEditing first, since the focused field may
    // hold a value not yet stored.
    VXAnswerReturnAndEscape(*window_, nullptr, [this] {
        endEditing();
        window_->orderOut();
    });
    window_->shouldClose = [this] {
        endEditing();
        return true;
    };

    // What the new window shows first.
    setupSoundsPopupMenu();
    itemsTable_->reloadData();
    // The menu is filled before it is searched. An unknown stored name gives -1, which becomes 0,
    // the item None.
    soundsPopup_->selectItemAtIndex(std::max(0, soundItemIndex(defaultSoundName())));
    onOffCheckbox_->setOn(autoExpanderOn());
    adjustToSelectedExpansionItem();

    // The frame and the split of the last run under the same screens.
    std::optional<pf::Rect> frame;
    if (const pf::Ref<pf::Dictionary> stored = storedConfiguration()) {
        // Frames are keyed by the screen arrangement, so each arrangement has its own; the split's
        // ratio is one entry for all.
        frame = panelFrameFromString(pf::stringValue(stored->objectForKey(VXCurrentScreenConfigurationKey())));
        if (stored->objectForKey(mainSplitRatioKey()))
            lastMainSplitProportion_ = pf::doubleValue(stored->objectForKey(mainSplitRatioKey()));
    }
    if (frame)
        window_->setContentRect(*frame);
    else
        VXCentreWindowOnMainScreen(*window_);
    // Taken after the frame is set, so that the ratio applies to the width the split has then.
    const double splitWidth = mainSplit_->bounds().size.width;
    // A ratio of 0.4 over 640 gives a list 256 wide; without a ratio the default width is used. In
    // right-to-left the divider's place counts from the left, so the list and the divider are
    // taken off the whole.
    const double listWidth = lastMainSplitProportion_ > 0 ? lastMainSplitProportion_ * splitWidth : kDefaultSplitPosition;
    mainSplit_->setPositionOfDivider(rtl_ ? splitWidth - VXSplitView::kDividerThickness - listWidth : listWidth);
}

void VXAutoExpanderPanel::showPanel()
{
    if (!window_)
        makeWindow();
    // Each showing reads the library again, also when the window was built before.
    snippets_.reset();
    itemsTable_->reloadData();
    window_->makeKeyAndShow();
}

void VXAutoExpanderPanel::saveConfiguration()
{
    // A panel that was never shown has no frame or ratio to save, and the stored ones stay.
    if (!window_)
        return;
    const pf::Ref<pf::Dictionary> stored = storedConfiguration();
    // Starts from the stored entries, so the frames of other screen arrangements survive.
    pf::Ref<pf::MutableDictionary> configuration = stored ? stored->mutableCopy() : pf::make<pf::MutableDictionary>();
    configuration->setObjectForKey(pf::str(pf::stringFromRect(window_->contentRect())), VXCurrentScreenConfigurationKey());
    recordMainSplitRatio();
    configuration->setObjectForKey(pf::numDouble(lastMainSplitProportion_), mainSplitRatioKey());
    pf::UserDefaults::standard()->setObjectForKey(configuration, configurationKey());
}
