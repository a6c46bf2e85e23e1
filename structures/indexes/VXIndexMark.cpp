/*
 * Builds index marks, places them in text and moves them to and from XML attributes. The
 * constructor settles defaults and drops values that do not apply, and copying and decoding both
 * pass through it, so a mark obeys the same rules wherever it comes from. Identity rests on the
 * unique identification: passing a null one is how indexMarkByMakingUnique and the decoder ask for
 * a new mark.
 */
#include "structures/indexes/VXIndexMark.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

namespace {
const QString kIndexMarkRecordIDAttribute = QStringLiteral("record-id");
const QString kIndexMarkUniqueIDAttribute = QStringLiteral("unique-id");
const QString kIndexMarkTypeAttribute = QStringLiteral("type");
const QString kIndexMarkScopeAttribute = QStringLiteral("scope");
const QString kIndexMarkScopeSizeAttribute = QStringLiteral("scope-size");
const QString kIndexMarkPrefixAttribute = QStringLiteral("prefix");
const QString kIndexMarkSuffixAttribute = QStringLiteral("suffix");

// The one scope value under which a scope size is kept.
constexpr int32_t kIndexMarkParagraphScope = 1;

// Without a dictionary the answer is a null string, so the decoder can ask for each attribute
// unchecked.
QString indexMarkAttributeText(const pf::Dictionary* attributes, const QString& name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}
} // namespace

// The scope size is worked out from scope_, so scope_ must stay declared before scopeSize_ in the
// class: members are initialised in that order. A size of 0 under the paragraph scope becomes 1,
// and a size of 5 under another scope becomes 0. Just a null identification draws a new UUID; an
// empty string that is not null is kept.
VXIndexMark::VXIndexMark(const QString& recordID, const QString& uniqueIdentification, VXIndexMarkType* type,
                         VXIndexMarkScope* scope, uint64_t scopeSize, const QString& prefix, const QString& suffix)
    : recordID_(recordID), uniqueIdentification_(uniqueIdentification.isNull() ? generateUUID() : uniqueIdentification),
      type_(type ? type : VXIndexMarkType::indexMarkTypeWithValue(0)),
      scope_(scope ? scope : VXIndexMarkScope::indexMarkScopeWithValue(0)),
      scopeSize_(scope_->value() == kIndexMarkParagraphScope ? std::max<uint64_t>(scopeSize, 1) : 0),
      prefix_(prefix.isEmpty() ? QString() : prefix), suffix_(suffix.isEmpty() ? QString() : suffix)
{
}

pf::Ref<VXIndexMark> VXIndexMark::indexMarkByMakingUnique() const
{
    // The null string in second place makes the constructor generate the new identification.
    return initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(recordID_, QString(), type_.get(), scope_.get(),
                                                                             scopeSize_, prefix_, suffix_);
}

pf::Ref<pf::AttributedString> VXIndexMark::modelString(const pf::Dictionary* attributes) const
{
    // Inline attributes go first, so the new character does not also carry another inline object
    // from the surrounding text. The work is done on a mutable copy, which leaves the caller's
    // dictionary as it was.
    auto runAttributes = attributes ? dictionaryByRemovingInlineAttributesStrict(attributes)->mutableCopy()
                                    : pf::MutableDictionary::create();
    // The dictionary takes references to non-const objects, hence the cast. The mark has no
    // setters, so it stays unchanged.
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXIndexMark*>(this)), kInlineIndexMarkKey);
    return pf::AttributedString::create(QString(QChar(VXIndexMarkCharacter)), runAttributes);
}

bool VXIndexMark::isEqualToIndexMark(const VXIndexMark* other) const
{
    // Absent prefixes and suffixes are null strings, so plain equality
    // treats two absent ones as equal.
    return other && other->recordID_ == recordID_ && other->uniqueIdentification_ == uniqueIdentification_
           && other->type_ == type_ && other->scope_ == scope_ && other->scopeSize_ == scopeSize_
           && other->prefix_ == prefix_ && other->suffix_ == suffix_;
}

bool VXIndexMark::isEqual(const pf::Object* other) const
{
    // The cast gives null for a null object or one of another class, and the comparison then
    // answers false.
    return isEqualToIndexMark(dynamic_cast<const VXIndexMark*>(other));
}

size_t VXIndexMark::hash() const
{
    // Equal marks have equal identifications, so this one field is enough to keep the hash in step
    // with isEqual.
    return qHash(uniqueIdentification_);
}

bool VXIndexMark::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    // The flag changes nothing, as no compared field is a style ID.
    return isEqual(other);
}

void VXIndexMark::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kIndexMarkRecordIDAttribute, recordID_);
    encoder->addAttributeStringValue(kIndexMarkUniqueIDAttribute, uniqueIdentification_);
    encoder->addAttributeStringValue(kIndexMarkTypeAttribute, type_->vxxmlValue());
    encoder->addAttributeStringValue(kIndexMarkScopeAttribute, scope_->vxxmlValue());
    // A paragraph scope has a size of at least 1, so its size is always written; the other scopes
    // hold 0 and leave the attribute out.
    if (scopeSize_ != 0)
        encoder->addAttributeIntValue(kIndexMarkScopeSizeAttribute, int64_t(scopeSize_));
    if (!prefix_.isEmpty())
        encoder->addAttributeStringValue(kIndexMarkPrefixAttribute, prefix_);
    if (!suffix_.isEmpty())
        encoder->addAttributeStringValue(kIndexMarkSuffixAttribute, suffix_);
}

pf::Ref<pf::Object> VXIndexMark::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const int64_t scopeSize = VXLeadingIntegerValue(indexMarkAttributeText(attributes, kIndexMarkScopeSizeAttribute));
    // A pasted mark is a new mark: it must not share the original's identity.
    const QString uniqueID =
        decoder->wantsUniqueObjects() ? QString() : indexMarkAttributeText(attributes, kIndexMarkUniqueIDAttribute);
    // A negative scope size is raised to 0 before the cast, since -1 would turn into a huge
    // unsigned number. The constructor then applies its own minimum for the paragraph scope.
    return initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        indexMarkAttributeText(attributes, kIndexMarkRecordIDAttribute), uniqueID,
        VXIndexMarkType::instanceWithXMLValue(indexMarkAttributeText(attributes, kIndexMarkTypeAttribute)),
        VXIndexMarkScope::instanceWithXMLValue(indexMarkAttributeText(attributes, kIndexMarkScopeAttribute)),
        uint64_t(std::max<int64_t>(0, scopeSize)), indexMarkAttributeText(attributes, kIndexMarkPrefixAttribute),
        indexMarkAttributeText(attributes, kIndexMarkSuffixAttribute));
}

const VXXMLClass* VXIndexMark::xmlClass()
{
    // A local static is built once, on first use, so callers share one description at a fixed
    // address.
    static const VXXMLClass c{"VXIndexMark", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXIndexMark::xmlBuilder()
{
    // The list of sub-object builders is empty because a mark is stored in attributes alone.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
