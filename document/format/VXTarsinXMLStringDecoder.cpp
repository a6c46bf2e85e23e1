#include "VXTarsinXMLStringCoding.h"

#include "VXCharacterEnums.h"
#include "VXCharacterStyle.h"
#include "VXListStyle.h"
#include "VXLog.h"
#include "VXParagraphEnums.h"
#include "VXParagraphStyle.h"
#include "VXTextLanguage.h"
#include "VXTextAttributeKeys.h"
#include "VXXMLStringValues.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>

namespace {

const QString kStyle = QStringLiteral("style");
const QString kOver = QStringLiteral("over");
const QString kParagraph = QStringLiteral("p");
const QString kList = QStringLiteral("list");
const QString kSpan = QStringLiteral("c");

char16_t plainInlineCharacter(const QString& name)
{
    static const QHash<QString, char16_t> table = {
        {QStringLiteral("dir-break-space"), 0xF500},
        {QStringLiteral("line-break"), 0x2028},
        {QStringLiteral("soft-hyphen"), 0x00AD},
        {QStringLiteral("page-number"), 0xF800},
        {QStringLiteral("total-number-of-pages"), 0xF6FF},
        {QStringLiteral("tab"), 0x0009},
        {QStringLiteral("selection-anchor"), 0xF300},
        {QStringLiteral("selection-end"), 0xF310},
        {QStringLiteral("selection-insertion-point"), 0xF320},
    };
    return table.value(name, 0);
}

char16_t secondarySelectionBase(const QString& name)
{
    if (name == QLatin1String("secondary-selection-point"))
        return 0xF320;
    if (name == QLatin1String("secondary-selection-anchor"))
        return 0xF300;
    if (name == QLatin1String("secondary-selection-end"))
        return 0xF310;
    return 0;
}

bool isInlinePlaceholder(char16_t c)
{
    switch (c) {
    case 0xF401: case 0xF600: case 0xF6FA: case 0xF6FC: case 0xF6FD: case 0xF6FE:
    case 0xF702: case 0xF704: case 0xF705: case 0xF706: case 0xFFFC:
        return true;
    default:
        return false;
    }
}

// Placeholder characters arriving as plain text would pose as objects that
// are not there; they are replaced by a visible mark.
QString filteredForIllegalCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isInlinePlaceholder(c.unicode())) {
            VXLog_imp(1, "%s encontered illegal character (%@)", "-[VXTarsinXMLStringDecoder stringByFilteringForIllegalCharacters:]",
                      QString(c));
            out += QStringLiteral("[### error - illegal character ###]");
        } else {
            out += c;
        }
    }
    return out;
}

QString attribute(const pf::Dictionary* attributes, const QString& name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}

bool hasAttribute(const pf::Dictionary* attributes, const QString& name)
{
    return attributes && attributes->objectForKey(name);
}

// The pooled object of a reference attribute. False when a reference is
// present but does not resolve (the read stops).
bool resolve(VXXMLParser* parser, const pf::Dictionary* attributes, const QString& name, pf::Object** out)
{
    *out = nullptr;
    if (!hasAttribute(attributes, name))
        return true;
    auto* context = VXXMLBuildingContext(parser->context());
    *out = context ? context->getPooledObjectForReference(attribute(attributes, name)) : nullptr;
    return *out != nullptr;
}

// Style references are required unless the text was written without them,
// and must name a style of the kind the element holds: a reference to another
// pooled object (a damaged file) would be written back under the wrong tag.
template <class Style>
bool resolveStyle(VXXMLParser* parser, const pf::Dictionary* attributes, bool required, pf::Object** out)
{
    if (!resolve(parser, attributes, kStyle, out))
        return false;
    if (*out && !pf::as<Style>(*out)) {
        VXLog_imp(1, "VXTarsinXMLStringDecoder: the style reference %@ names a %s", attribute(attributes, kStyle),
                  (*out)->className());
        return false;
    }
    return *out || !required;
}

bool mergeOverrides(VXXMLParser* parser, const pf::Dictionary* attributes, pf::MutableDictionary* into)
{
    pf::Object* overrides = nullptr;
    if (!resolve(parser, attributes, kOver, &overrides))
        return false;
    if (auto* dictionary = pf::as<pf::Dictionary>(overrides))
        into->addEntriesFromDictionary(dictionary);
    return true;
}

} // namespace

void VXTarsinXMLStringDecoder::reset()
{
    state_ = Outside;
    inList_ = false;
    string_ = pf::MutableAttributedString::create();
    listAttributes_ = pf::MutableDictionary::create();
    paragraphAttributes_ = pf::MutableDictionary::create();
    spanAttributes_ = pf::MutableDictionary::create();
    listStart_ = paragraphStart_ = 0;
    paragraphTerminator_ = u'\r';
}

void VXTarsinXMLStringDecoder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    reset();
    // A text element may say itself what it holds (the text of copy and
    // paste does); the flags stay so for later texts read with this decoder.
    auto takeFlag = [&](const QString& name, int32_t flag) {
        if (!hasAttribute(attributes, name))
            return;
        if (vxxml_boolValue(attribute(attributes, name)))
            flags_ |= flag;
        else
            flags_ &= ~flag;
    };
    takeFlag(VXXMLDoPagesAndSectionsAttribute, VXStringCodingPagesAndSections);
    takeFlag(VXXMLDoParagraphsAndListsAttribute, VXStringCodingParagraphsAndLists);
    parser->setDelegate(this);
}

void VXTarsinXMLStringDecoder::appendWithSpanAttributes(const QString& text)
{
    if (text.isEmpty())
        return;
    string_->appendAttributedString(
        pf::AttributedString::create(text, pf::dynamicCast<pf::Dictionary>(spanAttributes_->copy())).get());
}

bool VXTarsinXMLStringDecoder::startList(VXXMLParser* parser, pf::Dictionary* attributes)
{
    inList_ = true;
    listStart_ = string_->length();
    listAttributes_ = pf::MutableDictionary::create();
    pf::Object* style = nullptr;
    if (!(flags_ & VXStringCodingNoStyles)) {
        if (!resolveStyle<VXListStyle>(parser, attributes, true, &style))
            return false;
        listAttributes_->setObjectForKey(pf::Ref<pf::Object>(style), kListStyleKey);
    }
    if (!mergeOverrides(parser, attributes, listAttributes_.get()))
        return false;
    for (int level = 1; level <= 9; ++level) {
        const QString name = QStringLiteral("level-%1-start").arg(level);
        if (hasAttribute(attributes, name))
            listAttributes_->setObjectForKey(pf::num(attribute(attributes, name).toInt()), kListStartAt(level));
    }
    state_ = InList;
    return true;
}

bool VXTarsinXMLStringDecoder::startParagraph(VXXMLParser* parser, pf::Dictionary* attributes)
{
    paragraphStart_ = string_->length();
    paragraphTerminator_ = u'\r';
    paragraphAttributes_ = pf::MutableDictionary::create();
    if (!(flags_ & VXStringCodingNoStyles)) {
        pf::Object* style = nullptr;
        if (!resolveStyle<VXParagraphStyle>(parser, attributes, true, &style))
            return false;
        paragraphAttributes_->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    }
    VXParagraphDirection* direction = hasAttribute(attributes, QStringLiteral("dir"))
                                          ? VXParagraphDirection::instanceWithXMLValue(attribute(attributes, QStringLiteral("dir")))
                                          : VXParagraphDirection::leftToRight();
    paragraphAttributes_->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    if (!mergeOverrides(parser, attributes, paragraphAttributes_.get()))
        return false;
    if (inList_ && hasAttribute(attributes, QStringLiteral("list-level")))
        paragraphAttributes_->setObjectForKey(
            pf::Ref<pf::Object>(VXListLevel::instanceWithXMLValue(attribute(attributes, QStringLiteral("list-level")))),
            kListLevel);
    state_ = InParagraph;
    return true;
}

bool VXTarsinXMLStringDecoder::startSpan(VXXMLParser* parser, pf::Dictionary* attributes)
{
    spanAttributes_ = pf::MutableDictionary::create();
    if (!(flags_ & VXStringCodingNoStyles)) {
        pf::Object* style = nullptr;
        if (!resolveStyle<VXCharacterStyle>(parser, attributes, true, &style))
            return false;
        spanAttributes_->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    }
    if (hasAttribute(attributes, QStringLiteral("var")))
        spanAttributes_->setObjectForKey(
            pf::Ref<pf::Object>(VXCharacterStyleVariation::instanceWithXMLValue(attribute(attributes, QStringLiteral("var")))),
            kCharacterStyleVariationKey);
    else if (!(flags_ & VXStringCodingExplicitVariations))
        spanAttributes_->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                         kCharacterStyleVariationKey);
    pf::Object* language = nullptr;
    if (!resolve(parser, attributes, QStringLiteral("lang"), &language))
        return false;
    if (pf::as<VXTextLanguage>(language))
        spanAttributes_->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    else if (language)
        VXLog_imp(1, "VXTarsinXMLStringDecoder: the language reference names a %s; dropped", language->className());
    if (hasAttribute(attributes, QStringLiteral("marker")))
        spanAttributes_->setObjectForKey(
            pf::Ref<pf::Object>(VXMarkerType::instanceWithXMLValue(attribute(attributes, QStringLiteral("marker")))), kMarkerKey);
    if (!mergeOverrides(parser, attributes, spanAttributes_.get()))
        return false;
    state_ = InSpan;
    return true;
}

bool VXTarsinXMLStringDecoder::startSpanElement(const QString& name, pf::Dictionary* attributes)
{
    if (char16_t c = plainInlineCharacter(name)) {
        appendWithSpanAttributes(QString(QChar(c)));
    } else if (char16_t base = secondarySelectionBase(name)) {
        const int index = attribute(attributes, QStringLiteral("aspect-index")).toInt();
        if (index > 0 && index < 16)
            appendWithSpanAttributes(QString(QChar(char16_t(base + index))));
    } else if (name == QLatin1String("document-variable")) {
        const int index = attribute(attributes, QStringLiteral("index")).toInt();
        if (index >= 1 && index <= 20)
            appendWithSpanAttributes(QString(QChar(char16_t(0xF800 - index))));
    } else if (name == QLatin1String("column-break")) {
        paragraphTerminator_ = 0xF503;
    } else if (name == QLatin1String("page-break")) {
        paragraphTerminator_ = 0x000C;
    }
    // Anything else (inline objects among them) is skipped; its text joins the span.
    return true;
}

bool VXTarsinXMLStringDecoder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                               pf::Dictionary* attributes)
{
    switch (state_) {
    case Outside:
        if (doesParagraphs()) {
            if (name == kParagraph)
                return startParagraph(parser, attributes);
            if (name == kList)
                return startList(parser, attributes);
        } else if (name == kSpan) {
            return startSpan(parser, attributes);
        }
        return true;
    case InList:
        return name == kParagraph ? startParagraph(parser, attributes) : true;
    case InParagraph:
        return name == kSpan ? startSpan(parser, attributes) : true;
    case InSpan:
        return startSpanElement(name, attributes);
    default:
        return true;
    }
}

void VXTarsinXMLStringDecoder::finishParagraph()
{
    // A paragraph that held no span ends with the default character style:
    // a terminator without one would be written back as a span without a
    // style reference, which does not read again.
    if (!(flags_ & VXStringCodingNoStyles) && !spanAttributes_->objectForKey(kCharacterStyleKey))
        supplyDefaultCharacterStyle(spanAttributes_.get());
    appendWithSpanAttributes(QString(QChar(paragraphTerminator_)));
    const uint64_t end = string_->length();
    string_->addAttributesRange(paragraphAttributes_.get(), pf::makeRange(paragraphStart_, end - paragraphStart_));
    state_ = inList_ ? InList : Outside;
}

void VXTarsinXMLStringDecoder::finishList()
{
    const uint64_t end = string_->length();
    if (end > listStart_)
        string_->addAttributesRange(listAttributes_.get(), pf::makeRange(listStart_, end - listStart_));
    inList_ = false;
    state_ = Outside;
}

bool VXTarsinXMLStringDecoder::parserDidEndElement(VXXMLParser*, const QString& name)
{
    if (state_ == InSpan && name == kSpan)
        state_ = doesParagraphs() ? InParagraph : Outside;
    else if (state_ == InParagraph && name == kParagraph)
        finishParagraph();
    else if (state_ == InList && name == kList)
        finishList();
    return true;
}

bool VXTarsinXMLStringDecoder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    // Text outside any span carries no attributes to give it; it is dropped.
    if (state_ == InSpan)
        appendWithSpanAttributes(filteredForIllegalCharacters(characters));
    return true;
}

void VXTarsinXMLStringDecoder::supplyDefaultCharacterStyle(pf::MutableDictionary* attributes) const
{
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    if (!(flags_ & VXStringCodingExplicitVariations) && !attributes->objectForKey(kCharacterStyleVariationKey))
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0)),
                                    kCharacterStyleVariationKey);
}

// The end character that an empty stored text reads as. With paragraphs and
// style references it is a paragraph of its own with the default styles:
// written back, a paragraph without a style reference would not read again.
pf::Ref<pf::AttributedString> VXTarsinXMLStringDecoder::emptyTextEnd() const
{
    if (!doesParagraphs() || (flags_ & VXStringCodingNoStyles))
        return pf::AttributedString::create(QString(QChar(0x0003)), pf::dynamicCast<pf::Dictionary>(spanAttributes_->copy()));
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    supplyDefaultCharacterStyle(attributes.get());
    return pf::AttributedString::create(QString(QChar(0x0003)), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

pf::Ref<pf::Object> VXTarsinXMLStringDecoder::makeObject(pf::Object*)
{
    if (!string_)
        reset();
    if (flags_ & VXStringCodingTerminateWithEOT) {
        const uint64_t length = string_->length();
        if (length > 0 && doesParagraphs()) {
            string_->replaceCharactersInRangeWithString(pf::makeRange(length - 1, 1), QString(QChar(0x0003)));
        } else {
            if (doesParagraphs())
                VXLog_imp(1, "%s empty string with 'doParagraphsAndLists' string", "-[VXTarsinXMLStringDecoder makeObject:]");
            string_->appendAttributedString(emptyTextEnd().get());
        }
        const pf::Range last = pf::makeRange(string_->length() - 1, 1);
        string_->removeAttributeRange(kCharacterDeletionKey, last);
        string_->removeAttributeRange(kCharacterInsertionKey, last);
    }
    pf::Ref<pf::Object> result = string_;
    reset();
    return result;
}


