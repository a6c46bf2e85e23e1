#pragma once
// Literal text of an expression. It is normalised for the options it is
// matched with (once per set of options) and compared code point by code
// point with the text read through the iterator, so that ignoring case and
// diacritics acts on both sides alike.

#include "find/expressions/VXRegex.h"

#include <vector>

class VXRegexLiteral : public VXRegex {
public:
    static pf::Ref<VXRegexLiteral> literalWithString(const QString& string) { return pf::make<VXRegexLiteral>(string); }
    explicit VXRegexLiteral(const QString& string) : characters_(string) {}

    const QString& characters() const { return characters_; }
    bool mayStartWith(uint32_t c, VXMatchOptions options) const override;
    bool mayMatchEmpty(VXMatchOptions options) const override;
    bool appendStartTests(VXRegexStartTests& tests) const override;
    uint64_t characterCount() const { return uint64_t(characters_.size()); }
    pf::Ref<VXRegexLiteral> literalByAppendingLiteral(const VXRegexLiteral* other) const
    {
        return literalWithString(characters_ + other->characters_);
    }

    const VXRegexMatch* matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                      VXBackreferenceContext& context, VXMatchOptions options,
                                      const VXRegexMatch* lastMatch) const override;
    // The characters a text matching `units` covers from `offset`, or none;
    // `normalized` holds the code points of `units` for the options.
    static bool matchUnits(VXNormalizingStringIterator& string, uint64_t offset, const char16_t* units,
                           uint64_t count, const std::vector<uint32_t>& normalized, uint64_t* consumed);
    static void normalizeUnits(const QString& units, VXMatchOptions options, std::vector<uint32_t>* into);

    bool isEmpty() const override { return characters_.isEmpty(); }
    bool isLiteral() const override { return true; }
    bool isLeafNode() const override { return false; }
    bool isEqual(const pf::Object* other) const override;
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return characters_; }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    const char* className() const override { return "VXRegexLiteral"; }

private:
    QString characters_;
    // The characters as the options read them, kept for the last options.
    const std::vector<uint32_t>& normalizedFor(VXMatchOptions options) const;

    mutable std::vector<uint32_t> cacheNormalized_;
    mutable int32_t cacheNormalizedMatchOptions_ = -1;   // none yet
};
