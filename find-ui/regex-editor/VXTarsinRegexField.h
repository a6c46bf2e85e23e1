#pragma once
// The expression field of the find interface: an expression editor that,
// once embedded, stands in a field frame with an insert pop-up at its
// leading edge and a button at its trailing edge that the owner fills (the
// find strip clears formatting with it). The pop-up inserts the elements a
// find, a replace or a make element's sub-expression may hold and, in a
// find field, the user's saved expressions.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "controls/panels/VXModalGetterPanels.h"
#include "controls/views/VXTarsinFieldFrameView.h"

#include "pf/NotificationCenter.h"
#include "pf/ui/Menu.h"

#include <QString>

#include <functional>
#include <vector>

class VXRegexCustomExpressionsManager;

// What the field holds: find expressions, replace expressions, or the
// sub-expression of a make element.
enum VXRegexFieldType : int32_t {
    VXRegexFieldTypeFind = 0,
    VXRegexFieldTypeReplace = 1,
    VXRegexFieldTypeMakeElement = 2,
};

// One entry of the insert menu; one without a prototype is a separator.
struct VXRegexInsertElement {
    QString title;
    pf::Ref<VXRegex> prototype;
    QString imageName;
    bool isSeparator() const { return !prototype; }
};

class VXTarsinRegexField : public VXRegexEditor, public VXModalStringGetterPanelDelegate {
public:
    explicit VXTarsinRegexField(const pf::Rect& frame);
    ~VXTarsinRegexField() override;

    // Moves the field into a frame view at its place, once, and places the
    // buttons switched on so far. A field that stands in no view stays.
    void embed();
    VXTarsinFieldFrameView* frameView() const { return frameView_; }

    bool hasPopupButton() const { return hasPopupButton_; }
    bool hasAuxiliaryButton() const { return hasAuxiliaryButton_; }
    void setHasPopupButton(bool has);
    void setHasAuxiliaryButton(bool has);
    // The pop-up with the menu of the field's type.
    void setHasInsertPopup(bool has);
    // None until embedded with the button switched on.
    VXFlatPopupButton* popupButton() const;
    VXIconButton* auxiliaryButton() const;
    pf::ui::Menu* insertMenu() const;

    int32_t regexFieldType() const { return regexFieldType_; }
    void setRegexFieldType(int32_t type);
    double insertPopupWidth() const { return insertPopupWidth_; }
    void setInsertPopupWidth(double width);
    double auxiliaryButtonWidth() const { return auxiliaryButtonWidth_; }
    void setAuxiliaryButtonWidth(double width);
    void positionAuxilaryElements();

    // Also the frame and the buttons show the state.
    void setEnabled(bool enabled) override;

    // The insert menu's entries for a field type, in menu order.
    static std::vector<VXRegexInsertElement> menuInsertElements(int32_t regexFieldType);
    // Rebuilds the pop-up's menu for the field's type; nothing without it.
    void setupMenu();
    // Whether a menu item can be chosen now: the items that work on the
    // selection need one.
    bool validateMenuItem(const pf::ui::MenuItem& item) const;

    // ---- the menu's actions ----
    void insertElementAction(const pf::ui::MenuItem& item);
    void insertCustomElementAction(const pf::ui::MenuItem& item);
    void groupAction() { groupSelection(); }
    void ungroupAction() { ungroupSelection(); }
    void addSelectionToCustomMenuAction();
    // The panel asking for the saved selection's name while it runs.
    VXModalStringGetterPanel* nameGetterPanel() const { return nameGetterPanel_; }
    // Takes the keyboard when it does not have it, then inserts the
    // element at the selection.
    void insertRegex(const pf::Ref<VXRegex>& element);

    // Shows the panel that edits a new make element, with what the document
    // offers it, and answers the element to insert or none when the user
    // cancels. Without a runner the element's own panel runs.
    using MakeElementPanelRunner = std::function<pf::Ref<VXRegex>(
        const pf::Ref<VXRegex>& element, VXAutotitleConfiguration* configuration, VXNoteStreamContainer* container)>;
    void setMakeElementPanelRunner(MakeElementPanelRunner runner) { makeElementPanelRunner_ = std::move(runner); }
    // The saved expressions the menu lists; the process's store unless set.
    VXRegexCustomExpressionsManager* customExpressionsManager() const;
    void setCustomExpressionsManager(VXRegexCustomExpressionsManager* manager) { customExpressionsManager_ = manager; }
    void customExpressionsListChanged();

    // VXModalStringGetterPanelDelegate: a name already taken is approved
    // only when the user chooses to replace that expression.
    bool stringGetterPanelApproveString(VXModalStringGetterPanel& panel, const QString& name) override;

private:
    void applyButtonsToFrame();
    void passEnabledToButtons();
    void scrollViewFrameDidChange();
    void appendCustomExpressionItems(pf::ui::Menu& menu);
    pf::Ref<VXRegex> preparedMakeElement(const pf::Ref<VXRegex>& prototype);

    double insertPopupWidth_ = 16;
    double auxiliaryButtonWidth_ = 24;
    VXTarsinFieldFrameView* frameView_ = nullptr;   // owned by the field's old superview
    bool hasPopupButton_ = false;
    bool hasAuxiliaryButton_ = false;
    int32_t regexFieldType_ = VXRegexFieldTypeFind;
    pf::NotificationCenter::Token customExpressionsToken_ = 0;
    VXRegexCustomExpressionsManager* customExpressionsManager_ = nullptr;
    MakeElementPanelRunner makeElementPanelRunner_;
    VXModalStringGetterPanel* nameGetterPanel_ = nullptr;
};
