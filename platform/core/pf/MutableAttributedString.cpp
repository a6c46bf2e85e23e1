/*
 * Edits characters and attribute runs side by side: an edit that changes the length replaces the
 * same range in `text_` and in the run tree, so the run lengths keep adding up to the text length.
 * Arguments are checked before anything is touched, and `restamp` goes with each real change.
 * Insertions and appends of attributed text go through one replacing method, and changes to
 * existing attributes through `transformAttributes`. Dictionaries held by runs are shared, so they
 * are replaced by changed copies and not edited in place.
 */
#include "pf/MutableAttributedString.h"

#include "pf/AttributeRunTree.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {

using detail::AttributeRun;

Ref<MutableAttributedString> MutableAttributedString::create(const QString& s, const Ref<Dictionary>& attributes)
{
    return makeWith<MutableAttributedString>(s, attributes.get());
}

// Callers run this before using the pointer; the message names the object's own class and the
// public operation.
void MutableAttributedString::requireString(const char* operation, const AttributedString* s) const
{
    if (!s)
        throw std::invalid_argument(std::string(className()) + " " + operation + ": attributed string cannot be nil");
}

// ---- characters ----------------------------------------------------------------

void MutableAttributedString::replaceCharactersInRangeWithString(Range r, const QString& s)
{
    checkRange("replaceCharactersInRangeWithString", r);
    // Characters written over as many within one run (a text's last break
    // made its end) keep the run as it is.
    if (r.length > 0 && uint64_t(s.size()) == r.length) {
        Range run;
        attributesAtIndex(r.location, &run);
        // The run must reach the end of the replaced range. With a run over 0 to 10, writing 3
        // characters at 4 needs 10 >= 7, so the tree stays untouched; with a run ending at 6 the
        // general path below gives the new text one run.
        if (run.location + run.length >= r.location + r.length) {
            restamp();
            text_.replace(r.location, r.length, s);
            return;
        }
    }
    restamp();
    // A deletion passes no runs, as a run of length zero would stand for no characters.
    if (s.isEmpty()) {
        text_.replace(r.location, r.length, s);
        runTree().replace(r.location, r.length, {});
        return;
    }
    // Taken while the tree still describes the old text. With "ab" bold and "cd" plain, inserting
    // at 2 takes bold, and replacing the character at 2 takes plain.
    Ref<Dictionary> inherited;
    if (r.length > 0)
        inherited = runTree().find(r.location).attributes();
    else if (r.location > 0)
        inherited = runTree().find(r.location - 1).attributes();
    else if (length() > 0)
        inherited = runTree().find(0).attributes();
    else
        inherited = frozen(nullptr);
    text_.replace(r.location, r.length, s);
    runTree().replaceWithRun(r.location, r.length, {static_cast<uint64_t>(s.size()), std::move(inherited)});
}

void MutableAttributedString::replaceCharactersInRangeWithAttributedString(Range r, const AttributedString* s)
{
    const char* operation = "replaceCharactersInRangeWithAttributedString";
    requireString(operation, s);
    checkRange(operation, r);
    // Both taken before the edit: `s` may be the receiver. Its characters are
    // all inserted, so taking them whole costs no more than the insertion.
    QString text = s->string();
    std::vector<AttributeRun> runs = runsOf(s).runsInRange(0, s->length());
    restamp();
    text_.replace(r.location, r.length, text);
    runTree().replace(r.location, r.length, std::move(runs));
}

void MutableAttributedString::insertAttributedStringAtIndex(const AttributedString* s, uint64_t index)
{
    // Both checks are made here too, so that a failure names this operation and not the one it
    // forwards to.
    const char* operation = "insertAttributedStringAtIndex";
    requireString(operation, s);
    checkRange(operation, makeRange(index, 0));
    replaceCharactersInRangeWithAttributedString(makeRange(index, 0), s);
}

void MutableAttributedString::appendAttributedString(const AttributedString* s)
{
    requireString("appendAttributedString", s);
    replaceCharactersInRangeWithAttributedString(makeRange(length(), 0), s);
}

void MutableAttributedString::appendStringWithAttributes(const QString& s, const Ref<Dictionary>& attributes)
{
    // Returns before `restamp`, so appending nothing leaves the stamp as it was and adds no empty
    // run.
    if (s.isEmpty())
        return;
    const uint64_t end = length();
    restamp();
    text_.replace(end, 0, s);
    runTree().replaceWithRun(end, 0, {static_cast<uint64_t>(s.size()), frozen(attributes.get())});
}

void MutableAttributedString::deleteCharactersInRange(Range r)
{
    checkRange("deleteCharactersInRange", r);
    replaceCharactersInRangeWithString(r, QString());
}

void MutableAttributedString::setAttributedString(const AttributedString* s)
{
    requireString("setAttributedString", s);
    if (s == this)
        return;
    // Text, runs and stamp are taken over together; a fresh stamp would make equal content look
    // different.
    text_ = textOf(s);
    runTree() = runsOf(s);
    stamp_ = stampOf(s);   // the same text now
}

// ---- attributes ----------------------------------------------------------------

void MutableAttributedString::setAttributesRange(const Ref<Dictionary>& attributes, Range r)
{
    // Checked before the early return, so an empty range is checked as well.
    checkRange("setAttributesRange", r);
    if (r.length == 0)
        return;
    restamp();
    // One run covers the whole range, however many runs it had before.
    runTree().replaceWithRun(r.location, r.length, {r.length, frozen(attributes.get())});
}

void MutableAttributedString::transformAttributes(const char* operation, Range r,
                                                  const std::function<Ref<Dictionary>(Dictionary*)>& change)
{
    checkRange(operation, r);
    if (r.length == 0)
        return;
    // The tree is left alone until the loop is done, so it keeps the old dictionaries alive. Their
    // addresses, the keys of `done`, cannot be reused by dictionaries made meanwhile.
    std::vector<AttributeRun> runs = runTree().runsInRange(r.location, r.length);
    // Runs often share a dictionary (a style used again and again): change
    // each distinct one once, and let their runs share the result too (a
    // section of a document read from a file holds thousands of runs over
    // a few dozen shared sets).
    std::unordered_map<const Dictionary*, Ref<Dictionary>> done;
    bool changed = false;
    for (auto& run : runs) {
        // Only the first run with a given dictionary calls `change`; later ones find the result in
        // the map.
        auto [known, added] = done.try_emplace(run.attributes.get());
        if (added)
            known->second = change(run.attributes.get());
        Ref<Dictionary> updated = known->second;
        // Compares identity, not content, so `change` must hand back the very dictionary it was
        // given to say that nothing changed.
        if (updated.get() != run.attributes.get()) {
            run.attributes = std::move(updated);
            changed = true;
        }
    }
    // Setting an attribute that is already there therefore leaves both stamp and tree as they
    // were.
    if (changed) {
        restamp();
        runTree().replace(r.location, r.length, std::move(runs));
    }
}

void MutableAttributedString::addAttributeValueRange(const QString& name, const Ref<Object>& value, Range r)
{
    const char* operation = "addAttributeValueRange";
    if (!value)
        throw std::invalid_argument(std::string(className()) + " " + operation + ": value cannot be nil");
    transformAttributes(operation, r, [&](Dictionary* attributes) {
        if (pf::isEqual(attributes->objectForKey(name), value.get()))
            return Ref<Dictionary>(attributes);
        // Works on a copy because runs outside the range may share this dictionary.
        auto updated = attributes->mutableCopy();
        updated->setObjectForKey(value, name);
        return frozen(updated->moveToDictionary().get());
    });
}

void MutableAttributedString::addAttributesRange(const Dictionary* attributes, Range r)
{
    const char* operation = "addAttributesRange";
    // There is nothing to add, but the range is still checked as for any other call.
    if (!attributes || attributes->isEmpty()) {
        checkRange(operation, r);
        return;
    }
    transformAttributes(operation, r, [&](Dictionary* current) {
        bool same = true;
        // Only the given names are compared. Over {a: 1, b: 2}, adding {b: 2} changes nothing,
        // while {b: 3} makes the copy {a: 1, b: 3}.
        for (auto& entry : *attributes)
            same = same && pf::isEqual(current->objectForKey(entry.key), entry.value.get());
        if (same)
            return Ref<Dictionary>(current);
        auto updated = current->mutableCopy();
        updated->addEntriesFromDictionary(attributes);
        return frozen(updated->moveToDictionary().get());
    });
}

void MutableAttributedString::removeAttributeRange(const QString& name, Range r)
{
    transformAttributes("removeAttributeRange", r, [&](Dictionary* attributes) {
        // Runs without the name keep their dictionary, so removing an absent attribute is no edit.
        if (!attributes->containsKey(name))
            return Ref<Dictionary>(attributes);
        auto updated = attributes->mutableCopy();
        updated->removeObjectForKey(name);
        return frozen(updated->moveToDictionary().get());
    });
}

void MutableAttributedString::removeAttributesRange(const QStringList& names, Range r)
{
    transformAttributes("removeAttributesRange", r, [&](Dictionary* attributes) {
        // Stays null until the first name is found, so a run holding none of the names costs no
        // copy.
        Ref<MutableDictionary> updated;
        for (const QString& name : names)
            if (attributes->containsKey(name)) {
                if (!updated)
                    updated = attributes->mutableCopy();
                updated->removeObjectForKey(name);
            }
        return updated ? frozen(updated->moveToDictionary().get()) : Ref<Dictionary>(attributes);
    });
}

Ref<Object> MutableAttributedString::copy() const { return copyAs<AttributedString>(); }

} // namespace pf
