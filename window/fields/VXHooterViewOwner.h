#pragma once
// What a rich-text field asks and tells the controller it works for (the
// header and footer editor, the edit panels, the format editors). Every
// operation has a default, so an owner implements only what it needs; a
// field without an owner is a plain editable field (no style environment,
// no autotitles, no notices).

#include "pf/AttributedString.h"
#include "pf/ui/Events.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXAutotitleConfiguration;
class VXDocumentStyleEnvironment;
class VXHooterView;
class VXMarginRulerView;
class VXSnippetExpander;
class VXTrackChangesInfoProvider;

class VXHooterViewOwner {
public:
    virtual ~VXHooterViewOwner() = default;
    // The environment whose style set the field's text uses.
    virtual VXDocumentStyleEnvironment* hooterViewStyleEnvironment(VXHooterView&) { return nullptr; }
    // The environment pasted objects are decoded in; none: the style
    // environment serves.
    virtual VXDocumentStyleEnvironment* hooterViewUnarchiverEnvironment(VXHooterView& field)
    {
        return hooterViewStyleEnvironment(field);
    }
    // Offered every command before the field performs it (Return and Tab
    // included); true: the owner did it and the field does nothing more.
    virtual bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector)
    {
        (void)selector;
        return false;
    }
    // A shortcut while the field has the keyboard; true consumes it.
    virtual bool hooterViewPerformKeyEquivalent(VXHooterView&, const pf::ui::KeyEvent&) { return false; }
    // Once after each bracket of the user's changes (typing, pasting,
    // commands, undo and redo, a change of styles). Not for the owner's own
    // setText, applyText and clearText.
    virtual void hooterViewTextDidChange(VXHooterView&) {}
    virtual void hooterViewDidGetFocus(VXHooterView&) {}
    virtual void hooterViewDidLoseFocus(VXHooterView&) {}
    // None: no autotitle can be resolved in the field.
    virtual const VXAutotitleConfiguration* autotitleConfigurationForHooterView(VXHooterView&) { return nullptr; }
    // The selection or the editor's state changed.
    virtual void hooterViewAdjustUI(VXHooterView&) {}
    // The author of tracked changes and whether deletions are hidden; none:
    // the field's changes are not tracked.
    virtual VXTrackChangesInfoProvider* hooterViewTrackChangesInfoProvider(VXHooterView&) { return nullptr; }
    // The colour value (0 to 5) the changes of that author are drawn in.
    virtual std::optional<int> authorColorForChangeAuthorIDForHooterView(uint64_t authorID, VXHooterView&)
    {
        (void)authorID;
        return std::nullopt;
    }
    // The last step of filtering text about to be inserted: edited in place.
    virtual void filterMutableAttributedStringForInsertionInHooterView(pf::MutableAttributedString* text, VXHooterView&)
    {
        (void)text;
    }
    virtual VXSnippetExpander* snippetExpanderForHooterView(VXHooterView&) { return nullptr; }
    // The ruler that shows a line where a tracker in the field moves a
    // vertical edge (a table's column); none: no line.
    virtual VXMarginRulerView* marginRulerForHooterView(VXHooterView&) { return nullptr; }
};
