#pragma once
// The window in which the person edits the note streams of one document:
// the list of streams (add, delete, rename in place, reorder by drag or by
// the arrow buttons, a keyboard shortcut each) and, for the stream chosen in
// the list, its note style and the overrides the window offers (position,
// numbering and its start, the reference and note symbols, the separator),
// with a live preview of the chosen stream; and whether notes are marked on
// screen and in print, which holds for all streams.
//
// The window never changes the document: it edits the working copies of a
// VXStreamChangeSession, which the opener applies after OK (in one undo
// step) and drops after Cancel.

#include "window/styles/VXSoftEditTableView.h"

#include "controls/popups/VXShortcutPopupCell.h"
#include "controls/tables/VXTableView.h"

#include "pf/Object.h"
#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class VXBlockBasedButton;
class VXCheckboxButton;
class VXNoteIndexingTypePopup;
class VXNoteNoteSymbolFormatPopup;
class VXNotePositionPopup;
class VXNoteSeperatorPlacementPopup;
class VXNoteStream;
class VXNoteStreamPreviewView;
class VXNoteStylePopup;
class VXNoteSymbolTypePopup;
class VXReferenceNoteSymbolFormatPopup;
class VXStreamChangeSession;
class VXStyleSet;

namespace pf::ui {
class PopUpButton;
class TextField;
} // namespace pf::ui

class VXStreamWindow : public VXTableViewDataSource, public VXSoftEditTableViewDelegate {
public:
    // The note styles offered are the set's.
    explicit VXStreamWindow(VXStyleSet* styleSet);
    ~VXStreamWindow() override;

    // The characters a stream's shortcut may be (Alt+Control with it in
    // lower case inserts a note of the stream); the empty string is none.
    static const QStringList& shortcutCharacters();

    // Starts on the session (kept until endSession), showing `stream` (the
    // document's own, not a working copy) when the session holds it, else
    // the first stream.
    void startSessionForNoteStream(VXStreamChangeSession* session, const VXNoteStream* stream);
    // Forgets the session; true when the window ended with OK.
    bool endSession();
    // Runs the window modally over the parent; true for OK.
    bool runSheetForWindow(pf::ui::Window* parent);

    // ---- what the controls do ----
    void ok();
    void cancel();
    void selectRow(int64_t row);
    // A new untitled stream of the set's first note style, selected, its
    // name open for typing.
    void addStream();
    // Deletes the chosen stream; deleting the last one beeps and leaves a
    // new untitled stream in its place.
    void deleteStream();
    // Moves the chosen stream one place up (-1) or down (+1).
    void moveStream(int by);
    void renameStream(int64_t row, const QString& name);
    // A shortcut another stream has asks whether to take it from that one;
    // false when the person kept it there.
    bool setShortcut(const QString& shortcut);
    // The chosen stream's settings from the controls.
    void noteStyleChosen();
    void notePositionChosen();
    void indexingTypeChosen();
    void startAtIndexChosen();
    void referenceSymbolTypeChosen();
    void referenceSymbolFormatChosen();
    void noteSymbolFormatChosen();
    void seperatorPlacementChosen();
    // Whether notes are marked on screen and in print (every stream's).
    void markNotesChosen();
    // Every control from the session and the chosen stream.
    void adjustToCurrentStream();

    VXNoteStream* currentStream() const { return currentStream_; }
    VXStreamChangeSession* session() const { return session_.get(); }
    pf::ui::Window* window() const { return window_.get(); }
    VXSoftEditTableView* streamList() const { return streamList_; }
    VXNoteStreamPreviewView* previewView() const { return previewView_; }
    VXCheckboxButton* markOnScreenBox() const { return markOnScreen_; }
    // How a shortcut taken from another stream is confirmed: an alert by
    // default; tests answer for the person (true takes it).
    using ShortcutQuestion = std::function<bool(const QString& otherStreamName)>;
    void setShortcutQuestion(ShortcutQuestion question) { shortcutQuestion_ = std::move(question); }

    // ---- the list ----
    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent& event) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView& table, pf::ui::Pasteboard& pasteboard, int64_t row) override;
    bool tableViewCanDragItems(VXTableView&) override { return true; }
    void tableViewSelectedRowIndex(VXTableView& table, int64_t row) override;
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }
    bool softEditTableViewCommitNameForRow(VXSoftEditTableView& table, int64_t row, const QString& name) override;
    pf::ui::DragOperation softEditTableViewValidateDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard,
                                                        int64_t gap, int64_t onRow) override;
    bool softEditTableViewAcceptDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard, int64_t gap,
                                     int64_t onRow) override;

private:
    void loadWindow();
    void finish(bool ok);
    void reloadAndSelect(int64_t row);
    // Stores the value under the key of the chosen stream and refreshes.
    void setStreamAttribute(const pf::Ref<pf::Object>& value, const QString& key);

    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXStreamChangeSession> session_;
    VXNoteStream* currentStream_ = nullptr;   // a working copy of the session
    bool sessionOK_ = false;
    bool running_ = false;
    ShortcutQuestion shortcutQuestion_;
    std::unique_ptr<pf::ui::Window> window_;
    VXSoftEditTableView* streamList_ = nullptr;
    VXBlockBasedButton* deleteButton_ = nullptr;
    VXBlockBasedButton* upButton_ = nullptr;
    VXBlockBasedButton* downButton_ = nullptr;
    pf::ui::PopUpButton* shortcutPopup_ = nullptr;
    // The list's shortcut column, shown in that pop-up for the chosen stream:
    // "-", then each character with the keys the Note menu gives it.
    VXShortcutPopupCell shortcutCell_{QStringLiteral("Ctrl+Alt+"), shortcutCharacters()};
    VXNoteStylePopup* stylePopup_ = nullptr;
    VXNotePositionPopup* positionPopup_ = nullptr;
    VXNoteIndexingTypePopup* indexingPopup_ = nullptr;
    pf::ui::TextField* startAtIndex_ = nullptr;
    VXNoteSymbolTypePopup* symbolTypePopup_ = nullptr;
    VXReferenceNoteSymbolFormatPopup* referenceFormatPopup_ = nullptr;
    VXNoteNoteSymbolFormatPopup* noteFormatPopup_ = nullptr;
    VXNoteSeperatorPlacementPopup* placementPopup_ = nullptr;
    VXNoteStreamPreviewView* previewView_ = nullptr;
    VXCheckboxButton* markOnScreen_ = nullptr;
    VXCheckboxButton* markInPrint_ = nullptr;
};
