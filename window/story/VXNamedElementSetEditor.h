#pragma once
// The one-line field of a story point's form that edits its characters or
// its locations as badges. The person types part of a name: the elements of
// the repertoire whose names hold it (case and accents aside, the ones
// already chosen left out, at most kCompletionLimit of them) show in a list
// under the typed text, the arrow keys choosing one, which then stands in
// place of the typed text. Return makes the typed text a badge: the
// element of that name, or a new one, for which "Create <token>?" asks
// under the new badge; Return or its create button asks the owner to make
// the element, typing or its cancel button takes the badge away again.
// The owner hears of every change of the badges, never of typing alone.
//
// The list and the question are views of the host the owner names (the
// form the field stands in), drawn over the form's other fields; the field
// keeps the keyboard throughout.

#include "window/story/VXNamedElementSetEditorOwner.h"
#include "window/fields/VXHooterView.h"
#include "window/story/VXNamedElement.h"

#include "pf/Array.h"

#include <functional>

class VXNamedElementSetEditor;
class VXNamedElementCompletionListView;
class VXNamedElementCreationDialogView;

class VXNamedElementSetEditor : public VXHooterView {
public:
    // A story may hold thousands of elements; the list shows the first
    // matches only.
    static constexpr uint64_t kCompletionLimit = 12;

    explicit VXNamedElementSetEditor(const pf::Rect& frame);
    ~VXNamedElementSetEditor() override;

    void setElementOwner(VXNamedElementSetEditorOwner* owner) { elementOwner_ = owner; }
    // Where the completion list and the question show.
    void setPopupHost(pf::ui::View* host) { popupHost_ = host; }

    pf::Ref<pf::Array> elementSet() const;
    // The badges of the elements, the caret staying before the same badge
    // index (or at the end); typed text goes.
    void setElementSet(const pf::Array* elements);
    pf::Array* lastElementSet() const { return lastElementSet_.get(); }
    pf::Array* elementRepertoire() const { return elementRepertoire_.get(); }
    void setElementRepertoire(pf::Ref<pf::Array> repertoire) { elementRepertoire_ = std::move(repertoire); }

    // The repertoire's element of that name (case aside), else the field's,
    // else a new one when asked.
    pf::Ref<VXNamedElement> matchElementForStringCreate(const QString& string, bool create) const;
    // The unchosen repertoire elements whose names hold the string, in
    // name order; at most kCompletionLimit, the first found.
    pf::Ref<pf::Array> completionOptionsSetForString(const QString& string) const;

    // What shows, for the tests and the accessibility tree.
    pf::Array* shownCompletions() const;
    uint64_t completionSelection() const;
    bool isShowingCreationDialog() const { return creationDialog_ != nullptr; }
    QString creationDialogElementName() const;
    // The buttons of the question.
    void confirmNewElement();
    void cancelNewElement();

    static VXHooterViewFlags defaultFlags();

    void hooterViewTextDidChange() override;
    bool hooterViewDoCommandBySelector(const QString& selector) override;
    void hooterViewDidLoseFocus() override;

private:
    void displayCompletionsTypedOptionRange(const pf::Array* completions, const QString& typed, pf::Range range);
    void abortCompletionsDisplay();
    void moveCompletionSelection(bool down);
    void applyCompletion(VXNamedElement* element);
    void displayNewElementDialogForElement(VXNamedElement* element);
    void dismissNewElementCreationDialog();
    void removeUnconfirmedElements();
    void placeCaretAtTokenIndex(uint64_t index);
    uint64_t caretTokenIndex() const;
    pf::Point hostPointBelowRange(pf::Range range) const;

    VXNamedElementSetEditorOwner* elementOwner_ = nullptr;
    pf::ui::View* popupHost_ = nullptr;
    pf::Ref<pf::Array> elementRepertoire_;
    pf::Ref<pf::Array> lastElementSet_;
    VXNamedElementCompletionListView* completionList_ = nullptr;   // the host's subview
    QString typedOption_;
    VXNamedElementCreationDialogView* creationDialog_ = nullptr;   // the host's subview
    pf::Ref<VXNamedElement> pendingElement_;
    bool applyingCompletion_ = false;
};
