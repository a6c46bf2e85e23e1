/*
 * Turns a citation written as RTF into an attributed string laid over given base attributes. The
 * parser drives a sink that keeps one formatting state for each open group, and each character is
 * appended at once with the attributes of the innermost state. Those attributes come either from a
 * style mapping chosen by the formatting or from the base with fonts, underline and the like
 * changed directly. When parsing is done, `VXBuildResolvedCitation` adds the brackets and the
 * overall superscript and then cleans up redundant overrides.
 */
#include "rtf/rtfimport/VXResolvedCitationBuilder.h"

#include "rtf/rtfimport/VXRTFKeyword.h"
#include "rtf/rtfimport/VXRTFParser.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/textmodel/VXOverrideCleanup.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "unicode/database/VXUDB.h"
#include "unicode/encodings/VXTextEncodings.h"

#include "pf/Array.h"
#include "pf/Exception.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <cstring>
#include <vector>

namespace {

// The formatting of one RTF group.
struct CitationGroupState {
    int32_t fontSize = 0;   // whole points; 0: none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool smallCaps = false;
    int32_t supersub = 0;   // 1 superscript, -1 subscript
    int32_t skipAfterUnicode = 1;
    // A cache that stays valid while the other fields stay as they are; the `set` helper clears it
    // when one of them changes.
    pf::Ref<pf::Dictionary> resolved;   // none: not resolved yet

    // The entry of the style mappings for this form.
    uint64_t mappingIndex() const
    {
        // The first match wins: superscript gives 8 even when the text is also bold. Otherwise the
        // three flags add up to 0 to 7, for example bold and underline 1 + 4 = 5.
        if (supersub == 1)
            return 8;
        if (supersub == -1)
            return 9;
        if (smallCaps)
            return 10;
        return uint64_t(bold) + 2 * uint64_t(italic) + 4 * uint64_t(underline);
    }
};

// The sink for one citation. `states_` has at least one entry throughout, so `back()` may be used
// anywhere in it.
class ResolvedCitationOutput : public VXRTFParserOutput {
public:
    // The mappings are kept as a plain pointer, so the caller has to keep them alive during the
    // parse. The base is not altered through the cast; `resolvedAttributes` works on a mutable
    // copy.
    ResolvedCitationOutput(const pf::Dictionary* base, const pf::Array* mappings, bool suppressSuperscript)
        : base_(base ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(base)) : pf::Dictionary::create()),
          mappings_(mappings), suppressSuperscript_(suppressSuperscript), output_(pf::MutableAttributedString::create())
    {
        // The state for text outside any group; `popGroup` refuses to remove it.
        states_.emplace_back();
    }

    pf::MutableAttributedString* output() const { return output_.get(); }

    void pushRTFCharactersLength(const char* bytes, size_t length) override
    {
        const size_t skipped = std::min<size_t>(length, size_t(std::max(skip_, 0)));
        skip_ -= int32_t(skipped);
        bytes += skipped;
        length -= skipped;
        if (length == 0)
            return;
        // Leaves room for two UTF-16 units a byte and one more; `count` tells how many were
        // filled.
        std::vector<char16_t> text(length * 2 + 1);
        const size_t count =
            VXConvertFrom8BitToUnicode(1, reinterpret_cast<const uint8_t*>(bytes), length, text.data(), text.size());
        for (size_t i = 0; i < count; ++i)
            pushUnicode(text[i]);
    }

    void pushGroup() override
    {
        // A brace ends the skipping, so fallback bytes that are missing do not eat text of another
        // group.
        skip_ = 0;
        CitationGroupState copy = states_.back();
        // The new group inherits the formatting but builds its own dictionary when its first
        // character comes.
        copy.resolved = nullptr;
        states_.push_back(std::move(copy));
    }

    void popGroup() override
    {
        if (states_.size() <= 1)
            throw pf::Exception(QStringLiteral("VXRTFInvalid"), QStringLiteral("nestingLevel underflow"));
        skip_ = 0;
        states_.pop_back();
    }

    void keywordDispatchParameterParameterUsed(const char* word, int32_t parameter, bool parameterUsed) override
    {
        if (const VXRTFKeyword* row = VXRTFKeywordLookup(word); row && row->group == VXRTFGroupSpecialCharacter) {
            // The table stores the unit as a signed number; passing through `uint16_t` restores
            // it, so -2048 becomes 0xF800 again.
            const char16_t c = char16_t(uint16_t(row->value));
            // A character that counts as a paragraph break is left out, which keeps these words
            // from splitting the citation.
            if (!VXUDBCharacterIsParagraphBreak(c))
                pushUnicode(c);
            return;
        }
        // A toggle word without a number switches on, as does any number but 0: `\b` and `\b1` set
        // bold, `\b0` clears it.
        const bool on = !parameterUsed || parameter != 0;
        CitationGroupState& state = states_.back();
        auto set = [&](auto& field, auto value) {
            // Repeating a setting that already holds keeps the cached dictionary.
            if (field != value) {
                field = value;
                state.resolved = nullptr;
            }
        };
        if (!std::strcmp(word, "b")) {
            set(state.bold, on);
        } else if (!std::strcmp(word, "i")) {
            set(state.italic, on);
        } else if (!std::strcmp(word, "ul")) {
            set(state.underline, on);
        } else if (!std::strcmp(word, "super")) {
            if (!suppressSuperscript_)
                set(state.supersub, on ? 1 : 0);
        } else if (!std::strcmp(word, "sub")) {
            set(state.supersub, on ? -1 : 0);
        } else if (!std::strcmp(word, "nosupersub")) {
            set(state.supersub, 0);
        } else if (!std::strcmp(word, "fs")) {
            set(state.fontSize, parameter / 2);
        } else if (!std::strcmp(word, "scaps")) {
            set(state.smallCaps, on);
        } else if (!std::strcmp(word, "uc")) {
            // Held in the group's state, so the outer count is back in force when the group
            // closes.
            state.skipAfterUnicode = parameter;
        } else if (!std::strcmp(word, "u")) {
            // RTF writes units above 32767 as negative numbers: -10179 masked with 0xFFFF is
            // 55357, or 0xD83D. A surrogate pair comes as two words, and its halves end up side by
            // side in the output.
            pushUnicode(char16_t(uint16_t(parameter & 0xFFFF)));
            skip_ = state.skipAfterUnicode;
        }
    }

    void finishedParsing() override
    {
        // The parser closes open groups before this call, so with it only the bottom state is left
        // here.
        if (states_.size() > 1)
            throw pf::Exception(QStringLiteral("VXRTFInvalid"), QStringLiteral("unmatched brace"));
    }

    void setBinaryBufferLength(const char*, size_t) override {}
    bool ignoringInput() const override { return false; }

private:
    void pushUnicode(char16_t c)
    {
        const pf::Dictionary* attributes = resolvedAttributes();
        output_->appendAttributedString(
            pf::AttributedString::create(QString(QChar(c)), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes))).get());
    }

    // The pointer is owned by the current state and holds only until that state changes or is
    // popped.
    const pf::Dictionary* resolvedAttributes()
    {
        CitationGroupState& state = states_.back();
        if (state.resolved)
            return state.resolved.get();
        pf::Ref<pf::MutableDictionary> attributes = base_->mutableCopy();
        const uint64_t index = state.mappingIndex();
        // An index beyond the end of the mappings counts as no mapping, so a short array is
        // allowed.
        auto* mapping = mappings_ && index < mappings_->count() ? pf::as<pf::Dictionary>(mappings_->objectAtIndex(index)) : nullptr;
        pf::Object* mappedStyle = mapping ? mapping->objectForKey(kCharacterStyleKey) : nullptr;
        pf::Object* mappedVariation = mapping ? mapping->objectForKey(kCharacterStyleVariationKey) : nullptr;
        // A mapping with a style or a variation replaces direct formatting: the RTF bold, italic,
        // underline and size are not applied as well. The variation is set after the overrides are
        // removed, so that step cannot touch it.
        if (mappedStyle || mappedVariation) {
            if (mappedStyle) {
                attributes->setObjectForKey(pf::Ref<pf::Object>(mappedStyle), kCharacterStyleKey);
                removeCharacterOverrides(attributes.get());
            }
            if (mappedVariation)
                attributes->setObjectForKey(pf::Ref<pf::Object>(mappedVariation), kCharacterStyleVariationKey);
        } else {
            // Fonts start from the base each time, so bold and italic do not pile up from one
            // state to the next. Switching bold off does not lighten a base font that is bold
            // itself.
            pf::Ref<VXCharacterFont> mainFont(resolveMainFont(base_.get()));
            auto* script = pf::as<VXScript>(resolveCharacterAttribute(base_.get(), kCharacterSecondaryFontScriptKey));
            pf::Ref<VXCharacterFont> secondaryFont;
            if (script && script->value() != 0)
                secondaryFont = pf::Ref<VXCharacterFont>(resolveSecondaryFont(base_.get()));
            if (state.bold) {
                if (mainFont)
                    mainFont = mainFont->convertMakeBold(true);
                if (secondaryFont)
                    secondaryFont = secondaryFont->convertMakeBold(true);
            }
            if (state.italic) {
                if (mainFont)
                    mainFont = mainFont->convertMakeItalic(true);
                if (secondaryFont)
                    secondaryFont = secondaryFont->convertMakeItalic(true);
            }
            if (mainFont)
                attributes->setObjectForKey(mainFont, kCharacterMainFontKey);
            if (secondaryFont)
                attributes->setObjectForKey(secondaryFont, kCharacterSecondaryFontKey);
            // Line type and supersub are written even when off, so they replace what the base has.
            // Small caps and size are written only when set and otherwise leave the base value
            // standing.
            attributes->setObjectForKey(VXLineType::lineTypeWithValue(state.underline ? 1 : 0), kCharacterLineTypeKey);
            attributes->setObjectForKey(
                VXSupersubType::supersubWithValue(state.supersub == 1 ? 1 : state.supersub == -1 ? 2 : 0), kCharacterSupersubKey);
            if (state.smallCaps)
                attributes->setObjectForKey(VXCaseType::caseTypeWithValue(2), kCharacterCaseTypeKey);
            if (state.fontSize > 0)
                attributes->setObjectForKey(pf::Number::withFloat(float(state.fontSize)), kCharacterMainSizeKey);
        }
        state.resolved = pf::dynamicCast<pf::Dictionary>(attributes->copy());
        return state.resolved.get();
    }

    pf::Ref<pf::Dictionary> base_;
    const pf::Array* mappings_;
    bool suppressSuperscript_;
    pf::Ref<pf::MutableAttributedString> output_;
    std::vector<CitationGroupState> states_;
    int32_t skip_ = 0;
};

} // namespace

// Returns null when parsing raises, with the message in `reason` if the caller passed one; text
// gathered up to then is discarded with the sink.
pf::Ref<pf::AttributedString> VXBuildResolvedCitation(const VXResolvedCitationRequest& request, QString* reason)
{
    ResolvedCitationOutput output(request.baseAttributes.get(), request.styleMappings.get(), request.suppressSuperscript);
    try {
        pf::Ref<VXRTFParser> parser = VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(request.rtf.toUtf8(), &output, nullptr);
        parser->parseRTF();
    } catch (const std::exception& failure) {
        if (reason)
            *reason = QString::fromUtf8(failure.what());
        return nullptr;
    }
    pf::MutableAttributedString* text = output.output();
    const pf::Ref<pf::Dictionary> base =
        request.baseAttributes ? request.baseAttributes : pf::Ref<pf::Dictionary>(pf::Dictionary::create());
    char16_t bracket = request.bracketCharacter;
    bool partial = request.partialEnclose;
    // A closing parenthesis as the bracket asks for the closing side alone. For the text Smith,
    // `(` gives (Smith), while `)`, or `(` with partial enclosing, gives Smith).
    if (bracket == u')') {
        bracket = u'(';
        partial = true;
    }
    const bool full = !partial;
    char16_t closing = 0;
    switch (bracket) {
    case u'(': closing = u')'; break;
    case u'[': closing = u']'; break;
    case u'{': closing = u'}'; break;
    default: break;
    }
    // Any other character adds no brackets. The brackets take the base attributes, not the
    // formatting of the text next to them.
    if (closing) {
        if (full)
            text->insertAttributedStringAtIndex(pf::AttributedString::create(QString(QChar(bracket)), base).get(), 0);
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(closing)), base).get());
    }
    // Comes after the brackets so that they are raised too, and replaces any subscript from the
    // RTF. The length test avoids an empty range.
    if (request.superscript && !request.suppressSuperscript && text->length() > 0)
        text->addAttributeValueRange(kCharacterSupersubKey, VXSupersubType::supersubWithValue(1), {0, text->length()});
    // The base attributes are copied to each character, so a citation key among them would
    // otherwise mark the whole result.
    if (text->length() > 0)
        text->removeAttributeRange(kInlineExternalCitationKey, {0, text->length()});
    // Runs last, to take in the brackets and the superscript as well.
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(text, true, true, false, nullptr);
    return pf::Ref<pf::AttributedString>(text);
}
