/*
 * Implements the nodes that test a position and the back-reference that compares captured text
 * again. A position node goes through one shared matcher, which asks the subclass's test and
 * answers with a match of length 0. The back-reference fetches its group's range from the context,
 * cuts out that text and hands it to the literal's comparison, so both kinds of text match by the
 * same rules.
 */
#include "find/expressions/VXRegexPositions.h"

#include "find/expressions/VXRegexLiteral.h"
#include "find/iterator/VXNormalizingStringIterator.h"

#include "foundation/xml/VXXMLCoding.h"

const VXRegexMatch* VXRegexPositionAssertion::matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range,
                                                   VXBackreferenceContext& context, VXMatchOptions,
                                                   const VXRegexMatch* lastMatch) const
{
    // A position holds or does not, so there is no second answer to give when the caller
    // backtracks.
    if (lastMatch || !testAtOffset(string, offset))
        return nullptr;
    return context.store().matchWithCharacterCount(0);
}

void VXRegexPositionAssertion::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->standAloneTag(xmlTag());
}

// Defines the three methods that differ between positions. The test is pasted in as an expression
// and can use the parameter names string and offset, so these must not be renamed alone.
#define VX_REGEX_POSITION_IMPL(Name, test, tag, plain)                                                            \
    bool Name::testAtOffset(const VXNormalizingStringIterator& string, uint64_t offset) const { return test; }   \
    QString Name::xmlTag() const { return QStringLiteral(tag); }                                                 \
    QString Name::plainTextRepresentation(bool) const { return QStringLiteral(plain); }

// The paragraph boundary, text start and text end share the plain form \p; their tags tell them
// apart. Text start looks at the offset only, and its cast to void keeps the unused parameter from
// raising a warning.
VX_REGEX_POSITION_IMPL(VXRegexWordBoundary, string.offsetIsOnWordBoundary(offset), "word-boundary", "\\b")
VX_REGEX_POSITION_IMPL(VXRegexNegatedWordBoundary, !string.offsetIsOnWordBoundary(offset), "negated-word-boundary",
                       "\\B")
VX_REGEX_POSITION_IMPL(VXRegexParagraphBoundary, string.offsetIsOnParagraphBoundary(offset), "paragraph-boundary",
                       "\\p")
VX_REGEX_POSITION_IMPL(VXRegexNegatedParagraphBoundary, !string.offsetIsOnParagraphBoundary(offset),
                       "negated-paragraph-boundary", "\\P")
VX_REGEX_POSITION_IMPL(VXRegexTextStart, ((void)string, offset == 0), "text-start", "\\p")
VX_REGEX_POSITION_IMPL(VXRegexTextEnd, string.offsetIsOnTextEnd(offset), "text-end", "\\p")
#undef VX_REGEX_POSITION_IMPL

void VXRegexAnything::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->standAloneTag(QStringLiteral("anything"));
}

const VXRegexMatch* VXRegexBackreference::matchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                        pf::Range, VXBackreferenceContext& context,
                                                        VXMatchOptions options, const VXRegexMatch* lastMatch) const
{
    if (lastMatch)
        return nullptr;
    pf::Range captured;
    // A group without a range fails the match, whereas a group that captured an empty range goes
    // on and can match with length 0.
    if (!context.backreferenceRangeForIndex(backreferenceIndex_, &captured))
        return nullptr;
    const QString text = context.string().mid(qsizetype(captured.location), qsizetype(captured.length));
    std::vector<uint32_t> normalized;
    // This condition mirrors the one by which matchUnits leaves its fast path. If they drifted
    // apart, matchUnits could walk an empty list of code points and accept text it never compared.
    if (string.normalizes() || (!text.isEmpty() && text.back().isHighSurrogate()))
        VXRegexLiteral::normalizeUnits(text, options, &normalized);
    uint64_t consumed = 0;
    if (!VXRegexLiteral::matchUnits(string, offset, reinterpret_cast<const char16_t*>(text.constData()),
                                    uint64_t(text.size()), normalized, &consumed))
        return nullptr;
    return context.store().matchWithCharacterCount(consumed);
}

bool VXRegexBackreference::isEqual(const pf::Object* other) const
{
    // The types are compared before the cast, which is valid only once they agree.
    return other && typeid(*other) == typeid(*this) &&
           static_cast<const VXRegexBackreference*>(other)->backreferenceIndex_ == backreferenceIndex_;
}

void VXRegexBackreference::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->startChildWithTag(QStringLiteral("backreference"));
    coder->addAttributeIntValue(QStringLiteral("backreference-index"), backreferenceIndex_);
    coder->endChild();
}

QString VXRegexBackreference::plainTextRepresentation(bool) const
{
    // Index 3 gives \3.
    return QStringLiteral("\\%1").arg(backreferenceIndex_);
}
