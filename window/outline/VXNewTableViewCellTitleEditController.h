#pragma once
// Renaming a side pane's row where it stands. The controller takes the
// row's content view (a row view that can lay a rich-text field over its
// title), shows it in a list cell of its own, loads the title into the
// field and focuses it, and passes the field's events to the pane that owns
// the edit. The controller never writes the title anywhere: when the pane
// ends the edit it reads `modifiedTitle` and applies it to its model.
//
// Titles may hold tracked changes. The field always shows them all, marked;
// new edits are recorded under the document's current change author, except
// when that author is the blocked one (a heading its author inserted as a
// tracked change is edited without new change marks). `modifiedTitle` is
// brought back to the document's display mode.

#include "window/fields/VXHooterViewOwner.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"

#include "pf/AttributedString.h"
#include "pf/ui/Events.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class VXChangeAuthor;
class VXDocumentStyleEnvironment;
class VXHooterView;
class VXNewTableViewCellTitleEditController;
class VXNewTableViewCellView;
class VXSnippetExpander;
class VXTarsinDocumentModel;
namespace pf::ui {
class View;
}

// A row view that can host the title editor: its field over the title (made
// on the first request, none unless the view is editable), and the height
// the row needs at a width while editing.
class VXNewTableViewCellTitleEditControllerContentView {
public:
    virtual ~VXNewTableViewCellTitleEditControllerContentView() = default;
    virtual VXHooterView* editField() = 0;
    virtual double rowHeightForWidth(double width) = 0;
    virtual double minWidth() const = 0;
};

class VXNewTableViewCellTitleEditControllerOwner {
public:
    virtual ~VXNewTableViewCellTitleEditControllerOwner() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    // The field lost the keyboard: the owner ends the edit.
    virtual void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    // The field needs another height: the owner measures the row again.
    virtual void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    // The document whose change authors and display mode apply; none: the
    // title is edited untracked and kept in the field's form.
    virtual VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    virtual bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    virtual VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) = 0;
    // Commands (Return, Escape ...) and shortcuts of the field, before it
    // performs them; true: the owner did it.
    virtual bool cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&, const QString& selector)
    {
        (void)selector;
        return false;
    }
    virtual bool cellTitleEditControllerPerformKeyEquivalent(VXNewTableViewCellTitleEditController&, const pf::ui::KeyEvent&)
    {
        return false;
    }
};

class VXNewTableViewCellTitleEditController : public VXHooterViewOwner, public VXTrackChangesInfoProvider {
public:
    VXNewTableViewCellTitleEditController();
    ~VXNewTableViewCellTitleEditController() override;
    VXNewTableViewCellTitleEditController(const VXNewTableViewCellTitleEditController&) = delete;
    VXNewTableViewCellTitleEditController& operator=(const VXNewTableViewCellTitleEditController&) = delete;

    // The owner sets these before it hands over the content view.
    VXNewTableViewCellTitleEditControllerOwner* owner() const { return owner_; }
    void setOwner(VXNewTableViewCellTitleEditControllerOwner* owner) { owner_ = owner; }
    // As stored, ending in U+0003.
    const pf::AttributedString* title() const { return title_.get(); }
    void setTitle(pf::Ref<pf::AttributedString> title) { title_ = std::move(title); }
    // The text around the title (a heading's number), and where the title
    // stands in it.
    void setEnclosingFormat(pf::Ref<pf::AttributedString> format) { enclosingFormat_ = std::move(format); }
    void setEnclosingFormatOffset(uint64_t offset) { enclosingFormatOffset_ = offset; }
    // Not owned; whoever sets it keeps it alive for the edit.
    VXChangeAuthor* blockedChangeAuthor() const { return blockedChangeAuthor_; }
    void setBlockedChangeAuthor(VXChangeAuthor* author) { blockedChangeAuthor_ = author; }

    // Takes the row view (which must be a content view as above): the
    // previous one's field loses its owner, the new field shows the title
    // with every tracked change visible. False, and nothing kept, for a view
    // that cannot host the editor.
    bool setCellContentView(std::unique_ptr<pf::ui::View> view);
    VXNewTableViewCellTitleEditControllerContentView* cellContentView() const { return content_; }
    VXHooterView* editField() const;

    // The cell the list shows for the edited row, made on the first request.
    // The list owns cells: it takes the cell with `takeCellView`. When the
    // list asks again (it reloaded), a fresh cell takes over the same row
    // view, so the field keeps its text, undo and keyboard focus.
    VXNewTableViewCellView* cellView();
    std::unique_ptr<VXNewTableViewCellView> takeCellView();
    double rowHeightForWidth(double width);

    // Direction, the whole title selected, the keyboard, scrolled into view.
    void startEditing();
    // The caret before the end-of-text character.
    void moveToTitleEnd();
    // The field's text in the document's display mode of tracked changes.
    pf::Ref<pf::AttributedString> modifiedTitle() const;

    // ---- VXHooterViewOwner ----
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override;
    bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector) override;
    bool hooterViewPerformKeyEquivalent(VXHooterView&, const pf::ui::KeyEvent& event) override;
    void hooterViewTextDidChange(VXHooterView& field) override;
    void hooterViewDidLoseFocus(VXHooterView&) override;
    VXTrackChangesInfoProvider* hooterViewTrackChangesInfoProvider(VXHooterView&) override { return this; }
    std::optional<int> authorColorForChangeAuthorIDForHooterView(uint64_t authorID, VXHooterView&) override;
    VXSnippetExpander* snippetExpanderForHooterView(VXHooterView&) override;

    // ---- VXTrackChangesInfoProvider ----
    // The document's author, none when that is the blocked author.
    VXChangeAuthor* changeAuthor() override;

    // The cell the controller made tells it when it goes, and when the
    // field it took over stands in the window again.
    void cellViewWillClose(const VXNewTableViewCellView* cell);
    void fieldDidMoveIntoWindow();

private:
    VXTarsinDocumentModel* documentModel() const;
    std::unique_ptr<VXNewTableViewCellView> makeCell();
    void detachField();

    VXNewTableViewCellTitleEditControllerOwner* owner_ = nullptr;
    pf::Ref<pf::AttributedString> title_;
    pf::Ref<pf::AttributedString> enclosingFormat_;
    uint64_t enclosingFormatOffset_ = 0;
    VXChangeAuthor* blockedChangeAuthor_ = nullptr;
    VXNewTableViewCellTitleEditControllerContentView* content_ = nullptr;
    // The row view while no cell holds it.
    std::unique_ptr<pf::ui::View> ownedContent_;
    // The cell while the list has not taken it, and the one showing.
    std::unique_ptr<VXNewTableViewCellView> ownedCell_;
    VXNewTableViewCellView* cell_ = nullptr;
    double lastTextHeight_ = -1;
    // While the row view moves into a new cell its field loses the focus
    // for a moment: that ends no edit.
    bool movingContent_ = false;
    std::optional<pf::Range> selectionBeforeMove_;
    // The edited title, kept when the field went before the edit ended.
    pf::Ref<pf::AttributedString> titleAfterField_;
};
