/*
 * Turns the section properties of a document into two sets of overrides, one for pages and one for
 * the section's columns. Attaching clears the state, and each child element then adds to the set
 * it concerns. The two getters start from a copy of the context's defaults and lay the read values
 * on top; for pages, headers and footers of the previous section come in between. Lengths arrive
 * in twentieths of a point and are stored in points. Header and footer texts are not parsed here
 * but fetched from the context by relationship ID.
 */
#include "docx/import/VXDXISectionAttributesReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Null.h"
#include "pf/Number.h"

namespace {

// Keys are spelled for odd pages; stringByConvertingSpreadPartAttributeToPageType derives those of
// the other page types from them.
const QString kOddHeaderText = QStringLiteral("oddHeaderTextOverride");
const QString kOddHeaderVisible = QStringLiteral("oddHeaderVisibleOverride");
const QString kOddAutoHeaderHeight = QStringLiteral("oddAutoHeaderHeightOverride");
const QString kOddHeaderHeight = QStringLiteral("oddHeaderHeightOverride");
const QString kOddFooterText = QStringLiteral("oddFooterTextOverride");
const QString kOddFooterVisible = QStringLiteral("oddFooterVisibleOverride");
const QString kOddAutoFooterHeight = QStringLiteral("oddAutoFooterHeightOverride");
const QString kOddFooterHeight = QStringLiteral("oddFooterHeightOverride");

// Page types of header and footer keys: 0 first page, 1 odd, 2 even.
int pageTypeOf(const QString& type)
{
    if (type == QLatin1String("first"))
        return 0;
    if (type == QLatin1String("even"))
        return 2;
    // A missing or unknown type counts as odd, the running header or footer.
    return 1;
}

} // namespace

void VXDXISectionAttributesReader::clear()
{
    sectionType_ = 0;
    titlePage_ = false;
    // Null means that nothing was read; the setters create each dictionary at its first value.
    pageAttributes_ = nullptr;
    sectionAttributes_ = nullptr;
    pageSize_ = {595, 842};
}

void VXDXISectionAttributesReader::attachToParser(VXXMLParser* parser)
{
    // The reader is used for one section after another, so leftovers such as a title page flag or
    // margins would otherwise pass into the next.
    clear();
    parser->setDelegate(this);
}

void VXDXISectionAttributesReader::setPageAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (!pageAttributes_)
        pageAttributes_ = pf::MutableDictionary::create();
    pageAttributes_->setObjectForKey(value, key);
}

void VXDXISectionAttributesReader::setSectionAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    if (!sectionAttributes_)
        sectionAttributes_ = pf::MutableDictionary::create();
    sectionAttributes_->setObjectForKey(value, key);
}

// Gives what has been read so far, or the defaults. Page size and page margins are stored in one
// object under one key, so each element must change the current object rather than start anew;
// thus they can come in either order without undoing each other.
pf::Ref<VXPageMarginsAndOrientation> VXDXISectionAttributesReader::marginsAndOrientation() const
{
    if (pageAttributes_)
        if (auto* margins = pf::as<VXPageMarginsAndOrientation>(pageAttributes_->objectForKey(kMarginsAndOrientationOverride)))
            return pf::Ref<VXPageMarginsAndOrientation>(margins);
    return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

pf::Ref<pf::MutableDictionary> VXDXISectionAttributesReader::sectionAttributes(VXDXIBuilderContext* context) const
{
    pf::Ref<pf::MutableDictionary> result = context ? context->defaultSectionAttributes()->mutableCopy()
                                                    : pf::MutableDictionary::create();
    // Values the section names replace the defaults, and the rest of the defaults stay.
    if (sectionAttributes_)
        result->addEntriesFromDictionary(sectionAttributes_.get());
    return result;
}

pf::Ref<pf::MutableDictionary> VXDXISectionAttributesReader::pageAttributesLastPageAttributes(
    VXDXIBuilderContext* context, const pf::Dictionary* lastPageAttributes) const
{
    // Layers go from weakest to strongest: defaults, what the previous section hands on, then this
    // section's own values. Changing the order would let an inherited header hide one that this
    // section names.
    pf::Ref<pf::MutableDictionary> result = context ? context->defaultPageAttributes()->mutableCopy()
                                                    : pf::MutableDictionary::create();
    if (lastPageAttributes && !lastPageAttributes->isEmpty()) {
        // A section without a header or footer of a kind (first page, odd,
        // even) keeps the one before it of that kind, headers and footers
        // alike.
        for (const QString& key : {kOddHeaderText, kOddHeaderVisible, kOddAutoHeaderHeight, kOddHeaderHeight, kOddFooterText,
                                   kOddFooterVisible, kOddAutoFooterHeight, kOddFooterHeight})
            for (int pageType = 0; pageType <= 2; ++pageType) {
                // Eight keys over three page types make 24 lookups. Only header and footer entries
                // are handed on; margins and orientation of the previous section are not.
                const QString converted = stringByConvertingSpreadPartAttributeToPageType(key, pageType);
                // A value the previous section lacks leaves the default untouched.
                if (pf::Object* value = lastPageAttributes->objectForKey(converted))
                    result->setObjectForKey(pf::Ref<pf::Object>(value), converted);
            }
    }
    if (pageAttributes_)
        result->addEntriesFromDictionary(pageAttributes_.get());
    // Only a section that asks for a title page shows its first-page
    // hooters, on its first page; every other page, and every page of a
    // section that does not ask, shows the running ones.
    result->setObjectForKey(pf::Ref<pf::Object>(titlePage_ ? VXBool::yes() : VXBool::no()), kDifferentFirstPageOverride);
    // The set is a new one, so the caller may change it without touching the reader or the
    // defaults.
    return result;
}

// Stores text, visibility and automatic height for the one page type the reference names. The
// result is false when the context has no entry for the ID, and the start handler then returns
// false as well.
bool VXDXISectionAttributesReader::readHooterReference(VXXMLParser* parser, pf::Dictionary* attributes, bool header)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    const int pageType = pageTypeOf(VXDXIAttribute(attributes, QStringLiteral("w:type")));
    pf::Ref<pf::Object> text =
        context ? context->hooterStringWithID(VXDXIAttribute(attributes, QStringLiteral("r:id"))) : nullptr;
    if (!text)
        return false;
    auto key = [&](const QString& odd) { return stringByConvertingSpreadPartAttributeToPageType(odd, pageType); };
    const QString& visible = header ? kOddHeaderVisible : kOddFooterVisible;
    // A null object, unlike a null pointer, is an entry that exists but has no text. The header or
    // footer is marked hidden, which overrides the visibility handed on from the previous section.
    if (pf::isNull(text.get())) {
        setPageAttributeForKey(pf::Ref<pf::Object>(VXBool::no()), key(visible));
        return true;
    }
    setPageAttributeForKey(text, key(header ? kOddHeaderText : kOddFooterText));
    setPageAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), key(visible));
    setPageAttributeForKey(pf::Ref<pf::Object>(VXBool::yes()), key(header ? kOddAutoHeaderHeight : kOddAutoFooterHeight));
    return true;
}

bool VXDXISectionAttributesReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                                   pf::Dictionary* attributes)
{
    auto integer = [&](const char* attribute) {
        return VXDXIntegerValue(VXDXIAttribute(attributes, QString::fromLatin1(attribute)));
    };
    // Tells an absent attribute from one given as 0, so that absent ones leave the defaults in
    // force.
    auto has = [&](const char* attribute) { return attributes && attributes->containsKey(QString::fromLatin1(attribute)); };
    // The dummy reader is attached for the old properties, as reading them here would overwrite
    // the current ones.
    if (name == QLatin1String("w:sectPrChange")) {
        // The section as it was before a tracked change.
        VXDXIMade(dummyReader_)->attachToParser(parser);
    } else if (name == QLatin1String("w:titlePg")) {
        titlePage_ = VXDXOnOffValue(VXDXIVal(attributes));
    } else if (name == QLatin1String("w:type")) {
        sectionType_ = dxSectionTypeValue(VXDXIVal(attributes));
    } else if (name == QLatin1String("w:pgSz")) {
        // A size of 11906 by 16838 becomes 595.3 by 841.9 points. Orientation follows from the two
        // lengths alone: wider than high is landscape, and a square page is not.
        const double width = double(integer("w:w")) / 20, height = double(integer("w:h")) / 20;
        setPageAttributeForKey(marginsAndOrientation()->marginsAndOrierntationBySettingLandscapeOrientation(width > height),
                               kMarginsAndOrientationOverride);
        pageSize_ = {width, height};
    } else if (name == QLatin1String("w:pgMar")) {
        // The margins go in as top, left, bottom, right; 1440 becomes 72 points.
        const VXPageMargins margins = VXPageMarginsMake(false, double(integer("w:top")) / 20, double(integer("w:left")) / 20,
                                                        double(integer("w:bottom")) / 20, double(integer("w:right")) / 20);
        setPageAttributeForKey(marginsAndOrientation()->marginsAndOrierntationBySettingPageMargins(margins),
                               kMarginsAndOrientationOverride);
        // Both distances are divided by 20 as well: 708 becomes 35.4 points.
        setPageAttributeForKey(VXFloat::floatWithNumber(double(integer("w:header")) / 20), kOddHeaderHeight);
        setPageAttributeForKey(VXFloat::floatWithNumber(double(integer("w:footer")) / 20), kOddFooterHeight);
    } else if (name == QLatin1String("w:cols")) {
        if (has("w:num"))
            setSectionAttributeForKey(pf::numLongLong(integer("w:num")), kColumnCountOverride);
        if (has("w:space"))
            setSectionAttributeForKey(VXFloat::floatWithNumber(double(integer("w:space")) / 20), kColumnGutterWidthOverride);
        if (has("w:sep")) {
            const QString separator = VXDXIAttribute(attributes, QStringLiteral("w:sep"));
            // These two spellings switch the line on, which then needs type, colour and width
            // together. Another value writes type 0 alone, enough to cancel a line set in the
            // defaults.
            if (separator == QLatin1String("true") || separator == QLatin1String("1")) {
                setSectionAttributeForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(1)), kColumnGutterLineTypeOverride);
                setSectionAttributeForKey(pf::Ref<pf::Object>(VXColor::blackColor()), kColumnGutterLineColorOverride);
                setSectionAttributeForKey(VXFloat::floatWithNumber(1.0), kColumnGutterLineWidthOverride);
            } else {
                setSectionAttributeForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(0)), kColumnGutterLineTypeOverride);
            }
        }
    } else if (name == QLatin1String("w:bidi")) {
        // Off is written out as 0, so it also overrides an order given by the defaults.
        setSectionAttributeForKey(pf::Ref<pf::Object>(VXColumnOrder::columnOrderWithValue(VXDXOnOffValue(VXDXIVal(attributes)) ? 1 : 0)),
                                  kColumnOrderKey);
    } else if (name == QLatin1String("w:headerReference") || name == QLatin1String("w:footerReference")) {
        // A reference that cannot be resolved ends the handler here, before the base class sees
        // the element.
        if (!readHooterReference(parser, attributes, name == QLatin1String("w:headerReference")))
            return false;
    }
    // Elements without a branch above store nothing and are just passed on to the base class.
    return VXDXIReader::parserDidStartElementAttributes(parser, name, attributes);
}
