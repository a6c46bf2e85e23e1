#pragma once
// The find-set window: in its left column the action library and the
// stored find sets with the add button and the options pop-up, in the
// middle the selected entry's actions with their header, filter field and
// add and duplicate buttons, on the right the editor of the selected action
// above the run log, and the run button with the progress display in the
// toolbar. The lists and the editor's copy of the action are the list
// controller's; the run is the run control's. While a run goes on the
// application is in a modal session for this window and the commands that
// change the stores wait for its end.

#include "find-ui/regex-editor/VXRegexEditorDelegate.h"
#include "find-ui/sets/VXFindSetListController.h"
#include "find-ui/sets/VXFindSetListView.h"
#include "find-ui/sets/VXFindSetRunController.h"
#include "find-ui/sets/VXFindSetRunControllerOwner.h"
#include "controls/bottombar/VXDocumentBottomBarButton.h"

#include "pf/ui/Window.h"

#include <functional>
#include <memory>
#include <vector>

class VXCheckboxButton;
class VXFindActionManager;
class VXFindSetLogView;
class VXFindSetManager;
class VXFindSetOptionsPopup;
class VXFindSetWindowActionList;
class VXIconButton;
class VXLabelView;
class VXMatchLocationPopup;
class VXNormalToolbar;
class VXRolloverTextButton;
class VXTarsinRegexField;
class QTemporaryDir;

namespace pf::ui {
class ScrollView;
class TextField;
}

class VXFindSetWindow : public VXFindSetRunControllerOwner,
                        public VXFindSetListViewDataSource,
                        public VXDocumentBottomBarButtonDelegate,
                        public VXRegexEditorDelegate {
public:
    using DocumentsProvider = std::function<std::vector<VXFindSetWindowClient*>()>;
    static void setOrderedDocumentsProvider(DocumentsProvider provider);

    // The application's one window over the shared stores, made on first use.
    static VXFindSetWindow& sharedWindow();
    // The shared window when it was made, else none.
    static VXFindSetWindow* sharedWindowIfMade();
    // Reads the given stores, the shared ones without.
    explicit VXFindSetWindow(VXFindActionManager* actions = nullptr, VXFindSetManager* sets = nullptr);
    ~VXFindSetWindow() override;
    VXFindSetWindow(const VXFindSetWindow&) = delete;
    VXFindSetWindow& operator=(const VXFindSetWindow&) = delete;

    // Makes the window key and brings it to the front.
    void showWindow();

    pf::ui::Window& window() { return *window_; }
    VXFindSetRunController& runControl() { return *runControl_; }
    VXFindSetListController& lists() { return *lists_; }
    // The rows the run control reads; the window's own lists unless given.
    void setActionList(VXFindSetWindowActionList* list);

    VXNormalToolbar* toolbar() const { return toolbar_; }
    VXIconButton* playButton() const { return playButton_; }
    VXFindSetLogView* logDisplay() const { return logDisplay_; }
    VXRolloverTextButton* logClearButton() const { return logClearButton_; }
    VXFindSetListView* setList() const { return setList_; }
    VXFindSetListView* actionsList() const { return actionsList_; }
    pf::ui::TextField* actionsFilterField() const { return filterField_; }
    VXLabelView* actionsListHeaderText() const { return headerText_; }
    VXDocumentBottomBarButton* setAddButton() const { return setAddButton_; }
    VXDocumentBottomBarButton* actionsAddButton() const { return actionsAddButton_; }
    VXDocumentBottomBarButton* actionsDuplicateButton() const { return actionsDuplicateButton_; }
    VXFindSetOptionsPopup* setOptionsPopup() const { return setOptionsPopup_; }
    // The editor.
    pf::ui::View* editorView() const { return editorView_; }
    pf::ui::View* editorPlaceholder() const { return editorPlaceholder_; }
    VXLabelView* editorPlaceholderCaption() const { return placeholderCaption_; }
    VXTarsinRegexField* editorFindField() const { return findField_; }
    VXTarsinRegexField* editorReplaceField() const { return replaceField_; }
    VXMatchLocationPopup* editorFindScopePopup() const { return scopePopup_; }
    VXCheckboxButton* editorWholeWordsCheckbox() const { return wholeWords_; }
    VXCheckboxButton* editorIgnoreCaseCheckbox() const { return ignoreCase_; }
    VXCheckboxButton* editorIgnoreDiacriticsCheckbox() const { return ignoreDiacritics_; }
    pf::ui::TextField* editorComment() const { return commentField_; }
    VXLabelView* actionOptionsNameField() const { return nameField_; }
    VXRolloverTextButton* actionOptionsSaveAction() const { return saveButton_; }
    VXRolloverTextButton* actionOptionsRevertAction() const { return revertButton_; }
    VXRolloverTextButton* actionOptionsOpenActionInDocument() const { return openButton_; }

    // ---- the controls' actions ----
    void wholeWordsCheckboxClicked();
    void ignoreCaseCheckboxClicked();
    void ignoreDiacriticsCheckboxClicked();
    void editorFindScopePopup();
    void editorFindRemoveAttributes();
    void editorReplaceRemoveAttributes();
    void editorCommentChanged();
    void openActionInDocument();

    // ---- the run control's owner ----
    int numberOfActionRows() override;
    QStringList selectedActionIDs() override;
    std::optional<QString> currentFindSetID() override;
    pf::Ref<VXFindAction> pullFindActionFromModel() override;
    std::vector<VXFindSetWindowClient*> orderedDocuments() override;
    void runModalSession() override;
    void stopModalSession() override;
    void findSetRunControlsChanged() override;
    void findSetRunLogChanged() override;

    // ---- the lists' data source ----
    int numberOfRowsInListView(VXFindSetListView& list) override;
    QString listViewTitleForRow(VXFindSetListView& list, int row) override;
    QString listViewImageNameForRow(VXFindSetListView& list, int row) override;
    bool listViewRowIsHeading(VXFindSetListView& list, int row) override;
    bool listViewRowIsDimmed(VXFindSetListView& list, int row) override;
    void listViewProposeSelection(VXFindSetListView& list, const std::vector<int>& rows) override;
    void listViewClicked(VXFindSetListView& list) override;
    bool listViewCanEditRow(VXFindSetListView& list, int row) override;
    void listViewCommitNameForRow(VXFindSetListView& list, int row, const QString& name) override;
    bool listViewDeleteKey(VXFindSetListView& list) override;
    bool listViewWriteRowsToPasteboard(VXFindSetListView& list, const std::vector<int>& rows,
                                       pf::ui::Pasteboard& pasteboard) override;
    pf::ui::DragOperation listViewValidateDrop(VXFindSetListView& list, const pf::ui::Pasteboard& pasteboard, int row,
                                               bool onRow) override;
    bool listViewAcceptDrop(VXFindSetListView& list, const pf::ui::Pasteboard& pasteboard, int row, bool onRow) override;

    // ---- the bottom bars' buttons ----
    void bottomBarButtonAction(VXDocumentBottomBarButton& button) override;

    // ---- the expression fields ----
    void regexEditorRegexChanged(VXRegexEditor* sender, const pf::Ref<VXRegexGroup>& regex) override;
    void regexEditorSelectionHasChanged(VXRegexEditor*, pf::Range) override { adjustEditorToActionModel(); }
    void regexEditorAttributesChanged(VXRegexEditor* sender, bool) override;
    pf::Ref<VXRegexGroup> regexEditorFilterPastedRegexGroupOffset(VXRegexEditor* sender, const pf::Ref<VXRegexGroup>& group,
                                                                  int64_t offset) override;
    bool regexEditorInsertTab(VXRegexEditor* sender) override;
    VXAutotitleConfiguration* autotitleConfigurationForRegexEditor(VXRegexEditor*) override;
    VXNoteStreamContainer* noteStreamContainerForRegexEditor(VXRegexEditor*) override;

private:
    void buildToolbar();
    void buildSetColumn();
    void buildActionColumn();
    void buildEditor();
    void buildLog();
    void adjustPlayButton();
    void reloadLists();
    void adjustEditorToActionModel();
    void adjustActionOptions();
    void adjustToSelectedAction();
    bool storesMayChange() const { return !runControl_->currentRunContext(); }
    VXFindSetListView* embedList(const pf::Rect& frame, bool multiple);

    std::unique_ptr<pf::ui::Window> window_;
    std::unique_ptr<VXFindSetListController> lists_;
    std::unique_ptr<VXFindSetRunController> runControl_;
    VXFindSetWindowActionList* actionList_ = nullptr;
    VXNormalToolbar* toolbar_ = nullptr;
    VXIconButton* playButton_ = nullptr;
    pf::ui::ScrollView* logScroller_ = nullptr;
    VXFindSetLogView* logDisplay_ = nullptr;
    VXRolloverTextButton* logClearButton_ = nullptr;
    VXFindSetListView* setList_ = nullptr;
    VXFindSetListView* actionsList_ = nullptr;
    VXLabelView* headerText_ = nullptr;
    pf::ui::TextField* filterField_ = nullptr;
    VXDocumentBottomBarButton* setAddButton_ = nullptr;
    VXFindSetOptionsPopup* setOptionsPopup_ = nullptr;
    VXDocumentBottomBarButton* actionsAddButton_ = nullptr;
    VXDocumentBottomBarButton* actionsDuplicateButton_ = nullptr;
    pf::ui::View* editorContainer_ = nullptr;
    pf::ui::View* editorView_ = nullptr;
    pf::ui::View* editorPlaceholder_ = nullptr;
    VXLabelView* placeholderCaption_ = nullptr;
    VXTarsinRegexField* findField_ = nullptr;
    VXTarsinRegexField* replaceField_ = nullptr;
    VXMatchLocationPopup* scopePopup_ = nullptr;
    VXCheckboxButton* wholeWords_ = nullptr;
    VXCheckboxButton* ignoreCase_ = nullptr;
    VXCheckboxButton* ignoreDiacritics_ = nullptr;
    pf::ui::TextField* commentField_ = nullptr;
    VXLabelView* nameField_ = nullptr;
    VXRolloverTextButton* saveButton_ = nullptr;
    VXRolloverTextButton* revertButton_ = nullptr;
    VXRolloverTextButton* openButton_ = nullptr;
    bool modalSessionRunning_ = false;
    // Where a set dragged out of the window is written as a file for the
    // desktop to take; the last drag's folder is kept until the next one.
    std::unique_ptr<QTemporaryDir> dragFolder_;
    // While the editor's controls are filled from the model, their
    // callbacks are no edits.
    bool adjustingEditor_ = false;
    // What the fields are given while no document is open.
    pf::Ref<VXAutotitleConfiguration> fallbackAutotitleConfiguration_;
    pf::Ref<VXNoteStreamContainer> fallbackNoteStreams_;
};
