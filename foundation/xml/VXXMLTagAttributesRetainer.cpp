/*
 * Turns the attributes of one element into an object: the map itself, a number or a boxed size.
 * Attaching keeps the attributes and makes the builder the parser's delegate; its callbacks let
 * children and text pass unread. makeObject then uses up the kept map, so one attach serves one
 * makeObject. The size builder also writes a size back out as the same two attributes.
 */
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLScalarText.h"
#include "foundation/records/VXValueBoxing.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <array>

namespace {

// The numbers most elements hold, made once.
struct NumberCache {
    std::array<pf::Ref<pf::Number>, 10> digits;
    NumberCache()
    {
        for (int i = 0; i < 10; ++i)
            digits[size_t(i)] = pf::Number::withInt(i);
    }
};

const NumberCache& numberCache()
{
    // Built on first use; the language runs this initialisation once even when several threads
    // arrive together.
    static const NumberCache cache;
    return cache;
}

pf::Ref<pf::Number> numberFromText(const QString& value)
{
    const NumberCache& cache = numberCache();
    // The length finds the shared numbers without trimming or lower-casing: "7" gives digit 7,
    // while an empty text or a lone "x" gives 0. "-5" and "1.5" match no word and go on to the
    // general reading below.
    switch (value.size()) {
    case 0:
        return cache.digits[0];
    case 1: {
        const char16_t c = value.at(0).unicode();
        return (c >= u'0' && c <= u'9') ? cache.digits[size_t(c - u'0')] : cache.digits[0];
    }
    case 2:
        if (value.compare(VXXMLNo, Qt::CaseInsensitive) == 0)
            return pf::Number::no();
        break;
    case 3:
        if (value.compare(VXXMLYes, Qt::CaseInsensitive) == 0)
            return pf::Number::yes();
        break;
    default:
        break;
    }
    // Padded words get here because of their length: " YES " has five characters and still becomes
    // yes.
    const QString text = value.trimmed().toLower();
    if (text == VXXMLYes)
        return pf::Number::yes();
    if (text == VXXMLNo)
        return pf::Number::no();
    if (text.contains(QLatin1Char('.')))
        return pf::Number::withFloat(float(vxfloatValue(text)));
    return pf::Number::withInt(VXXMLIntValue(text));
}

} // namespace

void VXXMLTagAttributesRetainer::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    dictionary_ = VXXMLKeptAttributes(attributes);
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXXMLTagAttributesRetainer::makeObject(pf::Object*)
{
    // Empties the builder, so that a later element never adds to or returns the map handed out
    // here.
    pf::Ref<pf::Dictionary> dictionary = std::exchange(dictionary_, nullptr);
    return dictionary ? dictionary : pf::Dictionary::create();
}

pf::Ref<VXXMLNSNumberBuilder> VXXMLNSNumberBuilder::builder()
{
    static thread_local const pf::Ref<VXXMLNSNumberBuilder> shared = pf::make<VXXMLNSNumberBuilder>();
    return shared;
}

pf::Ref<pf::Object> VXXMLNSNumberBuilder::makeObject(pf::Object*)
{
    if (!dictionary_)
        return numberCache().digits[0];
    const QString value = pf::stringValue(dictionary_->objectForKey(VXXMLValue));
    // The builder is shared by its thread, so a map left here would outlive its element.
    dictionary_ = nullptr;
    return numberFromText(value);
}

pf::Ref<pf::Object> VXXMLCGSizeBuilderAndEncoder::makeObject(pf::Object*)
{
    pf::Ref<pf::Dictionary> attributes = std::exchange(dictionary_, nullptr);
    // Without attributes both sides are 0.0, so the result is still a boxed size.
    auto dimension = [&](const char* name) {
        return attributes ? vxfloatValue(pf::stringValue(attributes->objectForKey(name))) : 0.0;
    };
    return vx_valueWithCGSize(pf::Size{dimension("width"), dimension("height")});
}

void VXXMLCGSizeBuilderAndEncoder::encodeObjectWithTagToEncoder(const pf::Object* object, const QString& tag,
                                                                VXXMLEncoder* encoder)
{
    const pf::Size size = vx_CGSizeValue(object);
    encoder->startChildWithTag(tag);
    encoder->addAttributeFloatValue(QStringLiteral("width"), size.width);
    encoder->addAttributeFloatValue(QStringLiteral("height"), size.height);
    encoder->endChild();
}
