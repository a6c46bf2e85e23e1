#pragma once
// Attributed text that can be edited. Every edit merges equal neighbouring
// runs at the edges it touched, so the runs stay as few as possible.

#include "pf/AttributedString.h"

#include <QStringList>

namespace pf {

class MutableAttributedString : public AttributedString {
public:
    MutableAttributedString() = default;
    static Ref<MutableAttributedString> create(const QString& s = {}, const Ref<Dictionary>& attributes = nullptr);

    // The new text takes the attributes of the first replaced character; for an
    // insertion, those of the character before it (at the start, of the first
    // character; in an empty string, none). An empty `s` deletes.
    void replaceCharactersInRangeWithString(Range r, const QString& s);
    // The new text keeps the attributes it has in `s`.
    void replaceCharactersInRangeWithAttributedString(Range r, const AttributedString* s);
    void insertAttributedStringAtIndex(const AttributedString* s, uint64_t index);
    void appendAttributedString(const AttributedString* s);
    // Appends `s` with `attributes` (none: no attributes), as appending an
    // attributed string of the two would, without making one: readers append
    // text piece by piece.
    void appendStringWithAttributes(const QString& s, const Ref<Dictionary>& attributes);
    // Gives back the room the characters keep for insertions: a text read
    // and then mostly kept as it is (a table cell's, a note's) would
    // otherwise hold more room than characters.
    void squeeze() { text_.squeeze(); }
    // Makes the characters a block of their own with room for insertions
    // at the end: the first keystroke into a long text that was just read
    // then moves characters in place rather than copying all of them into
    // a new block.
    void makeRoomForEditing() { text_.makeRoomForEditing(); }
    void deleteCharactersInRange(Range r);

    // Replaces the attributes over `r` (none: no attributes).
    void setAttributesRange(const Ref<Dictionary>& attributes, Range r);
    // Adds or replaces one attribute over `r`, keeping the others.
    void addAttributeValueRange(const QString& name, const Ref<Object>& value, Range r);
    void addAttributesRange(const Dictionary* attributes, Range r);
    void removeAttributeRange(const QString& name, Range r);
    // Removes them all in one pass: each run's dictionary is copied once,
    // not once a name.
    void removeAttributesRange(const QStringList& names, Range r);
    void setAttributedString(const AttributedString* s);

    // Brackets around a series of edits. Runs are merged as each edit happens,
    // which costs no more than doing it at the end, so these mark intent only.
    void beginEditing() {}
    void endEditing() {}

    Ref<Object> copy() const override;   // a new immutable AttributedString
    const char* className() const override { return "MutableAttributedString"; }

private:
    // Applies `change` to the dictionary of every run over `r`; a change that
    // answers the same dictionary leaves that run alone.
    void transformAttributes(const char* operation, Range r,
                             const std::function<Ref<Dictionary>(Dictionary*)>& change);
    void requireString(const char* operation, const AttributedString* s) const;
};

} // namespace pf
