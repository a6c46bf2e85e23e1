#pragma once
// The window of the style-set editing session: the session's sets in one
// list (global sets first, then the sets of open documents) and the styles
// of the selected set in nine lists, one per kind. Sets and styles are
// added, duplicated, deleted and renamed in place here, styles are moved by
// dragging them within their list or copied by dropping them on another
// global set, and character and paragraph styles get their shortcuts; a
// double click opens a style's editor. Everything works on the session's working copies, so
// nothing reaches the store before Save, and Cancel (or closing the window)
// drops it all.

#include "window/styles/VXSoftEditTableView.h"

#include "attributes/styles/VXStyleKind.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/popups/VXShortcutPopupCell.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <array>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXStyle;
class VXEditableStyleSet;
class VXStyleSet;
class VXStyleSetDocument;
class VXStyleSetEditor;
class VXStyleSetStyleArray;
class VXStyleSetsTableSource;

class VXStyleSetsWindow : public VXSoftEditTableViewDelegate {
public:
    explicit VXStyleSetsWindow(VXStyleSetEditor& session);
    ~VXStyleSetsWindow() override;
    // The window of the program's one session.
    static VXStyleSetsWindow& sharedWindow();

    // Starts the session (selecting the document's set) and shows the window.
    void showForDocument(VXStyleSetDocument* document);
    void saveButton();
    void cancelButton();

    // ---- sets ----
    void addStyleSet();
    void duplicateStyleSet();
    void deleteStyleSet();
    void lockedCheckbox();
    void makeGlobal();
    void selectSetRow(int64_t row);
    void adjustToNewSetSelection();
    QString message() const;

    // ---- styles of one kind ----
    void addStyle(VXStyleKind kind);
    void duplicateStyle(VXStyleKind kind);
    void deleteStyle(VXStyleKind kind);
    void editStyle(VXStyleKind kind);
    // Character and paragraph styles: the shortcut chosen in the kind's
    // pop-up goes to the selected style and is taken from any other style of
    // the kind that had it ("" is none).
    void setShortcut(VXStyleKind kind, const QString& shortcut);
    static QStringList shortcutCharacters(VXStyleKind kind);
    pf::ui::PopUpButton* shortcutPopup(VXStyleKind kind) const
    {
        return kind == VXStyleKind::Character ? shortcutPopups_[0] : kind == VXStyleKind::Paragraph ? shortcutPopups_[1] : nullptr;
    }
    VXStyleSetStyleArray* currentStyles(VXStyleKind kind) const;
    static std::vector<VXStyleKind> kindsNeededBeforeAdding(VXStyleKind kind);
    // A new style of the kind, named "untitled style", over the set's
    // default styles of the kinds it needs.
    static pf::Ref<VXStyle> makeNewStyle(VXStyleKind kind, VXStyleSet* set);

    // ---- names edited in place ----
    bool softEditTableViewCanEditRow(VXSoftEditTableView& table, int64_t row) override;
    bool softEditTableViewCommitNameForRow(VXSoftEditTableView& table, int64_t row, const QString& name) override;

    // ---- dragging styles: within their list to move them, onto another
    // global set's row to copy them there ----
    static QString dragType(VXStyleKind kind);
    void writeDraggedStyle(VXStyleKind kind, int64_t row, pf::ui::Pasteboard& pasteboard) const;
    pf::ui::DragOperation softEditTableViewValidateDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard,
                                                        int64_t gap, int64_t onRow) override;
    bool softEditTableViewAcceptDrop(VXSoftEditTableView& table, const pf::ui::Pasteboard& pasteboard, int64_t gap,
                                     int64_t onRow) override;

    VXStyleSetEditor& session() const { return session_; }
    pf::ui::Window* window() const { return window_.get(); }
    VXSoftEditTableView* setsTable() const { return setsTable_; }
    VXSoftEditTableView* stylesTable(VXStyleKind kind) const { return styleTables_[size_t(VXStyleKindIndex(kind))]; }
    VXBlockBasedButton* deleteSetButton() const { return deleteSetButton_; }
    VXCheckboxButton* lockedButton() const { return lockedBox_; }
    VXBlockBasedButton* makeGlobalButton() const { return makeGlobalButton_; }
    VXBlockBasedButton* addStyleButton(VXStyleKind kind) const { return addButtons_[size_t(VXStyleKindIndex(kind))]; }
    VXBlockBasedButton* editStyleButton(VXStyleKind kind) const { return editButtons_[size_t(VXStyleKindIndex(kind))]; }
    // Enables each kind's Edit button while the kind has an editor.
    void adjustEditButtons();
    // The only feedback of a refused action; tests count it.
    std::function<void()> beep;

private:
    friend class VXStyleSetsTableSource;
    void loadWindow();
    void reloadStyleTables();
    void adjustMessage();
    void adjustShortcutPopup(VXStyleKind kind);
    void finishAddingStyle(VXStyleKind kind);
    bool renameSet(int64_t row, const QString& name);
    bool renameStyle(VXStyleKind kind, int64_t row, const QString& name);
    std::optional<VXStyleKind> kindOfTable(const VXSoftEditTableView& table) const;
    // The set row a drop onto the sets list would copy to, -1 for none.
    int64_t setDropTarget(const pf::ui::Pasteboard& pasteboard, int64_t onRow, std::optional<VXStyleKind>* kind) const;
    VXSoftEditTableView* makeList(pf::ui::View& content, const pf::Rect& frame, VXStyleSetsTableSource& source);

    VXStyleSetEditor& session_;
    std::unique_ptr<pf::ui::Window> window_;
    std::unique_ptr<VXStyleSetsTableSource> setsSource_;
    std::array<std::unique_ptr<VXStyleSetsTableSource>, VXStyleKindCount> styleSources_;
    VXSoftEditTableView* setsTable_ = nullptr;
    std::array<VXSoftEditTableView*, VXStyleKindCount> styleTables_ = {};
    std::array<VXBlockBasedButton*, VXStyleKindCount> addButtons_ = {};
    std::array<VXBlockBasedButton*, VXStyleKindCount> duplicateButtons_ = {};
    std::array<VXBlockBasedButton*, VXStyleKindCount> deleteButtons_ = {};
    std::array<VXBlockBasedButton*, VXStyleKindCount> editButtons_ = {};
    VXBlockBasedButton* deleteSetButton_ = nullptr;
    VXCheckboxButton* lockedBox_ = nullptr;
    VXBlockBasedButton* makeGlobalButton_ = nullptr;
    pf::ui::TextField* messageField_ = nullptr;
    std::array<pf::ui::PopUpButton*, 2> shortcutPopups_ = {};
    // The shortcut column's cells (characters, paragraphs), shown in those
    // pop-ups for the selected style.
    std::array<std::unique_ptr<VXShortcutPopupCell>, 2> shortcutCells_;
    const VXEditableStyleSet* shownSet_ = nullptr;
};
