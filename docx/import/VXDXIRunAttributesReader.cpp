/*
 * Gathers run property elements into a dictionary while parsing, then resolves that dictionary
 * over a base in a separate static step. Values that stand on their own are stored at once under
 * their final attribute key; font name, bold, italic, spacing and capitals wait under private
 * keys, as their outcome depends on the base. Resolving merges the final keys first, because the
 * waiting ones are worked out from the merged style, font and size. A nested reader of the same
 * type takes the properties inside a tracked change, so they stay apart from the current ones.
 */
#include "docx/import/VXDXIRunAttributesReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXIRevisions.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "typesetting/fonts/VXFontManager.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Number.h"

#include <cmath>

namespace {

// Raw values under these keys are read back by the resolve step and do not go into its result
// under these names.
const QString kFontNameKey = QStringLiteral("fontName");
const QString kBoldKey = QStringLiteral("bold");
const QString kItalicKey = QStringLiteral("italic");
const QString kSpacingKey = QStringLiteral("spacing");
const QString kSmallCapsKey = QStringLiteral("smallCaps");
const QString kCapsKey = QStringLiteral("caps");

// Picks the font in falling order: the family the run names, the font in the base, the font of the
// base's character style. Bold and italic are then applied to whichever was found. The base is
// dereferenced unchecked, so it must not be null; the resolve step passes its merged set, which
// lets a style named by the same run supply the font.
pf::Ref<VXCharacterFont> resolveFont(const pf::Dictionary* read, const pf::Dictionary* base)
{
    pf::Ref<VXCharacterFont> font;
    const QString name = pf::stringValue(read->objectForKey(kFontNameKey));
    if (!name.isEmpty()) {
        font = VXFontManager::fontManager()->getCharacterFontWithDOCXFontName(name);
        // A family this machine lacks stays the text's family, drawn in the
        // installed face fontconfig finds closest (a metric twin where there
        // is one), as a document naming a missing family is: set in the
        // default font instead, a serif letter comes in wider and longer,
        // and the name is lost when the document is saved.
        if (!font)
            font = VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(name), pf::str(QStringLiteral("Regular")), true);
    }
    // Reached without a font when the run sets just bold or italic, or names an empty family.
    if (!font)
        font = pf::Ref<VXCharacterFont>(pf::as<VXCharacterFont>(base->objectForKey(kCharacterMainFontKey)));
    if (!font) {
        if (auto* style = pf::as<VXCharacterStyle>(base->objectForKey(kCharacterStyleKey)))
            font = pf::Ref<VXCharacterFont>(pf::as<VXCharacterFont>(style->attributeForKeyVariation(kCharacterMainFontKey, 0)));
    }
    // With no font to convert, bold and italic have nothing to act on, and the caller leaves the
    // set's font entry alone.
    if (!font)
        return nullptr;
    // Presence is tested apart from the value: an explicit off must still turn a bold base
    // regular, while an absent key leaves its weight as it is.
    if (pf::Object* bold = read->objectForKey(kBoldKey))
        font = font->convertMakeBold(pf::boolValue(bold));
    if (pf::Object* italic = read->objectForKey(kItalicKey))
        font = font ? font->convertMakeItalic(pf::boolValue(italic)) : font;
    // May be null when a conversion gives no font; the caller then keeps the font already in the
    // merged set.
    return font;
}

} // namespace

// After this makeObject gives null until an element is read or the reader is attached again.
void VXDXIRunAttributesReader::clear() { objects_ = nullptr; }

void VXDXIRunAttributesReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // A fresh dictionary drops the values of the element read before, and makes an element without
    // children yield an empty set instead of null.
    objects_ = pf::MutableDictionary::create();
    parser->setDelegate(this);
}

pf::Ref<pf::Object> VXDXIRunAttributesReader::makeObject(VXDXIBuilderContext*)
{
    // The copy keeps what was handed out unaffected by elements read later.
    return objects_ ? objects_->copy() : nullptr;
}

bool VXDXIRunAttributesReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // The nested reader is complete once its element closes. If it yields nothing, an empty
    // dictionary is stored, and the change is then recorded with the base's attributes as its
    // originals.
    if (name == QLatin1String("w:rPrChange") && changeReader_ && objects_) {
        pf::Ref<pf::Object> before = changeReader_->makeObject(VXDXIContext(parser));
        objects_->setObjectForKey(before ? before : pf::Ref<pf::Object>(pf::Dictionary::create()), kDXIPropertiesChangeKey);
    }
    return true;
}

bool VXDXIRunAttributesReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                               pf::Dictionary* attributes)
{
    // Covers a start element that arrives after clear(), before the reader is attached again.
    if (!objects_)
        objects_ = pf::MutableDictionary::create();
    const QString val = VXDXIVal(attributes);
    auto set = [&](const QString& key, pf::Ref<pf::Object> value) { objects_->setObjectForKey(value, key); };
    if (name == QLatin1String("w:rPrChange")) {
        // The properties before a tracked change are kept apart from the
        // text's own, for the record of the change.
        set(kDXIPropertiesChangeAttributesKey, attributes ? attributes->copy() : pf::Dictionary::create());
        // Attaching makes the nested reader the parser's delegate; otherwise the old properties
        // would overwrite the current ones in objects_.
        VXDXIMade(changeReader_)->attachToParserAttributes(parser, attributes);
        return true;
    } else if (name == QLatin1String("w:ins") || name == QLatin1String("w:del")) {
        // A paragraph mark inserted or deleted.
        set(name == QLatin1String("w:ins") ? kDXIMarkInsertionKey : kDXIMarkDeletionKey,
            attributes ? attributes->copy() : pf::Dictionary::create());
    } else if (name == QLatin1String("w:rFonts")) {
        // A theme font wins over a family named beside it, as in the
        // word processors that write both; a theme that names no typeface
        // for it leaves the family named.
        const QString theme = VXDXIAttribute(attributes, QStringLiteral("w:asciiTheme"));
        // The context is needed for theme fonts alone, so it is not looked up when no theme is
        // named.
        VXDXIBuilderContext* context = theme.isEmpty() ? nullptr : VXDXIContext(parser);
        QString family = context ? context->themeFontFamily(theme) : QString();
        if (family.isEmpty())
            family = VXDXIAttribute(attributes, QStringLiteral("w:ascii"));
        // A null name stores nothing. An empty one is stored, but resolveFont passes over it, so
        // the base's font stays either way.
        if (!family.isNull())
            set(kFontNameKey, pf::str(family));
    } else if (name == QLatin1String("w:b")) {
        set(kBoldKey, pf::numBool(VXDXOnOffValue(val)));
    } else if (name == QLatin1String("w:i")) {
        set(kItalicKey, pf::numBool(VXDXOnOffValue(val)));
    } else if (name == QLatin1String("w:u")) {
        set(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(VXDXUnderlineLineTypeValue(val))));
    } else if (name == QLatin1String("w:strike")) {
        set(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(VXDXOnOffValue(val) ? 2 : 0)));
    } else if (name == QLatin1String("w:vertAlign")) {
        set(kCharacterSupersubKey, pf::Ref<pf::Object>(VXSupersubType::supersubWithValue(VXDXSupersubValue(val))));
    } else if (name == QLatin1String("w:color")) {
        set(kCharacterColorKey, VXDXColorValue(val, VXColor::blackColor()));
    } else if (name == QLatin1String("w:sz")) {
        // Sizes come in half points: 21 gives 10.5.
        const int64_t halfPoints = VXDXIntegerValue(val);
        if (halfPoints > 0)   // a size of 0 would leave the text without height
            set(kCharacterMainSizeKey, pf::numDouble(double(float(halfPoints) * 0.5f)));
    } else if (name == QLatin1String("w:highlight")) {
        // A value without a colour still writes fill type 0, which switches off a highlight coming
        // from the base.
        pf::Ref<VXColor> colour = VXDXHighlightColorValue(val);
        if (colour)
            set(kCharacterBackgroundColorKey, colour);
        set(kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(colour ? 1 : 0)));
    } else if (name == QLatin1String("w:rStyle")) {
        // An ID that is unknown or belongs to another kind of style is passed over, leaving the
        // base's character style in place.
        if (VXDXIBuilderContext* context = VXDXIContext(parser))
            if (auto* style = dynamic_cast<VXCharacterStyle*>(context->styleForID(val)))
                set(kCharacterStyleKey, pf::Ref<pf::Object>(style));
    } else if (name == QLatin1String("w:spacing")) {
        set(kSpacingKey, pf::numLongLong(VXDXIntegerValue(val)));
    } else if (name == QLatin1String("w:smallCaps")) {
        set(kSmallCapsKey, pf::numBool(VXDXOnOffValue(val)));
    } else if (name == QLatin1String("w:caps")) {
        set(kCapsKey, pf::numBool(VXDXOnOffValue(val)));
    }
    return VXDXIReader::parserDidStartElementAttributes(parser, name, attributes);
}

pf::Ref<pf::Dictionary> VXDXIRunAttributesReader::resolveReadAttributesWithBaseAttributes(const pf::Dictionary* read,
                                                                                          const pf::Dictionary* base)
{
    // Work is done on a copy, so the base can be shared between runs. A null base starts from an
    // empty set.
    pf::Ref<pf::MutableDictionary> result = base ? base->mutableCopy() : pf::MutableDictionary::create();
    if (!read)
        return pf::dynamicCast<pf::Dictionary>(result->copy());
    // This has to come before the steps below: they read style, font and size from the result,
    // where the run's own values have by now replaced the base's.
    for (const QString& key : allCharacterAttributeKeys())
        if (pf::Object* value = read->objectForKey(key))
            result->setObjectForKey(pf::Ref<pf::Object>(value), key);
    if (read->containsKey(kFontNameKey) || read->containsKey(kBoldKey) || read->containsKey(kItalicKey))
        if (pf::Ref<VXCharacterFont> font = resolveFont(read, result.get()))
            result->setObjectForKey(font, kCharacterMainFontKey);
    if (pf::Object* spacing = read->objectForKey(kSpacingKey)) {
        // The size set by the same run counts here, since it is already merged; the style's size
        // is the fallback.
        double size = pf::doubleValue(result->objectForKey(kCharacterMainSizeKey));
        if (size <= 0)
            if (auto* style = pf::as<VXCharacterStyle>(result->objectForKey(kCharacterStyleKey)))
                size = pf::doubleValue(style->mainFontSizeInVariation(0));
        // Thousandths of the font size; a size of 0 gives no tracking.
        if (size > 0)
            result->setObjectForKey(pf::numLongLong(std::llround(double(pf::integerValue(spacing)) / 20.0 / size * 1000)),
                                    kCharacterTrackingKey);
    }
    pf::Object* caps = read->objectForKey(kCapsKey);
    pf::Object* smallCaps = read->objectForKey(kSmallCapsKey);
    if (caps || smallCaps) {
        bool flag = false;
        int32_t kind = 0;
        // When both are given, capitals that are on win with kind 1; capitals that are off leave
        // the choice to small capitals. So caps off with smallCaps on gives kind 2.
        if (caps && !smallCaps) {
            flag = pf::boolValue(caps);
            kind = 1;
        } else if (smallCaps && !caps) {
            flag = pf::boolValue(smallCaps);
            kind = 2;
        } else if (pf::boolValue(caps)) {
            flag = true;
            kind = 1;
        } else {
            flag = pf::boolValue(smallCaps);
            kind = 2;
        }
        if (flag)
            result->setObjectForKey(pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(kind)), kCharacterCaseTypeKey);
        else if (base) {
            // An explicit off is written only where the base resolves to some casing that it must
            // cancel; otherwise the set gains no needless entry.
            auto* baseCase = pf::as<VXEnum>(resolveCharacterAttribute(base, kCharacterCaseTypeKey));
            if (baseCase && baseCase->value() != 0)
                result->setObjectForKey(pf::Ref<pf::Object>(VXCaseType::caseTypeWithValue(0)), kCharacterCaseTypeKey);
        }
    }
    return pf::dynamicCast<pf::Dictionary>(result->copy());
}
