/*
 * Shows an editing session of style sets: one list of the sets and nine lists with the current
 * set's styles, whose buttons, renames and drops change that set. The lists hold no data of their
 * own but ask the session through small data sources. A change therefore follows one pattern:
 * alter the session or set, reload the table, select a row without notifying, then adjust the
 * dependent controls by hand. Save and Cancel both end the session and hide the window, which is
 * kept for the next one.
 */
#include "window/styles/VXStyleSetsWindow.h"
#include "libraries/stylesets/VXStyleSetEditor.h"

#include "window/styles/VXCharacterStyleEditor.h"
#include "window/styles/VXListStyleEditor.h"
#include "window/styles/VXPageStyleEditor.h"
#include "window/styles/VXTableStyleEditor.h"
#include "window/styles/VXParagraphStyleEditor.h"
#include "window/styles/VXNoteStyleEditor.h"
#include "window/styles/VXAutotitleStyleEditor.h"
#include "window/styles/VXIndexStyleEditor.h"
#include "window/styles/VXSectionStyleEditor.h"
#include "window/styles/VXModalStyleEditor.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXOptional.h"

#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>

namespace {

constexpr double StyleSetsWindowWidth = 780;
constexpr double StyleSetsWindowHeight = 600;
constexpr double StyleSetsListRowHeight = 17;

// Indexed by VXStyleKindIndex, so the order here has to match the order of the kinds.
const char* const kStyleSetsKindTitles[VXStyleKindCount] = {"Character", "Paragraph", "List",  "Section",  "Page",
                                                            "Note",      "Index",     "Table", "Autotitle"};

} // namespace

// One list of the window: the sets (no kind) or the styles of one kind.
class VXStyleSetsTableSource : public VXTableViewDataSource {
public:
    // Holds only a reference to the window, which owns its sources and detaches the tables from
    // them when it is destroyed.
    VXStyleSetsTableSource(VXStyleSetsWindow& window, std::optional<VXStyleKind> kind) : window_(window), kind_(kind) {}
    uint64_t numberOfRowsForVXTableView(VXTableView&) override
    {
        // The global sets come first and the document's after them; setAtRow splits the rows in
        // the same way.
        if (!kind_)
            return window_.session_.globalSets().size() + window_.session_.documentSets().size();
        VXStyleSetStyleArray* styles = window_.currentStyles(*kind_);
        return styles ? styles->count() : 0;
    }
    QString stringForRowTableView(int64_t row, VXTableView&) override
    {
        if (!kind_) {
            const VXEditableStyleSet* set = setAtRow(row);
            return set ? set->editableSet()->name() : QString();
        }
        VXStyleSetStyleArray* styles = window_.currentStyles(*kind_);
        // The row is checked against the live array, since a table that has not been reloaded yet
        // can ask by its old count.
        return styles && row >= 0 && size_t(row) < styles->count() ? styles->styleAtIndex(size_t(row))->styleName() : QString();
    }
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t, const pf::ui::MouseEvent&) override
    {
        // Only a kind with an editor answers a double click.
        if (kind_ && VXStyleSetEditor::hasEditorMaker(*kind_))
            window_.editStyle(*kind_);
    }
    void tableViewWriteToDragPasboardForRowIndex(VXTableView& table, pf::ui::Pasteboard& pasteboard, int64_t row) override
    {
        // The press that starts a drag may also have a rename waiting, which must not open in the
        // middle of the drag. The cast holds because makeList creates nothing but soft-edit
        // tables.
        static_cast<VXSoftEditTableView&>(table).cancelPendingSoftEdit();
        if (kind_)
            window_.writeDraggedStyle(*kind_, row, pasteboard);
    }
    // Styles can be dragged, sets cannot.
    bool tableViewCanDragItems(VXTableView&) override { return kind_.has_value(); }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override
    {
        // Another set changes the whole window; another style changes only the shortcut shown
        // under its list, and kinds without a shortcut pop-up ignore the call.
        if (!kind_)
            window_.selectSetRow(row);
        else
            window_.adjustShortcutPopup(*kind_);
    }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

    std::optional<VXStyleKind> kind() const { return kind_; }
    VXEditableStyleSet* setAtRow(int64_t row) const
    {
        const auto& globals = window_.session_.globalSets();
        const auto& documents = window_.session_.documentSets();
        if (row < 0)
            return nullptr;
        // With three global and two document sets, row 2 is the last global one, row 4 the second
        // of the document and row 5 none. Testing the globals first also keeps the unsigned
        // subtraction below from wrapping.
        if (size_t(row) < globals.size())
            return globals[size_t(row)].get();
        if (size_t(row) - globals.size() < documents.size())
            return documents[size_t(row) - globals.size()].get();
        return nullptr;
    }

private:
    VXStyleSetsWindow& window_;
    std::optional<VXStyleKind> kind_;
};

VXStyleSetsWindow::VXStyleSetsWindow(VXStyleSetEditor& session) : beep([] { pf::ui::Application::beep(); }), session_(session)
{
    // The makers have to be registered before the window is loaded and used: the Edit buttons and
    // editStyle ask the session's class whether a kind has one.
    VXCharacterStyleEditor::registerWithStyleSetEditor();
    VXParagraphStyleEditor::registerWithStyleSetEditor();
    VXSectionStyleEditor::registerWithStyleSetEditor();
    VXNoteStyleEditor::registerWithStyleSetEditor();
    VXListStyleEditor::registerWithStyleSetEditor();
    VXPageStyleEditor::registerWithStyleSetEditor();
    VXAutotitleStyleEditor::registerWithStyleSetEditor();
    VXTableStyleEditor::registerWithStyleSetEditor();
    VXIndexStyleEditor::registerWithStyleSetEditor();
    // The question captures this window, so the destructor has to take it back from the session.
    session_.setUnsavedChangesQuestion([this](VXStyleEditor*) {
        pf::ui::Alert alert;
        alert.messageText = VXLocalizedString("Do you want to save the changes you made to this style?");
        alert.informativeText = VXLocalizedString("Your changes will be lost if you don't save them.");
        alert.buttons = {VXLocalizedString("Save"), VXLocalizedString("Don't Save"), VXLocalizedString("Cancel")};
        // The answer is the button's index in the list above: 0 saves, 1 drops the changes, and
        // any other result counts as Cancel.
        switch (alert.runModal(window_.get())) {
        case 0:
            return VXStyleSetEditor::kSaveChanges;
        case 1:
            return VXStyleSetEditor::kDontSave;
        default:
            return VXStyleSetEditor::kCancel;
        }
    });
}

VXStyleSetsWindow::~VXStyleSetsWindow()
{
    // The session is not owned and can outlive the window, so it must not keep a question that
    // calls into it.
    session_.setUnsavedChangesQuestion({});
    // The tables point to sources this object owns; they are detached before either is destroyed.
    // The pointers are null if the window was never loaded.
    if (setsTable_)
        setsTable_->setDataSource(nullptr);
    for (VXSoftEditTableView* table : styleTables_)
        if (table)
            table->setDataSource(nullptr);
}

// The first call makes only this object and registers the editors; the views wait until loadWindow
// runs at the first showing.
VXStyleSetsWindow& VXStyleSetsWindow::sharedWindow()
{
    static VXStyleSetsWindow* window = new VXStyleSetsWindow(*VXStyleSetEditor::sharedStyleSetEditor());  // lives to the end
    return *window;
}

// ---- building ----

VXSoftEditTableView* VXStyleSetsWindow::makeList(pf::ui::View& content, const pf::Rect& frame, VXStyleSetsTableSource& source)
{
    // The content view owns the scroll view, which in turn owns the table; the returned pointer is
    // only borrowed.
    auto* scroll = static_cast<pf::ui::ScrollView*>(content.addSubview(std::make_unique<pf::ui::ScrollView>(frame)));
    auto list = std::make_unique<VXSoftEditTableView>(pf::makeRect(0, 0, frame.size.width, 10));
    list->setDataSource(&source);
    list->setSoftEditDelegate(this);
    list->setRowHeight(unsigned(StyleSetsListRowHeight));
    auto* table = static_cast<VXSoftEditTableView*>(scroll->setDocumentView(std::move(list)));
    // The table is made in code and not loaded from a nib, so its awakening is called by hand,
    // once its source, row height and scroll view are in place.
    table->awakeFromNib();
    return table;
}

void VXStyleSetsWindow::loadWindow()
{
    // The views are built once and kept between sessions. The pointers stored in members below
    // belong to the window's view tree and are valid as long as the window is.
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, StyleSetsWindowWidth, StyleSetsWindowHeight),
                                               pf::ui::Window::Titled | pf::ui::Window::Closable, VXLocalizedString("Style Sets"));
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, StyleSetsWindowWidth, StyleSetsWindowHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    auto button = [&](double x, double y, double w, const QString& title, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(
            content->addSubview(VXMakePanelButton(pf::makeRect(x, y, w, 24), title, false, std::move(action))));
    };

    // The sets along the left edge.
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, 566, 180, 18), VXLocalizedString("Style Sets"), 12, true));
    // The source has to exist before its list, which stores the address it is given.
    setsSource_ = std::make_unique<VXStyleSetsTableSource>(*this, std::nullopt);
    setsTable_ = makeList(*content, pf::makeRect(20, 120, 180, 440), *setsSource_);
    button(20, 88, 30, "+", [this] { addStyleSet(); });
    button(55, 88, 85, VXLocalizedString("Duplicate"), [this] { duplicateStyleSet(); });
    deleteSetButton_ = button(145, 88, 30, QString(QChar(0x2212)), [this] { deleteStyleSet(); });
    lockedBox_ = static_cast<VXCheckboxButton*>(
        content->addSubview(std::make_unique<VXCheckboxButton>(pf::makeRect(20, 60, 85, 22), VXLocalizedString("Locked"))));
    lockedBox_->setAction([this](VXBlockBasedButton&) { lockedCheckbox(); });
    makeGlobalButton_ = button(105, 58, 95, VXLocalizedString("Make Global"), [this] { makeGlobal(); });

    // The nine kinds in three rows of three.
    for (VXStyleKind kind : VXAllStyleKinds) {
        const size_t k = size_t(VXStyleKindIndex(kind));
        // Index 5 falls in the third column of the second row: x = 220 + 2 * 185 = 590 and top =
        // 566 - 1 * 160 = 406.
        const double x = 220 + double(k % 3) * 185, top = 566 - double(k / 3) * 160;
        content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(x, top, 170, 18),
                                                          VXLocalizedString(kStyleSetsKindTitles[k]), 12, true));
        styleSources_[k] = std::make_unique<VXStyleSetsTableSource>(*this, kind);
        const QStringList shortcuts = shortcutCharacters(kind);
        // Both layouts fill the same space, from top - 104 to top - 4: either a list 100 high, or
        // one of 72 above a pop-up of 24 with a gap of 4. The buttons underneath thus line up for
        // all kinds.
        if (shortcuts.isEmpty()) {
            styleTables_[k] = makeList(*content, pf::makeRect(x, top - 104, 170, 100), *styleSources_[k]);
        } else {
            // The shortcut of the selected style, under its list.
            styleTables_[k] = makeList(*content, pf::makeRect(x, top - 76, 170, 72), *styleSources_[k]);
            auto* popup = static_cast<pf::ui::PopUpButton*>(
                content->addSubview(std::make_unique<pf::ui::PopUpButton>(pf::makeRect(x, top - 104, 170, 24))));
            const QString modifiers = kind == VXStyleKind::Character ? QStringLiteral("Ctrl+") : QStringLiteral("Ctrl+Alt+");
            // Slot 0 is the character pop-up and slot 1 the paragraph one; adjustShortcutPopup
            // picks its cell by the same rule.
            const size_t at = kind == VXStyleKind::Character ? 0 : 1;
            shortcutCells_[at] = std::make_unique<VXShortcutPopupCell>(modifiers, shortcuts);
            shortcutCells_[at]->showInPopUp(*popup);
            popup->setAccessibleName(VXLocalizedString(kind == VXStyleKind::Character ? "Character style shortcut"
                                                                                    : "Paragraph style shortcut"));
            // The cell has to take the choice first, since objectValue then turns it into the
            // shortcut. If setShortcut refuses it, the pop-up is set back to the style's real
            // shortcut.
            popup->action = [this, at, kind](pf::ui::PopUpButton& sender) {
                shortcutCells_[at]->takeChoiceOf(sender);
                setShortcut(kind, shortcutCells_[at]->objectValue());
            };
            shortcutPopups_[at] = popup;
        }
        addButtons_[k] = button(x, top - 132, 30, "+", [this, kind] { addStyle(kind); });
        duplicateButtons_[k] = button(x + 35, top - 132, 30, QString(QChar(0x2398)), [this, kind] { duplicateStyle(kind); });
        deleteButtons_[k] = button(x + 70, top - 132, 30, QString(QChar(0x2212)), [this, kind] { deleteStyle(kind); });
        editButtons_[k] = button(x + 105, top - 132, 65, VXLocalizedString("Edit"), [this, kind] { editStyle(kind); });
    }

    QStringList allTypes;
    for (VXStyleKind kind : VXAllStyleKinds) {
        // A list of styles takes only drags of its own kind, to reorder them; the list of sets
        // takes all kinds, to copy a style into another set.
        stylesTable(kind)->registerForDraggedTypes({dragType(kind)});
        allTypes << dragType(kind);
    }
    setsTable_->registerForDraggedTypes(allTypes);

    messageField_ = static_cast<pf::ui::TextField*>(content->addSubview(
        std::make_unique<pf::ui::TextField>(pf::makeRect(220, 48, StyleSetsWindowWidth - 240, 34))));
    messageField_->setEditable(false);
    messageField_->setBordered(false);
    content->addSubview(VXMakePanelButton(pf::makeRect(StyleSetsWindowWidth - 200, 14, 85, 24), VXLocalizedString("Cancel"), false,
                                          [this] { cancelButton(); }));
    content->addSubview(VXMakePanelButton(pf::makeRect(StyleSetsWindowWidth - 105, 14, 85, 24), VXLocalizedString("Save"), true,
                                          [this] { saveButton(); }));
    // Escape ends a rename without keeping it; otherwise it cancels nothing,
    // since the session holds every change of the window.
    window_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key != pf::ui::Key::Escape)
            return false;
        for (VXSoftEditTableView* table : styleTables_)
            if (table->isEditing()) {
                table->endEditing(false);
                return true;
            }
        if (setsTable_->isEditing()) {
            setsTable_->endEditing(false);
            return true;
        }
        return false;
    };
    // Closing counts as Cancel. The false return keeps the window from being closed for good, as
    // cancelButton has already hidden it and the next showing uses it again.
    window_->shouldClose = [this] {
        cancelButton();
        return false;
    };
}

// ---- the session ----

void VXStyleSetsWindow::showForDocument(VXStyleSetDocument* document)
{
    loadWindow();
    // Asked before startSession, which would make the answer true. When a session is already
    // running the window just comes to the front, with its selection and pending changes
    // untouched.
    const bool starting = !session_.inSession();
    session_.startSession(document);
    if (starting) {
        if (!session_.currentEditableSet() && !session_.globalSets().empty())
            session_.selectRow(0);
        // Forgetting the shown set makes adjustToNewSetSelection reload the style lists for the
        // new session, even if its current set has the same address as one of the last session.
        shownSet_ = nullptr;
        setsTable_->reloadData();
        // No notification is wanted: it would lead through selectSetRow and select in the session
        // the row that was just read from it.
        setsTable_->setSelectedRowNotify(session_.indexOfEditableStyleSet(session_.currentEditableSet()), false);
        adjustToNewSetSelection();
    }
    adjustEditButtons();
    window_->makeKeyAndShow();
}

void VXStyleSetsWindow::saveButton()
{
    // A name still being typed is committed first, while the session can take it; after
    // stopSession it would miss the save.
    for (VXSoftEditTableView* table : styleTables_)
        table->endEditing(true);
    setsTable_->endEditing(true);
    session_.stopSession(true);
    window_->orderOut();
}

void VXStyleSetsWindow::cancelButton()
{
    // Typed names are dropped before the session stops, so that no open field is left on a row
    // whose set the session has given up.
    for (VXSoftEditTableView* table : styleTables_)
        table->endEditing(false);
    setsTable_->endEditing(false);
    session_.stopSession(false);
    window_->orderOut();
}

// ---- sets ----

void VXStyleSetsWindow::selectSetRow(int64_t row)
{
    // The session moves first, because the adjusting below reads its current set.
    session_.selectRow(row);
    adjustToNewSetSelection();
}

void VXStyleSetsWindow::adjustToNewSetSelection()
{
    // This method also runs when only the lock or the row of the same set changed. The style lists
    // then stay as they are and keep their selected rows.
    if (shownSet_ != session_.currentEditableSet()) {
        shownSet_ = session_.currentEditableSet();
        reloadStyleTables();
    }
    adjustMessage();
    deleteSetButton_->setEnabled(session_.canDeleteCurrentSet());
    const VXEditableStyleSet* current = session_.currentEditableSet();
    const bool locked = current && current->isLocked();
    lockedBox_->setOn(locked);
    lockedBox_->setEnabled(current != nullptr);
    const auto& documents = session_.documentSets();
    // Only a set found among the document's own can be made global, so the button is off for a set
    // that is global already.
    makeGlobalButton_->setEnabled(
        std::any_of(documents.begin(), documents.end(), [&](const auto& set) { return set.get() == current; }));
    // Edit is left out here, as it goes by the kind alone. Without a current set `locked` is false
    // and these buttons stay enabled, so the methods behind them test the set again.
    for (size_t k = 0; k < size_t(VXStyleKindCount); ++k)
        for (VXBlockBasedButton* button : {addButtons_[k], duplicateButtons_[k], deleteButtons_[k]})
            button->setEnabled(!locked);
    adjustEditButtons();
    adjustShortcutPopup(VXStyleKind::Character);
    adjustShortcutPopup(VXStyleKind::Paragraph);
}

void VXStyleSetsWindow::adjustEditButtons()
{
    // Edit opens the selected style's editor: kinds without one offer none.
    for (VXStyleKind kind : VXAllStyleKinds)
        if (VXBlockBasedButton* button = editButtons_[size_t(VXStyleKindIndex(kind))])
            button->setEnabled(VXStyleSetEditor::hasEditorMaker(kind));
}

void VXStyleSetsWindow::reloadStyleTables()
{
    for (VXSoftEditTableView* table : styleTables_) {
        // A rename still open belongs to the set shown before. The session has already moved on,
        // so committing it now would name a style of the new set.
        table->endEditing(false);
        table->reloadData();
        // Selects the first style, or nothing in an empty list. As the selection is silent, the
        // shortcut pop-ups are adjusted by hand afterwards.
        table->setSelectedRowNotify(table->numberOfRows() ? 0 : -1, false);
    }
    adjustShortcutPopup(VXStyleKind::Character);
    adjustShortcutPopup(VXStyleKind::Paragraph);
}

QString VXStyleSetsWindow::message() const { return messageField_ ? messageField_->stringValue() : QString(); }

void VXStyleSetsWindow::adjustMessage()
{
    const VXEditableStyleSet* set = session_.currentEditableSet();
    // A set that is both incomplete and locked shows the two texts one under the other; without a
    // current set the field is emptied.
    QStringList parts;
    if (set && !set->editableSet()->isValidStyleSet())
        parts << VXLocalizedString("A style set must have at least one style in every category.\nThis style set will not be "
                                   "displayed in the Style set menu.");
    if (set && set->isLocked())
        parts << VXLocalizedString("This style set is locked, you cannot modify a locked set");
    messageField_->setStringValue(parts.join(QLatin1Char('\n')));
}

void VXStyleSetsWindow::addStyleSet()
{
    // The session is relied on to make the new set current, since the row to select is looked up
    // through the current set.
    session_.addStyleSet();
    setsTable_->reloadData();
    setsTable_->setSelectedRowNotify(session_.indexOfEditableStyleSet(session_.currentEditableSet()), false);
    adjustToNewSetSelection();
}

void VXStyleSetsWindow::lockedCheckbox()
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    if (!set)
        return;
    // Ticked by the person is locked by the user (1); a set locked in any
    // other way is unlocked by clearing the box.
    set->editableSet()->setLockingState(VXStyleSetLockingState::lockingStateWithValue(lockedBox_->isOn() ? 1 : 0));
    // The current set is still the same, so this refreshes the message, the box and the buttons
    // but does not reload the style lists.
    adjustToNewSetSelection();
}

void VXStyleSetsWindow::makeGlobal()
{
    session_.makeGlobal();
    setsTable_->reloadData();
    // The set goes from the document's part of the list to the global part, so its row is looked
    // up again after the reload.
    setsTable_->setSelectedRowNotify(session_.indexOfEditableStyleSet(session_.currentEditableSet()), false);
    adjustToNewSetSelection();
}

void VXStyleSetsWindow::duplicateStyleSet()
{
    if (!session_.currentEditableSet()) {
        beep();
        return;
    }
    session_.duplicateStyleSet();
    setsTable_->reloadData();
    setsTable_->setSelectedRowNotify(session_.indexOfEditableStyleSet(session_.currentEditableSet()), false);
    adjustToNewSetSelection();
}

void VXStyleSetsWindow::deleteStyleSet()
{
    if (!session_.canDeleteCurrentSet()) {
        beep();
        return;
    }
    // Read before the deletion, because the reload may change the table's selection.
    const int64_t row = setsTable_->selectedRow();
    session_.deleteStyleSet();
    setsTable_->reloadData();
    const int64_t rows = int64_t(setsTable_->numberOfRows());
    // The row stays where it is, now showing the set that followed; past the end it moves up.
    // Deleting row 1 of 5 selects row 1 again, deleting row 4 selects row 3, and an emptied list
    // gives -1.
    const int64_t next = rows == 0 ? -1 : std::min(row, rows - 1);
    setsTable_->setSelectedRowNotify(next, false);
    // The silent selection above does not reach the session, so it is told the row itself.
    session_.selectRow(next);
    adjustToNewSetSelection();
}

// ---- styles ----

VXStyleSetStyleArray* VXStyleSetsWindow::currentStyles(VXStyleKind kind) const
{
    // The result is null without a current set, which callers have to test. The array belongs to
    // the set and is fetched anew for each use instead of being kept.
    const VXEditableStyleSet* set = session_.currentEditableSet();
    return set ? set->editableSet()->styleArrayForKind(kind) : nullptr;
}

QStringList VXStyleSetsWindow::shortcutCharacters(VXStyleKind kind)
{
    // The digits for paragraph styles leave out 8. An empty list, as the other kinds get, tells
    // loadWindow to build no shortcut pop-up.
    if (kind == VXStyleKind::Character)
        return {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    if (kind == VXStyleKind::Paragraph)
        return {"1", "2", "3", "4", "5", "6", "7", "9", "0"};
    return {};
}

namespace {

// Kinds without shortcuts give an empty string, the same as a style that has none set.
QString styleSetsShortcutOf(VXStyle* style)
{
    if (auto* character = dynamic_cast<VXCharacterStyle*>(style))
        return character->shortcut();
    if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        return paragraph->shortcut();
    return QString();
}

void styleSetsSetShortcutOf(VXStyle* style, const QString& shortcut)
{
    if (auto* character = dynamic_cast<VXCharacterStyle*>(style))
        character->setShortcut(shortcut);
    else if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        paragraph->setShortcut(shortcut);
}

} // namespace

void VXStyleSetsWindow::adjustShortcutPopup(VXStyleKind kind)
{
    pf::ui::PopUpButton* popup = shortcutPopup(kind);
    if (!popup)
        return;
    VXStyleSetStyleArray* styles = currentStyles(kind);
    const int64_t row = stylesTable(kind)->selectedRow();
    const bool shown = styles && row >= 0 && size_t(row) < styles->count();
    const QString shortcut = shown ? styleSetsShortcutOf(styles->styleAtIndex(size_t(row))) : QString();
    // A shortcut the column does not offer shows as none ("-").
    VXShortcutPopupCell& cell = *shortcutCells_[kind == VXStyleKind::Character ? 0 : 1];
    // The index goes to the first entry before the value is set, so that an unknown shortcut shows
    // as none and not as the one left from the style selected before.
    cell.setIndex(0);
    cell.setObjectValue(shortcut);
    popup->selectItemAtIndex(cell.index());
    // `shown` implies a current set, since currentStyles gives no array without one; the lock can
    // therefore be asked without another test.
    popup->setEnabled(shown && !session_.currentEditableSet()->isLocked());
}

void VXStyleSetsWindow::setShortcut(VXStyleKind kind, const QString& shortcut)
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    VXStyleSetStyleArray* styles = currentStyles(kind);
    const int64_t row = stylesTable(kind)->selectedRow();
    if (!set || !styles || row < 0 || size_t(row) >= styles->count())
        return;
    if (set->isLocked()) {
        beep();
        // The pop-up already displays the refused choice and has to go back to the style's own
        // shortcut.
        adjustShortcutPopup(kind);
        return;
    }
    // One shortcut calls one style of the kind.
    if (!shortcut.isEmpty())
        for (size_t i = 0; i < styles->count(); ++i)
            if (styleSetsShortcutOf(styles->styleAtIndex(i)) == shortcut)
                styleSetsSetShortcutOf(styles->styleAtIndex(i), QString());
    // Set after the clearing loop, which may also have emptied this very style. If one style has
    // "3" and the selected one is given "3", the first loses it and the second gets it; choosing
    // none touches only the selected style.
    styleSetsSetShortcutOf(styles->styleAtIndex(size_t(row)), shortcut);
    adjustShortcutPopup(kind);
}

void VXStyleSetsWindow::finishAddingStyle(VXStyleKind kind)
{
    VXSoftEditTableView* table = stylesTable(kind);
    table->reloadData();
    // The new style is expected at the end of the array. Its row is selected and opened for typing
    // at once, so the placeholder name can be replaced.
    table->setSelectedRowNotify(int64_t(table->numberOfRows()) - 1, false);
    table->editRow(table->selectedRow());
    adjustShortcutPopup(kind);
    // A first style of its kind may have made the set valid, which takes the warning away.
    adjustMessage();
}

// The kinds a new style of the kind refers to, which a set must hold first.
std::vector<VXStyleKind> VXStyleSetsWindow::kindsNeededBeforeAdding(VXStyleKind kind)
{
    using K = VXStyleKind;
    // The kinds named in these lists need nothing themselves, so the recursion in addStyle goes
    // one level deep and ends.
    switch (kind) {
    case K::List:
    case K::Note:
    case K::Table:
        return {K::Character, K::Paragraph};
    case K::Page:
        return {K::Autotitle, K::Character, K::Paragraph};
    case K::Index:
        return {K::Character, K::Paragraph, K::Section};
    default:
        return {};
    }
}

pf::Ref<VXStyle> VXStyleSetsWindow::makeNewStyle(VXStyleKind kind, VXStyleSet* set)
{
    const QString name = VXLocalizedString("untitled style");
    // For the kinds that are given these styles, addStyle has made sure that the set holds at
    // least one of each needed. The casts rest on each array holding styles of its own kind.
    auto* character = static_cast<VXCharacterStyle*>(set->characterStylesArray()->defaultStyle());
    auto* paragraph = static_cast<VXParagraphStyle*>(set->paragraphStylesArray()->defaultStyle());
    switch (kind) {
    case VXStyleKind::Character:
        return VXCharacterStyle::initWithCharacterStyleName(name);
    case VXStyleKind::Paragraph:
        return VXParagraphStyle::initWithParagraphStyleName(name);
    case VXStyleKind::List:
        return VXListStyle::initWithListStyleNameCharacterStyle(name, character);
    case VXStyleKind::Section:
        return VXSectionStyle::initWithSectionStyleName(name);
    case VXStyleKind::Page:
        return VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(name, paragraph, character);
    case VXStyleKind::Note:
        return VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(name, character, paragraph);
    case VXStyleKind::Index:
        return VXIndexStyle::initWithNameStyleSet(QStringLiteral("untitled style"), set);
    case VXStyleKind::Table:
        return VXTableStyle::initWithNameStyleSet(QStringLiteral("untitled style"), set);
    case VXStyleKind::Autotitle:
        return VXAutotitleStyle::initWithName(name);
    }
    // Reached only by a value outside the nine kinds; addStyle answers the null with a beep.
    return nullptr;
}

void VXStyleSetsWindow::addStyle(VXStyleKind kind)
{
    // Names being typed are kept, and the fields closed, before rows are added and
    // finishAddingStyle opens a field of its own.
    for (VXSoftEditTableView* table : styleTables_)
        table->endEditing(true);
    VXEditableStyleSet* set = session_.currentEditableSet();
    if (!set)
        return;
    if (set->isLocked()) {
        beep();
        return;
    }
    // Adding a page style to an empty set first adds an autotitle, a character and a paragraph
    // style. They go through this same method, so their lists and the message are updated too.
    for (VXStyleKind needed : kindsNeededBeforeAdding(kind))
        if (!currentStyles(needed) || currentStyles(needed)->count() == 0)
            addStyle(needed);
    pf::Ref<VXStyle> style = makeNewStyle(kind, set->editableSet());
    if (!style) {
        beep();
        return;
    }
    // False here, unlike in a drop on another set: the style was made from this set's own styles,
    // so nothing it refers to has to be brought along.
    set->addStyleDuplicate(kind, style.get(), false);
    finishAddingStyle(kind);
}

void VXStyleSetsWindow::duplicateStyle(VXStyleKind kind)
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    VXStyleSetStyleArray* styles = currentStyles(kind);
    const int64_t row = stylesTable(kind)->selectedRow();
    if (!set || !styles || set->isLocked() || row < 0 || size_t(row) >= styles->count()) {
        beep();
        return;
    }
    VXStyle* original = styles->styleAtIndex(size_t(row));
    pf::Ref<VXStyle> copy = original->copyStyle(true);
    if (kind == VXStyleKind::Character) {
        auto* character = static_cast<VXCharacterStyle*>(copy.get());
        character->cleanRedundantVariations();
        // One shortcut calls one style of a kind, so the copy starts without it and the original
        // keeps it.
        character->setShortcut(QString());
    } else if (kind == VXStyleKind::Paragraph) {
        static_cast<VXParagraphStyle*>(copy.get())->setShortcut(QString());
    }
    // The translated text has to keep its %1, where the name goes: "Body" becomes "Body copy".
    copy->setStyleName(VXLocalizedString("%1 copy").arg(original->styleName()));
    set->addStyleDuplicate(kind, copy.get(), false);
    finishAddingStyle(kind);
}

void VXStyleSetsWindow::deleteStyle(VXStyleKind kind)
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    VXStyleSetStyleArray* styles = currentStyles(kind);
    VXSoftEditTableView* table = stylesTable(kind);
    const int64_t row = table->selectedRow();
    // The last style of a kind stays: a set needs one of each.
    if (!set || !styles || set->isLocked() || styles->count() < 2 || row < 0 || size_t(row) >= styles->count()) {
        beep();
        return;
    }
    // An open rename is dropped first; after the deletion its row would stand for another style.
    table->endEditing(false);
    // The count is taken before the deletion, and the selection below is worked out from it.
    const int64_t count = int64_t(styles->count());
    // The editor is closed while the style is still in the set, since its index is what finds it
    // here.
    session_.closeEditorForStyle(kind, styles->styleAtIndex(size_t(row)));
    set->deleteStyleAtIndex(kind, size_t(row));
    table->reloadData();
    // Of 4 styles, deleting row 1 keeps row 1, now the style that followed; deleting row 3 selects
    // row 2, the new last one.
    table->setSelectedRowNotify(row < count - 1 ? row : count - 2, false);
    adjustShortcutPopup(kind);
}

void VXStyleSetsWindow::editStyle(VXStyleKind kind)
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    VXStyleSetStyleArray* styles = currentStyles(kind);
    const int64_t row = stylesTable(kind)->selectedRow();
    // Nothing selected ends quietly, while a kind without an editor beeps.
    if (!set || !styles || row < 0 || size_t(row) >= styles->count())
        return;
    if (!VXStyleSetEditor::hasEditorMaker(kind)) {
        beep();
        return;
    }
    VXStyleEditor* editor =
        session_.styleEditorForStyleStyleSetCreate(kind, styles->styleAtIndex(size_t(row)), set->editableSet(), true);
    // Only a modal editor is run from here, and the call returns when its session is over; the
    // reload below then shows a name changed in it.
    if (auto* modal = dynamic_cast<VXModalStyleEditor*>(editor))
        modal->runEditingSession(false);
    stylesTable(kind)->reloadData();
}

// ---- names edited in place ----

bool VXStyleSetsWindow::softEditTableViewCanEditRow(VXSoftEditTableView&, int64_t)
{
    // The current set decides for all the lists, the list of sets included: while it is locked, no
    // name can be edited in place.
    return !(session_.currentEditableSet() && session_.currentEditableSet()->isLocked());
}

bool VXStyleSetsWindow::softEditTableViewCommitNameForRow(VXSoftEditTableView& table, int64_t row, const QString& name)
{
    // All the lists share this delegate, so the table's address tells whether a set or a style,
    // and of which kind, is renamed.
    if (&table == setsTable_)
        return renameSet(row, name);
    for (VXStyleKind kind : VXAllStyleKinds)
        if (&table == stylesTable(kind))
            return renameStyle(kind, row, name);
    return false;
}

bool VXStyleSetsWindow::renameSet(int64_t row, const QString& name)
{
    // The set is found by the edited row and not through the session's current set.
    VXEditableStyleSet* set = setsSource_->setAtRow(row);
    if (!set)
        return false;
    // An unchanged name is accepted before the other tests, so leaving the field without typing
    // does not beep.
    if (set->editableSet()->name() == name)
        return true;
    // Sets are told apart by name in the menus.
    if (name.trimmed().isEmpty() || session_.hasSetWithNameExcludeSet(name, set)) {
        beep();
        return false;
    }
    set->editableSet()->setName(name);
    return true;
}

bool VXStyleSetsWindow::renameStyle(VXStyleKind kind, int64_t row, const QString& name)
{
    VXEditableStyleSet* set = session_.currentEditableSet();
    VXStyleSetStyleArray* styles = currentStyles(kind);
    if (!set || !styles || row < 0 || size_t(row) >= styles->count())
        return false;
    VXStyle* style = styles->styleAtIndex(size_t(row));
    // Tested before the lock and the other names, so a rename that changes nothing succeeds even
    // in a locked set.
    if (style->styleName() == name)
        return true;
    bool taken = false;
    // The style's own row is skipped, and names are compared exactly: "Body" and "body" count as
    // different.
    for (size_t i = 0; i < styles->count(); ++i)
        taken = taken || (i != size_t(row) && styles->styleAtIndex(i)->styleName() == name);
    // A style is chosen by its name in the menus and palettes.
    if (set->isLocked() || name.trimmed().isEmpty() || taken) {
        beep();
        return false;
    }
    // Kept because other paragraph styles refer to this one by name, and the old name is gone
    // after the next line.
    const QString oldName = style->styleName();
    style->setStyleName(name);
    // The paragraph styles that follow the renamed one keep following it.
    if (kind == VXStyleKind::Paragraph)
        for (size_t i = 0; i < styles->count(); ++i) {
            auto* other = static_cast<VXParagraphStyle*>(styles->styleAtIndex(i));
            // The attribute wraps the name in an optional; a style without the attribute, or with
            // an empty optional, follows none and is left alone. If "Heading" becomes "Title",
            // another style whose next style is "Heading" gets "Title".
            auto* next = dynamic_cast<VXOptional*>(other->attributeForKey(xml_x_next_style_name));
            if (i != size_t(row) && next && next->object()) {
                auto* nextName = dynamic_cast<pf::String*>(next->object());
                if (nextName && nextName->value() == oldName)
                    other->setAttributeForKey(VXOptional::optionalWithObjectOrNil(pf::str(name)).get(), xml_x_next_style_name);
            }
        }
    return true;
}

// ---- dragging ----

QString VXStyleSetsWindow::dragType(VXStyleKind kind)
{
    // In the order of VXStyleKindIndex. The same strings serve for registering the lists, writing
    // the drag and recognising it at the drop.
    static const char* const types[VXStyleKindCount] = {
        "VXCharacterStyleDragData", "VXParagraphStyleDragData", "VXListStyleDragData",  "VXSectionStyleDragData",
        "VXPageStyleDragData",      "VXNoteStyleDragData",      "VXIndexStyleDragData", "VXTableStyleDragData",
        "VXAutotitleStyleDragData"};
    return QString::fromLatin1(types[VXStyleKindIndex(kind)]);
}

void VXStyleSetsWindow::writeDraggedStyle(VXStyleKind kind, int64_t row, pf::ui::Pasteboard& pasteboard) const
{
    // Clearing first leaves one kind's type on the pasteboard, the one setDropTarget then finds.
    pasteboard.clearContents();
    // Only the row number travels, as text: dragging row 4 writes "4". The drop reads it as a row
    // of the current set's list of that kind, and so has to check it against the count again.
    pasteboard.setStringForType(QString::number(row), dragType(kind));
}

std::optional<VXStyleKind> VXStyleSetsWindow::kindOfTable(const VXSoftEditTableView& table) const
{
    // The list of sets matches no kind and gives none, so callers handle it before they ask.
    for (VXStyleKind kind : VXAllStyleKinds)
        if (&table == stylesTable(kind))
            return kind;
    return std::nullopt;
}

namespace {

// The dragged row a pasteboard holds for the type, -1 for none.
int64_t styleSetsDraggedRow(const pf::ui::Pasteboard& pasteboard, const QString& type)
{
    if (!pasteboard.types().contains(type))
        return -1;
    bool ok = false;
    // Text that is not a number leaves `ok` false and counts as no drag, the same as a missing
    // type.
    const int64_t row = QString::fromUtf8(pasteboard.dataForType(type)).toLongLong(&ok);
    return ok ? row : -1;
}

} // namespace

int64_t VXStyleSetsWindow::setDropTarget(const pf::ui::Pasteboard& pasteboard, int64_t onRow, std::optional<VXStyleKind>* kind) const
{
    // The first kind the pasteboard holds, in the kinds' order.
    for (VXStyleKind each : VXAllStyleKinds)
        if (pasteboard.types().contains(dragType(each))) {
            *kind = each;
            break;
        }
    const VXEditableStyleSet* current = session_.currentEditableSet();
    const int64_t rows = int64_t(setsTable_->numberOfRows());
    // Validating and accepting a drop both come through here, so they agree on the target; -1
    // refuses the drop.
    if (!*kind || !current || rows == 0)
        return -1;
    // A drop that is not on a row, or beyond the last, aims at the last row: with 5 rows, -1 and 7
    // both give 4, while 2 stays 2. The row is then tested like any other.
    const int64_t row = onRow < 0 ? rows - 1 : std::min(onRow, rows - 1);
    const VXEditableStyleSet* target = setsSource_->setAtRow(row);
    // Only another, unlocked, global set takes a copy.
    if (!target || target == current || target->isLocked() || size_t(row) >= session_.globalSets().size())
        return -1;
    return row;
}

pf::ui::DragOperation VXStyleSetsWindow::softEditTableViewValidateDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard,
                                                                       int64_t, int64_t onRow)
{
    const VXEditableStyleSet* current = session_.currentEditableSet();
    if (&table == setsTable_) {
        // Onto the list of sets a style is copied; within its own list it is moved, which changes
        // the set and so needs it unlocked.
        std::optional<VXStyleKind> kind;
        return setDropTarget(pasteboard, onRow, &kind) >= 0 ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
    }
    const std::optional<VXStyleKind> kind = kindOfTable(table);
    // A drag of another kind does not carry this list's type, gives -1 and is refused.
    if (!kind || !current || current->isLocked() || styleSetsDraggedRow(pasteboard, dragType(*kind)) < 0)
        return pf::ui::DragOperation::None;
    return pf::ui::DragOperation::Move;
}

bool VXStyleSetsWindow::softEditTableViewAcceptDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard, int64_t gap,
                                                    int64_t onRow)
{
    VXEditableStyleSet* current = session_.currentEditableSet();
    if (&table == setsTable_) {
        std::optional<VXStyleKind> kind;
        // Worked out anew, as nothing is stored between validating and accepting the drop.
        const int64_t row = setDropTarget(pasteboard, onRow, &kind);
        VXStyleSetStyleArray* styles = kind ? currentStyles(*kind) : nullptr;
        const int64_t from = kind ? styleSetsDraggedRow(pasteboard, dragType(*kind)) : -1;
        // The row came from the pasteboard as text, so it is tested against the styles the set
        // holds now.
        if (row < 0 || !styles || from < 0 || size_t(from) >= styles->count())
            return false;
        // The copy brings the styles it refers to along into the other set.
        setsSource_->setAtRow(row)->addStyleDuplicate(*kind, styles->styleAtIndex(size_t(from)), true);
        // No list is reloaded: the copy went into another set than the one shown.
        return true;
    }
    const std::optional<VXStyleKind> kind = kindOfTable(table);
    VXStyleSetStyleArray* styles = kind ? currentStyles(*kind) : nullptr;
    const int64_t from = kind ? styleSetsDraggedRow(pasteboard, dragType(*kind)) : -1;
    if (!current || current->isLocked() || !styles || from < 0 || size_t(from) >= styles->count())
        return false;
    // Dropped back at its own place: nothing moves.
    if (gap == from || gap == from + 1)
        return true;
    // The gap counts the rows as they were before the move. Taking the style out can shift them,
    // so the row to select comes from the result and not from the gap.
    const size_t moved = current->moveStyleFromTo(*kind, size_t(from), size_t(gap));
    table.reloadData();
    table.setSelectedRowNotify(int64_t(moved), false);
    adjustShortcutPopup(*kind);
    return true;
}
