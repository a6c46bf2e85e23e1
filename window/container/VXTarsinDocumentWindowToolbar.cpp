// The window's toolbar items: the paragraph's alignment and direction
// buttons, which act on the current pane's paragraph, and the image items,
// each a command of the menus or a pull-down menu of them. The paragraph
// buttons follow the window's status (the editing block, the selection)
// through the paragraph toolbar controller. The person chooses the items,
// and whether they show their pictures, their labels or both, from the
// row's context menu; the choices are kept in the settings.
#include "window/container/VXTarsinDocumentWindow.h"

#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "controls/buttons/VXToolbarItem.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/controls/VXParagraphToolbarController.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "attributes/interface/VXLocalization.h"
#include "window/views/VXCommandTable.h"
#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Builds the toolbar row from the names kept in the settings and ties each item to an action and a
// validation. makeToolbarItems empties the row and has makeToolbarItem fill it name by name, then
// hands the two paragraph buttons to a new controller. The actions are also kept by identifier in
// toolbarItemActions_, so the overflow menu can run an item that has no room in the row. The
// setters for items and display mode only write the settings and post a notification; the row
// changes when makeToolbarItems runs again. Actions and validations look up the current pane, the
// owner and the command runner when they are called, so a change of these needs no rebuild.
constexpr double kToolbarDirectionButtonWidth = 30;
// How often the row looks whether the clipboard changed (a count, read
// without asking the clipboard's owner).
constexpr double kClipboardWatchSeconds = 0.5;

} // namespace

// Mode 0 is tracking off; on and paused both show the strong pen.
bool VXTarsinDocumentWindow::trackingOn() { return trackChangesMode() != 0; }

namespace {

// The person's choice of items, their names apart by spaces.
const QString kToolbarItemsKey = QStringLiteral("TarsinDocumentToolbarItems");
// What the items show: one of the names below; none is pictures only.
const QString kToolbarDisplayModeKey = QStringLiteral("TarsinDocumentToolbarDisplayMode");

// Ties a display mode to the word kept in the settings and to the context menu command that picks
// it.
struct DisplayModeChoice {
    VXToolbarDisplayMode mode;
    const char* stored;
    VXCommand command;
};
// The order here is the order in the context menu. The words are matched against what is already
// in the settings, so after renaming one, a choice stored under the old word reads as pictures
// only.
constexpr DisplayModeChoice kDisplayModes[] = {
    {VXToolbarDisplayMode::IconAndText, "icon-and-text", VXCommand::ToolbarShowIconAndText},
    {VXToolbarDisplayMode::IconOnly, "icon", VXCommand::ToolbarShowIconOnly},
    {VXToolbarDisplayMode::TextOnly, "text", VXCommand::ToolbarShowTextOnly},
};

struct ImageItem {
    // The key that joins the settings, the action tables, the menu maker and the owner's
    // validation. It must hold no space, because the chosen names are stored in one string split
    // at spaces.
    const char* identifier;
    const char* image;
    // Looked up through VXLocalizedString when used; it names the item in the row, in the context
    // menu and in the overflow menu.
    const char* label;
    // Serves both as the tool tip and as the accessible name, which matters where the row shows
    // pictures only.
    const char* tip;
    // Pops up the menu its maker gives rather than acting.
    bool menu;
};

// The image items, in the order the row's context menu offers them after
// the paragraph's buttons (the window's own).
constexpr ImageItem kImageItems[] = {
    {"full-screen", "doc_toolbar_full_screen", "Full Screen", "Full Screen", false},
    {"print", "doc_toolbar_print", "Print", "Print", false},
    {"save", "doc_toolbar_save", "Save", "Save", false},
    {"export", "doc_toolbar_export", "Export", "Export", true},
    {"find", "doc_toolbar_search", "Find", "Find and Replace", false},
    {"sort", "doc_toolbar_sort", "Sort", "Sort", true},
    {"undo", "doc_toolbar_undo", "Undo", "Undo", false},
    {"redo", "doc_toolbar_redo", "Redo", "Redo", false},
    {"cut", "doc_toolbar_cut", "Cut", "Cut", false},
    {"paste", "doc_toolbar_paste", "Paste", "Paste", false},
    {"copy", "doc_toolbar_copy", "Copy", "Copy", false},
    {"toggle-palettes", "doc_toolbar_toggle_palettes", "Palettes", "Show/Hide palettes", false},
    {"spelling", "doc_toolbar_spell_check", "Spelling", "Check spelling", false},
    {"insert-image", "doc_toolbar_insert_image", "Image", "Insert an image", false},
    {"insert-text-box", "doc_toolbar_insert_text_box", "Text Box", "Insert a text box", false},
    {"insert-hyperlink", "doc_toolbar_insert_hyperlink", "Hyperlink", "Insert a Hyperlink", false},
    {"insert-equation", "doc_toolbar_insert_equation", "Equation", "Insert an Equation", false},
    {"insert-table", "doc_toolbar_insert_table", "Table", "Insert a table", false},
    {"autotitle", "doc_toolbar_insert_autotitle", "Auto-title", "Insert a heading", true},
    {"note", "doc_toolbar_insert_note", "Footnote", "Insert a footnote", true},
    {"bookmark", "doc_toolbar_insert_bookmark", "Bookmark", "Insert a bookmark", false},
    {"date", "doc_toolbar_insert_date", "Date", "Insert date stamp", false},
    {"reference", "doc_toolbar_insert_reference", "Reference", "Insert a cross-reference", false},
    {"break", "doc_toolbar_insert_break", "Break", "Insert a break", true},
    {"annotation", "doc_toolbar_add_annotation", "Comment", "Add Comment", false},
    {"track-changes", "doc_toolbar_track_changes_n", "Changes", "Track Changes", false},
    {"show", "doc_toolbar_show", "Show", "Show", true},
    {"reference-inspector", "doc_toolbar_reference_inspector", "Inspector", "Citation Inspector", false},
};

// The items that are a command of the pane's Edit menu, acting and
// validated as there. The spelling item finds the next misspelling in one
// press; the Edit menu's Spelling… opens the panel that corrects it.
struct EditCommandItem {
    const char* identifier;
    VXCommand command;
};
// An identifier must be spelled as in kImageItems: makeToolbarItem matches the two by text, and an
// entry that matches no item has no effect.
constexpr EditCommandItem kEditCommandItems[] = {
    {"undo", VXCommand::Undo}, {"redo", VXCommand::Redo},   {"cut", VXCommand::Cut},
    {"copy", VXCommand::Copy}, {"paste", VXCommand::Paste}, {"spelling", VXCommand::NextMisspelling},
};

// The items whose command acts beyond the pane: the menu bar's builder
// runs them.
struct RunnerCommandItem {
    const char* identifier;
    VXCommand command;
};
// These go through toolbarCommandRunner_, so they stay disabled until a runner with a validate
// function is set.
constexpr RunnerCommandItem kRunnerCommandItems[] = {
    {"print", VXCommand::PrintDocument},
    {"save", VXCommand::SaveDocument},
    {"toggle-palettes", VXCommand::TogglePalettes},
};

// Gives null for "alignment" and "direction", which have no entry in the table, as well as for
// unknown names.
const ImageItem* imageItemNamed(const QString& identifier)
{
    for (const ImageItem& item : kImageItems)
        if (identifier == QLatin1String(item.identifier))
            return &item;
    return nullptr;
}

// The overflow button's menu, filled afresh as it opens: the items the row
// has no room for then, each enabled as its item is.
class ToolbarOverflowMenu : public pf::ui::Menu {
public:
    // The fill function made by makeToolbarOverflowButton captures the window, so the menu must
    // not be used after the window is gone.
    explicit ToolbarOverflowMenu(std::function<void(pf::ui::Menu&)> fill) : fill_(std::move(fill)) {}
    void update() override
    {
        // Without emptying first, each opening would add the same items once more.
        removeAllItems();
        fill_(*this);
    }

private:
    std::function<void(pf::ui::Menu&)> fill_;
};

// The two paragraph buttons are named here because they are not in kImageItems. An unknown
// identifier is returned as it stands, so a menu line is not left blank.
QString labelOfItem(const QString& identifier)
{
    if (identifier == QLatin1String("alignment"))
        return VXLocalizedString("Alignment");
    if (identifier == QLatin1String("direction"))
        return VXLocalizedString("Direction");
    const ImageItem* item = imageItemNamed(identifier);
    return item ? VXLocalizedString(item->label) : identifier;
}

} // namespace

// Built once, on the first call, and shared afterwards. It decides both which stored names are
// accepted and the order of the context menu.
const QStringList& VXTarsinDocumentWindow::toolbarAllowedItemIdentifiers()
{
    static const QStringList allowed = [] {
        QStringList ids = {QStringLiteral("alignment"), QStringLiteral("direction")};
        for (const ImageItem& item : kImageItems)
            ids.append(QString::fromLatin1(item.identifier));
        return ids;
    }();
    return allowed;
}

// The order counts: the list is compared as a whole with the chosen one, so the same names in
// another order are a choice of their own.
QStringList VXTarsinDocumentWindow::toolbarDefaultItemIdentifiers()
{
    return {QStringLiteral("alignment"),     QStringLiteral("direction"),  QStringLiteral("insert-table"),
            QStringLiteral("find"),          QStringLiteral("track-changes"), QStringLiteral("annotation"),
            QStringLiteral("show"),          QStringLiteral("full-screen")};
}

// The result is never empty. A stored "find bogus find print" gives find and print, since unknown
// and repeated names are dropped; "bogus" alone gives the default items.
QStringList VXTarsinDocumentWindow::toolbarItemIdentifiers()
{
    QStringList chosen;
    const QString stored = pf::UserDefaults::standard()->stringForKey(kToolbarItemsKey);
    for (const QString& name : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (toolbarAllowedItemIdentifiers().contains(name) && !chosen.contains(name))
            chosen.append(name);
    return chosen.isEmpty() ? toolbarDefaultItemIdentifiers() : chosen;
}

// An empty list means the default items, not an empty row; the context menu's restore command
// relies on this.
void VXTarsinDocumentWindow::setToolbarItemIdentifiers(const QStringList& identifiers)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // The default choice is kept as no entry at all, so a person who never chose, or went back to
    // the default, gets whatever toolbarDefaultItemIdentifiers returns.
    if (identifiers.isEmpty() || identifiers == toolbarDefaultItemIdentifiers())
        defaults->removeObjectForKey(kToolbarItemsKey);
    else
        defaults->setStringForKey(identifiers.join(QLatin1Char(' ')), kToolbarItemsKey);
    defaults->synchronize();
    // Posted after the setting is written, so an observer that calls toolbarItemIdentifiers reads
    // the new choice. It is posted even when the choice is the same as before.
    pf::NotificationCenter::defaultCenter().postNotification(toolbarItemsChangedNotification(), nullptr);
}

VXToolbarDisplayMode VXTarsinDocumentWindow::toolbarDisplayMode()
{
    const QString stored = pf::UserDefaults::standard()->stringForKey(kToolbarDisplayModeKey);
    // A missing or unknown word matches no entry and falls through to pictures only.
    for (const DisplayModeChoice& choice : kDisplayModes)
        if (stored == QLatin1String(choice.stored))
            return choice.mode;
    // Pictures only: the row stands beside the menu bar, where room is short.
    return VXToolbarDisplayMode::IconOnly;
}

void VXTarsinDocumentWindow::setToolbarDisplayMode(VXToolbarDisplayMode mode)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    for (const DisplayModeChoice& choice : kDisplayModes)
        if (choice.mode == mode) {
            // Pictures only is what toolbarDisplayMode gives without an entry, so choosing it
            // removes the entry instead of storing "icon".
            if (mode == VXToolbarDisplayMode::IconOnly)
                defaults->removeObjectForKey(kToolbarDisplayModeKey);
            else
                defaults->setStringForKey(QString::fromLatin1(choice.stored), kToolbarDisplayModeKey);
        }
    defaults->synchronize();
    pf::NotificationCenter::defaultCenter().postNotification(toolbarItemsChangedNotification(), nullptr);
}

void VXTarsinDocumentWindow::setToolbarItemMenuMaker(ToolbarMenuMaker maker)
{
    toolbarMenuMaker_ = std::move(maker);
    // Pull-down items are left out of the row while there is no maker, so a new maker calls for
    // building the whole row, not just validating it.
    makeToolbarItems();
}

void VXTarsinDocumentWindow::setToolbarCommandRunner(ToolbarCommandRunner runner)
{
    toolbarCommandRunner_ = std::move(runner);
    // The items read toolbarCommandRunner_ when pressed or validated, so a new runner needs only
    // another validation.
    validateToolbarItems();
}

// Makes the whole row anew. Either toolbar_ or shownToolbar_ must be set, because the old items
// are removed from whichever of them holds the row.
void VXTarsinDocumentWindow::makeToolbarItems()
{
    // The controller is about to be replaced, so its enabled state is carried over to the new one;
    // a rebuild during an editing block thus leaves the paragraph buttons off. The first build
    // starts enabled.
    const bool paragraphEnabled = !paragraphToolbarController_ || paragraphToolbarController_->isEnabled();
    // The controller was given pointers to buttons of the old row, so it goes before
    // removeAllItems takes them away.
    paragraphToolbarController_.reset();
    toolbar_ ? toolbar_->removeAllItems() : shownToolbar_->removeAllItems();
    // The overflow menu takes the first entry with a matching identifier, so entries of the old
    // row must not stay in front of the new ones.
    toolbarItemActions_.clear();
    documentToolbar()->setContextMenuMaker([this] { return makeToolbarContextMenu(); });
    for (const QString& identifier : toolbarItemIdentifiers())
        makeToolbarItem(identifier);
    VXNormalToolbar* toolbar = documentToolbar();
    // Gives null for a paragraph button the person has not chosen; the controller is then made
    // without it.
    const auto button = [toolbar](const char* identifier) -> pf::ui::View* {
        VXToolbarItem* item = toolbar->toolbarItemWithIdentifier(QString::fromLatin1(identifier));
        return item ? item->view() : nullptr;
    };
    // The casts rest on makeToolbarItem putting exactly these two types under these two
    // identifiers. Change one side and the other must follow; a null passes through unchanged.
    paragraphToolbarController_ = std::make_unique<VXParagraphToolbarController>(
        static_cast<VXDirectionButton*>(button("direction")),
        static_cast<VXParagraphAlignmentButton*>(button("alignment")), this);
    paragraphToolbarController_->setEnabled(paragraphEnabled);
    if (currentAspect_)
        paragraphToolbarController_->adjust();
    validateToolbarItems();
    // Made on the first build only; later builds keep the running timer. It validates the items
    // when the clipboard's count differs from the one seen last, which lets Paste turn on after a
    // copy made elsewhere.
    if (!clipboardWatchTimer_)
        clipboardWatchTimer_ = pf::ui::Timer::scheduled(kClipboardWatchSeconds, true, [this] {
            const int count = pf::ui::Pasteboard::general().changeCount();
            if (count != seenClipboardChangeCount_)
                validateToolbarItems();
        });
    // Other items may need another width, so a row already on show is laid out and drawn again.
    if (shownToolbar_) {
        layOutContent();
        shownToolbar_->setNeedsDisplay();
    }
}

void VXTarsinDocumentWindow::validateToolbarItems()
{
    // Taking the count here, and not in the timer, means a clipboard change already covered by
    // another validation does not cause a second one at the next tick.
    seenClipboardChangeCount_ = pf::ui::Pasteboard::general().changeCount();
    if (VXNormalToolbar* toolbar = documentToolbar())
        for (const auto& item : toolbar->items())
            item->validate();
}

void VXTarsinDocumentWindow::makeToolbarOverflowButton()
{
    auto button = std::make_unique<VXToolbarItemContentView>(QString(), VXToolbarItemContentView::SizeModeSmall, false);
    button->setLabel(QStringLiteral("\u00bb"));
    // The button has no image, only the character set above, so it shows text whatever mode the
    // person chose for the row.
    button->setDisplayMode(VXToolbarDisplayMode::TextOnly);
    button->setItemMenu(std::make_unique<ToolbarOverflowMenu>([this](pf::ui::Menu& menu) { fillToolbarOverflowMenu(menu); }));
    // Measured after the label and the display mode are set, since the size is that of the text.
    // The height is then held to that of the paragraph buttons.
    const pf::Size size = button->sizeForSizeMode(VXToolbarItemContentView::SizeModeSmall);
    button->setFrame(pf::makeRect(0, 0, size.width, std::min(size.height, VXParagraphAlignmentButton::Height)));
    button->setAccessibleName(VXLocalizedString("More Toolbar Items"));
    button->setToolTip(VXLocalizedString("More Toolbar Items"));
    documentToolbar()->setOverflowButton(std::move(button));
}

// Runs each time the overflow menu opens. Pull-down items become submenus, items with a recorded
// action become plain entries, and the others are passed over.
void VXTarsinDocumentWindow::fillToolbarOverflowMenu(pf::ui::Menu& menu)
{
    VXNormalToolbar* toolbar = documentToolbar();
    if (!toolbar)
        return;
    for (VXToolbarItem* item : toolbar->overflowItems()) {
        const QString identifier = item->identifier();
        // Validated now, so the isEnabled read below reflects the present pane and selection, not
        // the last time the row was checked.
        item->validate();
        const auto* view = dynamic_cast<const VXToolbarItemContentView*>(item->view());
        // An item counts as a pull-down when its view carries a menu. The cast gives null for the
        // alignment and direction buttons, whose views are of other types.
        if (view && view->itemMenu()) {
            // A pull-down item's entries, made again as its own button
            // makes them, each validated as it opens.
            std::unique_ptr<pf::ui::Menu> entries = toolbarMenuMaker_ ? toolbarMenuMaker_(identifier) : nullptr;
            // Without a maker, or with a maker that gives nothing, the item is left out so that no
            // empty submenu appears.
            if (!entries)
                continue;
            pf::ui::MenuItem* shown = menu.addItemWithTitle(item->label());
            shown->submenu = std::move(entries);
            shown->enabled = item->isEnabled();
            continue;
        }
        const auto found = std::find_if(toolbarItemActions_.begin(), toolbarItemActions_.end(),
                                        [&identifier](const auto& entry) { return entry.first == identifier; });
        // The alignment and direction buttons end here: makeToolbarItem records no action for
        // them, so they do not appear in the overflow menu.
        if (found == toolbarItemActions_.end())
            continue;
        // A copy, because a rebuild may clear toolbarItemActions_ between the opening of the menu
        // and the delayed call.
        const std::function<void()> action = found->second;
        pf::ui::MenuItem* shown = menu.addItemWithTitle(item->label(), [this, action](pf::ui::MenuItem&) {
            performLaterWhileOpen([this, action] {
                if (action)
                    action();
                validateToolbarItems();
            });
        });
        shown->enabled = item->isEnabled();
    }
}

std::unique_ptr<pf::ui::Menu> VXTarsinDocumentWindow::makeToolbarContextMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>(VXCommandTitle(VXCommand::ChooseToolbarItems));
    const QStringList shown = toolbarItemIdentifiers();
    // Walks the allowed items, not the chosen ones, so an item keeps its place in the menu
    // wherever it stands in the row.
    for (const QString& identifier : toolbarAllowedItemIdentifiers()) {
        // The row keeps one item at least: an empty one would hide, and with
        // it the way back.
        const bool on = shown.contains(identifier);
        pf::ui::MenuItem* item = menu->addItemWithTitle(labelOfItem(identifier), [this, identifier, on](pf::ui::MenuItem&) {
            // The item clicked may be one the toolbar drops: it goes once
            // the click is over.
            performLaterWhileOpen([this, identifier, on] {
                // The choice is read again when the change is made, since the setting may have
                // changed after the menu was built. With "find show" stored, clicking Print gives
                // "find show print", and clicking Find gives "show".
                QStringList ids = toolbarItemIdentifiers();
                if (on)
                    ids.removeAll(identifier);
                else if (!ids.contains(identifier))
                    ids.append(identifier);
                // An empty list would be taken as a request for the default items, so removing the
                // last item is dropped here as well, not only by the disabled entry.
                if (!ids.isEmpty())
                    setToolbarItemIdentifiers(ids);
            });
        });
        item->state = on ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
        // With one item in the row, that item's entry is checked and disabled while the others can
        // still be added.
        item->enabled = !(on && shown.size() == 1);
    }
    menu->addSeparator();
    pf::ui::MenuItem* restore = menu->addItemWithTitle(VXCommandTitle(VXCommand::RestoreDefaultToolbarItems),
        [this](pf::ui::MenuItem&) { performLaterWhileOpen([this] { setToolbarItemIdentifiers({}); }); });
    // Also enabled when the row has the default items in another order, since the lists are
    // compared in order.
    restore->enabled = shown != toolbarDefaultItemIdentifiers();
    menu->addSeparator();
    const VXToolbarDisplayMode current = toolbarDisplayMode();
    for (const DisplayModeChoice& choice : kDisplayModes) {
        const VXToolbarDisplayMode mode = choice.mode;
        pf::ui::MenuItem* item = menu->addItemWithTitle(VXCommandTitle(choice.command), [this, mode](pf::ui::MenuItem&) {
            performLaterWhileOpen([this, mode] { setToolbarDisplayMode(mode); });
        });
        item->state = mode == current ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    }
    return menu;
}

// Adds one item at the end of the row. A name without an entry in kImageItems, or a pull-down
// whose menu cannot be made, adds nothing.
void VXTarsinDocumentWindow::makeToolbarItem(const QString& identifier)
{
    VXNormalToolbar* toolbar = documentToolbar();
    // The paragraph buttons get no action or validation here; the paragraph toolbar controller,
    // made after the row is filled, looks after them.
    if (identifier == QLatin1String("alignment")) {
        auto alignment = std::make_unique<VXParagraphAlignmentButton>(
            pf::makeRect(0, 0, VXParagraphAlignmentButton::Width, VXParagraphAlignmentButton::Height));
        auto item = std::make_unique<VXToolbarItem>(identifier, std::move(alignment));
        item->setLabel(VXLocalizedString("Alignment"));
        toolbar->appendItem(std::move(item));
        return;
    }
    if (identifier == QLatin1String("direction")) {
        auto direction = std::make_unique<VXDirectionButton>(
            pf::makeRect(0, 0, kToolbarDirectionButtonWidth, VXParagraphAlignmentButton::Height));
        direction->setButtonAppearance(1);
        auto item = std::make_unique<VXToolbarItem>(identifier, std::move(direction));
        item->setLabel(VXLocalizedString("Direction"));
        item->setToolTip(VXLocalizedString("Paragraph Direction"));
        toolbar->appendItem(std::move(item));
        return;
    }
    const ImageItem* spec = imageItemNamed(identifier);
    if (!spec)
        return;
    std::unique_ptr<pf::ui::Menu> menu;
    if (spec->menu) {
        // Made before the view, so that an item without a menu can be dropped early. It joins the
        // row when setToolbarItemMenuMaker builds the row again.
        menu = toolbarMenuMaker_ ? toolbarMenuMaker_(identifier) : nullptr;
        if (!menu)
            return;
    }
    // What the image items do: each what its menu command does, and on
    // when that command is and the document lets it act. Each is named
    // out in its own lambda: the aspect's insertions are called directly.
    std::function<void()> action;
    // Left empty where the item has no condition of its own; the owner's answer then decides
    // alone.
    std::function<bool()> valid;
    // Called at once for each candidate name, and only the call whose name equals the identifier
    // sets the pair. The outer lambda may use references to the locals, but the stored ones copy
    // perform and validate, because they outlive this call.
    const auto insertion = [&](const char* name, auto perform, auto validate) {
        if (identifier != QLatin1String(name))
            return;
        action = [this, perform] {
            if (currentAspect_)
                perform(*currentAspect_);
        };
        // No pane means not valid, so the item is off and not merely without effect.
        valid = [this, validate] { return currentAspect_ && validate(*currentAspect_); };
    };
    using Aspect = VXDocumentAspect;
    insertion("insert-image", [](Aspect& a) { a.performInsertPicture(); },
              [](Aspect& a) { return a.validateInsertPicture(); });
    insertion("insert-hyperlink", [](Aspect& a) { a.performInsertHyperlink(); },
              [](Aspect& a) { return a.validateInsertHyperlink(); });
    insertion("insert-equation", [](Aspect& a) { a.performInsertEquation(); },
              [](Aspect& a) { return a.validateInsertEquation(); });
    insertion("bookmark", [](Aspect& a) { a.performInsertBookmark(); },
              [](Aspect& a) { return a.validateInsertBookmark(); });
    insertion("date", [](Aspect& a) { a.performInsertDate(); }, [](Aspect& a) { return a.validateInsertDate(); });
    insertion("reference", [](Aspect& a) { a.performInsertCrossReference(); },
              [](Aspect& a) { return a.validateInsertCrossReference(); });
    insertion("insert-text-box", [](Aspect& a) { a.performInsertTextBox(); },
              [](Aspect& a) { return a.validateInsertTextBox(); });
    insertion("reference-inspector", [](Aspect& a) { a.performInspectCitation(); },
              [](Aspect& a) { return a.validateInspectCitation(); });
    for (const EditCommandItem& entry : kEditCommandItems)
        if (identifier == QLatin1String(entry.identifier)) {
            const VXCommand command = entry.command;
            // The command is copied, but the pane is looked up at the press, so the item acts on
            // whichever pane is current then.
            action = [this, command] {
                if (currentAspect_)
                    currentAspect_->performEditCommand(command);
            };
            valid = [this, command] { return currentAspect_ && currentAspect_->validateEditCommand(command); };
        }
    for (const RunnerCommandItem& entry : kRunnerCommandItems)
        if (identifier == QLatin1String(entry.identifier)) {
            const VXCommand command = entry.command;
            action = [this, command] {
                if (toolbarCommandRunner_.perform)
                    toolbarCommandRunner_.perform(command);
            };
            // Without a validate function the answer is false and the item stays off.
            // setToolbarCommandRunner validates the row again once a runner is there.
            valid = [this, command] { return toolbarCommandRunner_.validate && toolbarCommandRunner_.validate(command); };
        }
    if (identifier == QLatin1String("insert-table")) {
        action = [this] {
            if (currentAspect_)
                currentAspect_->performInsertTable();
        };
        valid = [this] { return currentAspect_ && currentAspect_->validateInsertTable(); };
    } else if (identifier == QLatin1String("find")) {
        // Find, track changes and full screen set no condition of their own, so they are on
        // whenever the owner allows them.
        action = [this] { showFindPanel(); };
    } else if (identifier == QLatin1String("track-changes")) {
        action = [this] {
            if (owner_)
                owner_->toggleTrackChangesForWindow();
        };
    } else if (identifier == QLatin1String("annotation")) {
        action = [this] {
            if (currentAspect_)
                currentAspect_->performAddComment();
        };
        valid = [this] { return currentAspect_ && currentAspect_->validateAddComment(); };
    } else if (identifier == QLatin1String("full-screen")) {
        action = [this] { switchToFullScreen(); };
    }
    // Picks the image for the tracking state at the time of the build;
    // adjustTrackChangesToolbarItem swaps it in place when called later.
    const QString image = identifier == QLatin1String("track-changes") && trackingOn()
                              ? QStringLiteral("doc_toolbar_track_changes_h")
                              : QString::fromLatin1(spec->image);
    // Small, and no taller than the paragraph's buttons: the menu bar's
    // row keeps its height, and the panes theirs.
    auto view = std::make_unique<VXToolbarItemContentView>(image, VXToolbarItemContentView::SizeModeSmall, spec->menu);
    view->setLabel(VXLocalizedString(spec->label));
    view->setDisplayMode(toolbarDisplayMode());
    // The label and display mode must be set by now, as the width depends on whether picture, text
    // or both are shown.
    const pf::Size size = view->sizeForSizeMode(VXToolbarItemContentView::SizeModeSmall);
    view->setFrame(pf::makeRect(0, 0, size.width, std::min(size.height, VXParagraphAlignmentButton::Height)));
    view->setAccessibleName(VXLocalizedString(spec->tip));
    // A pull-down hands its menu to the view and records no action, which is why the overflow menu
    // asks for a fresh menu in its case.
    if (menu)
        view->setItemMenu(std::move(menu));
    else
        toolbarItemActions_.emplace_back(identifier, action);
    if (!view->itemMenu())
        view->setAction([this, action](VXToolbarItemContentView&) {
            // A command may run a sheet of its own loop: it starts once the
            // press is over. What it did may turn other items on or off.
            performLaterWhileOpen([this, action] {
                if (action)
                    action();
                validateToolbarItems();
            });
        });
    // The owner is asked first and the item's own condition only after it agrees. Without an owner
    // the item is off, and the result always holds a value.
    view->setValidation([this, identifier, valid]() -> std::optional<bool> {
        return owner_ && owner_->validateToolbarItemForWindow(identifier) && (!valid || valid());
    });
    auto item = std::make_unique<VXToolbarItem>(identifier, std::move(view));
    item->setLabel(VXLocalizedString(spec->label));
    item->setToolTip(VXLocalizedString(spec->tip));
    toolbar->appendItem(std::move(item));
}

// Changes only the image name, so the row is not rebuilt and its controller and layout stay.
// Nothing happens when the person has not chosen the item.
void VXTarsinDocumentWindow::adjustTrackChangesToolbarItem()
{
    if (!documentToolbar())
        return;
    for (const auto& item : documentToolbar()->items())
        if (item->identifier() == QLatin1String("track-changes"))
            if (auto* view = dynamic_cast<VXToolbarItemContentView*>(item->view()))
                view->setImageName(trackingOn() ? QStringLiteral("doc_toolbar_track_changes_h")
                                                      : QStringLiteral("doc_toolbar_track_changes_n"));
}

// The window hands itself to VXParagraphToolbarController and answers for the current pane, so a
// change of pane needs no new controller. Without a pane the result is null.
VXParagraphAttributesUIClient* VXTarsinDocumentWindow::getParagraphAttributesEditor()
{
    return currentAspect_ ? currentAspect_->getParagraphAttributesEditor() : nullptr;
}

VXListAttributesUIClient* VXTarsinDocumentWindow::getListAttributesEditor()
{
    return currentAspect_ ? currentAspect_->getListAttributesEditor() : nullptr;
}

// Answers 100, the unscaled view, while there is no current pane.
double VXTarsinDocumentWindow::getViewZoomPercent()
{
    return currentAspect_ ? currentAspect_->getViewZoomPercent() : 100;
}
