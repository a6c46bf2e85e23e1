/*
 * Implements an immutable text whose characters sit in a text buffer and whose attributes sit in a
 * tree of runs, both counted in UTF-16 units. Lookups check the index or range, then ask the tree
 * for a cursor and read the run it stands on. Because neighbouring runs with equal dictionaries
 * are merged, lookups, equality and hashing can work run by run. A content stamp travels with
 * copies and lets equality skip reading them. Enumeration is the delicate part, since its callback
 * may edit the string being walked.
 */
#include "pf/AttributedString.h"

#include "pf/AttributeRunTree.h"
#include "pf/MutableAttributedString.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace pf {

namespace {

using Cursor = detail::AttributeRunTree::Cursor;

// One shared empty dictionary serves every character without attributes.
const Ref<Dictionary>& emptyAttributes()
{
    static const Ref<Dictionary> empty = Dictionary::create();
    return empty;
}

std::string rangeText(Range r)
{
    // Built by appending: GCC 12 misreads `"{" + std::to_string(...)` as an overlapping copy.
    std::string text("{");
    text.append(std::to_string(r.location)).append(", ").append(std::to_string(r.length)).append("}");
    return text;
}

// [from, to) cut to `limit`; empty at `index` when they do not meet.
Range clipToLimit(uint64_t from, uint64_t to, Range limit, uint64_t index)
{
    // A run from 3 to 9 with limit {5, 2} gives lo 5 and hi 7, so {5, 2}. With limit {12, 4}, lo
    // is 12 and hi is 9: they miss each other, and comparing before subtracting keeps hi - lo from
    // wrapping to a huge length.
    uint64_t lo = std::max(from, limit.location);
    uint64_t hi = std::min(to, maxRange(limit));
    return hi > lo ? makeRange(lo, hi - lo) : makeRange(index, 0);
}

} // namespace

AttributedString::AttributedString()
{
    static_assert(sizeof(detail::AttributeRunTree) <= kRunTreeSize &&
                      alignof(detail::AttributeRunTree) <= alignof(uint64_t),
                  "the run tree no longer fits the room the string keeps for it");
    // The room in the string is raw bytes, so the tree must be constructed before runTree(), which
    // merely reinterprets them, is used.
    new (runs_) detail::AttributeRunTree();
}

// Raw bytes have no destructor, so the tree is ended by hand; the other members follow by
// themselves.
AttributedString::~AttributedString() { runTree().~AttributeRunTree(); }

uint64_t AttributedString::nextContentStamp()
{
    // Relaxed order is enough: callers need distinct numbers, not an ordering of other memory. The
    // first stamp is 1.
    static std::atomic<uint64_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

Ref<Dictionary> AttributedString::frozen(const Dictionary* attributes)
{
    // Null and empty become the same shared object, so a run's dictionary can be read without a
    // null check.
    if (!attributes || attributes->isEmpty())
        return emptyAttributes();
    // A mutable dictionary answers an immutable copy; an immutable one, itself
    // (most runs are given one: no cast is needed then).
    Ref<Object> copy = attributes->copy();
    if (copy.get() == attributes)
        return Ref<Dictionary>(const_cast<Dictionary*>(attributes));
    return Ref<Dictionary>(as<Dictionary>(copy));
}

template <class T> Ref<T> AttributedString::makeWith(const QString& s, const Dictionary* attributes)
{
    auto result = make<T>();
    result->text_ = detail::TextBuffer(s);
    // An empty string gets no run, so attributes passed with it are dropped. Otherwise one run
    // covers it all: "hello" gives a single run of 5.
    if (!s.isEmpty())
        result->runTree().assign({{static_cast<uint64_t>(s.size()), frozen(attributes)}});
    return result;
}
template Ref<MutableAttributedString> AttributedString::makeWith(const QString&, const Dictionary*);

template <class T> Ref<T> AttributedString::copyAs() const
{
    auto result = make<T>();
    // Copies share the characters until one is edited; an immutable copy
    // closes the gap, so that its string() is free.
    result->text_ = std::is_same_v<T, MutableAttributedString> ? text_ : text_.withoutGap();
    result->runTree() = runTree();
    // make() gave the new string its own stamp; taking the source's instead declares the contents
    // equal, which holds because text and runs were just copied.
    result->stamp_ = stamp_;
    return result;
}
template Ref<AttributedString> AttributedString::copyAs() const;

Ref<AttributedString> AttributedString::create(const QString& s, const Ref<Dictionary>& attributes)
{
    return makeWith<AttributedString>(s, attributes.get());
}

void AttributedString::checkIndex(const char* operation, uint64_t index) const
{
    if (index >= length())
        throw std::out_of_range(std::string(className()) + " " + operation + ": index " + std::to_string(index) +
                                " out of bounds; string length " + std::to_string(length()));
}

void AttributedString::checkRange(const char* operation, Range r) const
{
    uint64_t len = length();
    // The length is compared with the room after location because location + length could
    // overflow. In a string of 10, {10, 0} passes and {8, 3} fails, as 3 > 2.
    if (r.location > len || r.length > len - r.location)
        throw std::out_of_range(std::string(className()) + " " + operation + ": range " + rangeText(r) +
                                " out of bounds; string length " + std::to_string(len));
}

// ---- characters --------------------------------------------------------------

QString AttributedString::substringWithRange(Range r) const
{
    checkRange("substringWithRange", r);
    return text_.substring(r.location, r.length);
}

void AttributedString::getCharactersRange(QChar* buffer, Range r) const
{
    checkRange("getCharactersRange", r);
    text_.copyTo(buffer, r.location, r.length);
}

CharacterChunks AttributedString::characterChunksInRange(Range r) const
{
    checkRange("characterChunksInRange", r);
    CharacterChunks chunks;
    // The step is the size of the piece just added, so pieceFrom() has to give at least one unit
    // while `at` is before `end`. An empty range gives no pieces.
    for (uint64_t at = r.location, end = maxRange(r); at < end; at += uint64_t(chunks.pieces_.back().size()))
        chunks.pieces_.push_back(text_.pieceFrom(at, end));
    return chunks;
}

bool AttributedString::hasSameCharactersAs(const AttributedString* other) const
{
    return other && text_.equals(other->text_);
}

// ---- lookups ---------------------------------------------------------------

Dictionary* AttributedString::attributesAtIndex(uint64_t index, Range* effectiveRange) const
{
    checkIndex("attributesAtIndex", index);
    Cursor run = runTree().find(index);
    if (effectiveRange)
        *effectiveRange = makeRange(run.start(), run.length());
    return run.attributes();
}

Dictionary* AttributedString::attributesAtIndexLongestEffectiveRangeInRange(uint64_t index, Range* longest,
                                                                             Range limit) const
{
    const char* operation = "attributesAtIndexLongestEffectiveRangeInRange";
    checkIndex(operation, index);
    checkRange(operation, limit);
    // Runs are coalesced, so the run is already the longest stretch of equal attributes.
    Cursor run = runTree().find(index);
    // `index` may lie outside `limit`, as the two are checked separately; the result is then
    // whatever part of the run meets the limit, or empty at `index`.
    if (longest)
        *longest = clipToLimit(run.start(), run.end(), limit, index);
    return run.attributes();
}

Object* AttributedString::attributeAtIndex(const QString& name, uint64_t index, Range* effectiveRange) const
{
    checkIndex("attributeAtIndex", index);
    Cursor run = runTree().find(index);
    if (effectiveRange)
        *effectiveRange = makeRange(run.start(), run.length());
    return run.attributes()->objectForKey(name);
}

Object* AttributedString::attributeAtIndexLongestEffectiveRangeInRange(const QString& name, uint64_t index,
                                                                      Range* longest, Range limit) const
{
    const char* operation = "attributeAtIndexLongestEffectiveRangeInRange";
    checkIndex(operation, index);
    checkRange(operation, limit);
    Cursor run = runTree().find(index);
    Object* value = run.attributes()->objectForKey(name);
    if (!longest)
        return value;
    uint64_t from = run.start(), to = run.end();
    // Grows the range over neighbours with an equal value, testing the limit before moving so that
    // runs beyond it are not visited. Take runs 0-4 and 4-6 with one value and 6-9 with another,
    // index 5 and limit {2, 7}: `from` goes to 0, `to` stays 6, and the cut gives {2, 4}.
    for (Cursor before = run; from > limit.location && before.prev();) {
        if (!pf::isEqual(before.attributes()->objectForKey(name), value))
            break;
        from = before.start();
    }
    for (Cursor after = run; to < maxRange(limit) && after.next();) {
        if (!pf::isEqual(after.attributes()->objectForKey(name), value))
            break;
        to = after.end();
    }
    *longest = clipToLimit(from, to, limit, index);
    return value;
}

Ref<AttributedString> AttributedString::attributedSubstringFromRange(Range r) const
{
    checkRange("attributedSubstringFromRange", r);
    auto result = make<AttributedString>();
    result->text_ = detail::TextBuffer(text_.substring(r.location, r.length));
    result->runTree().assign(runTree().runsInRange(r.location, r.length));
    return result;
}

// ---- enumeration -------------------------------------------------------------

void AttributedString::enumerateAttributesInRangeOptionsUsingBlock(
    Range range, uint32_t options, const std::function<void(Dictionary*, Range, bool* stop)>& block) const
{
    checkRange("enumerateAttributesInRangeOptionsUsingBlock", range);
    // Without a name the payload is the run's whole dictionary, which makes the downcast below
    // valid.
    enumerateStretches(nullptr, range, options, [&](Object* attributes, Range r, bool* stop) {
        block(static_cast<Dictionary*>(attributes), r, stop);
    });
}

void AttributedString::enumerateAttributeInRangeOptionsUsingBlock(
    const QString& name, Range range, uint32_t options,
    const std::function<void(Object*, Range, bool* stop)>& block) const
{
    checkRange("enumerateAttributeInRangeOptionsUsingBlock", range);
    enumerateStretches(&name, range, options, block);
}

// Walks the runs with a cursor. The block may edit the receiver (when it is
// mutable), which invalidates the cursor: a changed run-store version tells,
// and the walk then finds its place again by offset.
void AttributedString::enumerateStretches(const QString* name, Range range, uint32_t options,
                                          const std::function<void(Object*, Range, bool* stop)>& block) const
{
    // With a name the payload may be null: stretches lacking the attribute are reported too.
    auto payloadOf = [name](const Cursor& c) -> Object* {
        return name ? c.attributes()->objectForKey(*name) : c.attributes();
    };
    // Whole dictionaries never repeat across runs; single values may.
    const bool merge = name && !(options & LongestEffectiveRangeNotRequired);
    uint64_t from = range.location, to = maxRange(range);
    Cursor c;
    bool positioned = false;   // (a plain flag: GCC 12 warns wrongly about an optional cursor)
    bool stop = false;

    // Runs the block and returns the change in length. If the run version or the length moved, the
    // cursor is given up and must be found again.
    auto callBlock = [&](Object* payload, Range stretch) {
        Ref<Object> keepAlive(payload);   // the block may replace the run that holds it
        uint64_t version = runTree().version();
        uint64_t lengthBefore = length();
        block(payload, stretch, &stop);
        if (runTree().version() == version && length() == lengthBefore)
            return int64_t(0);
        positioned = false;
        return static_cast<int64_t>(length()) - static_cast<int64_t>(lengthBefore);
    };

    if (!(options & Reverse)) {
        for (uint64_t pos = from; pos < to;) {
            // While `positioned` holds, c stands on the run containing pos, so a walk without
            // edits searches the tree once and then steps.
            if (!positioned) {
                c = runTree().find(pos);
                positioned = true;
            }
            Object* payload = payloadOf(c);
            uint64_t end = std::min(c.end(), to);
            // end < to means another run follows, so the result of next() needs no test. Leaving
            // by `break` puts c on the first run not taken, where the next stretch begins.
            while (end < to) {
                c.next();
                if (!merge || !pf::isEqual(payloadOf(c), payload))
                    break;
                end = std::min(c.end(), to);
            }
            int64_t delta = callBlock(payload, makeRange(pos, end - pos));
            if (stop)
                return;
            if (positioned) {
                pos = end;
                continue;
            }
            // Go on after the stretch the block was given, moved by its edit.
            int64_t next = std::max<int64_t>(static_cast<int64_t>(pos), static_cast<int64_t>(end) + delta);
            // Say the block got 4 to 10 with `to` at 20. Inserting 3 units gives next 13 and last
            // 23; deleting all 6 gives 4 and 14. The signed maximum keeps the walk from going back
            // before pos, and the clamps below keep it inside the text.
            int64_t last = std::max<int64_t>(next, static_cast<int64_t>(to) + delta);
            to = std::min<uint64_t>(static_cast<uint64_t>(last), length());
            pos = std::min<uint64_t>(static_cast<uint64_t>(next), to);
        }
        return;
    }

    // Here pos is the exclusive end of what is left, hence the lookup at pos - 1. For a range from
    // 2 to 8 with a run boundary at 5, the first unmerged stretch is 5 to 8, and then unit 4 is
    // looked up.
    for (uint64_t pos = to; pos > from;) {
        if (!positioned) {
            c = runTree().find(pos - 1);
            positioned = true;
        }
        Object* payload = payloadOf(c);
        uint64_t start = std::max(c.start(), from);
        while (start > from) {
            c.prev();
            if (!merge || !pf::isEqual(payloadOf(c), payload))
                break;
            start = std::max(c.start(), from);
        }
        callBlock(payload, makeRange(start, pos - start));
        if (stop)
            return;
        // Text before the stretch is untouched by an edit inside it.
        pos = std::min<uint64_t>(start, length());
        from = std::min(from, pos);
    }
}

// ---- identity ------------------------------------------------------------------

bool AttributedString::isEqualToAttributedString(const AttributedString* other) const
{
    if (!other)
        return false;
    // Equal stamps settle it at once; different ones prove nothing, since strings built separately
    // from the same text have different stamps.
    if (other == this || other->stamp_ == stamp_)
        return true;
    if (runTree().runCount() != other->runTree().runCount() || !text_.equals(other->text_))
        return false;
    // An empty string has no run for find(0) to land on.
    if (length() == 0)
        return true;
    // Coalesced runs are canonical: equal texts have run for run equal runs.
    Cursor a = runTree().find(0), b = other->runTree().find(0);
    do {
        if (a.length() != b.length() || !detail::sameAttributes(a.attributes(), b.attributes()))
            return false;
    } while (a.next() && b.next());
    return true;
}

bool AttributedString::isEqual(const Object* other) const
{
    auto text = dynamic_cast<const AttributedString*>(other);
    return text && isEqualToAttributedString(text);
}

// Equal strings have equal text and, runs being merged, equally many runs, so they hash alike.
// Dictionaries are left out: strings differing just in attribute values can share a hash, and
// isEqual tells them apart.
size_t AttributedString::hash() const { return hashCombine(text_.hash(), runTree().runCount()); }

Ref<Object> AttributedString::copy() const { return Ref<Object>(const_cast<AttributedString*>(this)); }

Ref<MutableAttributedString> AttributedString::mutableCopy() const { return copyAs<MutableAttributedString>(); }

QString AttributedString::description() const
{
    QString text;
    if (length() == 0)
        return text;
    Cursor run = runTree().find(0);
    do {
        text += text_.substring(run.start(), run.length());
        text += run.attributes()->description();
    } while (run.next());
    return text;
}

} // namespace pf
