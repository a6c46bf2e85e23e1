#pragma once
// The modal editor of one list style, level by level: the nine levels shown
// as real list paragraphs (VXListAttributesEditorView), in which the person
// selects the level to edit; for that level its margin, indent and symbol
// positions, its numbering (a notation or a bullet), the decoration around
// the number and the symbol's character attributes; a button that gives
// every level the selected level's positions and symbol attributes, each
// keeping its own numbering; and a button that shows the levels right to
// left. It works on a private copy of the style that goes into the style
// only on Save. While it runs it is the list palette's client too. A style
// of a locked set shows but does not change: each change shows the alert.
// The direction of the display is a setting of the sample, kept by Save.

#include "window/styles/VXListAttributesEditorView.h"
#include "window/styles/VXWindowedStyleEditor.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/NotificationCenter.h"

#include <QString>

#include <functional>

class VXBlockBasedButton;
class VXCharacterAttributesButton;
class VXDirectionButton;
class VXLabelView;
class VXListLevelAttributes;
class VXListSymbolFormatTypePopup;
class VXMeasureUnitFormatter;
class VXNumericNotationTypePopup;

namespace pf::ui {
class TextField;
}

// The user default of the display's direction.
inline const QString VXListStylePreviewDirectionKey = QStringLiteral("VXListStylePreviewDirection");

class VXListStyleEditor : public VXWindowedStyleEditor,
                          public VXListAttributesEditorViewOwner,
                          public VXListAttributesUIClient {
public:
    enum class PositionField { Margin, Indent, Symbol };

    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXListStyleEditor(VXListStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXListStyleEditor() override;
    // Makes the style-set session open this editor for list styles.
    static void registerWithStyleSetEditor();
    static void registerDefaults();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;
    void adjustToCurrentLevel();

    // ---- the actions ----
    void paragraphDirectionAction();
    void positionAction(PositionField field);
    void symbolTypeAction();
    void symbolFormatAction();
    void symbolCharacterAttributesAction();
    void replicateToAll();
    // The fields are written again in the user's new unit.
    void measureUnitsChanged();

    // ---- VXListAttributesEditorViewOwner ----
    VXDocumentStyleEnvironment* styleEnvironment() override { return environment_.get(); }
    VXListStyle* listStyle() override { return working_.get(); }
    VXParagraphDirection* paragraphDirection() override;
    void selectedLeveleChanged() override { adjustToCurrentLevel(); }

    // ---- VXListAttributesUIClient (the list palette) ----
    pf::Ref<VXListLevelAttributes> getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* startAt,
                                                                                   bool* isRTL) const override;
    bool isStyleEditorWindow() const override { return true; }
    // The override resolved against the selected level, refused for a locked set.
    void setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride) override;
    void incrementListLevel() override;
    void decrementListLevel() override;
    // The palette keeps these two off while a style editor is its client.
    void resetListLevelToLevelZero() override {}
    int64_t getStartAtIndex() const override { return 0; }
    bool getIsRTL() const override { return isRTL_; }
    void setCurrentListStartAtIndex(int64_t) override {}

    // ---- for the window's layout and the tests ----
    VXListStyle* workingCopy() const { return working_.get(); }
    bool isRTL() const { return isRTL_; }
    VXListAttributesEditorView* levelsView() const { return levelsView_; }
    VXLabelView* levelLabel() const { return levelLabel_; }
    pf::ui::TextField* positionField(PositionField field) const { return positions_[int(field)]; }
    VXNumericNotationTypePopup* symbolTypePopup() const { return symbolType_; }
    VXListSymbolFormatTypePopup* symbolFormatPopup() const { return symbolFormat_; }
    VXCharacterAttributesButton* symbolCharacterAttributesButton() const { return symbolAttributes_; }
    VXBlockBasedButton* replicateButton() const { return replicate_; }
    VXDirectionButton* directionButton() const { return direction_; }
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXListStyleEditor&)> didShow;

    const char* className() const override { return "VXListStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    void storeSampleSettings() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    // Level n (1 to 9) of the working copy, the one the view selects.
    int selectedLevelNumber() const;
    // Replaces the selected level with the changed copy, unless the set is
    // locked (then the alert, and nothing changes).
    void changeSelectedLevel(const std::function<pf::Ref<VXListLevelAttributes>(const VXListLevelAttributes&)>& change);
    void showPosition(pf::ui::TextField* field, double points);

    pf::Ref<VXListStyle> original_;
    pf::Ref<VXListStyle> working_;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    pf::Ref<VXMeasureUnitFormatter> formatter_;
    pf::NotificationCenter::Token unitsObserver_{};
    bool isRTL_ = false;
    VXListAttributesEditorView* levelsView_ = nullptr;
    VXLabelView* levelLabel_ = nullptr;
    pf::ui::TextField* positions_[3] = {};
    QString shownPositions_[3];
    VXNumericNotationTypePopup* symbolType_ = nullptr;
    VXListSymbolFormatTypePopup* symbolFormat_ = nullptr;
    VXCharacterAttributesButton* symbolAttributes_ = nullptr;
    VXBlockBasedButton* replicate_ = nullptr;
    VXDirectionButton* direction_ = nullptr;
};
