#pragma once
// The window in which the person manages snippets: the list of snippets
// sorted by shortcut beside an editor of the selected one (text, label,
// shortcut), with the switch for expansion while typing and the sound of
// each expansion under them. The panel owns that switch (which the snippet
// expander reads), the sound and the items of the Auto Expander menu. The
// list is read again from the library whenever the library announces a
// change, the panel's own included, and rows are chosen again by the
// snippet's identification.

#include "libraries/snippets/VXExpansionSnippet.h"
#include "controls/tables/VXNewTableView.h"

#include "pf/NotificationCenter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXCheckboxButton;
class VXBlockBasedButton;
class VXExpansionSnippetLibrary;
class VXExpansionSound;
class VXSplitView;
namespace pf::ui {
class Menu;
class PopUpButton;
class TextField;
class View;
class Window;
}

class VXAutoExpanderPanel : public VXNewTableViewDataSource {
public:
    static QString autoExpanderStatusChangedNotificationName();
    static QString configurationKey() { return QStringLiteral("auto-expander-panel-configuration"); }
    static QString mainSplitRatioKey() { return QStringLiteral("main-split-ratio"); }
    static QString defaultSoundNameKey() { return QStringLiteral("default-expand-sound"); }
    static constexpr double kHeaderRowHeight = 20;
    static constexpr double kSnippetRowHeight = 40;
    static constexpr double kDefaultSplitPosition = 250;
    static constexpr double kMinimumListWidth = 200;
    static constexpr double kMinimumEditorWidth = 250;

    // The one panel of the run, made on first use.
    static VXAutoExpanderPanel* sharedPanel();
    // The library the snippets live in: the shared one unless given.
    explicit VXAutoExpanderPanel(VXExpansionSnippetLibrary* library = nullptr);
    ~VXAutoExpanderPanel() override;
    VXAutoExpanderPanel(const VXAutoExpanderPanel&) = delete;
    VXAutoExpanderPanel& operator=(const VXAutoExpanderPanel&) = delete;

    // On unless the person turned it off.
    static bool autoExpanderOn();
    static void setAutoExpanderOn(bool on);
    static QString defaultSoundName();
    // Also forgets the shared panel's sound, so the next expansion finds
    // the new one.
    static void setDefaultSoundName(const QString& name);

    // The three items of the Auto Expander menu; "Create Snippet From Text"
    // runs createSnippet (the front document hands its selected text on),
    // disabled without one.
    void buildAutoExpanderMenu(pf::ui::Menu& menu, std::function<void()> createSnippet);
    void toggleAutoExpander();
    void configureAutoExpander() { showPanel(); }

    void showPanel();
    // Shows the panel with a new snippet of that text selected.
    void newSnippetWithText(const QString& text);
    // Only when the window was made.
    void saveConfiguration();
    void didExpand();
    VXExpansionSound* expandSound();
    void clearExpandSound();

    // ---- what the controls do ----
    void addItemButtonAction();
    void deleteItemButtonAction();
    void textFieldAction();
    void labelFieldAction();
    void abbreviationFieldAction();
    void onOffCheckbox();
    void soundsPopupMenu();
    // The list pane's width for a proposed one, both measured from the
    // list's own side: at least 200 points, leaving the editor 250 points
    // and the divider (the editor wins when both cannot hold).
    static double constrainSplitPosition(double proposed, double total, double dividerThickness);

    // ---- the list ----
    // The library's snippets by shortcut (plain comparison, empty last),
    // read once until the library changes.
    const std::vector<pf::Ref<VXExpansionSnippet>>& snippets();
    VXExpansionSnippet* selectedExpansionItem();
    // The row of the snippet with that identification; none when absent.
    std::optional<uint64_t> indexOfSnippet(const VXExpansionSnippet* snippet);
    void addNewSnippet(VXExpansionSnippet* snippet);
    void modifyCurrentSnippet(const std::function<void(VXExpansionSnippet&)>& change);
    void adjustToSelectedExpansionItem();
    void recordMainSplitRatio();

    uint64_t rowCountInTableView(VXNewTableView& table) override;
    double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) override;
    std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row, VXNewTableView& table) override;
    uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView& table) override;
    VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView& table) override;
    void tableViewSelectionChangedFromTo(VXNewTableView& table, const VXIndexSet& from, const VXIndexSet& to) override;

    // ---- for tests ----
    pf::ui::Window* window() const { return window_.get(); }
    VXNewTableView* itemsTable() const { return itemsTable_; }
    VXSplitView* mainSplit() const { return mainSplit_; }
    pf::ui::TextField* textField() const { return textField_; }
    pf::ui::TextField* labelField() const { return labelField_; }
    pf::ui::TextField* abbreviationField() const { return abbreviationField_; }
    VXCheckboxButton* onOffCheckboxControl() const { return onOffCheckbox_; }
    pf::ui::PopUpButton* soundsPopup() const { return soundsPopup_; }
    VXBlockBasedButton* addItemButton() const { return addItemButton_; }
    VXBlockBasedButton* deleteItemButton() const { return deleteItemButton_; }
    // Whether the editor (not the blocker) is shown.
    bool secondaryViewOn() const;
    // The sound popup's item of that sound name; -1 when none.
    int soundItemIndex(const QString& name) const;
    double lastMainSplitProportion() const { return lastMainSplitProportion_; }
    double listPaneWidth() const;

private:
    void makeWindow();
    void expansionSetChanged();
    void setSecondaryViewOn(bool on);
    void setupSoundsPopupMenu();
    void selectSnippetRow(const VXExpansionSnippet* snippet);
    void endEditing();
    pf::ui::View* listPane() const;

    VXExpansionSnippetLibrary* library_;
    std::optional<std::vector<pf::Ref<VXExpansionSnippet>>> snippets_;
    std::unique_ptr<pf::ui::Window> window_;
    VXSplitView* mainSplit_ = nullptr;
    VXNewTableView* itemsTable_ = nullptr;
    pf::ui::View* secondaryViewContainer_ = nullptr;
    // The editor and the blocker; the one not shown is kept here.
    std::unique_ptr<pf::ui::View> parkedView_;
    pf::ui::View* secondaryView_ = nullptr;
    pf::ui::View* secondaryBlocker_ = nullptr;
    pf::ui::TextField* textField_ = nullptr;
    pf::ui::TextField* labelField_ = nullptr;
    pf::ui::TextField* abbreviationField_ = nullptr;
    VXCheckboxButton* onOffCheckbox_ = nullptr;
    pf::ui::PopUpButton* soundsPopup_ = nullptr;
    VXBlockBasedButton* addItemButton_ = nullptr;
    VXBlockBasedButton* deleteItemButton_ = nullptr;
    double lastMainSplitProportion_ = 0;
    bool rtl_ = false;
    std::unique_ptr<VXExpansionSound> expandSound_;
    bool expandSoundValid_ = false;
    pf::NotificationCenter::Token observer_ = {};
};
