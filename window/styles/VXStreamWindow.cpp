/*
 * Shows the note streams of a change session in a list and edits the chosen one beside it, with a
 * preview. startSessionForNoteStream() comes first, then runSheetForWindow() blocks until finish()
 * ends the modal loop, and endSession() lets the session go and tells whether OK was pressed. The
 * controls write into the session's streams at once and then call adjustToCurrentStream(), which
 * fills the controls from the stream again. currentStream_ is a plain pointer into the session, so
 * changes to the list's order or length go through reloadAndSelect(), which looks it up anew.
 */
#include "window/styles/VXStreamWindow.h"

#include "window/styles/VXNoteStreamPreviewView.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "palettes/notes/VXNotePopups.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {

constexpr double kStreamWindowWidth = 600;
constexpr double kStreamWindowHeight = 420;
constexpr double kStreamWindowRightX = 250;
constexpr double kStreamWindowLabelWidth = 110;
// The sums give 250 + 110 + 6 = 366 for the controls' left edge, and 600 - 20 - 366 = 214 is left
// for their width.
constexpr double kStreamWindowControlX = kStreamWindowRightX + kStreamWindowLabelWidth + 6;
constexpr double kStreamWindowControlWidth = kStreamWindowWidth - 20 - kStreamWindowControlX;
constexpr double kStreamWindowRowHeight = 30;
constexpr double kStreamWindowTopRowY = 370;
// The private type of a dragged row of the list: its row number.
const QString kStreamDragType = QStringLiteral("vxnotestreamdragdata");

int64_t streamWindowDraggedRow(const pf::ui::Pasteboard& pasteboard)
{
    // A drag without this type, or whose text is not a number, gives -1. The row is not compared
    // with the list here, so callers still have to check it against the stream count.
    if (!pasteboard.hasType(kStreamDragType))
        return -1;
    bool read = false;
    const int64_t row = pasteboard.stringForType(kStreamDragType).toLongLong(&read);
    return read ? row : -1;
}

} // namespace

const QStringList& VXStreamWindow::shortcutCharacters()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList characters{QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("V"),
                                        QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("M")};
    return characters;
}

VXStreamWindow::VXStreamWindow(VXStyleSet* styleSet) : styleSet_(styleSet) {}

VXStreamWindow::~VXStreamWindow()
{
    // The list exists once loadWindow() has run. It refers back to this object as data source and
    // delegate, and both are cleared so that it cannot call in while the members are being
    // destroyed.
    if (streamList_) {
        streamList_->setDataSource(nullptr);
        streamList_->setSoftEditDelegate(nullptr);
    }
}

// ---- building ----

void VXStreamWindow::loadWindow()
{
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kStreamWindowWidth, kStreamWindowHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Note Streams"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Mirrors a frame for right-to-left interfaces. The list at x 20 with width 210 goes to 600 -
    // 20 - 210 = 370. Views placed inside another view, such as the preview in its frame, do not
    // go through this.
    const auto place = [rtl](double x, double y, double w, double h) {
        return pf::makeRect(rtl ? kStreamWindowWidth - x - w : x, y, w, h);
    };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kStreamWindowWidth, kStreamWindowHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));

    // The list of streams, its buttons and the chosen stream's shortcut.
    content->addSubview(std::make_unique<VXLabelView>(place(20, kStreamWindowTopRowY + 18, 210, 20), VXLocalizedString("Note streams:"), 12, true));
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 136, 210, 246))));
    auto list = std::make_unique<VXSoftEditTableView>(pf::makeRect(0, 0, 210, 10));
    list->setDataSource(this);
    list->setSoftEditDelegate(this);
    list->setRowHeight(18);
    streamList_ = static_cast<VXSoftEditTableView*>(scroll->setDocumentView(std::move(list)));
    streamList_->awakeFromNib();
    content->addSubview(VXMakePanelButton(place(20, 102, 60, 24), VXLocalizedString("Add"), false, [this] { addStream(); }));
    deleteButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(84, 102, 66, 24), VXLocalizedString("Delete"), false, [this] { deleteStream(); })));
    upButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(156, 102, 34, 24), QString(QChar(0x25B2)), false, [this] { moveStream(-1); })));
    downButton_ = static_cast<VXBlockBasedButton*>(
        content->addSubview(VXMakePanelButton(place(196, 102, 34, 24), QString(QChar(0x25BC)), false, [this] { moveStream(1); })));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 70, 70, 20), VXLocalizedString("Shortcut:"), 11, false));
    auto shortcut = std::make_unique<pf::ui::PopUpButton>(place(92, 66, 138, 26));
    shortcutCell_.showInPopUp(*shortcut);
    shortcut->action = [this](pf::ui::PopUpButton& popup) {
        // The cell turns the popup's choice into a shortcut string. setShortcut() may refuse it,
        // and then puts the popup back to the stream's own shortcut.
        shortcutCell_.takeChoiceOf(popup);
        setShortcut(shortcutCell_.objectValue());
    };
    shortcutPopup_ = static_cast<pf::ui::PopUpButton*>(content->addSubview(std::move(shortcut)));

    // What holds for every stream: whether notes are marked on the screen
    // and in print.
    auto onScreen = std::make_unique<VXCheckboxButton>(place(20, 40, 210, 22), VXLocalizedString("Mark notes on screen"));
    onScreen->setAction([this](VXBlockBasedButton&) { markNotesChosen(); });
    markOnScreen_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(onScreen)));
    auto inPrint = std::make_unique<VXCheckboxButton>(place(20, 16, 210, 22), VXLocalizedString("Mark notes in print"));
    inPrint->setAction([this](VXBlockBasedButton&) { markNotesChosen(); });
    markInPrint_ = static_cast<VXCheckboxButton*>(content->addSubview(std::move(inPrint)));

    // The chosen stream's settings, a row each.
    double y = kStreamWindowTopRowY;
    // Adds a label and its control and steps y down one row. The parameter is auto because each
    // control comes as a unique_ptr of its own type. The control's frame still starts at 0, 0
    // here; the loop after the rows moves it into place.
    const auto row = [&](const char* label, auto control) {
        content->addSubview(std::make_unique<VXLabelView>(place(kStreamWindowRightX, y + 4, kStreamWindowLabelWidth, 20), VXLocalizedString(label), 11, false));
        auto* added = content->addSubview(std::move(control));
        y -= kStreamWindowRowHeight;
        return added;
    };
    const pf::Rect controlFrame = pf::makeRect(0, 0, kStreamWindowControlWidth, 26);
    stylePopup_ = static_cast<VXNoteStylePopup*>(row("Note style:", std::make_unique<VXNoteStylePopup>(controlFrame)));
    stylePopup_->action = [this](pf::ui::PopUpButton&) { noteStyleChosen(); };
    positionPopup_ = static_cast<VXNotePositionPopup*>(row("Position:", std::make_unique<VXNotePositionPopup>(controlFrame)));
    positionPopup_->action = [this](pf::ui::PopUpButton&) { notePositionChosen(); };
    indexingPopup_ = static_cast<VXNoteIndexingTypePopup*>(row("Numbering:", std::make_unique<VXNoteIndexingTypePopup>(controlFrame)));
    indexingPopup_->action = [this](pf::ui::PopUpButton&) { indexingTypeChosen(); };
    startAtIndex_ = static_cast<pf::ui::TextField*>(row("Start at:", std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 80, 24))));
    // Return and leaving the field both end in startAtIndexChosen(). When both happen for one
    // entry, the second finds the number already set and does nothing.
    startAtIndex_->action = [this] { startAtIndexChosen(); };
    startAtIndex_->didEndEditing = [this] { startAtIndexChosen(); };
    symbolTypePopup_ = static_cast<VXNoteSymbolTypePopup*>(row("Symbols:", std::make_unique<VXNoteSymbolTypePopup>(controlFrame)));
    symbolTypePopup_->action = [this](pf::ui::PopUpButton&) { referenceSymbolTypeChosen(); };
    referenceFormatPopup_ = static_cast<VXReferenceNoteSymbolFormatPopup*>(
        row("Reference:", std::make_unique<VXReferenceNoteSymbolFormatPopup>(controlFrame)));
    referenceFormatPopup_->action = [this](pf::ui::PopUpButton&) { referenceSymbolFormatChosen(); };
    noteFormatPopup_ = static_cast<VXNoteNoteSymbolFormatPopup*>(row("In the note:", std::make_unique<VXNoteNoteSymbolFormatPopup>(controlFrame)));
    noteFormatPopup_->action = [this](pf::ui::PopUpButton&) { noteSymbolFormatChosen(); };
    placementPopup_ = static_cast<VXNoteSeperatorPlacementPopup*>(
        row("Separator:", std::make_unique<VXNoteSeperatorPlacementPopup>(controlFrame)));
    placementPopup_->action = [this](pf::ui::PopUpButton&) { seperatorPlacementChosen(); };
    // The rows were laid out from the top: each control to its row.
    {
        double at = kStreamWindowTopRowY;
        // The order must be that of the row() calls above, as the labels are already placed: a
        // control listed out of turn would stand beside another one's label.
        for (pf::ui::View* control : std::initializer_list<pf::ui::View*>{stylePopup_, positionPopup_, indexingPopup_, startAtIndex_,
                                                                         symbolTypePopup_, referenceFormatPopup_, noteFormatPopup_,
                                                                         placementPopup_}) {
            const pf::Size size = control->frame().size;
            control->setFrame(place(kStreamWindowControlX, at, size.width, size.height));
            at -= kStreamWindowRowHeight;
        }
    }

    // The preview, framed.
    auto frame = std::make_unique<VXSimpleColorView>(place(kStreamWindowRightX, 50, kStreamWindowWidth - 20 - kStreamWindowRightX, y - 50 + 20));
    frame->setBackgroundColorType(38);
    pf::ui::View* framed = content->addSubview(std::move(frame));
    previewView_ = static_cast<VXNoteStreamPreviewView*>(framed->addSubview(
        std::make_unique<VXNoteStreamPreviewView>(pf::makeRect(6, 4, framed->frame().size.width - 12, framed->frame().size.height - 8))));

    content->addSubview(VXMakePanelButton(place(kStreamWindowWidth - 130, 14, 110, 24), VXLocalizedString("OK"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kStreamWindowWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(
        *window_,
        [this] {
            // Return in the name being typed commits the name only.
            if (streamList_->isEditing())
                streamList_->endEditing(true);
            else
                ok();
        },
        [this] {
            // Escape while a name is being typed drops that name and leaves the window open; a
            // second Escape then cancels the window.
            if (streamList_->isEditing())
                streamList_->endEditing(false);
            else
                cancel();
        });
}

// ---- the session ----

void VXStreamWindow::startSessionForNoteStream(VXStreamChangeSession* session, const VXNoteStream* stream)
{
    // The window has to exist before the selection below, which works on the list and the
    // controls.
    loadWindow();
    sessionOK_ = false;
    session_ = pf::Ref<VXStreamChangeSession>(session);
    // A pointer left from an earlier session must not be compared with the streams of this one.
    currentStream_ = nullptr;
    // The first stream is the default, or -1 for no row. A stream that the session does not find
    // leaves the default, while one found at index 2 selects row 2.
    int64_t row = session && session->countStreams() > 0 ? 0 : -1;
    if (session && stream)
        if (const uint64_t found = session->indexOfOriginalStream(stream); found != pf::NotFound)
            row = int64_t(found);
    reloadAndSelect(row);
}

bool VXStreamWindow::endSession()
{
    // The session goes together with what points into it: the current stream and the preview's
    // stream. The data source methods answer with no rows and empty names from here on.
    session_ = nullptr;
    currentStream_ = nullptr;
    if (previewView_)
        previewView_->setNoteStream(nullptr);
    return sessionOK_;
}

bool VXStreamWindow::runSheetForWindow(pf::ui::Window* parent)
{
    loadWindow();
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    // finish() stops the application's modal loop only while this is set, so closing the window
    // outside this method does not end a loop that belongs to another window.
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    // finish() set this before it stopped the loop, so the loop's own return code is not needed.
    return sessionOK_;
}

void VXStreamWindow::finish(bool ok)
{
    // A name still being typed is committed on both ways out, Cancel included. It goes into the
    // session's stream; sessionOK_ is what tells the caller which way the window was left.
    if (streamList_ && streamList_->isEditing())
        streamList_->endEditing(true);
    // The number may have been typed without Return and with the focus still in the field, so it
    // is read once more before the window closes.
    if (ok)
        startAtIndexChosen();
    sessionOK_ = ok;
    if (window_)
        window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}

void VXStreamWindow::ok() { finish(true); }
void VXStreamWindow::cancel() { finish(false); }

// ---- the list ----

void VXStreamWindow::reloadAndSelect(int64_t row)
{
    streamList_->reloadData();
    const int64_t count = session_ ? int64_t(session_->countStreams()) : 0;
    // Zero streams are handled apart because clamp needs a low bound that is not above the high
    // one. With three streams, row 3 becomes 2 and row -1 becomes 0.
    selectRow(count == 0 ? -1 : std::clamp<int64_t>(row, 0, count - 1));
}

void VXStreamWindow::selectRow(int64_t row)
{
    // The list is told not to notify, as its notice would come back through
    // tableViewSelectedRowIndex() to this method.
    if (streamList_->selectedRow() != row)
        streamList_->setSelectedRowNotify(row, false);
    // Looked up even when the row number is unchanged, because after a move or a deletion the same
    // row can hold another stream.
    currentStream_ = session_ && row >= 0 && uint64_t(row) < session_->countStreams() ? session_->streamAtIndex(uint64_t(row)) : nullptr;
    adjustToCurrentStream();
}

uint64_t VXStreamWindow::numberOfRowsForVXTableView(VXTableView&) { return session_ ? session_->countStreams() : 0; }

QString VXStreamWindow::stringForRowTableView(int64_t row, VXTableView&)
{
    // A row outside the session, or no session at all, gives an empty string instead of reaching
    // streamAtIndex().
    VXNoteStream* stream = session_ && row >= 0 && uint64_t(row) < session_->countStreams() ? session_->streamAtIndex(uint64_t(row)) : nullptr;
    return stream ? stream->name() : QString();
}

void VXStreamWindow::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&)
{
    // The list also sends this for the Return key on the selected row, so that key starts a rename
    // as well.
    if (row >= 0 && uint64_t(row) < numberOfRowsForVXTableView(*streamList_))
        streamList_->editRow(row);
}

void VXStreamWindow::tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard& pasteboard, int64_t row)
{
    // The press that starts a drag may also have asked for a rename, whose name field would
    // otherwise open in the middle of the drag.
    streamList_->cancelPendingSoftEdit();
    pasteboard.clearContents();
    pasteboard.setStringForType(QString::number(row), kStreamDragType);
}

void VXStreamWindow::tableViewSelectedRowIndex(VXTableView&, int64_t row)
{
    VXNoteStream* stream = session_ && row >= 0 && uint64_t(row) < session_->countStreams() ? session_->streamAtIndex(uint64_t(row)) : nullptr;
    // A notice for the stream already chosen needs no work. Without a stream it goes on, so that
    // the settings are disabled and the preview emptied.
    if (stream != currentStream_ || !stream)
        selectRow(row);
}

bool VXStreamWindow::softEditTableViewCommitNameForRow(VXSoftEditTableView&, int64_t row, const QString& name)
{
    // Blank text is refused and the list's reload then shows the old name again. Other text loses
    // its outer spaces, so "  Notes " is stored as "Notes".
    if (name.trimmed().isEmpty())
        return false;
    renameStream(row, name.trimmed());
    return true;
}

pf::ui::DragOperation VXStreamWindow::softEditTableViewValidateDrop(VXSoftEditTableView&, const pf::ui::Pasteboard& pasteboard,
                                                                    int64_t gap, int64_t onRow)
{
    // Only between rows, and only a row of this list.
    const int64_t from = streamWindowDraggedRow(pasteboard);
    if (onRow >= 0 || gap < 0 || from < 0 || !session_ || uint64_t(from) >= session_->countStreams())
        return pf::ui::DragOperation::None;
    return pf::ui::DragOperation::Move;
}

bool VXStreamWindow::softEditTableViewAcceptDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard, int64_t gap,
                                                 int64_t onRow)
{
    if (softEditTableViewValidateDrop(table, pasteboard, gap, onRow) == pf::ui::DragOperation::None)
        return false;
    const int64_t from = streamWindowDraggedRow(pasteboard);
    // Both edges of the dragged row leave the order as it is: for row 2 these are gaps 2 and 3.
    // The drop counts as accepted, but nothing is moved.
    if (gap == from || gap == from + 1)
        return true;
    const uint64_t now = session_->moveStreamFromTo(uint64_t(from), uint64_t(gap));
    // The selection follows the stream to its new row. If the session reports no move, the dragged
    // row is selected.
    reloadAndSelect(now == pf::NotFound ? from : int64_t(now));
    return true;
}

// ---- streams ----

void VXStreamWindow::addStream()
{
    if (!session_)
        return;
    // The name being typed belongs to a row of the present list, so it is committed before the
    // list changes.
    if (streamList_->isEditing())
        streamList_->endEditing(true);
    VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->noteStylesArray() : nullptr;
    // Without a style set or a default note style the stream starts with an empty attribute
    // dictionary.
    auto* style = styles ? dynamic_cast<VXNoteStyle*>(styles->defaultStyle()) : nullptr;
    auto attributes = pf::MutableDictionary::create();
    if (style)
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), kNoteStyleKey);
    pf::Ref<VXNoteStream> stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(
        VXLocalizedString("untitled stream"), VXNoteStream::uniqueIdentification(), attributes.get(), QString(), 1);
    session_->addStream(stream.get());
    // The new stream is taken to be the last one: with four streams after the addition, row 3 is
    // selected.
    reloadAndSelect(int64_t(session_->countStreams()) - 1);
    // The person types the new name at once.
    if (window_ && window_->isVisible())
        streamList_->editRow(streamList_->selectedRow());
}

void VXStreamWindow::deleteStream()
{
    // Committing calls renameStream() with a row number, which is right only while the stream is
    // still in the list.
    if (streamList_->isEditing())
        streamList_->endEditing(true);
    if (!session_ || !currentStream_)
        return;
    const int64_t row = streamList_->selectedRow();
    session_->deleteStream(currentStream_);
    // The session no longer holds this stream, so the pointer is cleared before the reload can
    // compare it or read through it.
    currentStream_ = nullptr;
    if (session_->countStreams() > 0) {
        // The same row now holds the stream that followed. After the last of three is deleted, row
        // 2 is clamped to 1.
        reloadAndSelect(row);
        return;
    }
    // A document keeps one stream.
    VXInterfaceServices::shared().beep();
    addStream();
}

void VXStreamWindow::moveStream(int by)
{
    if (!session_ || !currentStream_)
        return;
    const int64_t row = streamList_->selectedRow();
    // Moving row 1 down gives target 2, passed on as gap 3, because the gaps are counted with the
    // moving row still in place. Moving it up gives target 0, which is passed unchanged.
    const int64_t target = row + by;
    // The first stream cannot go up nor the last one down: it beeps and the order stays.
    if (row < 0 || target < 0 || uint64_t(target) >= session_->countStreams()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The target counts positions before the move.
    const uint64_t now = session_->moveStreamFromTo(uint64_t(row), uint64_t(by > 0 ? target + 1 : target));
    reloadAndSelect(now == pf::NotFound ? row : int64_t(now));
}

void VXStreamWindow::renameStream(int64_t row, const QString& name)
{
    // The row is the one whose name was edited, which need not be the current stream, so the
    // stream is looked up by row.
    VXNoteStream* stream = session_ && row >= 0 && uint64_t(row) < session_->countStreams() ? session_->streamAtIndex(uint64_t(row)) : nullptr;
    if (!stream)
        return;
    stream->setName(name);
    streamList_->reloadData();
    adjustToCurrentStream();
}

bool VXStreamWindow::setShortcut(const QString& shortcut)
{
    if (!session_ || !currentStream_)
        return false;
    // An empty shortcut means none and may be shared by several streams, so it needs no search for
    // another holder.
    if (!shortcut.isEmpty())
        for (uint64_t i = 0; i < session_->countStreams(); ++i) {
            VXNoteStream* other = session_->streamAtIndex(i);
            if (!other || other == currentStream_ || other->shortcut() != shortcut)
                continue;
            bool take = false;
            // If this function is set it answers in place of the alert, so the conflict can be
            // settled without a modal dialog.
            if (shortcutQuestion_) {
                take = shortcutQuestion_(other->name());
            } else {
                pf::ui::Alert alert;
                alert.messageText = VXLocalizedString("Shortcut already used");
                // A single arg() fills both places, since Qt replaces each occurrence of the
                // lowest-numbered marker.
                alert.informativeText =
                    VXLocalizedString("This shortcut is already used for \"%1\". Would you like to remove the shortcut from \"%1\" and use "
                                      "it for this Note Stream?")
                        .arg(other->name());
                alert.buttons = {VXLocalizedString("Use for this one"), VXLocalizedString("Cancel")};
                // Buttons are counted from 0, so 0 is "Use for this one" and any other result
                // leaves the shortcut where it is.
                take = alert.runModal(window_.get()) == 0;
            }
            if (!take) {
                // The popup already shows the refused choice and has to go back to the stream's
                // present shortcut.
                adjustToCurrentStream();
                return false;
            }
            // The first other stream found with the shortcut gives it up before the current one
            // takes it, and the search ends there.
            other->setShortcut(QString());
            break;
        }
    currentStream_->setShortcut(shortcut);
    streamList_->reloadData();
    adjustToCurrentStream();
    return true;
}

// ---- the chosen stream's settings ----

void VXStreamWindow::setStreamAttribute(const pf::Ref<pf::Object>& value, const QString& key)
{
    // A popup without a choice gives a null value, which must leave the attribute alone instead of
    // clearing it.
    if (!currentStream_ || !value)
        return;
    currentStream_->setAttributeForKey(value, key);
    adjustToCurrentStream();
}

void VXStreamWindow::noteStyleChosen()
{
    // A style replaces every override of the stream.
    if (VXNoteStyle* style = stylePopup_->noteStyle())
        setStreamAttribute(pf::Ref<pf::Object>(style), kNoteStyleKey);
}

void VXStreamWindow::notePositionChosen()
{
    setStreamAttribute(pf::Ref<pf::Object>(positionPopup_->notePosition()), kNotePositionTypeOverride);
}

void VXStreamWindow::indexingTypeChosen()
{
    setStreamAttribute(pf::Ref<pf::Object>(indexingPopup_->indexingType()), kIndexingTypeOverride);
}

void VXStreamWindow::startAtIndexChosen()
{
    // finish() also calls this, perhaps with no stream chosen or no window built. Streams that do
    // not allow a start number are passed over, as their field shows a fixed 1 that must not be
    // stored.
    if (!currentStream_ || !startAtIndex_ || !currentStream_->enableSettingStartAtIndex())
        return;
    bool read = false;
    // Spaces around the number are allowed, so " 7 " reads as 7. Text such as "12a" fails to read
    // and changes nothing.
    const int64_t start = startAtIndex_->stringValue().trimmed().toLongLong(&read);
    // Numbers run from 0 to what a page can show.
    if (read && start >= 0 && start <= 99999 && start != currentStream_->startingIndex()) {
        currentStream_->setStartingIndex(start);
        if (previewView_)
            previewView_->refresh();
    }
}

void VXStreamWindow::referenceSymbolTypeChosen()
{
    VXNoteSymbolType* type = symbolTypePopup_->noteSymbolType();
    if (!currentStream_ || !type)
        return;
    // The present attributes are taken over with the new type and stored as an override. This
    // bypasses setStreamAttribute() so that the controls are adjusted once, after both symbols are
    // done.
    if (pf::Ref<VXNoteSymbolAttributes> reference = currentStream_->referenceSymbolAttributes())
        currentStream_->setAttributeForKey(reference->noteSymbolAttributesWithSymbolType(type), kNoteReferenceSymbolAttributesOverride);
    // The note's symbol follows unless the stream gives it a type of its own.
    if (!currentStream_->useDifferentSymbolTypeForNote())
        if (pf::Ref<VXNoteSymbolAttributes> note = currentStream_->noteSymbolAttributes())
            currentStream_->setAttributeForKey(note->noteSymbolAttributesWithSymbolType(type), kNoteSymbolAttributesOverride);
    adjustToCurrentStream();
}

void VXStreamWindow::referenceSymbolFormatChosen()
{
    VXNoteSymbolFormat* format = referenceFormatPopup_->noteSymbolFormat();
    pf::Ref<VXNoteSymbolAttributes> reference = currentStream_ ? currentStream_->referenceSymbolAttributes() : nullptr;
    // setStreamAttribute() stores the override and adjusts the controls, so nothing more is needed
    // here.
    if (format && reference)
        setStreamAttribute(reference->noteSymbolAttributesWithSymbolFormat(format), kNoteReferenceSymbolAttributesOverride);
}

void VXStreamWindow::noteSymbolFormatChosen()
{
    VXNoteSymbolFormatAndSuffix* chosen = noteFormatPopup_->noteSymbolFormatAndSuffix();
    if (!currentStream_ || !chosen)
        return;
    currentStream_->setNoteSymbolFormatAndSuffix(chosen);
    adjustToCurrentStream();
}

void VXStreamWindow::seperatorPlacementChosen()
{
    setStreamAttribute(pf::Ref<pf::Object>(placementPopup_->noteSeperatorPlacement()), kSeperatorPlacmentOverride);
}

void VXStreamWindow::markNotesChosen()
{
    if (!session_)
        return;
    // These two marks belong to the session and not to the chosen stream. Both are written
    // whichever box was clicked, each from its own state.
    session_->setMarkNotesOnScreen(markOnScreen_->isOn() ? VXBool::yes() : VXBool::no());
    session_->setMarkNotesOnPrint(markInPrint_->isOn() ? VXBool::yes() : VXBool::no());
}

void VXStreamWindow::adjustToCurrentStream()
{
    if (!window_)
        return;
    const uint64_t count = session_ ? session_->countStreams() : 0;
    markOnScreen_->setOn(session_ && VXBool::isYes(session_->markNotesOnScreen()));
    markInPrint_->setOn(session_ && VXBool::isYes(session_->markNotesOnPrint()));
    // At least one stream has to remain, so the button works from two streams up. deleteStream()
    // still covers the last one for calls that do not come from the button.
    deleteButton_->setEnabled(count >= 2);
    const int64_t row = streamList_->selectedRow();
    upButton_->setEnabled(currentStream_ && row > 0);
    // With three streams, rows 0 and 1 can move down and row 2 cannot.
    downButton_->setEnabled(currentStream_ && row >= 0 && uint64_t(row) + 1 < count);
    // Without a stream the popups are only disabled: the block that fills them is skipped, so they
    // keep their last values.
    for (pf::ui::PopUpButton* popup : std::initializer_list<pf::ui::PopUpButton*>{
             shortcutPopup_, stylePopup_, positionPopup_, indexingPopup_, symbolTypePopup_, referenceFormatPopup_, noteFormatPopup_,
             placementPopup_})
        popup->setEnabled(currentStream_ != nullptr);
    startAtIndex_->setEditable(currentStream_ && currentStream_->enableSettingStartAtIndex());
    if (currentStream_) {
        // A shortcut the column does not offer shows as none ("-").
        shortcutCell_.setIndex(0);
        shortcutCell_.setObjectValue(currentStream_->shortcut());
        shortcutPopup_->selectItemAtIndex(shortcutCell_.index());
        stylePopup_->setStyleSet(styleSet_.get());
        stylePopup_->setNoteStyleHasOverrides(currentStream_->noteStyle(), hasNoteStyleOverrides(currentStream_->attributes()));
        positionPopup_->setNotePosition(VXNotePosition::notePositionWithValue(currentStream_->notePosition()));
        indexingPopup_->setIndexingType(VXNoteIndexingType::noteIndexingTypeWithValue(currentStream_->indexingType()));
        // Only numbers that run through the document have a start.
        startAtIndex_->setStringValue(QString::number(currentStream_->enableSettingStartAtIndex() ? currentStream_->startingIndex() : 1));
        // The type and format popups show the symbol in the text. The one in the note has its own
        // popup, filled below with format and suffix together. Missing attributes are passed on as
        // null.
        pf::Ref<VXNoteSymbolAttributes> reference = currentStream_->referenceSymbolAttributes();
        symbolTypePopup_->setNoteSymbolType(reference ? reference->symbolType() : nullptr);
        referenceFormatPopup_->setNoteSymbolFormat(reference ? reference->symbolFormat() : nullptr);
        noteFormatPopup_->setNoteSymbolFormatAndSuffix(currentStream_->noteSymbolFormatAndSuffix().get());
        placementPopup_->setNoteSeperatorPlacement(VXNoteSeperatorPlacement::noteSeperatorPlacementWithValue(currentStream_->seperatorPlacment()));
    }
    previewView_->setNoteStream(currentStream_);
    // The stream is often the same object with changed attributes, so setting it again may not
    // show the change; the refresh asks for it outright.
    previewView_->refresh();
}
