#pragma once
// Text with attributes: a UTF-16 string plus runs of attribute dictionaries
// that cover it. Offsets and lengths count UTF-16 units.
//
// Neighbouring runs with equal dictionaries are always merged, so the range a
// lookup reports for a dictionary is the largest one over which it holds.
// Stored dictionaries are immutable and never change after they are stored:
// every edit stores new ones. A character without attributes has the empty
// dictionary, never none.
//
// Indexes and ranges past the end throw std::out_of_range naming the class and
// the operation.

#include "pf/AttributeRunTree.h"
#include "pf/Dictionary.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace pf {

class MutableAttributedString;

class AttributedString : public Object {
public:
    AttributedString() = default;
    // `attributes` (none: no attributes) covers the whole string.
    static Ref<AttributedString> create(const QString& s = {}, const Ref<Dictionary>& attributes = nullptr);

    const QString& string() const { return string_; }
    uint64_t length() const { return static_cast<uint64_t>(string_.size()); }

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

    // Same characters, and equal attributes at every one.
    bool isEqualToAttributedString(const AttributedString* other) const;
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
    static const detail::AttributeRunTree& runsOf(const AttributedString* s) { return s->runs_; }

    void checkIndex(const char* operation, uint64_t index) const;
    void checkRange(const char* operation, Range r) const;

    QString string_;
    detail::AttributeRunTree runs_;

private:
    void enumerateStretches(const QString* name, Range range, uint32_t options,
                            const std::function<void(Object*, Range, bool* stop)>& block) const;
};

} // namespace pf
