#pragma once
// The one-line field that edits a set of tags: every complete tag shows as
// a badge, and the user types new tags as words separated by commas. A
// comma, Return or leaving the field turns the typed words into badges;
// the owner hears of a change only when the badges change, so typing a
// word tells it nothing until the word becomes a tag.

#include "window/fields/VXHooterView.h"

#include "attributes/values/VXTagSet.h"

class VXTagSetEditor : public VXHooterView {
public:
    explicit VXTagSetEditor(const pf::Rect& frame);
    ~VXTagSetEditor() override;

    // Shows the set as badges; it is what the owner last heard of.
    void setTagSet(const VXTagSet* tagSet);
    // Badges and typed words alike: a word not yet a badge counts too.
    pf::Ref<VXTagSet> tagSet() const;
    // What the owner last heard of; none before the first set or change.
    VXTagSet* lastTagSet() const { return lastTagSet_.get(); }
    // Turns typed words into badges, the caret staying at its tag; true
    // when the text changed.
    bool packTags();

    // The field's rules: badges and plain characters only, on one line,
    // Tab to the next field.
    static VXHooterViewFlags defaultFlags();

    void hooterViewTextDidChange() override;
    bool hooterViewDoCommandBySelector(const QString& selector) override;
    void hooterViewDidLoseFocus() override;
    // The tag store's icons changed: the badges draw again.
    void tagInfoChanged() { refreshRendering(); }

private:
    // Reads the text with the caret's tag, writes it back as badges and
    // puts the caret before the same tag; the tags read.
    pf::Ref<VXTagSet> rebuildKeepingCaret(const pf::AttributedString* text, bool onlyWhenChanged, bool* changed);

    pf::Ref<VXTagSet> lastTagSet_;
    pf::NotificationCenter::Token tagListObserver_ = 0;
};
