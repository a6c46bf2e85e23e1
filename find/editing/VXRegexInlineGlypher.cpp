/*
 * Packs a token record into a one-character attributed string, with the record stored as an
 * attribute of that character, and compares such records by value.
 */
#include "find/editing/VXRegexInlineGlypher.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Dictionary.h"

pf::Ref<pf::AttributedString>
VXRegexInlineGlypher::attributedStringWithRegInlineOfTypeMinRepeatsMaxRepeatsGreedyNegatedCapturingIndexIndexExtra(
    int32_t type, uint64_t minRepeats, uint64_t maxRepeats, bool greedy, bool negated, int64_t capturingIndex,
    uint64_t indexExtra)
{
    const pf::Ref<VXRegexInlineGlypher> token =
        pf::make<VXRegexInlineGlypher>(type, minRepeats, maxRepeats, greedy, negated, capturingIndex, indexExtra);
    // The character is the same for all tokens, so only the attribute tells them apart: code that
    // copies the text without its attributes loses the token.
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)),
                                        pf::Dictionary::withStringKeys({{kCustomInlineKey, pf::Ref<pf::Object>(token)}}));
}

pf::Ref<pf::AttributedString> VXRegexInlineGlypher::attributedStringWithRegInlineOfType(int32_t type)
{
    return attributedStringWithRegInlineOfTypeMinRepeatsMaxRepeatsGreedyNegatedCapturingIndexIndexExtra(type, 1, 1, false,
                                                                                                        false, 0, 0);
}

// A null or an object of another class is unequal. All seven fields must match, as stored: two
// tokens of type 15 can be equal even if one was made with negated false and the other with true,
// because the constructor sets both to true.
bool VXRegexInlineGlypher::isEqual(const pf::Object* other) const
{
    const auto* token = dynamic_cast<const VXRegexInlineGlypher*>(other);
    return token && token->type_ == type_ && token->minRepeats_ == minRepeats_ && token->maxRepeats_ == maxRepeats_ &&
           token->greedy_ == greedy_ && token->negated_ == negated_ && token->capturingIndex_ == capturingIndex_ &&
           token->indexExtra_ == indexExtra_;
}
