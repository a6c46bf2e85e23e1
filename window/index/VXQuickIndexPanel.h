#pragma once
// The quick index panel: one floating panel, shared by all documents, that
// marks the selected text, or every occurrence of a word, with an index
// record. It shows the front document's selection, proposes the record the
// same text was marked with before (or a record of that name), and makes
// marks of the type and scope chosen in its pop-ups. Mark All runs through
// the find engine (VXQuickIndexMarking.h) as one undo step; Next selects
// the next occurrence in the main text and notes through the document's
// find, with its work budget. A search the engine's budget stopped says so
// in the panel. Its plus button adds a record named after the selection
// (VXQuickIndexAddRecordPopover.h). The panel keeps the keyboard while it
// is in front; Escape closes it.

#include "window/index/VXQuickIndexPanelClient.h"
#include "find/document/VXFindAnswer.h"
#include "find/matching/VXMatchOptions.h"
#include "structures/indexes/VXIndex.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>

class VXCheckboxButton;
class VXIndexMark;
class VXQuickIndexAddRecordPopover;
class VXRegex;
class VXLabelView;
class VXTarsinDocumentModel;

namespace pf::ui {
class PopUpButton;
class TextField;
class View;
class Window;
}

class VXQuickIndexPanel {
public:
    static VXQuickIndexPanel& sharedPanel();
    ~VXQuickIndexPanel();

    // The client follows the front document; resigning a client that is
    // not the front one does nothing.
    void registerFrontClient(VXQuickIndexPanelClient* client);
    void resignFrontClient(VXQuickIndexPanelClient* client);
    VXQuickIndexPanelClient* frontClient() const { return client_; }

    // Shows the panel in front with the selection as the word to find.
    void showPanel();
    bool isVisible() const;
    // Re-reads the front document's selection (the word is kept once the
    // user edited it).
    void adjust();

    void markButton();
    void markAllButton();
    void nextButton();
    void markAndNextButton();
    // Opens the add-record popover, unless one is open.
    void addRecordButton();
    VXQuickIndexAddRecordPopover* addRecordPopover() const { return addRecordPopover_.get(); }
    // The record field's text: the record a mark names.
    QString recordName() const;

    // The record a mark made now names: the record picked by name, or none.
    VXIndexRecord* pickedRecord() const;
    // The mark the controls give, or none without a record.
    pf::Ref<VXIndexMark> composeIndexMark() const;
    VXMatchOptions matchOptions() const;
    QString message() const;

    pf::ui::Window* window() const { return panel_.get(); }

private:
    VXQuickIndexPanel() = default;
    void loadPanel();
    void adjustToScope();
    // The record named in the record field: found, or made in the front
    // index when `create`.
    pf::Ref<VXIndexRecord> recordForName(const QString& name, bool create) const;
    pf::Ref<VXIndexRecord> addRecordToFrontIndex(const QString& name) const;
    void proposeRecordFor(const QString& text);
    void associate(const QString& text, const VXIndexRecord* record);
    void showMessage(const QString& text);
    // A new record of the name in the front index; with a record of that
    // name already there, the user chooses between it and a new one.
    pf::Ref<VXIndexRecord> createRecordNamed(const QString& name);
    void addRecordPopoverClosed(const std::optional<QString>& name, bool mark);

    VXQuickIndexPanelClient* client_ = nullptr;   // not owned
    std::unique_ptr<pf::ui::Window> panel_;
    VXLabelView* selectedText_ = nullptr;
    pf::ui::TextField* findField_ = nullptr;
    pf::ui::TextField* recordField_ = nullptr;
    VXCheckboxButton* ignoreCase_ = nullptr;
    VXCheckboxButton* wholeWords_ = nullptr;
    pf::ui::PopUpButton* typePopup_ = nullptr;
    pf::ui::PopUpButton* scopePopup_ = nullptr;
    pf::ui::TextField* countField_ = nullptr;
    VXLabelView* message_ = nullptr;
    pf::ui::View* addRecordAnchor_ = nullptr;
    std::unique_ptr<VXQuickIndexAddRecordPopover> addRecordPopover_;
    // What the find field was last filled with from the selection: a word
    // the user typed over is kept.
    QString lastFromSelection_;
    QString lastRecordProposal_;
};
