/*
 * Builds a modal panel around one header or footer editor and returns whether the user saved. The
 * constructor creates the views and menus once; the two setters then pass geometry and text to the
 * editor and refit the panel to it. Menu choices go to the field that holds the caret, while the
 * sheets that need their own loop are queued until the pop-up is done. run blocks in the modal
 * loop until save or cancel records the outcome in saved_ and stops it. The raw view pointers
 * belong to the panel's view tree, so they are valid only as long as panel_.
 */
#include "window/fields/VXHooterTextEditorDialog.h"
#include "window/views/VXCommandTable.h"

#include "window/controls/VXTabWell.h"
#include "window/fields/VXHyperlinkEditPanel.h"

#include "controls/panels/VXInsertDateSheet.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXSimpleColorView.h"

#include "text-editing/typing/VXTextEditor.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/shared/VXContextualActionItem.h"

#include "pf/String.h"
#include "pf/ui/Application.h"

#include <initializer_list>

namespace {

constexpr double kPopupWidth = 200;
// The mention pop-up's streams: structure streams, every stream enabled.
constexpr uint32_t kMentionStreamOptions = 13;
constexpr double kPopupHeight = 24;
constexpr double kButtonHeight = 24;

// Each "%@" of the format in turn takes the next value.
QString filledFormat(QString format, std::initializer_list<QString> values)
{
    // The search resumes after the inserted value, so a "%@" inside a value is not filled again.
    // With "%@: %@: %@" and "Plain" first, at becomes 5 and the next match is found at 7.
    qsizetype at = 0;
    for (const QString& value : values) {
        at = format.indexOf(QLatin1String("%@"), at);
        // Values beyond the last "%@" are dropped; a "%@" without a value stays in the text.
        if (at < 0)
            break;
        format.replace(at, 2, value);
        at += value.size();
    }
    return format;
}

// These numbers index the element pop-up's items directly, so their order must match the order in
// which fillMenus adds the titles.
enum ElementItem { TitleItem = 0, PageNumberItem, TotalPagesItem, TableItem, DateItem, EquationItem };

// The field's answers from the equation panel.
class HooterEquationClient : public VXEquationPanelClient {
public:
    // Passes the panel's answers to a field it does not own. The field must outlive its use as a
    // client, which is why the dialog withdraws it before the views go.
    explicit HooterEquationClient(VXHooterView* field) : field_(field) {}
    void insertEquationForEquationPanel(VXInlineImage* equation) override { field_->insertEquationForEquationPanel(equation); }
    void setEquationForEquationPanel(VXInlineImage* equation) override { field_->setEquationForEquationPanel(equation); }

private:
    VXHooterView* field_;
};

} // namespace

// The owner is stored before the panel is loaded, because the editor's questions during loading
// are passed on to it.
VXHooterTextEditorDialog::VXHooterTextEditorDialog(VXHooterTextEditorDialogOwner* owner) : owner_(owner)
{
    loadPanel();
}

VXHooterTextEditorDialog::~VXHooterTextEditorDialog()
{
    // The equation panel is shared and outlives this dialog, so it has to let go of the client
    // before the client is destroyed.
    VXEquationPanel::sharedPanel().resignFrontClient(equationClient_.get());
    if (editorView_) {
        // The editor view dies only with panel_, after this body has run. Clearing its owner and
        // tab well here, while all three still exist, keeps it from calling a dialog that is
        // already gone.
        editorView_->setOwner(nullptr);
        editorView_->setTabWell(nullptr);
    }
}

void VXHooterTextEditorDialog::loadPanel()
{
    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, LaidOutWidth, LaidOutHeight), pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, LaidOutWidth, LaidOutHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = panel_->setContentView(std::move(background));
    auto editor = std::make_unique<VXHooterTextEditorView>(
        pf::makeRect(EditorX, EditorY, LaidOutEditorWidth, LaidOutEditorHeight));
    // The content view takes ownership of each added subview; the returned pointer is kept just
    // for access.
    editorView_ = static_cast<VXHooterTextEditorView*>(content->addSubview(std::move(editor)));
    editorView_->setOwner(this);
    // The header's links are made and edited in the link edit panel.
    editorView_->hooterView()->hyperlinkEditor = VXHyperlinkEditPanel::hyperlinkEditorForField(*editorView_->hooterView());
    // Its equations are typed in the equation panel, over the dialog.
    equationClient_ = std::make_unique<HooterEquationClient>(editorView_->hooterView());
    // The client is looked up when the panel is asked for, and panel_ is passed along so the
    // equation panel knows which window it serves.
    editorView_->hooterView()->equationPanelForInsert = [this](VXHooterView&, const QString& expression, double fontSize) {
        VXEquationPanel::sharedPanel().showPanelForInsert(equationClient_.get(), expression, fontSize, panel_.get());
    };
    // The frames given to the pop-ups and buttons matter only for their size; placeControls sets
    // the positions.
    const pf::Rect popupFrame = pf::makeRect(0, 0, kPopupWidth, kPopupHeight);
    insertElementPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(popupFrame)));
    insertMentionPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::make_unique<pf::ui::PopUpButton>(popupFrame)));
    tabWell_ = static_cast<VXTabWell*>(content->addSubview(std::make_unique<VXTabWell>()));
    editorView_->setTabWell(tabWell_);
    const pf::Rect buttonFrame = pf::makeRect(0, 0, 90, kButtonHeight);
    cancelButton_ = content->addSubview(VXMakePanelButton(buttonFrame, VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    saveButton_ = content->addSubview(VXMakePanelButton(buttonFrame, VXLocalizedString("Save"), true, [this] { save(); }));
    // Needs both pop-ups and an editor with its owner set, since the menus depend on what the
    // field answers.
    fillMenus();
    // Return belongs to the text (a new paragraph); only Escape is the panel's.
    panel_->keyEquivalent = [this](const pf::ui::KeyEvent& key) {
        if (key.key != pf::ui::Key::Escape)
            return false;
        cancel();
        return true;
    };
    // Closing the window counts as Cancel. Returning false leaves the window in place, and run
    // takes it off the screen once the modal loop has ended.
    panel_->shouldClose = [this] {
        cancel();
        return false;
    };
    sizePanelToEditor();
}

// Runs once, from loadPanel, so the enabled states and the mention list are those the field
// reports at construction.
void VXHooterTextEditorDialog::fillMenus()
{
    insertElementPopup_->removeAllItems();
    pf::ui::Menu& elements = insertElementPopup_->menu();
    for (const char* title : {"Insert element", "Page Number", "Total Number of Pages", "Table...", "Date..."})
        elements.addItemWithTitle(VXLocalizedString(title));
    // The command's title carries a menu mnemonic marker, which would show as a plain "&" here.
    elements.addItemWithTitle(VXCommandTitle(VXCommand::InsertEquation).remove(QLatin1Char('&')));
    elements.items()[EquationItem]->enabled = editorView_->hooterView()->canInsertEquation();
    // A table goes in where the header's styles hold a table style.
    elements.items()[TableItem]->enabled = editorView_->hooterView()->canInsertTable();
    insertElementPopup_->selectItemAtIndex(TitleItem);
    insertElementPopup_->action = [this](pf::ui::PopUpButton& popup) {
        // The choice is read before the pop-up goes back to its title; the other way round it
        // would be 0 each time. Going back keeps the title showing, so the pop-up acts as a menu
        // of commands.
        const int chosen = popup.indexOfSelectedItem();
        popup.selectItemAtIndex(TitleItem);
        chooseInsertElementAtIndex(chosen);
    };
    // One mention item per stream of the text's autotitles, in the streams'
    // order; the item names its stream.
    insertMentionPopup_->removeAllItems();
    // mentionStreams_ runs parallel to the menu: entry i names the stream of item i, and the title
    // takes an empty entry at 0.
    mentionStreams_.clear();
    pf::ui::Menu& mentions = insertMentionPopup_->menu();
    mentions.addItemWithTitle(VXLocalizedString("Insert Mention"));
    mentionStreams_.push_back(QString());
    const VXAutotitleConfiguration* configuration = editorView_->hooterView()->autotitleConfiguration();
    pf::Ref<pf::Array> items =
        configuration ? configuration->contextualActionItemsForStreamsWithTargetActionSelectedStreamIdentificationOptions(
                            nullptr, QStringLiteral("insertAutotitle:"), QString(), kMentionStreamOptions)
                      : nullptr;
    for (uint64_t i = 0; items && i < items->count(); ++i) {
        auto* item = pf::as<VXContextualActionItem>(items->objectAtIndex(i));
        auto* stream = item ? pf::as<pf::String>(item->representedObject()) : nullptr;
        // An item without a stream name is left out of both the menu and the list, so the indexes
        // stay in step. If the second of three items has none, the third becomes item 2 in both.
        if (!stream)
            continue;
        pf::ui::MenuItem* shown = mentions.addItemWithTitle(item->title());
        shown->enabled = item->isEnabled();
        mentionStreams_.push_back(stream->value());
    }
    insertMentionPopup_->selectItemAtIndex(TitleItem);
    // A size of 1 means only the title is there, with nothing to mention.
    insertMentionPopup_->setEnabled(mentionStreams_.size() > 1);
    insertMentionPopup_->action = [this](pf::ui::PopUpButton& popup) {
        const int chosen = popup.indexOfSelectedItem();
        popup.selectItemAtIndex(TitleItem);
        chooseMentionAtIndex(chosen);
    };
}

void VXHooterTextEditorDialog::chooseMentionAtIndex(int index)
{
    // Turns away the title, a negative index for no selection, and an index past the last stream.
    if (index <= TitleItem || index >= int(mentionStreams_.size()))
        return;
    VXHooterView* field = editorView_->hooterView();
    if (!field->isEnabled() || !field->editor())
        return;
    field->insertAutotitleForStreamIdentification(mentionStreams_[size_t(index)]);
    editorView_->activate();
}

void VXHooterTextEditorDialog::chooseInsertElementAtIndex(int index)
{
    // The characters and the equation are handled at once; the table and the date are queued. The
    // title and unknown indexes do nothing.
    switch (index) {
    case PageNumberItem:
        insertCharacter(PageNumberCharacter);
        break;
    case TotalPagesItem:
        insertCharacter(TotalPagesCharacter);
        break;
    case TableItem:
        // Like the date's, the table's sheet waits for the pop-up to close.
        pf::ui::Application::shared()->performLater([this] { insertTable(); });
        break;
    case DateItem:
        // The sheet runs its own loop: it starts once the pop-up has closed.
        pf::ui::Application::shared()->performLater([this] { insertDate(); });
        break;
    case EquationItem:
        editorView_->hooterView()->tarsinInsertEquation();
        break;
    default:
        break;
    }
}

void VXHooterTextEditorDialog::insertCharacter(char16_t character)
{
    VXHooterView* field = editorView_->hooterView();
    // editor() tells whether the field is being edited at all; the insertion itself goes to
    // currentEditor(), which may be a table cell's.
    if (!field->isEnabled() || !field->editor())
        return;
    // Where the caret is: the header's own text or a cell of its table.
    field->currentEditor()->insertStringAtSelection(QString(QChar(character)));
    // Choosing from the pop-up can take the keyboard focus, so it is handed back to the text.
    editorView_->activate();
}

void VXHooterTextEditorDialog::insertTable()
{
    editorView_->hooterView()->tarsinInsertTable();
    editorView_->activate();
}

void VXHooterTextEditorDialog::insertDate()
{
    VXInsertDateSheet sheet;
    // A dismissed sheet or a negative date type leaves the text untouched.
    if (!sheet.run() || sheet.getDateType() < 0)
        return;
    VXHooterView* field = editorView_->hooterView();
    // A cell's text takes no inline objects.
    if (field->currentCellRange()) {
        pf::ui::Application::beep();
        editorView_->activate();
        return;
    }
    // The new date is held by a temporary reference that lives until the insertion call returns.
    if (field->editor())
        field->editor()->inserDateAtSelection(
            VXInlineDate::initWithDateTypeFormatString(sheet.getDateType(), sheet.getDateFormat()).get());
    editorView_->activate();
}

void VXHooterTextEditorDialog::setIsHeaderPageSizeMarginsInnerSideOnLeft(bool isHeader, pf::Size pageSize,
                                                                         VXPageMargins margins, bool innerSideOnLeft)
{
    // The editor resizes itself to the new page here, so the panel must be fitted afterwards. The
    // title is filled in order, for example "Report: First page: Header"; without an owner the
    // first two parts are empty.
    editorView_->setIsHeaderPageSizeMarginsInnerSideOnLeft(isHeader, pageSize, margins, innerSideOnLeft);
    const QString style = owner_ ? owner_->styleName() : QString();
    const QString kind = owner_ ? owner_->pageTypeString() : QString();
    panel_->setTitle(filledFormat(VXLocalizedString("%@: %@: %@"),
                                  {style, kind, VXLocalizedString(isHeader ? "Header" : "Footer")}));
    sizePanelToEditor();
}

void VXHooterTextEditorDialog::setHooterTextHooterHeightAutoHeight(const pf::AttributedString* text, double height,
                                                                   bool autoHeight)
{
    editorView_->setHooterTextHooterHeightAutoHeight(text, height, autoHeight);
    sizePanelToEditor();
}

// The space around the editor stays as laid out, whatever the page's size.
void VXHooterTextEditorDialog::sizePanelToEditor()
{
    const pf::Size editor = editorView_->frame().size;
    // The fixed surround is 700 - 660 = 40 across and 330 - 226 = 104 up, so an editor of 720 by
    // 300 gives a panel of 760 by 404.
    const double width = LaidOutWidth - LaidOutEditorWidth + editor.width;
    const double height = LaidOutHeight - LaidOutEditorHeight + editor.height;
    const pf::Rect content = panel_->contentRect();
    panel_->setContentRect(pf::makeRect(content.origin.x, content.origin.y, width, height));
    panel_->contentView()->setFrame(pf::makeRect(0, 0, width, height));
    editorView_->setFrame(pf::makeRect(EditorX, EditorY, editor.width, editor.height));
    // Comes last because the controls are placed from the content view's bounds and the editor's
    // frame.
    placeControls();
}

// The pop-ups above the editor at its start, the buttons below it at its end.
void VXHooterTextEditorDialog::placeControls()
{
    const pf::Rect bounds = panel_->contentView()->bounds();
    // Coordinates grow upwards. With a height of 404 the pop-ups start at 366, 12 above the
    // editor's top edge at 354.
    const double top = pf::maxY(bounds) - 14 - kPopupHeight;
    insertElementPopup_->setFrame(pf::makeRect(EditorX, top, kPopupWidth, kPopupHeight));
    insertMentionPopup_->setFrame(pf::makeRect(EditorX + kPopupWidth + 12, top, kPopupWidth, kPopupHeight));
    // The tab well in the same row, over the ruler's end.
    const pf::Size well = tabWell_->frame().size;
    // The well keeps its own size, ends level with the editor and is centred on the pop-ups'
    // height: a well 16 high is raised by 4.
    tabWell_->setFrame(pf::makeRect(pf::maxX(editorView_->frame()) - well.width, top + (kPopupHeight - well.height) / 2,
                                    well.width, well.height));
    const double right = pf::maxX(bounds) - 20;
    // In a panel 760 wide, right is 740: Save spans 650 to 740 and Cancel 550 to 640, a gap of 10.
    saveButton_->setFrame(pf::makeRect(right - 90, 16, 90, kButtonHeight));
    cancelButton_->setFrame(pf::makeRect(right - 190, 16, 90, kButtonHeight));
}

bool VXHooterTextEditorDialog::run()
{
    // Cleared on each run, so an earlier Save cannot leak into the result.
    saved_ = false;
    sizePanelToEditor();
    VXCentreWindowOnMainScreen(*panel_);
    panel_->makeKeyAndShowModally();
    editorView_->activate();
    if (didShow)
        pf::ui::Application::shared()->performLater([this] {
            // Tested again because the callback may have been cleared between queueing and
            // running. It is queued before the modal loop starts, as the next call does not return
            // until that loop ends.
            if (didShow)
                didShow(*this);
        });
    pf::ui::Application::shared()->runModalForWindow(*panel_);
    // No equation typed for the dialog lands after it has ended.
    VXEquationPanel::sharedPanel().resignFrontClient(equationClient_.get());
    // Editing ends before the caller reads the text, height and automatic height.
    editorView_->deactivate();
    panel_->orderOut();
    return saved_;
}

void VXHooterTextEditorDialog::save()
{
    // The flag is what run returns; the code given to stopModal is not looked at.
    saved_ = true;
    pf::ui::Application::shared()->stopModal(1);
}

void VXHooterTextEditorDialog::cancel()
{
    // Shared by the Cancel button, Escape and the window's close request.
    saved_ = false;
    pf::ui::Application::shared()->stopModal(0);
}
