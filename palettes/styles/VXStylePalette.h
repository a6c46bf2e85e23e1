#pragma once
// What the "Styles" surfaces of the character, paragraph, list, section,
// page and table palettes share: a list of the styles of one kind in the front style
// set, then those the front document uses that its set lacks (local styles,
// behind a diamond), with check marks for the styles of the selection and a
// "+" for those the selection overrides; and the buttons that apply, edit,
// redefine, create or duplicate, and delete them.
//
// The palette keeps no document state: everything it shows is a cache of
// what the front client and the style set answered, dropped when the
// palette is activated or deactivated and on every full rebuild. While the
// kind's palette is not the selected one of its tab strip the list is empty
// and the actions do nothing, so a hidden palette costs nothing when the
// selection moves. Changes go to the front client (apply, redefine, new
// from the selection: one undo step of its document) or to the style set
// and the kind manager's editor (duplicate, adopt, delete).
//
// A style set's change of which styles a kind holds, relayed by the
// style-set store, rebuilds the list and clears its selection.

#include "controls/tables/VXTableView.h"

#include "attributes/styles/VXStyleKind.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <memory>
#include <optional>

class VXBlockBasedButton;
class VXDocumentStyleEnvironment;
class VXStyle;
class VXStyleSet;
class VXStyleSetStyleArray;
namespace pf::ui {
class Menu;
class View;
}

class VXStylePalette : public VXTableViewDataSource {
public:
    // Which buttons a row and a client allow.
    enum class ButtonRule {
        Character,   // editing as the client allows, nothing without styles
        Paragraph,   // editing and New as the client allows
        Plain,       // section and page: every style may be edited
        List,        // as Plain, but nothing at all without a selected row
    };
    struct Kind {
        VXStyleKind kind;
        ButtonRule buttons;
        // Text may have no style of the kind: a no-style row when the client
        // says so.
        bool hasNoStyleRow;
        // Applying takes the smart flag (off while Alt is held).
        bool appliesSmartly;
        // Whether the palette is the one that passes a selected style to
        // New from the selection.
        bool newFromSelectionTakesStyle;
        // Whether the kind has a style editor: without one, Edit stays off.
        bool hasStyleEditor = true;
    };

    static constexpr unsigned RowHeight = 17;

    explicit VXStylePalette(const Kind& kind);
    ~VXStylePalette() override;
    VXStylePalette(const VXStylePalette&) = delete;
    VXStylePalette& operator=(const VXStylePalette&) = delete;

    // Asks the person whether the style may go from the set: the deletion
    // cannot be undone and may touch other documents of the set. True only
    // for "Delete".
    static bool confirmDeletingStyleNamedFromSetNamed(const QString& styleName, const QString& setName);
    // For the kinds whose clients have no alert of their own.
    static void showLockedStyleSetAlert();

    // ---- the surface (made on the first request) ----
    pf::ui::View* palette_surface();
    VXTableView* styleList() { return palette_surface(), styleList_; }
    VXBlockBasedButton* editStyleButton() { return palette_surface(), edit_; }
    VXBlockBasedButton* applyStyleButton() { return palette_surface(), apply_; }
    VXBlockBasedButton* deleteStyleButton() { return palette_surface(), delete_; }
    VXBlockBasedButton* createNewStyleButton() { return palette_surface(), new_; }
    VXBlockBasedButton* saveChangesToStyleButton() { return palette_surface(), save_; }

    // ---- what the descriptor and the kind manager call ----
    bool paletteEnabled() const { return paletteEnabled_; }
    void setPaletteEnabled(bool enabled);
    bool isActivated() const { return activated_; }
    // The kind's palette became (or stopped being) the selected one of its
    // tab strip, whichever surface is in front.
    void setActivated(bool activated);
    // Drops every cache and shows the client's answers anew.
    void rebuildStyleList();
    // Clears the list's selection.
    void frontClientChanged();
    // The selection (or, with `checkPrivateStyles`, the document's local
    // styles) changed: the list is redrawn only when an answer differs.
    void adjustStyleList(bool checkPrivateStyles);
    void adjust();

    // ---- rows ----
    uint64_t rowCount();
    // The style of a row, the null object for the no-style row, none for a
    // separator or a row out of range.
    pf::Object* styleForRow(int64_t row, bool* local = nullptr, bool* overridden = nullptr);
    // −1 when the style has no row.
    int64_t rowForStyle(const pf::Object* style);
    // Selects the style's row and scrolls it into view; nothing for none.
    void selectStyle(const pf::Object* style);
    // The style set shown: the client's, the store's default set without one.
    VXStyleSet* styleSet();

    // ---- the actions ----
    void applyStyleAction();
    void editStyleAction();
    void deleteStyleAction();
    // A kind whose client makes every new style replaces the whole command.
    virtual void createNewStyleAction();
    void saveChangesToStyleAction();

    // ---- the list's data ----
    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return rowCount(); }
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t row, VXTableView& table) override;
    void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent& event) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t) override { adjustButtons(hasClient()); }
    bool tableViewCanSelectRow(VXTableView& table, int64_t row) override;
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }
    std::unique_ptr<pf::ui::Menu> tableViewMenuForRow(VXTableView& table, int64_t row) override;

protected:
    // What the client says of itself; the defaults are those of no client.
    struct ClientFlags {
        bool hasStyles = true;
        bool canHaveNullStyle = false;
        bool canEditStyles = false;
        QString nullStyleName;
        bool nullStyleMeansNoVariation = false;
    };
    struct Selection {
        pf::Ref<pf::Array> selected;
        pf::Ref<pf::Array> overridden;
        pf::Ref<pf::Array> variations;   // character styles only
        pf::Ref<pf::Object> language;    // character styles only
        bool operator==(const Selection& other) const;
    };

    // ---- the front client, as each kind asks it ----
    // A front client that is not a blocker.
    virtual bool hasClient() = 0;
    virtual ClientFlags clientFlags() = 0;
    virtual VXDocumentStyleEnvironment* clientStyleEnvironment() = 0;
    virtual pf::Ref<pf::Array> clientPrivateStyles() = 0;
    virtual Selection clientSelection() = 0;
    // A style or the null object.
    virtual void clientApplyStyle(pf::Object* style, bool smart) = 0;
    // A new style from the selection, the given one for the list kind; none
    // when nothing was made.
    virtual pf::Ref<VXStyle> clientCreateNewStyle(VXStyle* style) = 0;
    virtual void clientSaveStyleChanges() = 0;
    virtual void clientShowLockedStyleSetAlert() = 0;
    virtual bool runStyleEditor(VXStyle* style, const pf::Object* variation, bool createMode) = 0;
    // A duplicate of a style; character and paragraph copies lose the key.
    virtual pf::Ref<VXStyle> duplicateStyle(VXStyle* style);

    // ---- room for a kind's own controls ----
    // The height the kind's controls take above the buttons.
    virtual double extraControlsHeight() const { return 0; }
    virtual void buildExtraControls(pf::ui::View&, double /*top*/, double /*width*/) {}
    virtual void adjustExtraControls(bool /*hasClient*/) {}
    // The first step of every adjustment of the buttons.
    virtual void adjustBeforeButtons(bool /*hasClient*/) {}

    const ClientFlags& flags();
    const Selection& selection();
    pf::Array* globalStyles();
    pf::Array* localStyles();
    bool isSurfaceLoaded() const { return surface_ != nullptr; }
    // The selected row's object, none without one.
    pf::Object* selectedRowObject(bool* local = nullptr, bool* overridden = nullptr);

private:
    void buildSurface();
    void clearCache();
    void adjustButtons(bool hasClient);
    void setAllButtonsEnabled(bool enabled);
    bool showsNoStyleRows();
    bool isSingleSelectedStyle(const pf::Object* style);
    VXStyleSetStyleArray* shownArray();
    void createNewFromSelection(VXStyle* style);
    void duplicateIntoSet(VXStyle* style);
    void selectSelectableRowAtOrAbove(int64_t row);

    Kind kind_;
    bool paletteEnabled_ = true;
    bool activated_ = false;

    std::optional<ClientFlags> flags_;
    pf::Ref<pf::Array> globalStyles_;
    pf::Ref<pf::Array> localStyles_;
    std::optional<Selection> selection_;
    pf::Ref<VXStyleSet> styleSet_;

    std::unique_ptr<pf::ui::View> surface_;
    VXTableView* styleList_ = nullptr;
    VXBlockBasedButton* edit_ = nullptr;
    VXBlockBasedButton* apply_ = nullptr;
    VXBlockBasedButton* delete_ = nullptr;
    VXBlockBasedButton* new_ = nullptr;
    VXBlockBasedButton* save_ = nullptr;
    pf::NotificationCenter::Token containmentObserver_{};
};
