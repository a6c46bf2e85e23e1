#pragma once
// The find-and-replace bar of a document window: a compact row that only
// finds, or an expanded pair of rows that also replaces. It holds the
// search (find and replace expressions, the formatting each carries, the
// match options and the match location), runs it against the document
// through its owner, keeps the program's find pasteboard in step with it,
// loads and saves stored find actions and records every search it runs as
// a recent search. The window's split shows it, sizes it and hides it.

#include "find-ui/regex-editor/VXRegexEditorDelegate.h"
#include "find-ui/strip/VXFindStripControllerOwner.h"
#include "controls/views/VXSimpleColorView.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXCheckboxButton;
class VXFindAction;
class VXFindActionManager;
class VXFindSetManager;
class VXFindStripOptionsPopup;
class VXLabelView;
class VXLoadFindActionPanel;
class VXMatchLocationPopup;
class VXRolloverTextButton;
class VXSaveFindActionPanel;
class VXTarsinRegexField;
class VXBlockBasedButton;

namespace pf::ui {
class Pasteboard;
}

// The user default that says whether the strip shows expanded.
inline const QString VXFindStripExpandedDefaultKey = QStringLiteral("default find strip expanded");
// The find pasteboard's type of the whole search, beside its plain text.
inline const QString VXTarsinFindActionPasteboardTypeKeyed = QStringLiteral("VXTarsinFindActionPasteboardTypeKeyed");

class VXFindStripController : public pf::Object, public VXSimpleColorViewDelegate, public VXRegexEditorDelegate {
public:
    enum Mode : int32_t { ModeNone = 0, ModeNormal = 1, ModeExpanded = 2 };
    static constexpr double kNormalHeight = 52;
    static constexpr double kExpandedHeight = 80;
    static constexpr VXMatchOptions kInitialMatchOptions = VXMatchIgnoreCase;
    static constexpr VXMatchLocation kInitialMatchLocation = VXMatchLocationAll;

    // Registers the user default; safe to call more than once.
    static void initializeClass();

    // The stores are the shared ones unless given (tests give sandboxed ones).
    VXFindStripController(VXFindStripControllerOwner* owner, VXFindStripContainer* container,
                          VXFindActionManager* actions = nullptr, VXFindSetManager* sets = nullptr);
    ~VXFindStripController() override;
    VXFindStripController(const VXFindStripController&) = delete;
    VXFindStripController& operator=(const VXFindStripController&) = delete;

    // The strip's host view, to give to the window's split once; the
    // controller keeps a pointer to it.
    std::unique_ptr<pf::ui::View> takeView();
    pf::ui::View* view() const { return view_; }
    void setContainer(VXFindStripContainer* container) { container_ = container; }

    int32_t mode() const { return mode_; }
    void setMode(int32_t mode);
    // Any argument: the expanded strip.
    void setExpanded(bool);
    void setModeFromDefault();

    // ---- what the document window calls ----
    // The current mode's find field takes the keyboard, its text selected
    // when asked; nothing before a mode is set.
    void focusOnFindField(bool selectAll);
    void findNext(bool forward);
    void loadFindExpressionFromSelection();
    void loadFindActionFindActionIDFindSetID(const VXFindAction* action, const QString& findActionID,
                                             const QString& findSetID);
    // Another window or program may have searched since.
    void windowDidBecomeMain() { loadFindFromClipboard(); }

    // ---- the search ----
    const pf::Ref<VXRegexGroup>& findRegex();
    void setFindRegexWriteToPasteboard(const pf::Ref<VXRegexGroup>& regex, bool write);
    const pf::Ref<VXRegexGroup>& replaceRegex();
    void setReplaceRegexWriteToPasteboard(const pf::Ref<VXRegexGroup>& regex, bool write);
    pf::Dictionary* findCharacterAttributes();
    void setFindCharacterAttributesWriteToPasteboard(const pf::Dictionary* attributes, bool write);
    pf::Dictionary* replaceCharacterAttributes();
    void setReplaceCharacterAttributesWriteToPasteboard(const pf::Dictionary* attributes, bool write);
    VXMatchOptions matchOptions() const { return matchOptions_; }
    void setMatchOptionsWriteToPasteboard(VXMatchOptions options, bool write);
    void setMatchOptionFlagValueWriteToPasteboard(VXMatchOptions flag, bool value, bool write);
    VXMatchLocation matchLocation() const { return matchLocation_; }
    void setMatchLocationWriteToPasteboard(VXMatchLocation location, bool write);
    QString lastOperationStatus() const { return lastOperationStatus_; }
    void setLastOperationStatus(const QString& status);
    QString findActionID() const { return findActionID_; }
    void setFindActionID(const QString& identifier);
    QString findSetID() const { return findSetID_; }
    void setFindSetID(const QString& identifier) { findSetID_ = identifier; }
    QString comment() const { return comment_; }
    void setComment(const QString& comment) { comment_ = comment; }
    VXStyleSet* styleSet() const { return owner_ ? owner_->styleSet() : nullptr; }
    void clearFindFormatting();
    void clearReplaceFormatting();

    // ---- running it ----
    void replace();
    void replaceAndFind();
    void replaceAll();
    void indicateNothingFound();
    // A find the matcher's budget stopped: the status says so and the strip
    // offers to go on.
    void indicateSearchStopped();
    // Runs the stopped find again, in its direction, with a budget
    // kGoOnFactor times the one it had; nothing unless a find stopped.
    void goOn();
    bool offersGoOn() const { return stoppedFind_.has_value(); }
    static constexpr uint64_t kGoOnFactor = 8;
    // The strip's contents as a find action.
    pf::Ref<VXFindAction> getFindAction();
    void loadFindActionFocusOnFindField(const VXFindAction* action, bool focus);
    void loadFindString(const QString& string);
    void writeToFindPasteboard();
    void loadFindFromClipboard();
    // The find action a find pasteboard's keyed data holds, or none.
    static pf::Ref<VXFindAction> findActionFromPasteboardData(const QByteArray& data);
    // The load panel, then the chosen action; a missing one is an alert.
    void loadFindAction();
    void saveFindAction(bool saveAs);
    // Where the panels and the alert are shown; tests set them. Without a
    // session a panel runs as cancelled; without an alert runner the
    // desktop's alert box shows.
    void setLoadPanelSession(std::function<void(VXLoadFindActionPanel&)> session) { loadSession_ = std::move(session); }
    void setSavePanelSession(std::function<void(VXSaveFindActionPanel&)> session) { saveSession_ = std::move(session); }
    void setAlertRunner(std::function<void(const QString& message)> runner) { alertRunner_ = std::move(runner); }
    // Told of a replace all's start and end; none by default.
    void setProgressNotifier(VXOperationProgressNotifier* notifier) { progress_ = notifier; }
    // The warning sound; the desktop's unless set.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // Refreshes the current mode's controls.
    void adjust();

    // ---- the controls' actions ----
    void normalFindNext();
    void findPrevious() { findNext(false); }
    void expandedFindNext() { findNext(true); }
    void optionCheckbox(VXMatchOptions flag, const VXCheckboxButton& checkbox);
    void findScopePopup();
    void findRemoveAttributes();
    void replaceRemoveAttributes();
    void closeButton();
    void expandButton();
    void optionsPopup(VXFindStripOptionsPopup& popup);

    // ---- the controls, as the strip shows them ----
    VXTarsinRegexField* normalFindField() const { return normalFindField_; }
    VXTarsinRegexField* expandedFindField() const { return expandedFindField_; }
    VXTarsinRegexField* expandedReplaceField() const { return expandedReplaceField_; }
    // The current mode's find field; none before a mode is set.
    VXTarsinRegexField* currentFindField() const;
    VXCheckboxButton* normalWholeWordsCheckbox() const { return normalWholeWords_; }
    VXCheckboxButton* normalIgnoreCaseCheckbox() const { return normalIgnoreCase_; }
    VXCheckboxButton* expandedFromBeginingCheckbox() const { return expandedFromBegining_; }
    VXCheckboxButton* expandedWholeWordsCheckbox() const { return expandedWholeWords_; }
    VXCheckboxButton* expandedIgnoreCaseCheckbox() const { return expandedIgnoreCase_; }
    VXCheckboxButton* expandedIgnoreDiactiricsCheckbox() const { return expandedIgnoreDiactirics_; }
    VXMatchLocationPopup* expandedFindScopePopup() const { return expandedScope_; }
    VXFindStripOptionsPopup* normalOptionsPopup() const { return normalOptions_; }
    VXFindStripOptionsPopup* expandedOptionsPopup() const { return expandedOptions_; }
    VXLabelView* expandedStatusField() const { return expandedStatus_; }
    // Shown only while a stopped find may go on.
    VXRolloverTextButton* normalGoOnButton() const { return normalGoOn_; }
    VXRolloverTextButton* expandedGoOnButton() const { return expandedGoOn_; }
    VXRolloverTextButton* normalFindNextButton() const { return normalNext_; }
    VXRolloverTextButton* normalFindPreviousButton() const { return normalPrevious_; }
    VXRolloverTextButton* expandedFindNextButton() const { return expandedNext_; }
    VXRolloverTextButton* expandedFindPreviousButton() const { return expandedPrevious_; }
    VXRolloverTextButton* expandedReplaceButton() const { return expandedReplace_; }
    VXRolloverTextButton* expandedReplaceAndFindButton() const { return expandedReplaceAndFind_; }
    VXRolloverTextButton* expandedReplaceAllButton() const { return expandedReplaceAll_; }
    VXBlockBasedButton* normalExpandButton() const { return normalExpand_; }
    VXBlockBasedButton* expandedExpandButton() const { return expandedExpand_; }
    // "find_strip_expand", or "find_strip_expand_plus" while settings that
    // only the expanded strip shows are in force.
    QString normalExpandImageName() const { return normalExpandImage_; }
    VXSimpleColorView* normalView() const { return normalView_; }
    VXSimpleColorView* expandedView() const { return expandedView_; }

    // ---- VXSimpleColorViewDelegate ----
    void drawSimpleColorViewInContextRect(VXSimpleColorView& view, pf::GraphicsContext& context,
                                          const pf::Rect& rect) override;
    bool simpleColorViewResizeSubviewsWithOldSize(VXSimpleColorView& view, pf::Size) override;

    // ---- VXRegexEditorDelegate ----
    void regexEditorRegexChanged(VXRegexEditor* sender, const pf::Ref<VXRegexGroup>& regex) override;
    void regexEditorAttributesChanged(VXRegexEditor* sender, bool) override;
    void regexEditorSelectionHasChanged(VXRegexEditor*, pf::Range) override { adjust(); }
    pf::Ref<VXRegexGroup> regexEditorFilterPastedRegexGroupOffset(VXRegexEditor* sender,
                                                                  const pf::Ref<VXRegexGroup>& group,
                                                                  int64_t offset) override;
    bool regexEditorInsertTab(VXRegexEditor* sender) override;
    bool regexEditorInsertNewline(VXRegexEditor*) override;
    VXAutotitleConfiguration* autotitleConfigurationForRegexEditor(VXRegexEditor*) override;
    VXNoteStreamContainer* noteStreamContainerForRegexEditor(VXRegexEditor*) override;

    const char* className() const override { return "VXFindStripController"; }

private:
    void buildNormalView();
    void buildExpandedView();
    void setUpField(VXTarsinRegexField* field, int32_t type, bool singleLine, bool insertPopup,
                    std::function<void()> removeAttributes);
    VXRolloverTextButton* addTextButton(pf::ui::View& row, const QString& title, std::function<void()> action);
    void layOutNormalView();
    void layOutExpandedView();
    void adjustNormalView();
    void adjustExpandedView();
    void recordSearch();
    // Finds with the owner, the status following the answer.
    void runFind(bool forward, VXRegexWorkBudget budget);
    void beep();
    VXFindActionManager* actions() const;
    VXFindSetManager* sets() const;
    bool isFindField(const VXRegexEditor* editor) const;

    int32_t mode_ = ModeNone;
    VXFindStripControllerOwner* owner_;
    VXFindStripContainer* container_;
    VXFindActionManager* actions_;
    VXFindSetManager* sets_;
    std::unique_ptr<pf::ui::View> keptView_;
    pf::ui::View* view_ = nullptr;
    pf::Ref<VXRegexGroup> findRegex_;
    pf::Ref<pf::MutableDictionary> findCharacterAttributes_;
    VXMatchOptions matchOptions_ = kInitialMatchOptions;
    VXMatchLocation matchLocation_ = kInitialMatchLocation;
    pf::Ref<VXRegexGroup> replaceRegex_;
    pf::Ref<pf::MutableDictionary> replaceCharacterAttributes_;
    QString lastOperationStatus_;
    QString findActionID_;
    QString findSetID_;
    QString comment_;
    QString normalExpandImage_;
    // The direction and budget of the find that stopped last; none once
    // another operation has run.
    struct StoppedFind {
        bool forward;
        VXRegexWorkBudget budget;
    };
    std::optional<StoppedFind> stoppedFind_;
    void setStoppedFind(std::optional<StoppedFind> stopped);

    // The host holds the content view of the mode shown; the other one is
    // kept here.
    VXSimpleColorView* normalView_ = nullptr;
    VXSimpleColorView* expandedView_ = nullptr;
    std::unique_ptr<VXSimpleColorView> keptNormalView_;
    std::unique_ptr<VXSimpleColorView> keptExpandedView_;
    // The top band's buttons and separators in order, leading to trailing.
    std::vector<pf::ui::View*> normalBand_;
    std::vector<pf::ui::View*> expandedBand_;
    VXTarsinRegexField* normalFindField_ = nullptr;
    VXRolloverTextButton* normalNext_ = nullptr;
    VXRolloverTextButton* normalPrevious_ = nullptr;
    VXCheckboxButton* normalWholeWords_ = nullptr;
    VXCheckboxButton* normalIgnoreCase_ = nullptr;
    VXRolloverTextButton* normalClose_ = nullptr;
    VXBlockBasedButton* normalExpand_ = nullptr;
    VXFindStripOptionsPopup* normalOptions_ = nullptr;
    VXTarsinRegexField* expandedFindField_ = nullptr;
    VXTarsinRegexField* expandedReplaceField_ = nullptr;
    VXMatchLocationPopup* expandedScope_ = nullptr;
    VXCheckboxButton* expandedFromBegining_ = nullptr;
    VXCheckboxButton* expandedWholeWords_ = nullptr;
    VXCheckboxButton* expandedIgnoreCase_ = nullptr;
    VXCheckboxButton* expandedIgnoreDiactirics_ = nullptr;
    VXRolloverTextButton* expandedClose_ = nullptr;
    VXBlockBasedButton* expandedExpand_ = nullptr;
    VXRolloverTextButton* expandedNext_ = nullptr;
    VXRolloverTextButton* expandedPrevious_ = nullptr;
    VXRolloverTextButton* expandedReplace_ = nullptr;
    VXRolloverTextButton* expandedReplaceAndFind_ = nullptr;
    VXRolloverTextButton* expandedReplaceAll_ = nullptr;
    VXLabelView* expandedStatus_ = nullptr;
    VXRolloverTextButton* normalGoOn_ = nullptr;
    VXRolloverTextButton* expandedGoOn_ = nullptr;
    VXFindStripOptionsPopup* expandedOptions_ = nullptr;

    std::function<void(VXLoadFindActionPanel&)> loadSession_;
    std::function<void(VXSaveFindActionPanel&)> saveSession_;
    std::function<void(const QString&)> alertRunner_;
    std::function<void()> beep_;
    VXOperationProgressNotifier* progress_ = nullptr;
};
