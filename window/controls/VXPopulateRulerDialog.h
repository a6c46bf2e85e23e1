#pragma once
// The modal dialog behind "Add Tab Stops…": which type of tab to add, where
// the first goes, how far apart they stand, their leader, for combo tabs the
// distance from the margin stop to the indent stop, for decimal tabs the
// alignment character, and whether the paragraph's tabs of that type go
// first. The answers are kept in the user defaults for the next time; the
// ruler adds the tabs.

#include "pf/UserDefaults.h"
#include "pf/ui/Window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class VXCheckboxButton;
class VXTabLeadertTypePopup;
namespace pf::ui {
class PopUpButton;
class TextField;
}

struct VXPopulateRulerAnswers {
    int32_t tabType = 2;
    bool shouldRemoveTabs = true;
    double firstTabPosition = 72;
    double distanceBetweenTabs = 72;
    double indentTabIndent = 0;
    int32_t tabLeaderType = 0;
};

class VXPopulateRulerDialogRunner {
public:
    virtual ~VXPopulateRulerDialogRunner() = default;
    // False when cancelled.
    virtual bool runDialogWithTabType(int32_t typeValue, bool rtl, VXPopulateRulerAnswers* answers) = 0;
};

inline const QString VXDefaultFirstTabPositionKey = QStringLiteral("VXDefaultFirstTabPosition");
inline const QString VXDefaultDistanceBetweenTabsKey = QStringLiteral("VXDefaultDistanceBetweenTabs");
inline const QString VXDefaultComboTabIndentKey = QStringLiteral("VXDefaultComboTabIndent");
inline const QString VXDefaultShouldClearTabsKey = QStringLiteral("VXDefaultShouldClearTabs");
inline const QString VXDefaultTabLeaderTypeKey = QStringLiteral("VXDefaultTabLeaderType");

class VXPopulateRulerDialog : public VXPopulateRulerDialogRunner {
public:
    explicit VXPopulateRulerDialog(pf::UserDefaults* defaults = pf::UserDefaults::standard());
    ~VXPopulateRulerDialog() override;
    static void registerDefaults(pf::UserDefaults* defaults);

    bool runDialogWithTabType(int32_t typeValue, bool rtl, VXPopulateRulerAnswers* answers) override;

    // The combo offset may not be longer than the distance between tabs;
    // only a combo tab has one.
    static double limitIndentTabIndentValue(int32_t typeValue, double indent, double distance);
    // The one alignment character an entry leaves: its first, or the last
    // good one for an empty entry; `refused` when the entry was not exactly
    // one character.
    static QString acceptedAlignmentCharacter(const QString& entry, const QString& lastValid, bool* refused);

    // ---- the controls (tests) ----
    void tabTypePopupChanged();
    // Each reads its field as its editing ends; a length that is no
    // measure or reaches past the largest paper, or an alignment entry that
    // is not one character, is refused: the field shows its old value again,
    // the reason under it, and false comes back.
    bool lengthFieldEdited(pf::ui::TextField* field);
    bool alignmentCharacterEdited();
    void ok();
    void cancel();
    pf::ui::Window* panel() const { return panel_.get(); }
    pf::ui::PopUpButton* tabTypePopup() const { return tabTypePopup_; }
    pf::ui::TextField* firstTabPositionField() const { return firstField_; }
    pf::ui::TextField* distanceBetweenTabsField() const { return distanceField_; }
    pf::ui::TextField* indentTabIndentField() const { return indentField_; }
    pf::ui::TextField* alignmentCharacterField() const { return alignmentField_; }
    VXCheckboxButton* clearTabsCheckbox() const { return clearCheckbox_; }
    int32_t selectedTabType() const;
    // Called once the panel is up, inside its modal run (tests).
    std::function<void(VXPopulateRulerDialog&)> didShow;
    std::function<void()> beep;

private:
    void loadPanel();
    void fillTabTypePopup();
    void adjustToDefault(int32_t typeValue);
    void adjustToTabType();
    double lengthOf(const pf::ui::TextField* field) const;
    void setLength(pf::ui::TextField* field, double points);
    void saveDefaults();
    void refused(pf::ui::TextField& field, const QString& kept);

    pf::Ref<pf::UserDefaults> defaults_;
    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::PopUpButton* tabTypePopup_ = nullptr;
    pf::ui::TextField* firstField_ = nullptr;
    pf::ui::TextField* distanceField_ = nullptr;
    pf::ui::TextField* indentField_ = nullptr;
    pf::ui::TextField* alignmentField_ = nullptr;
    VXTabLeadertTypePopup* leaderPopup_ = nullptr;
    VXCheckboxButton* clearCheckbox_ = nullptr;
    QString lastValidDecimalCharacter_;
    // The text each length field was last given, so that leaving one
    // untouched reads nothing and a refusal shows it again.
    std::unordered_map<const pf::ui::TextField*, QString> shownLengths_;
    // Set by a refusal until the events of the moment are over; shared with
    // the call that clears it, which may come after the dialog is gone.
    std::shared_ptr<bool> refusedThisKey_ = std::make_shared<bool>(false);
    bool isRTL_ = false;
    bool confirmed_ = false;
};
