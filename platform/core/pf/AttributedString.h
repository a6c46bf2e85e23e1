#pragma once
// Text with attributes: UTF-16 characters plus runs of attribute dictionaries
// that cover them. Offsets and lengths count UTF-16 units.
//
// The characters are kept in a gap buffer (pf/TextBuffer.h), so editing near
// the previous edit costs the same at any length, and an edit far from it
// at most a segment's worth. Read them by range
// (characterAtIndex, substringWithRange, getCharactersRange,
// characterChunksInRange); string() hands out all of them and, on a mutable
// string that has been edited, copies all of them to do so.
//
// Neighbouring runs with equal dictionaries are always merged, so the range a
// lookup reports for a dictionary is the largest one over which it holds.
// Stored dictionaries are immutable and never change after they are stored:
// every edit stores new ones. A character without attributes has the empty
// dictionary, never none.
//
// Indexes and ranges past the end throw std::out_of_range naming the class and
// the operation.

#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/TextBuffer.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

namespace pf {

class MutableAttributedString;

namespace detail {
class AttributeRunTree;
}

// The characters of a range as contiguous pieces, in order, for loops over a
// long stretch that should not pay a call per character:
//     for (QStringView piece : text->characterChunksInRange(r)) ...
// The pieces are views into the string, valid until it is next edited. A
// piece may end between the two halves of a surrogate pair. A short text
// gives at most two pieces; a long one two for each segment the range
// covers, so a caller takes as many as come.
class CharacterChunks {
public:
    const QStringView* begin() const { return pieces_.constData(); }
    const QStringView* end() const { return pieces_.constData() + pieces_.size(); }

private:
    friend class AttributedString;
    QVarLengthArray<QStringView, 4> pieces_;
};

class AttributedString : public Object {
public:
    AttributedString();
    ~AttributedString() override;
    AttributedString(const AttributedString&) = delete;
    AttributedString& operator=(const AttributedString&) = delete;
    // `attributes` (none: no attributes) covers the whole string.
    static Ref<AttributedString> create(const QString& s = {}, const Ref<Dictionary>& attributes = nullptr);

    // All the characters. Free (shared, not copied) for an immutable string
    // and for a mutable one that has not been edited since it was made or
    // set; otherwise it copies every character, so a caller that needs only
    // part of a long text reads that part with the operations below.
    QString string() const { return text_.toString(); }
    uint64_t length() const { return text_.length(); }

    // Reading characters by range; each costs what it reads, at any length.
    QChar characterAtIndex(uint64_t index) const
    {
        if (index >= text_.length())
            checkIndex("characterAtIndex", index);   // throws
        return text_.at(index);
    }
    QString substringWithRange(Range r) const;
    void getCharactersRange(QChar* buffer, Range r) const;
    CharacterChunks characterChunksInRange(Range r) const;
    // The same characters as `other` (attributes aside), compared in place.
    bool hasSameCharactersAs(const AttributedString* other) const;

    // The attributes of the character at `index`, and the run that holds them.
    Dictionary* attributesAtIndex(uint64_t index, Range* effectiveRange) const;
    // As above, with the range cut to `limit`.
    Dictionary* attributesAtIndexLongestEffectiveRangeInRange(uint64_t index, Range* longest, Range limit) const;
    // One attribute (none when absent); the range is the run that holds `index`.
    Object* attributeAtIndex(const QString& name, uint64_t index, Range* effectiveRange) const;
    // One attribute, with the largest range around `index` over which its value
    // (or its absence) stays the same, cut to `limit`. When `index` lies outside
    // `limit` and that range does not meet it, the result is empty at `index`.
    Object* attributeAtIndexLongestEffectiveRangeInRange(const QString& name, uint64_t index, Range* longest,
                                                         Range limit) const;

    Ref<AttributedString> attributedSubstringFromRange(Range r) const;

    enum EnumerationOptions : uint32_t {
        Reverse = 1u << 1,
        LongestEffectiveRangeNotRequired = 1u << 20,
    };
    // Calls `block` for consecutive stretches of `range`, last first with
    // Reverse, until it sets *stop. Without LongestEffectiveRangeNotRequired
    // each stretch is the largest one over which the attributes (or the one
    // attribute's value) stay the same, cut to `range`. The block may edit a
    // mutable receiver within the stretch it was given; the walk then goes on
    // after that stretch, shifted by the change in length.
    void enumerateAttributesInRangeOptionsUsingBlock(
        Range range, uint32_t options, const std::function<void(Dictionary*, Range, bool* stop)>& block) const;
    void enumerateAttributeInRangeOptionsUsingBlock(
        const QString& name, Range range, uint32_t options,
        const std::function<void(Object*, Range, bool* stop)>& block) const;

    // Same characters, and equal attributes at every one. Answered at once
    // for a copy of the other not edited since, by their content stamps.
    bool isEqualToAttributedString(const AttributedString* other) const;
    // Changes at every edit of this string and is never taken again by a
    // string of other contents: a reader that remembers it knows whether
    // the text is still as it read it.
    uint64_t contentStamp() const { return stamp_; }
    Ref<MutableAttributedString> mutableCopy() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<Object> copy() const override;   // immutable: the receiver itself
    const char* className() const override { return "AttributedString"; }
    QString description() const override;

protected:
    // The dictionary to store for `attributes`: an immutable copy, or the
    // shared empty dictionary for none.
    static Ref<Dictionary> frozen(const Dictionary* attributes);
    template <class T> static Ref<T> makeWith(const QString& s, const Dictionary* attributes);
    template <class T> Ref<T> copyAs() const;
    template <class Tree = detail::AttributeRunTree> static const Tree& runsOf(const AttributedString* s)
    {
        return s->runTree<Tree>();
    }
    static const detail::TextBuffer& textOf(const AttributedString* s) { return s->text_; }
    static uint64_t stampOf(const AttributedString* s) { return s->stamp_; }

    void checkIndex(const char* operation, uint64_t index) const;
    void checkRange(const char* operation, Range r) const;

    // A value of one process-wide count, taken when a string is made and
    // again at each of its edits; a copy takes its source's. So two strings
    // with one stamp hold the same characters and attributes: a table's
    // cells, copied from the text into the editable grid and back, compare
    // without reading their texts. Every edit of a mutable string restamps.
    static uint64_t nextContentStamp();
    void restamp() { stamp_ = nextContentStamp(); }

    // Templates, so that their bodies are compiled only in the files that
    // read the tree's header (std::launder wants the type complete).
    template <class Tree = detail::AttributeRunTree> Tree& runTree()
    {
        return *std::launder(reinterpret_cast<Tree*>(runs_));
    }
    template <class Tree = detail::AttributeRunTree> const Tree& runTree() const
    {
        return *std::launder(reinterpret_cast<const Tree*>(runs_));
    }

    detail::TextBuffer text_;
    // The run tree lives in the string itself (made and ended in
    // AttributedString.cpp, which checks that it fits), so a string costs no
    // allocation more for it, and only the files that work on runs read the
    // tree's header.
    static constexpr size_t kRunTreeSize = 6 * sizeof(uint64_t);
    alignas(uint64_t) unsigned char runs_[kRunTreeSize];
    uint64_t stamp_ = nextContentStamp();

private:
    void enumerateStretches(const QString* name, Range range, uint32_t options,
                            const std::function<void(Object*, Range, bool* stop)>& block) const;
};

} // namespace pf
