#pragma once
// The modal panel in which the user makes or changes a link: its kind (a
// web page, an e-mail address or a file), the parts of its address, the
// text it shows and whether that text shows as a link. The address is split
// into the fields of its kind when the panel opens and joined back when the
// user confirms. The shown text is edited in a rich-text field of its own,
// so its character attributes and tracked changes survive the edit.
//
// One panel serves one edit: the caller makes it, runs it once and drops
// it. While it runs the palettes and style managers leave the documents
// alone. A file link is kept as a file URL only; what opens it later is the
// window's link policy, never this panel.

#include "window/fields/VXHooterView.h"
#include "window/fields/VXHooterViewOwner.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "controls/buttons/VXCheckboxButton.h"

#include "pf/Dictionary.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VXChangeAuthor;
class VXHyperlink;
class VXTrackChangesDisplayMode;

// The parts of a link's address as the panel's fields show them; an empty
// subject or anchor stands for none.
struct VXHyperlinkURLParts {
    QString scheme;
    QString address;
    QString subject;
    QString anchor;
    bool operator==(const VXHyperlinkURLParts&) const = default;
};

// What the caller lends the panel for one run; nothing of it is kept after.
struct VXHyperlinkEditContext {
    // Given to a shown text that starts empty, so typing into it looks like
    // the text around the link.
    const pf::Dictionary* surroundingCharacterAttributes = nullptr;
    VXDocumentStyleEnvironment* styleEnvironment = nullptr;
    // Where pasted objects are decoded; none: the style environment.
    VXDocumentStyleEnvironment* unarchiverEnvironment = nullptr;
    VXSnippetExpander* snippetExpander = nullptr;
    // Who records the changes made to the shown text (the document, or the
    // field the link is in); none: the edit is not tracked.
    VXTrackChangesInfoProvider* trackChangesInfoProvider = nullptr;
    // An author counted as absent while the panel runs: the author of the
    // tracked insertion the link itself stands in, whose marks would
    // otherwise nest inside their own change.
    VXChangeAuthor* blockedChangeAuthor = nullptr;
    // The mode the document shows its changes in: the shown text comes back
    // in it. None: changes shown.
    const VXTrackChangesDisplayMode* displayMode = nullptr;
    // The author of an identification, for the colour of its marks; unset:
    // the marks take no author's colour.
    std::function<VXChangeAuthor*(uint64_t authorID)> changeAuthorForID;
};

class VXHyperlinkEditPanel : public VXHooterViewOwner, public VXTrackChangesInfoProvider {
public:
    // The kinds, as panelMode numbers them; the kind pop-up's items are
    // the same less one.
    enum Mode : int32_t { WebMode = 1, EmailMode = 2, FileMode = 3 };

    VXHyperlinkEditPanel();
    ~VXHyperlinkEditPanel() override;
    VXHyperlinkEditPanel(const VXHyperlinkEditPanel&) = delete;
    VXHyperlinkEditPanel& operator=(const VXHyperlinkEditPanel&) = delete;

    // Shows the panel modally over the link; the new link after OK (it
    // keeps the edited link's identification), none after Cancel.
    pf::Ref<VXHyperlink> runPanelWithHyperlink(const VXHyperlink* link, const VXHyperlinkEditContext& context);
    // What a rich-text field asks to edit its links: a fresh panel each
    // time, with the field's environments and its own tracking.
    static VXHooterView::HyperlinkEditor hyperlinkEditorForField(VXHooterView& field);

    // ---- the address ----
    static VXHyperlinkURLParts urlComponentsWithURLString(const QString& urlString);
    // Every character outside those a URL's query may hold literally, as
    // UTF-8 escapes.
    static QString convertStringToPercentEscapes(const QString& text);
    // The text unchanged when it holds a malformed escape or the escapes do
    // not decode as UTF-8.
    static QString convertStringFromPercentEscapes(const QString& text);

    // ---- the fields ----
    void adjustToHyperlink(const VXHyperlink* link);
    pf::Ref<VXHyperlink> readLinkFromUIWithTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode);
    void setPanelMode(int32_t mode);
    int32_t panelMode() const { return panelMode_; }
    // The field's text after its editing ended: a typed web address is
    // cleaned and its anchor moved to the anchor field, and a shown text
    // made from the address follows it.
    void synchronizeDisplayTextIfNeededForField(pf::ui::TextField* field);
    // The text the shown-text field gets, and what its text gives back.
    pf::Ref<pf::AttributedString> preprocessText(const pf::AttributedString* text) const;
    pf::Ref<pf::AttributedString> postprocessText(const pf::AttributedString* text,
                                                  const VXTrackChangesDisplayMode* mode) const;

    // ---- actions ----
    void typePopupAction();
    void okButton();
    void cancelButton();
    void fileBrowseButton();
    bool finishedOK() const { return finishedOK_; }
    bool displayTextSynthesized() const { return displayTextSynthesized_; }
    void setSurroundingCharacterAttributes(const pf::Dictionary* attributes);
    void setOriginalHyperlinkIdentification(uint64_t identification) { originalHyperlinkIdentification_ = identification; }

    // ---- parts (built on first use) ----
    pf::ui::Window* panel();
    pf::ui::PopUpButton* typePopup() const { return typePopup_; }
    pf::ui::View* hostView() const { return hostView_; }
    pf::ui::TextField* webURLField() const { return webURL_; }
    pf::ui::TextField* webAnchorField() const { return webAnchor_; }
    pf::ui::TextField* emailAddressField() const { return emailAddress_; }
    pf::ui::TextField* emailSubjectField() const { return emailSubject_; }
    pf::ui::TextField* filePathField() const { return filePath_; }
    VXHooterView* displayTextField() const { return displayTextField_; }
    VXCheckboxButton* displayAsLinkCheckbox() const { return displayAsLinkCheckbox_; }
    // The view of a kind's fields (1 to 3), whether shown or not.
    pf::ui::View* viewOfMode(int32_t mode) const;
    // How the browse button asks for a file: the open panel, titled "Link
    // to file"; tests answer instead. An empty answer chooses nothing.
    std::function<QString(pf::ui::Window* parent)> chooseFile;
    // Called once the panel is up, inside its modal run (tests).
    std::function<void(VXHyperlinkEditPanel&)> didShow;

    // ---- VXHooterViewOwner ----
    VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) override { return context_.styleEnvironment; }
    VXDocumentStyleEnvironment* hooterViewUnarchiverEnvironment(VXHooterView&) override;
    bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector) override;
    void hooterViewTextDidChange(VXHooterView&) override { displayTextSynthesized_ = false; }
    VXTrackChangesInfoProvider* hooterViewTrackChangesInfoProvider(VXHooterView&) override { return this; }
    std::optional<int> authorColorForChangeAuthorIDForHooterView(uint64_t authorID, VXHooterView&) override;
    VXSnippetExpander* snippetExpanderForHooterView(VXHooterView&) override { return context_.snippetExpander; }

    // ---- VXTrackChangesInfoProvider: the caller's, the blocked author hidden ----
    VXChangeAuthor* changeAuthor() override;

private:
    void awakeFromNib();
    bool isBlocked(const VXChangeAuthor* author) const;
    void setDisplayTextFromAddress(const QString& address);

    VXHyperlinkEditContext context_;
    pf::Ref<pf::Dictionary> surroundingCharacterAttributes_;
    uint64_t originalHyperlinkIdentification_ = 0;
    int32_t panelMode_ = 0;
    bool finishedOK_ = false;
    bool displayTextSynthesized_ = false;

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::PopUpButton* typePopup_ = nullptr;
    pf::ui::View* hostView_ = nullptr;
    // The kinds' views while not shown; the shown one lives in the host.
    std::unique_ptr<pf::ui::View> kindViews_[3];
    pf::ui::View* kindView_[3] = {};
    pf::ui::TextField* webURL_ = nullptr;
    pf::ui::TextField* webAnchor_ = nullptr;
    pf::ui::TextField* emailAddress_ = nullptr;
    pf::ui::TextField* emailSubject_ = nullptr;
    pf::ui::TextField* filePath_ = nullptr;
    VXHooterView* displayTextField_ = nullptr;
    VXCheckboxButton* displayAsLinkCheckbox_ = nullptr;
    // The address field being edited: OK ends its editing first.
    pf::ui::TextField* editingField_ = nullptr;
};
