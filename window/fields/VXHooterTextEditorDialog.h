#pragma once
// The modal panel that edits one header or footer of a page style: the
// header and footer editor (page strip, ruler, height), a pop-up that
// inserts a page number, the total number of pages or a date, a pop-up of
// mentions, and Save and Cancel. It is given the page's geometry and the
// current text by its owner and hands back the text, height and automatic
// height only when the user saves; nothing is stored before the caller
// reads them, so Cancel leaves the page style as it was.
//
// The caller's sequence: construct, setIsHeaderPageSizeMarginsInnerSideOnLeft,
// setHooterTextHooterHeightAutoHeight, run; after a true run read
// hooterText, hooterHeight and autoHeight.

#include "window/fields/VXEquationPanel.h"
#include "window/fields/VXHooterTextEditorView.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXHooterTextEditorDialog;

class VXHooterTextEditorDialogOwner {
public:
    virtual ~VXHooterTextEditorDialogOwner() = default;
    virtual VXDocumentStyleEnvironment* styleEnvironment() = 0;
    virtual const VXAutotitleConfiguration* autotitleConfigurationForHooterTextEditorDialog(VXHooterTextEditorDialog&)
    {
        return nullptr;
    }
    // What expands the abbreviations typed in the text; none expands none.
    virtual VXSnippetExpander* snippetExpanderForHooterTextEditorDialog(VXHooterTextEditorDialog&) { return nullptr; }
    // The page style's name and the kind of page, as the user reads them.
    virtual QString styleName() = 0;
    virtual QString pageTypeString() = 0;
};

class VXHooterTextEditorDialog : public VXHooterTextEditorViewOwner {
public:
    // The characters that stand for the page's number and the page count.
    static constexpr char16_t PageNumberCharacter = 0xF800;
    static constexpr char16_t TotalPagesCharacter = 0xF6FF;
    // Where the editor stands in the panel as laid out, and the panel's size
    // around an editor of the laid-out size.
    static constexpr double EditorX = 20;
    static constexpr double EditorY = 54;
    static constexpr double LaidOutWidth = 700;
    static constexpr double LaidOutHeight = 330;
    static constexpr double LaidOutEditorWidth = 660;
    static constexpr double LaidOutEditorHeight = 226;

    explicit VXHooterTextEditorDialog(VXHooterTextEditorDialogOwner* owner);
    ~VXHooterTextEditorDialog() override;
    VXHooterTextEditorDialog(const VXHooterTextEditorDialog&) = delete;
    VXHooterTextEditorDialog& operator=(const VXHooterTextEditorDialog&) = delete;

    // Also titles the panel "style: page kind: Header" (or Footer).
    void setIsHeaderPageSizeMarginsInnerSideOnLeft(bool isHeader, pf::Size pageSize, VXPageMargins margins,
                                                   bool innerSideOnLeft);
    void setHooterTextHooterHeightAutoHeight(const pf::AttributedString* text, double height, bool autoHeight);

    // Shows the panel modally; true after Save.
    bool run();
    pf::Ref<pf::AttributedString> hooterText() const { return editorView_->hooterText(); }
    double hooterHeight() const { return editorView_->hooterHeight(); }
    bool autoHeight() const { return editorView_->autoHeight(); }

    void save();
    void cancel();
    // Sizes the panel to the editor, keeping the space around it.
    void sizePanelToEditor();
    // What the element pop-up's item at the index does (0 is its title).
    void chooseInsertElementAtIndex(int index);
    // What the mention pop-up's item at the index does (0 is its title):
    // a mention of that item's stream at the selection.
    void chooseMentionAtIndex(int index);

    pf::ui::Window* panel() const { return panel_.get(); }
    VXHooterTextEditorView* editorView() const { return editorView_; }
    pf::ui::PopUpButton* insertElementPopup() const { return insertElementPopup_; }
    pf::ui::PopUpButton* insertMentionPopup() const { return insertMentionPopup_; }
    VXTabWell* tabWell() const { return tabWell_; }
    pf::ui::View* saveButton() const { return saveButton_; }
    pf::ui::View* cancelButton() const { return cancelButton_; }
    // Called once the panel is up, inside its modal run (tests).
    std::function<void(VXHooterTextEditorDialog&)> didShow;

    // ---- VXHooterTextEditorViewOwner ----
    VXDocumentStyleEnvironment* styleEnvironment() override { return owner_ ? owner_->styleEnvironment() : nullptr; }
    const VXAutotitleConfiguration* autotitleConfigurationForHooterTextEditorView(VXHooterTextEditorView&) override
    {
        return owner_ ? owner_->autotitleConfigurationForHooterTextEditorDialog(*this) : nullptr;
    }
    VXSnippetExpander* snippetExpanderForHooterTextEditorView(VXHooterTextEditorView&) override
    {
        return owner_ ? owner_->snippetExpanderForHooterTextEditorDialog(*this) : nullptr;
    }

private:
    void loadPanel();
    void fillMenus();
    void placeControls();
    void insertCharacter(char16_t character);
    void insertTable();
    void insertDate();

    VXHooterTextEditorDialogOwner* owner_;   // not owned
    std::unique_ptr<pf::ui::Window> panel_;
    // The header's field as the equation panel's client while the dialog runs.
    std::unique_ptr<VXEquationPanelClient> equationClient_;
    VXHooterTextEditorView* editorView_ = nullptr;
    pf::ui::PopUpButton* insertElementPopup_ = nullptr;
    pf::ui::PopUpButton* insertMentionPopup_ = nullptr;
    VXTabWell* tabWell_ = nullptr;
    // The stream of each mention item, by index (none for the title).
    std::vector<QString> mentionStreams_;
    pf::ui::View* saveButton_ = nullptr;
    pf::ui::View* cancelButton_ = nullptr;
    bool saved_ = false;
};
