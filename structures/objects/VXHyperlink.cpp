/*
 * Makes hyperlinks from selected text, turns them into the runs that stand for them in a document,
 * and stores them as XML. A selection is first flattened to plain text, which is then searched for
 * an address. In a document the link is a run of placeholder characters from modelString, while
 * renderedString gives the text to show, built on first use and kept under a mutex. Changing the
 * display text answers a new link with the same identification. That identification is not stored,
 * so a link that is read back gets a new one.
 */
#include "structures/objects/VXHyperlink.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/strings/VXURLDetection.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <limits>

namespace {
const QString kHyperlinkDisplayAsLinkAttribute = QStringLiteral("display-as-link");
const QString kHyperlinkDisplayTextTag = QStringLiteral("display-text");
const QString kHyperlinkURLTag = QStringLiteral("url-string");

uint64_t hyperlinkIdentificationCounter = 1;

uint64_t nextHyperlinkIdentification()
{
    const uint64_t id = hyperlinkIdentificationCounter;
    // Skips 0 when the count wraps, because the constructor takes 0 as a request for a new
    // identification.
    hyperlinkIdentificationCounter = id == std::numeric_limits<uint64_t>::max() ? 1 : id + 1;
    return id;
}

// Each break becomes one space of its own, so that the words on either side stay apart: "one", a
// carriage return and "two" give "one two".
bool isShownAsSpace(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == VXPageBreakCharacter || c == VXLineBreakCharacter || c == 0x2029
           || c == VXPageStyleBreakCharacter || c == VXSectionBreakCharacter || c == VXColumnBreakCharacter;
}

// Placeholders, end marks and the other characters of the private range
// that stand for something rather than show themselves.
bool isObjectCharacter(char16_t c)
{
    // The range covers only the upper part of the private use area; characters from 0xE000 to
    // 0xF2FF are taken as ordinary text unless they equal one of the two named characters.
    return c == VXInlineElementCharacter || c == VXEndOfTextCharacter || (c >= 0xF300 && c <= 0xF8FF);
}
}

// Takes a copy of the text, so that later changes to a mutable string passed in do not reach the
// link. Null becomes an empty text, which lets the other methods use displayText_ without a test.
VXHyperlink::VXHyperlink(const pf::AttributedString* displayText, const QString& urlString, bool displayAsLink,
                         uint64_t identification)
    : displayText_(displayText ? pf::dynamicCast<pf::AttributedString>(displayText->copy()) : pf::AttributedString::create()),
      urlString_(urlString), displayAsLink_(displayAsLink),
      identification_(identification == 0 ? nextHyperlinkIdentification() : identification)
{
}

// Walks the selection once, copying ordinary characters and replacing each object run by the text
// it shows. A null selection gives an empty string.
QString VXPlainShownTextOfSelection(const pf::AttributedString* selection)
{
    QString shown;
    const uint64_t length = selection ? selection->length() : 0;
    for (uint64_t i = 0; i < length;) {
        const char16_t c = selection->characterAtIndex(i).unicode();
        if (!isObjectCharacter(c)) {
            shown += isShownAsSpace(c) ? QChar(u' ') : QChar(c);
            ++i;
            continue;
        }
        // A run of an object that shows a text gives that text once; other
        // objects show nothing here.
        pf::Range run{i, 1};
        pf::Dictionary* attributes = selection->attributesAtIndex(i, &run);
        VXRenderedInlineInterface* rendered = nullptr;
        // Inline elements are passed over without a search. For the other placeholders the first
        // attribute value that can render itself supplies the text.
        if (attributes && c != VXInlineElementCharacter)
            for (const auto& entry : attributes->entries())
                if ((rendered = dynamic_cast<VXRenderedInlineInterface*>(entry.value.get())))
                    break;
        if (!rendered) {
            ++i;
            continue;
        }
        pf::Ref<pf::AttributedString> text = rendered->renderedString();
        QString characters = text ? text->string() : QString();
        if (!characters.isEmpty())
            characters.chop(1);   // its end mark
        shown += characters;
        const uint64_t runEnd = std::min(run.location + run.length, length);
        // Skips the rest of the run, whose characters all stand for the same object. A link
        // showing "abc" occupies four placeholders, and without this its text would come out four
        // times. The first step is unconditional, so the outer loop always moves on.
        for (++i; i < runEnd && selection->characterAtIndex(i).unicode() == c; ++i) {
        }
    }
    return shown;
}

// Builds a link from whatever is selected. Text without a recognisable address still becomes a
// link, with an empty address.
pf::Ref<VXHyperlink> VXHyperlink::hyperlinkWithTarsinAttributedString(const pf::AttributedString* selection)
{
    // Read from the first character of the untrimmed selection and later given to the whole text,
    // so mixed formatting is reduced to that of the first character.
    pf::Ref<pf::Dictionary> firstAttributes =
        selection && selection->length() > 0 ? dictionaryByExtractingCharacterAttributes(selection->attributesAtIndex(0, nullptr))
                                             : nullptr;
    const QString text = VXPlainShownTextOfSelection(selection).trimmed();
    // Nothing visible was selected, so the link starts with an empty text and a preset address.
    if (text.isEmpty())
        return initWithDisplayTextUrlStringDisplayAsLinkIdentification(pf::AttributedString::create().get(),
                                                                       VXMakerWebSiteAddress, true, 0);
    // The first address that any word of the text begins.
    QString url("");
    for (qsizetype at = 0; at < text.size() && url.isEmpty(); ++at) {
        // Only the start of the text and positions after a space are tried: for "see us at" these
        // are 0, 4 and 7. An address in the middle of a word is therefore not searched for from
        // there.
        if (at > 0 && !text[at - 1].isSpace())
            continue;
        const QList<QUrl> urls = detectURLs(text.mid(at));
        if (!urls.isEmpty())
            url = urls.first().toString();
    }
    return initWithDisplayTextUrlStringDisplayAsLinkIdentification(pf::AttributedString::create(text, firstAttributes).get(),
                                                                   url, true, 0);
}

pf::Ref<pf::AttributedString> VXHyperlink::renderedString() const
{
    // Held over both the test and the building, so that threads asking at the same time get one
    // finished string. The cache is never refreshed, so displayText_ must not change after
    // construction.
    std::lock_guard<std::mutex> lock(renderedMutex_);
    if (!renderedString_) {
        auto rendered = displayText_->mutableCopy();
        // An empty text gets a different end character, which is then all that the rendered string
        // holds.
        const QChar end = displayText_->length() == 0 ? QChar(VXRenderedEmptyEndCharacter) : QChar(VXRenderedEndCharacter);
        appendEOTAllowedAttributes(rendered.get(), end, allCharacterAttributeKeys());
        renderedString_ = pf::dynamicCast<pf::AttributedString>(rendered->copy());
    }
    return renderedString_;
}

pf::Ref<VXHyperlink> VXHyperlink::hyperlinkBySettingDisplayText(const pf::AttributedString* displayText) const
{
    return initWithDisplayTextUrlStringDisplayAsLinkIdentification(displayText, urlString_, displayAsLink_, identification_);
}

pf::Ref<VXHyperlink> VXHyperlink::hyperlinkBySettingRenderedString(const pf::AttributedString* renderedString) const
{
    // The end mark has to go first. Otherwise it would become part of the display text, and
    // renderedString would add another one behind it.
    return hyperlinkBySettingDisplayText(renderedString ? attributedStringByDeletingEOT(renderedString).get() : nullptr);
}

void VXHyperlink::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(displayText_.get(), styleSet, false);
}

// Builds the run in a fixed order: the display text's character attributes replace the surrounding
// ones, inline objects go, tracked changes and annotations return, and the link itself comes last.
pf::Ref<pf::AttributedString> VXHyperlink::modelString(const pf::Dictionary* attributes) const
{
    auto runAttributes = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    // An empty display text has no attributes to offer, so the surrounding character attributes
    // are kept.
    if (displayText_->length() > 0) {
        removeCharacterAttributes(runAttributes.get());
        if (auto first = dictionaryByExtractingCharacterAttributes(displayText_->attributesAtIndex(0, nullptr)))
            runAttributes->addEntriesFromDictionary(first.get());
    }
    removeInlineAttributes(runAttributes.get(), true);
    // Taken from the caller's dictionary and not from runAttributes, where the steps above may
    // have removed or replaced them.
    for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey})
        if (pf::Object* value = attributes ? attributes->objectForKey(key) : nullptr)
            runAttributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXHyperlink*>(this)), kHyperlinkKey);
    // One placeholder for each character plus one for the end mark, so that positions in the run
    // match those in the rendered string: "abc" gives 4 and an empty text gives 1.
    return pf::AttributedString::create(QString(qsizetype(displayText_->length() + 1), QChar(VXHyperlinkCharacter)),
                                        runAttributes);
}

bool VXHyperlink::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // The cast gives null for a null or foreign object, which then counts as unequal. The
    // identification is left out, so an independently made link with the same content is equal.
    auto* o = dynamic_cast<const VXHyperlink*>(other);
    return o && o->displayAsLink_ == displayAsLink_ && o->urlString_ == urlString_
           && VXObjectsOrNilsDeeplyEqual(displayText_.get(), o->displayText_.get(), ignoreStyleIDs);
}

void VXHyperlink::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Added before any child is opened, so that it belongs to the link's own element.
    encoder->addAttributeBoolValue(kHyperlinkDisplayAsLinkAttribute, displayAsLink_);
    encoder->startChildWithTag(kHyperlinkDisplayTextTag);
    VXDocumentFormat::shared().encodeText(displayText_.get(), encoder, 0);
    encoder->endChild();
    encoder->encodeStringWithTag(urlString_, kHyperlinkURLTag);
}

pf::Ref<pf::Object> VXHyperlink::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const QString flag = attributes ? pf::stringValue(attributes->objectForKey(kHyperlinkDisplayAsLinkAttribute)) : QString();
    auto* text = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kHyperlinkDisplayTextTag));
    pf::Object* url = decoder->decodeObjectForKey(kHyperlinkURLTag);
    // Only "yes", in any case, turns the flag on; a missing flag, "true" or "1" leave it off. A
    // missing text or address becomes empty.
    return initWithDisplayTextUrlStringDisplayAsLinkIdentification(text, url ? pf::stringValue(url) : QString(""),
                                                                   flag.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0,
                                                                   0);
}

const VXXMLClass* VXHyperlink::xmlClass()
{
    // Built on the first call and kept for the whole run, so the returned pointer stays valid. It
    // holds just the address of xmlBuilder, so the two functions can refer to each other without
    // recursion.
    static const VXXMLClass c{"VXHyperlink", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXHyperlink::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kHyperlinkDisplayTextTag, VXDocumentFormat::shared().textDecoderWithFlags(0)},
                     {kHyperlinkURLTag, VXXMLNSStringBuilder::builder()}});
}
