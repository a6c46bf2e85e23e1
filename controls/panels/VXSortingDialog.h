#pragma once
// The modal panel of the advanced sort: it shows sorting options, lets the
// user change every one of them, and hands back the changed options on
// Sort, none on Cancel. It does not sort; the window's command does, with
// what it hands back. One dialog serves the whole program.

#include "structure-operations/sorting/VXSortCommands.h"
#include "controls/buttons/VXCheckboxButton.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class VXTableView;
class VXSortingIgnoreListSource;

class VXSortingDialog : public VXSortingDialogRunner {
public:
    VXSortingDialog();
    ~VXSortingDialog() override;
    static VXSortingDialog& sharedDialog();

    pf::Ref<VXSortingOptions> runDialogWithSortingOptionsForTable(const VXSortingOptions* options,
                                                                  bool forTable) override;

    // An item of a pop-up menu: its title and the value it stands for; an
    // empty title makes a separator.
    struct ItemData {
        QString title;
        QVariant value;
    };
    void setupPopupMenuWithItemData(pf::ui::PopUpButton& popup, const std::vector<ItemData>& items);
    // The value of the popup's item at the index (none for a separator).
    QVariant valueOfItem(const pf::ui::PopUpButton& popup, int index) const;
    int indexOfValue(const pf::ui::PopUpButton& popup, const QVariant& value) const;
    // The user's preferred languages, as identifiers ("de", "sv").
    static QStringList languageList();

    // The controls' actions.
    void sortOrderAscending();
    void sortOrderDescending();
    void sortDelimiterPopup();
    // Whether the typed entry was taken; an empty one is refused, the old
    // one shown again with the reason under the field.
    bool sortDelimiterField();
    void sortMethodRadioButton(int row);
    void sortLanguagePopup();
    void secondarySortCheckbox();
    void secondaryItemPrefixPopup();
    bool secondaryItemPrefixField();
    void sortIgnoringCheckbox();
    void sortIgnoringListAddButton();
    void sortIgnoringListDeleteButton();
    void alsoIgnoreCheckbox();
    void alsoIgnorePopup();
    void removeEnclosingCheckbox();
    void sortButton();
    void cancelButton();

    // Bringing the controls up to the options.
    void adjust();
    void adjustSortDirection();
    void adjustSortDelimiterField();
    void adjustLanguagePopup();
    void adjustSecondarySortItems();
    void adjustSortIgnoring();

    // For the ignore list and for tests.
    const VXSortingOptions* options() const { return options_.get(); }
    pf::ui::Window* panel() const { return panel_.get(); }
    pf::ui::PopUpButton* sortDelimiterPopupButton() const { return sortDelimiterPopup_; }
    pf::ui::TextField* sortDelimiterTextField() const { return sortDelimiterField_; }
    pf::ui::PopUpButton* languagePopupButton() const { return sortLanguagePopup_; }
    pf::ui::PopUpButton* secondaryPrefixPopupButton() const { return secondaryItemPrefixPopup_; }
    pf::ui::TextField* secondaryPrefixTextField() const { return secondaryItemPrefixField_; }
    VXCheckboxButton* secondarySortCheckboxButton() const { return secondarySortCheckbox_; }
    VXCheckboxButton* ascendingButton() const { return sortOrderAscending_; }
    VXCheckboxButton* descendingButton() const { return sortOrderDescending_; }
    VXCheckboxButton* alphabeticButton() const { return sortMethodAlphabetic_; }
    VXCheckboxButton* numericButton() const { return sortMethodNumeric_; }
    VXCheckboxButton* ignoringCheckboxButton() const { return sortIgnoringCheckbox_; }
    VXCheckboxButton* alsoIgnoreCheckboxButton() const { return alsoIgnoreCheckbox_; }
    pf::ui::PopUpButton* alsoIgnorePopupButton() const { return alsoIgnorePopup_; }
    VXCheckboxButton* removeEnclosingCheckboxButton() const { return removeEnclosingCheckbox_; }
    VXTableView* ignoreList() const { return sortIgnoringList_; }
    pf::ui::TextField* ignoreEditor() const { return ignoreEditor_; }
    // The warning sound of a refused empty entry; the desktop's unless a
    // test listens.
    std::function<void()> beep;
    // Called once the panel is up, inside its modal run (tests).
    std::function<void(VXSortingDialog&)> didShow;

private:
    void refuseEmptyEntry(pf::ui::TextField& field, const QString& kept, const QString& reason);
    friend class VXSortingIgnoreListSource;
    void loadPanel();
    void setupSortDelimiterPopup();
    void setupLanguagePopup();
    void setupSecondaryItemPrefixPopup();
    void setupAlsoIgnorePopup();
    template <class Change> void change(Change change);
    void editIgnoreEntry(int64_t row);
    void endIgnoreEditing();

    std::unique_ptr<pf::ui::Window> panel_;
    VXCheckboxButton* sortOrderAscending_ = nullptr;
    VXCheckboxButton* sortOrderDescending_ = nullptr;
    pf::ui::PopUpButton* sortDelimiterPopup_ = nullptr;
    pf::ui::TextField* sortDelimiterField_ = nullptr;
    VXCheckboxButton* sortMethodAlphabetic_ = nullptr;
    VXCheckboxButton* sortMethodNumeric_ = nullptr;
    pf::ui::PopUpButton* sortLanguagePopup_ = nullptr;
    VXCheckboxButton* secondarySortCheckbox_ = nullptr;
    pf::ui::PopUpButton* secondaryItemPrefixPopup_ = nullptr;
    pf::ui::TextField* secondaryItemPrefixField_ = nullptr;
    VXCheckboxButton* sortIgnoringCheckbox_ = nullptr;
    VXTableView* sortIgnoringList_ = nullptr;
    std::unique_ptr<VXSortingIgnoreListSource> ignoreSource_;
    VXBlockBasedButton* sortIgnoringListAddButton_ = nullptr;
    VXBlockBasedButton* sortIgnoringListDeleteButton_ = nullptr;
    pf::ui::TextField* ignoreEditor_ = nullptr;
    int64_t ignoreEditedRow_ = -1;
    VXCheckboxButton* alsoIgnoreCheckbox_ = nullptr;
    pf::ui::PopUpButton* alsoIgnorePopup_ = nullptr;
    VXCheckboxButton* removeEnclosingCheckbox_ = nullptr;
    std::map<const pf::ui::PopUpButton*, std::vector<QVariant>> popupValues_;
    bool finishedOK_ = false;
    pf::Ref<VXSortingOptions> options_;
    bool forTable_ = false;
};
