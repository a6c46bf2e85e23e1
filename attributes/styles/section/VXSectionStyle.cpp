/*
 * Implements the section style: its column, gutter, background and line-numbering values, and the
 * ways they are changed, compared and stored. Setters compare before they store and mark the
 * rendering as changed only when a value is replaced; overrides and applyStyle go through them for
 * that reason. The override methods translate between attribute keys and fields. In XML the style
 * is written once as a pooled object and referred to elsewhere, while an older archive form is
 * read strictly in sequence. Both readers take missing values from the defaults and pass the
 * finished style through VXStyleApplyStyleContext.
 */
#include "attributes/styles/section/VXSectionStyle.h"

#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Array.h"
#include "pf/Format.h"
#include "pf/String.h"

namespace {

// These tags belong to the stored form and must agree between the encoder, the decoder and the
// table in pooledObjectXMLBuilder. They are separate from the override keys used by
// attributeForKey, which name the same values inside attribute dictionaries.
const QString kColumnCount = QStringLiteral("column-count");
const QString kBalanceColumns = QStringLiteral("balance-columns");
const QString kGutterWidth = QStringLiteral("gutter-width");
const QString kGutterLineType = QStringLiteral("gutter-line-type");
const QString kGutterLineColor = QStringLiteral("gutter-line-color");
const QString kGutterLineWidth = QStringLiteral("gutter-line-width");
const QString kGutterLineTop = QStringLiteral("gutter-line-top");
const QString kGutterLineBottom = QStringLiteral("gutter-line-bottom");
const QString kSectionStyleBackgroundColor = QStringLiteral("background-color");
const QString kSpaceAboveColumn = QStringLiteral("space-above-column");
const QString kLineNumberingTag = QStringLiteral("line-numbering");

// A missing object and one of the wrong class are handled alike: the field takes the fallback, and
// decoding goes on.
template <class T> pf::Ref<T> decodedOr(VXXMLDecoder* decoder, const QString& key, const pf::Ref<T>& fallback)
{
    if (auto* value = pf::as<T>(decoder->decodeObjectForKey(key)))
        return pf::Ref<T>(value);
    return fallback;
}

} // namespace

// The values are stored directly rather than through the setters, so construction does not mark
// the rendering as changed.
VXSectionStyle::VXSectionStyle(const QString& name, const QString& styleID, Values values)
    : VXBracketedStyle(name, styleID), values_(std::move(values))
{
}

VXSectionStyle::Values VXSectionStyle::defaultValues()
{
    Values v;
    v.columnCount = pf::num(1);
    v.balanceColumns = VXBool::yes();
    v.gutterWidth = VXFloat::floatWithNumber(11.0);
    v.gutterLineType = VXStrokeType::strokeTypeWithValue(0);
    v.gutterLineColor = VXColor::blackColor();
    v.gutterLineWidth = VXFloat::floatWithNumber(1.0);
    v.gutterLineTopDistance = VXFloat::zero();
    v.gutterLineBottomDistance = VXFloat::zero();
    v.backgroundColor = VXBackgroundColor::clearColor();
    v.spaceAboveColumn = VXFloat::floatWithNumber(0.0);
    // The absence of line numbering is represented by an object, not by null, so a new style has
    // every field filled.
    v.lineNumbering = VXLineNumbering::noLineNumbering();
    return v;
}

// Each call generates a new ID, so two styles made with the same name are still distinct.
pf::Ref<VXSectionStyle> VXSectionStyle::initWithSectionStyleName(const QString& name)
{
    return initWithNameStyleIDValues(name, generateUniqueStyleID(), defaultValues());
}

// Copies a style under the same name. With uniqueID true the copy gets an ID of its own; with
// false it carries the ID of the original. The value objects are shared, but a setter swaps a
// reference instead of altering the object, so later changes to one style do not reach the other.
// The style passed in must not be null.
pf::Ref<VXSectionStyle> VXSectionStyle::initWithSectionStyleUniqueID(const VXSectionStyle* style, bool uniqueID)
{
    return initWithNameStyleIDValues(style->styleName(), uniqueID ? generateUniqueStyleID() : style->styleID(),
                                     style->values_);
}

// Made on the first call and kept until the program ends, which also fixes its localized name and
// ID for that time. The pointer is borrowed, and a setter called through it changes the default
// for all callers.
VXSectionStyle* VXSectionStyle::defaultSectionStyle()
{
    static const pf::Ref<VXSectionStyle> shared = initWithSectionStyleName(VXLocalizedString("Default Section Style"));
    return shared.get();
}

// Compares addresses only. Setting a gutter width of 11 over another object that also holds 11
// replaces the reference and marks a change, although the number is the same.
template <class T> void VXSectionStyle::storeIfNotSameObject(pf::Ref<T>& field, T* value)
{
    if (field.get() == value)
        return;
    field = pf::Ref<T>(value);
    // The mark comes after the store, so anything that reads the field in response finds the new
    // value.
    markRenderingChanged();
}

// Compares by value, so an equal object is discarded and the old one kept. Setting the column
// count to 1 on a new style, whose count is already 1, does nothing.
template <class T> void VXSectionStyle::storeIfNotEqual(pf::Ref<T>& field, T* value)
{
    if (pf::isEqual(field.get(), value))
        return;
    field = pf::Ref<T>(value);
    markRenderingChanged();
}

// The choice of helper decides what counts as a change. The column count, both colours, the space
// above the columns and the line numbering are compared by value; the remaining fields by address.
void VXSectionStyle::setColumnCount(pf::Number* value) { storeIfNotEqual(values_.columnCount, value); }
void VXSectionStyle::setBalanceColumns(VXBool* value) { storeIfNotSameObject(values_.balanceColumns, value); }
void VXSectionStyle::setGutterWidth(VXFloat* value) { storeIfNotSameObject(values_.gutterWidth, value); }
void VXSectionStyle::setGutterLineType(VXStrokeType* value) { storeIfNotSameObject(values_.gutterLineType, value); }
void VXSectionStyle::setGutterLineColor(VXColor* value) { storeIfNotEqual(values_.gutterLineColor, value); }
void VXSectionStyle::setGutterLineWidth(VXFloat* value) { storeIfNotSameObject(values_.gutterLineWidth, value); }
void VXSectionStyle::setGutterLineTopDistance(VXFloat* value) { storeIfNotSameObject(values_.gutterLineTopDistance, value); }
void VXSectionStyle::setGutterLineBottomDistance(VXFloat* value)
{
    storeIfNotSameObject(values_.gutterLineBottomDistance, value);
}
void VXSectionStyle::setBackgroundColor(VXBackgroundColor* value) { storeIfNotEqual(values_.backgroundColor, value); }
void VXSectionStyle::setSpaceAboveColumn(VXFloat* value) { storeIfNotEqual(values_.spaceAboveColumn, value); }
void VXSectionStyle::setLineNumbering(VXLineNumbering* value) { storeIfNotEqual(values_.lineNumbering, value); }

// Gives the field that an override key stands for, as a borrowed pointer. The chain has to cover
// the same keys as applyOverrideForKey: a key handled only there could be set but would read back
// as null, and its overrides would not be recognised as redundant.
pf::Object* VXSectionStyle::attributeForKey(const QString& key) const
{
    if (key == kColumnCountOverride)
        return columnCount();
    if (key == kBalanceColumnOverride)
        return balanceColumns();
    if (key == kColumnGutterWidthOverride)
        return gutterWidth();
    if (key == kColumnGutterLineTypeOverride)
        return gutterLineType();
    if (key == kColumnGutterLineColorOverride)
        return gutterLineColor();
    if (key == kColumnGutterLineWidthOverride)
        return gutterLineWidth();
    if (key == kColumnGutterLineTopDistanceOverride)
        return gutterLineTopDistance();
    if (key == kColumnGutterLineBottomDistanceOverride)
        return gutterLineBottomDistance();
    if (key == kColumnBackColorOverride)
        return backgroundColor();
    if (key == kSpaceAboveColumns)
        return spaceAboveColumn();
    if (key == kLineNumbering)
        return lineNumbering();
    return nullptr;
}

// The counterpart of attributeForKey. It goes through the setters, so an override that changes
// nothing causes no mark. A key outside the chain is ignored without any sign to the caller.
void VXSectionStyle::applyOverrideForKey(pf::Object* value, const QString& key)
{
    if (key == kColumnCountOverride)
        setColumnCount(pf::as<pf::Number>(value));
    else if (key == kBalanceColumnOverride)
        setBalanceColumns(pf::as<VXBool>(value));
    else if (key == kColumnGutterWidthOverride)
        setGutterWidth(pf::as<VXFloat>(value));
    else if (key == kColumnGutterLineTypeOverride)
        setGutterLineType(pf::as<VXStrokeType>(value));
    else if (key == kColumnGutterLineColorOverride)
        setGutterLineColor(pf::as<VXColor>(value));
    else if (key == kColumnGutterLineWidthOverride)
        setGutterLineWidth(pf::as<VXFloat>(value));
    else if (key == kColumnGutterLineTopDistanceOverride)
        setGutterLineTopDistance(pf::as<VXFloat>(value));
    else if (key == kColumnGutterLineBottomDistanceOverride)
        setGutterLineBottomDistance(pf::as<VXFloat>(value));
    else if (key == kColumnBackColorOverride)
        setBackgroundColor(pf::as<VXBackgroundColor>(value));
    else if (key == kSpaceAboveColumns)
        setSpaceAboveColumn(pf::as<VXFloat>(value));
    else if (key == kLineNumbering)
        setLineNumbering(pf::as<VXLineNumbering>(value));
}

void VXSectionStyle::applySectionOverridesFromDictionaryForceNotification(const pf::Dictionary* overrides, bool force)
{
    if (overrides) {
        // The loop runs over the known section keys rather than the dictionary's entries, so a
        // dictionary that also holds character or paragraph attributes can be passed in. A key
        // without a value leaves its field alone.
        for (const QString& key : allSectionOverrideKeys()) {
            if (pf::Object* value = overrides->objectForKey(key))
                applyOverrideForKey(value, key);
        }
    }
    // This mark is added to those of the setters: two overrides that change fields, with force
    // set, give three marks. Force also works with a null dictionary or one that changes nothing.
    if (force)
        markRenderingChanged();
}

// Finds the overrides that repeat what this style already says and so can be removed without
// altering the outcome. Null attributes give an empty array, not null.
pf::Ref<pf::Array> VXSectionStyle::collectRedundentOverrideKeys(const pf::Dictionary* attributes) const
{
    auto keys = pf::MutableArray::create();
    if (!attributes)
        return keys;
    for (const QString& key : allSectionOverrideKeys()) {
        pf::Object* value = attributes->objectForKey(key);
        if (!value)
            continue;
        // The background is checked with its own comparison, and only when the value really is a
        // background colour; one of another class is not redundant. The other keys use isEqual
        // against the current field. On a default style, overrides of column count 1 and gutter
        // width 20 yield just the column count key, because the gutter width is 11.
        const bool redundant = key == kColumnBackColorOverride
                                   ? pf::as<VXBackgroundColor>(value)
                                         && pf::as<VXBackgroundColor>(value)->isEqualToBackgroundColor(backgroundColor())
                                   : value->isEqual(attributeForKey(key));
        if (redundant)
            keys->addObject(pf::str(key));
    }
    return keys;
}

// The wrappers below pass the result of a dynamic_cast, so a style of another kind arrives as null
// and gives false. The flags make it possible to ask whether two styles look alike even though
// they have different names or IDs.
bool VXSectionStyle::isEqualToSectionStyleIgnoreNameIgnoreID(const VXSectionStyle* other, bool ignoreName,
                                                             bool ignoreID) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    if (!namesAndIDsMatch(other, ignoreName, ignoreID))
        return false;
    const Values& a = values_;
    const Values& b = other->values_;
    // The first test accepts the same object and also two nulls. The second needs a background on
    // this side, because the comparison is called on it.
    const bool backgroundsEqual = a.backgroundColor == b.backgroundColor
                                  || (a.backgroundColor && a.backgroundColor->isEqualToBackgroundColor(b.backgroundColor.get()));
    // The gutter distances are compared by value here but by address in their setters, so a setter
    // may mark a change and still leave the style equal to what it was. ignoreID is handed on to
    // the line numbering, so that IDs nested in it are judged by the same rule.
    return pf::isEqual(a.columnCount.get(), b.columnCount.get()) && a.balanceColumns == b.balanceColumns
           && pf::isEqual(a.gutterWidth.get(), b.gutterWidth.get()) && a.gutterLineType == b.gutterLineType
           && pf::isEqual(a.gutterLineColor.get(), b.gutterLineColor.get())
           && pf::isEqual(a.gutterLineWidth.get(), b.gutterLineWidth.get())
           && pf::isEqual(a.gutterLineTopDistance.get(), b.gutterLineTopDistance.get())
           && pf::isEqual(a.gutterLineBottomDistance.get(), b.gutterLineBottomDistance.get()) && backgroundsEqual
           && pf::isEqual(a.spaceAboveColumn.get(), b.spaceAboveColumn.get())
           && VXObjectsOrNilsDeeplyEqual(a.lineNumbering.get(), b.lineNumbering.get(), ignoreID);
}

bool VXSectionStyle::isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const
{
    return isEqualToSectionStyleIgnoreNameIgnoreID(dynamic_cast<const VXSectionStyle*>(other), ignoreName, ignoreID);
}

// The name always counts in this comparison; the flag lifts only the ID.
bool VXSectionStyle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    return isEqualToSectionStyleIgnoreNameIgnoreID(dynamic_cast<const VXSectionStyle*>(other), false, ignoreStyleIDs);
}

// Makes this style a full match of the other, including name and ID, while the object itself stays
// the same for those who hold it. The result tells whether anything was taken over: false means
// another kind of style, null, or one that was already equal.
bool VXSectionStyle::applyStyle(const VXStyle* other)
{
    auto* o = dynamic_cast<const VXSectionStyle*>(other);
    if (!o || isEqualToSectionStyleIgnoreNameIgnoreID(o, false, false))
        return false;
    setStyleName(o->styleName());
    setStyleID(o->styleID());
    // The local copy holds references of its own. The raw pointers passed to the setters thus stay
    // valid even if the other style is changed while they run.
    const Values v = o->values_;
    // The fields are set one by one, not by assigning the whole record, so that only real
    // replacements mark the rendering as changed.
    setColumnCount(v.columnCount.get());
    setBalanceColumns(v.balanceColumns.get());
    setGutterWidth(v.gutterWidth.get());
    setGutterLineType(v.gutterLineType.get());
    setGutterLineColor(v.gutterLineColor.get());
    setGutterLineWidth(v.gutterLineWidth.get());
    setGutterLineTopDistance(v.gutterLineTopDistance.get());
    setGutterLineBottomDistance(v.gutterLineBottomDistance.get());
    setBackgroundColor(v.backgroundColor.get());
    setSpaceAboveColumn(v.spaceAboveColumn.get());
    setLineNumbering(v.lineNumbering.get());
    return true;
}

void VXSectionStyle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddStyleToStyleSet(styleSet, this);
}

QString VXSectionStyle::description() const
{
    return pf::Object::description() + pf::stringWithFormat("name: %@, ", styleName())
           + pf::stringWithFormat("id: %@, ", styleID())
           + pf::stringWithFormat("column count: %@", values_.columnCount.get());
}

// Writes the full content of the style for the pool; places that use the style hold a reference,
// as xmlBuilder shows. A field added here also needs a line in the decoder and in
// pooledObjectXMLBuilder, or it will not come back on loading.
void VXSectionStyle::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(styleName(), VXStyleNameTag);
    encoder->encodeStringWithTag(styleID(), VXStyleUniqueIDTag);
    encoder->encodeObjectWithTag(values_.columnCount.get(), kColumnCount);
    encoder->encodeObjectWithTag(values_.balanceColumns.get(), kBalanceColumns);
    encoder->encodeObjectWithTag(values_.gutterWidth.get(), kGutterWidth);
    encoder->encodeObjectWithTag(values_.gutterLineType.get(), kGutterLineType);
    encoder->encodeObjectWithTag(values_.gutterLineColor.get(), kGutterLineColor);
    encoder->encodeObjectWithTag(values_.gutterLineWidth.get(), kGutterLineWidth);
    encoder->encodeObjectWithTag(values_.gutterLineTopDistance.get(), kGutterLineTop);
    encoder->encodeObjectWithTag(values_.gutterLineBottomDistance.get(), kGutterLineBottom);
    encoder->encodeObjectWithTag(values_.backgroundColor.get(), kSectionStyleBackgroundColor);
    encoder->encodeObjectWithTag(values_.spaceAboveColumn.get(), kSpaceAboveColumn);
    encoder->encodeObjectWithTag(values_.lineNumbering.get(), kLineNumberingTag);
}

// A child that is missing takes the value of a new section style, so that
// every section style can be resolved by layout.
pf::Ref<pf::Object> VXSectionStyle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Each field falls back separately: a style with only "column-count" 3 gets three balanced
    // columns, a gutter of 11, a clear background and no line numbering.
    const Values d = defaultValues();
    Values v;
    v.columnCount = decodedOr(decoder, kColumnCount, d.columnCount);
    v.balanceColumns = decodedOr(decoder, kBalanceColumns, d.balanceColumns);
    v.gutterWidth = decodedOr(decoder, kGutterWidth, d.gutterWidth);
    v.gutterLineType = decodedOr(decoder, kGutterLineType, d.gutterLineType);
    v.gutterLineColor = decodedOr(decoder, kGutterLineColor, d.gutterLineColor);
    v.gutterLineWidth = decodedOr(decoder, kGutterLineWidth, d.gutterLineWidth);
    v.gutterLineTopDistance = decodedOr(decoder, kGutterLineTop, d.gutterLineTopDistance);
    v.gutterLineBottomDistance = decodedOr(decoder, kGutterLineBottom, d.gutterLineBottomDistance);
    v.backgroundColor = decodedOr(decoder, kSectionStyleBackgroundColor, d.backgroundColor);
    v.spaceAboveColumn = decodedOr(decoder, kSpaceAboveColumn, d.spaceAboveColumn);
    v.lineNumbering = decodedOr(decoder, kLineNumberingTag, d.lineNumbering);
    // Name and ID have no default from this class; they are passed on as decoded. The caller
    // receives what VXStyleApplyStyleContext returns, so work that must see the final style
    // belongs after that call.
    auto style = initWithNameStyleIDValues(VXStyleDecodedString(decoder, VXStyleNameTag),
                                           VXStyleDecodedString(decoder, VXStyleUniqueIDTag), std::move(v));
    return VXStyleApplyStyleContext(style);
}

// Unlike the line-numbering settings, this class fills the pool entries. The tag and prefix come
// from the shared table of style kinds, which keeps them the same wherever that table is used.
const VXXMLClass* VXSectionStyle::xmlClass()
{
    static const VXXMLClass c{"VXSectionStyle", &initWithVXXMLCoderAttributes, &xmlBuilder, &pooledObjectXMLBuilder,
                              VXStyleKindInfoFor(VXStyleKind::Section).pooledObjectTag,
                              VXStyleKindInfoFor(VXStyleKind::Section).pooledObjectPrefix};
    return &c;
}

// Built once and shared, since the table does not vary. The call to xmlClass during this setup
// does not come back here, because the descriptor stores only the function's address.
pf::Ref<VXXMLObjectBuilding> VXSectionStyle::pooledObjectXMLBuilder()
{
    static const pf::Ref<VXXMLObjectBuilding> builder = VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {VXStyleNameTag, VXXMLStringBuilder()},
                        {VXStyleUniqueIDTag, VXXMLStringBuilder()},
                        {kColumnCount, VXXMLNumberBuilder()},
                        {kBalanceColumns, VXXMLBuilderFor<VXBool>()},
                        {kGutterWidth, VXXMLBuilderFor<VXFloat>()},
                        {kGutterLineType, VXXMLBuilderFor<VXStrokeType>()},
                        {kGutterLineColor, VXXMLBuilderFor<VXColor>()},
                        {kGutterLineWidth, VXXMLBuilderFor<VXFloat>()},
                        {kGutterLineTop, VXXMLBuilderFor<VXFloat>()},
                        {kGutterLineBottom, VXXMLBuilderFor<VXFloat>()},
                        {kSectionStyleBackgroundColor, VXXMLBuilderFor<VXBackgroundColor>()},
                        {kSpaceAboveColumn, VXXMLBuilderFor<VXFloat>()},
                        {kLineNumberingTag, VXLineNumbering::xmlBuilder()},
                    });
    return builder;
}

// Where a style is used, the XML holds only a reference to the pooled object, so the ordinary
// builder resolves that reference and does not read the fields.
pf::Ref<VXXMLObjectBuilding> VXSectionStyle::xmlBuilder()
{
    return VXXMLPooledReferenceBuilder();
}

// Version 0 stored an eleventh object that is not used (it is passed over
// without being made); from version 1 it is the background, and the space
// above the columns follows. A missing value takes the default.
pf::Ref<pf::Object> VXSectionStyle::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The version has to be known before the fields are read, because it decides what the object
    // after the first ten means.
    const int64_t version = VXArchivedClassVersion(coder, "VXSectionStyle", 1);
    const QString name = VXDecodeStringObject(coder, "style name");
    const QString styleID = VXDecodeStringObject(coder, "style ID");
    const Values d = defaultValues();
    Values v;
    // The reader has no tags, so the order of these calls is the format itself. A missing or
    // unsuitable value takes the default, but its call must still be made to move on to the next
    // object.
    v.columnCount = VXDecodeObjectOfClassOr<pf::Number>(coder, "column count", d.columnCount);
    v.balanceColumns = VXDecodeObjectOfClassOr<VXBool>(coder, "balance", d.balanceColumns);
    v.gutterWidth = VXDecodeObjectOfClassOr<VXFloat>(coder, "gutter width", d.gutterWidth);
    v.gutterLineType = VXDecodeObjectOfClassOr<VXStrokeType>(coder, "gutter line type", d.gutterLineType);
    v.gutterLineColor = VXDecodePlatformColor(coder, "gutter line colour", d.gutterLineColor.get());
    v.gutterLineWidth = VXDecodeObjectOfClassOr<VXFloat>(coder, "gutter line width", d.gutterLineWidth);
    v.gutterLineTopDistance = VXDecodeObjectOfClassOr<VXFloat>(coder, "gutter line top", d.gutterLineTopDistance);
    v.gutterLineBottomDistance = VXDecodeObjectOfClassOr<VXFloat>(coder, "gutter line bottom", d.gutterLineBottomDistance);
    if (version >= 1) {
        v.backgroundColor = VXDecodeObjectOfClassOr<VXBackgroundColor>(coder, "background", d.backgroundColor);
        v.spaceAboveColumn = VXDecodeObjectOfClassOr<VXFloat>(coder, "space above the columns", d.spaceAboveColumn);
    } else {
        // Two strings and eight values come before this point, so this is the eleventh object. It
        // must be passed over even though it is unused; otherwise the next thing read from the
        // archive would start on it.
        coder.skipObject();
        v.backgroundColor = VXBackgroundColor::clearColor();
        v.spaceAboveColumn = pf::Ref<VXFloat>(VXFloat::zero());
    }
    // Neither branch reads line numbering from the archive, so a style from this form starts with
    // none.
    v.lineNumbering = VXLineNumbering::noLineNumbering();
    return VXStyleApplyStyleContext(initWithNameStyleIDValues(name, styleID, std::move(v)));
}
