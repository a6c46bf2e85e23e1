#pragma once
// A sequence of nodes, optionally divided into alternatives by separators,
// optionally capturing, negated (one character where the content does not
// match) and shown in the editor under a name. The root of every expression
// is a group (the "external" group, which never takes a number).

#include "find/expressions/VXRegexRepeater.h"

#include <memory>

#include "pf/Array.h"

#include <array>
#include <vector>

class VXRegexLiteral;

class VXRegexGroup : public VXRegexRepeater {
public:
    using Elements = std::vector<pf::Ref<VXRegex>>;

    static pf::Ref<VXRegexGroup> groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        Elements elements, const QString& name, bool displayAsName, bool capturing, bool negated, uint64_t minRepeats,
        uint64_t maxRepeats, bool greedy);
    // Capturing, once, greedy, unnamed.
    static pf::Ref<VXRegexGroup> groupWithElements(Elements elements);
    // The text with its special characters as nodes of their own.
    static pf::Ref<VXRegexGroup> groupWithLiteralString(const QString& string);
    // The receiver's settings with other elements.
    pf::Ref<VXRegexGroup> regexGroupWithNewElements(Elements elements) const;

    const Elements& elements() const { return elements_; }
    const QString& name() const { return name_; }
    bool displayAsName() const { return displayAsName_; }
    bool capturing() const { return capturing_; }
    bool negated() const { return negated_; }
    // The alternatives, when there are at least two.
    const std::vector<pf::Ref<VXRegexGroup>>& options() const { return options_; }

    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;
    const VXRegexMatch* groupMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                           VXBackreferenceContext& context, VXMatchOptions options,
                                           const VXRegexMatch* lastMatch) const;
    const VXRegexMatch* optionsMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                             VXBackreferenceContext& context, VXMatchOptions options,
                                             const VXRegexMatch* lastMatch) const;
    void computeGroupIndexs(VXBackreferenceContext& context, int64_t* capturingGroupIndex,
                            bool externalGroup) const override;

    bool mayStartWith(uint32_t c, VXMatchOptions options) const override;
    bool mayMatchEmpty(VXMatchOptions options) const override;
    // Whether a match of this expression (as the root of a search) may begin
    // at a text unit, judged by the code point the unit begins as the
    // options read it, by unit: kStartUnknown (learnStart tells), kStartMay
    // or kStartCannot. The answers are kept, so a long search asks the tree
    // once per kind of character. Halves of surrogate pairs are not judged.
    static constexpr uint8_t kStartUnknown = 0;
    static constexpr uint8_t kStartMay = 1;
    static constexpr uint8_t kStartCannot = 2;
    const uint8_t* startsFor(VXMatchOptions options) const;
    uint8_t learnStart(char16_t unit, VXMatchOptions options) const;
    bool appendStartTests(VXRegexStartTests& tests) const override;
    // The start tests of this expression as the root of a search, for text
    // read with the options (kept for the last options).
    const VXRegexStartTests& startTests(VXMatchOptions options) const;

    bool isEmpty() const override;
    bool isGroup() const override { return true; }
    bool isLeafNode() const override { return displayAsName_; }
    bool isEqual(const pf::Object* other) const override;

    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    const char* className() const override { return "VXRegexGroup"; }

    // ---- as a replace expression (find/replace/) ----
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    bool containsMakeNote() const override;
    bool containsMakeAutotitle() const override;
    bool containsMakeTextInline() const override;
    bool isAnything(bool externalGroup) const override;
    bool isReplaceFoundAlone(bool externalGroup) const override;
    bool canDisturbRangingAttributes(bool externalGroup) const override;
    // The find expression of the elements that can be part of one; none
    // when none remain.
    pf::Ref<VXRegexGroup> regexGroupByConvertingToSearchExpression() const;
    // The replace expression of the elements that can be part of one, each
    // numbered capturing group a back-reference to its number; none when
    // none remain.
    pf::Ref<VXRegexGroup> regexGroupByConvertingToReplaceExpression(int64_t startGroupIndex) const;

    VXRegexGroup(Elements elements, const QString& name, bool displayAsName, bool capturing, bool negated,
                 uint64_t minRepeats, uint64_t maxRepeats, bool greedy);

private:
    Elements elements_;
    std::vector<pf::Ref<VXRegexGroup>> options_;
    QString name_;
    bool displayAsName_;
    bool capturing_;
    bool negated_;
    // 0 not yet known, 1 yes, 2 no.
    mutable int32_t containsMakeAutotitle_ = 0;
    mutable int32_t containsMakeNote_ = 0;
    mutable int32_t containsMakeTextInline_ = 0;
    // By text unit, for the options of startsOptions_: 0 not yet known, 1 a
    // match may begin there, 2 none can.
    mutable std::vector<uint8_t> starts_;
    mutable int32_t startsOptions_ = -1;
    mutable std::unique_ptr<VXRegexStartTests> startTests_;
    mutable int32_t startTestsOptions_ = -1;
};

// The separator of alternatives inside a group's elements. It has no match
// of its own: reaching one (a group with fewer than two alternatives) is an
// error.
class VXRegexOr : public VXRegex {
public:
    static pf::Ref<VXRegexOr> regexor() { return pf::make<VXRegexOr>(); }
    bool isEqual(const pf::Object* other) const override { return other && typeid(*other) == typeid(VXRegexOr); }
    bool isEmpty() const override { return true; }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return QStringLiteral("|"); }
    const char* className() const override { return "VXRegexOr"; }
};
