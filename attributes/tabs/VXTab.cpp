/*
 * Builds, compares and stores single tab stops. The initWithTab variants copy a tab with at most
 * one field replaced, which is how a stop gets "changed". Reading and writing XML, reading older
 * archives and comparing all treat type value 6 as the decimal type, or carry the alignment
 * character that only this type uses. Two process-wide atomics are shared by all tabs: the switch
 * that makes comparisons ignore identifications, and the cached default alignment character, which
 * is loaded from the user defaults on first use.
 */
#include "attributes/tabs/VXTab.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"
#include "foundation/xml/VXXMLScalarText.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Dictionary.h"
#include "pf/Format.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <atomic>
#include <typeinfo>

namespace {

std::atomic<bool> ignoreIdentificationWhenComparing{false};
// 0 while nothing is cached.
std::atomic<char16_t> cachedAlignmentCharacter{0};

// Registered before every read: the defaults belong to the user-defaults
// instance of the current configuration folder.
void registerAlignmentDefault()
{
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys({{VXDefaultAlignToCharacterKey, pf::str(VXLocalizedString("."))}}).get());
}

constexpr char16_t kFullStop = u'.';

} // namespace

// Type and leader are kept as plain pointers that the tab does not own, so they must outlive it.
// Null is accepted for both; the value getters and the encoder check for it.
VXTab::VXTab(VXTabType* type, double position, char16_t alignmentCharacter, VXTabLeaderType* leaderType,
             uint64_t identification)
    : type_(type), position_(position), alignmentCharacter_(alignmentCharacter), leaderType_(leaderType),
      identification_(identification)
{
}

pf::Ref<VXTab> VXTab::initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
    VXTabType* type, double position, char16_t alignmentCharacter, VXTabLeaderType* leaderType, uint64_t identification)
{
    return pf::make<VXTab>(type, position, alignmentCharacter, leaderType, identification);
}

pf::Ref<VXTab> VXTab::initWithTab(const VXTab& t)
{
    return pf::make<VXTab>(t.type_, t.position_, t.alignmentCharacter_, t.leaderType_, t.identification_);
}

// Of the copying variants, this one alone changes the identification. The others keep it, so a
// stop can still be found by it after being moved or restyled.
pf::Ref<VXTab> VXTab::initWithTabIdentification(const VXTab& t, uint64_t identification)
{
    return pf::make<VXTab>(t.type_, t.position_, t.alignmentCharacter_, t.leaderType_, identification);
}

pf::Ref<VXTab> VXTab::initWithTabPosition(const VXTab& t, double position)
{
    return pf::make<VXTab>(t.type_, position, t.alignmentCharacter_, t.leaderType_, t.identification_);
}

pf::Ref<VXTab> VXTab::initWithTabAlignmentCharacter(const VXTab& t, char16_t alignmentCharacter)
{
    return pf::make<VXTab>(t.type_, t.position_, alignmentCharacter, t.leaderType_, t.identification_);
}

pf::Ref<VXTab> VXTab::initWithTabLeaderType(const VXTab& t, VXTabLeaderType* leaderType)
{
    return pf::make<VXTab>(t.type_, t.position_, t.alignmentCharacter_, leaderType, t.identification_);
}

// Each output pointer may be null when the caller does not need that value. A missing type or
// leader is reported as 0.
void VXTab::typeValuePositionAlignmentCharacterLeaderTypeValue(int32_t* typeValue, double* position,
                                                               char16_t* alignmentCharacter, int32_t* leaderValue) const
{
    if (typeValue)
        *typeValue = type_ ? type_->value() : 0;
    if (position)
        *position = position_;
    if (alignmentCharacter)
        *alignmentCharacter = alignmentCharacter_;
    if (leaderValue)
        *leaderValue = leaderType_ ? leaderType_->value() : 0;
}

// Once a character is cached the user defaults are not read again, so a change has to go through
// setDefaultAlignmentCharacter to be noticed. Only the first UTF-16 unit of the stored string
// counts: "::" gives ':'.
char16_t VXTab::defaultAlignmentCharacter()
{
    if (char16_t cached = cachedAlignmentCharacter.load())
        return cached;
    registerAlignmentDefault();
    const QString stored = pf::UserDefaults::standard()->stringForKey(VXDefaultAlignToCharacterKey);
    // The emptiness test has to come first, because an empty string has no element 0.
    const char16_t first = stored.isEmpty() ? 0 : stored[0].unicode();
    if (first == 0) {
        // Writes the full stop back as well as caching it, so the unusable stored value is
        // replaced.
        setDefaultAlignmentCharacter(kFullStop);
        return kFullStop;
    }
    cachedAlignmentCharacter.store(first);
    return first;
}

// Passing 0 leaves the cache marked as empty. The next read then goes to the stored string, finds
// a first unit of 0 and falls back to the full stop.
void VXTab::setDefaultAlignmentCharacter(char16_t character)
{
    registerAlignmentDefault();
    cachedAlignmentCharacter.store(character);
    pf::UserDefaults::standard()->setStringForKey(QString(QChar(character)), VXDefaultAlignToCharacterKey);
}

// Applies to every tab comparison in the process, and through them to tab groups, until it is set
// back.
void VXTab::setIgnoreTabIdentificationWhenComparing(bool ignore)
{
    ignoreIdentificationWhenComparing.store(ignore);
}

bool VXTab::isEqualToTab(const VXTab* other) const
{
    if (!other)
        return false;
    if (!ignoreIdentificationWhenComparing.load() && other->identification_ != identification_)
        return false;
    // Types and leaders are compared by address, so two tabs are equal only if they share the same
    // type and leader instances.
    if (other->position_ != position_ || other->type_ != type_ || other->leaderType_ != leaderType_)
        return false;
    // Two non-decimal tabs that differ only in '.' and ',' are equal; two decimal ones are not.
    const bool decimal = type_ && type_->value() == 6;
    return !decimal || other->alignmentCharacter_ == alignmentCharacter_;
}

bool VXTab::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    // The null test must precede typeid, which throws on a dereferenced null pointer. The exact
    // class match also makes the static_cast valid.
    return other && typeid(*other) == typeid(*this) && isEqualToTab(static_cast<const VXTab*>(other));
}

// The alignment character is left out too, since non-decimal tabs may be equal while theirs
// differ. Addresses go into the hash, so it must not be stored beyond the running process.
size_t VXTab::hash() const
{
    size_t h = VXHashOfDouble(position_);
    h = pf::hashCombine(h, std::hash<const void*>()(type_));
    return pf::hashCombine(h, std::hash<const void*>()(leaderType_));
}

pf::Ref<pf::Object> VXTab::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    VXTabType* type = VXTabType::instanceWithXMLValue(VXXMLAttributeText(attributes, VXXMLType));
    VXTabLeaderType* leader = VXTabLeaderType::instanceWithXMLValue(VXXMLAttributeText(attributes, QStringLiteral("leader")));
    const double position = VXXMLSinglePrecisionValue(VXXMLAttributeText(attributes, QStringLiteral("pos")));
    char16_t alignment = kFullStop;
    if (type->value() == 6) {
        const QString stored = VXXMLAttributeText(attributes, QStringLiteral("align-char"));
        // A decimal tab without a usable character takes the user's current default, not a fixed
        // full stop.
        alignment = stored.isEmpty() || stored[0].unicode() == 0 ? defaultAlignmentCharacter() : stored[0].unicode();
    }
    // Zero and negative numbers become 0, which a mutable group logs as illegal. Cast directly, -1
    // would turn into the largest 64-bit value, and the group's seed would wrap to 0 at the next
    // added tab.
    const int32_t identification = VXXMLIntValue(VXXMLAttributeText(attributes, QStringLiteral("identi")));
    return initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(
        type, position, alignment, leader, identification > 0 ? static_cast<uint64_t>(identification) : 0);
}

const VXXMLClass* VXTab::xmlClass()
{
    static const VXXMLClass xmlClass{"VXTab", &VXTab::initWithVXXMLCoderAttributes, &VXTab::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXTab::xmlBuilder()
{
    // No builders for sub-objects: everything a tab stores is an attribute of its element.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

// Skips what carries no information: the character of a non-decimal tab, which comparison ignores
// and reading sets to a full stop, and a leader of value 0.
void VXTab::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->startChildWithTag(QStringLiteral("tab-stop"));
    encoder->addAttributeStringValue(VXXMLType, type_ ? type_->vxxmlValue() : QString());
    encoder->addAttributeFloatValue(QStringLiteral("pos"), position_);
    if (type_ && type_->value() == 6)
        encoder->addAttributeStringValue(QStringLiteral("align-char"), QString(QChar(alignmentCharacter_)));
    if (leaderType_ && leaderType_->value() != 0)
        encoder->addAttributeStringValue(QStringLiteral("leader"), leaderType_->vxxmlValue());
    encoder->addAttributeIntValue(QStringLiteral("identi"), static_cast<int64_t>(identification_));
    encoder->endChild();
}

// The other tab must not be null. Equal positions give 0, which lets the stable sort of a mutable
// group keep their order.
int VXTab::comparePosition(const VXTab* other) const
{
    if (position_ < other->position_)
        return -1;
    return position_ > other->position_ ? 1 : 0;
}

QString VXTab::description() const
{
    return pf::stringWithFormat("%@ %@ at %f id %llu", pf::Object::description(), type_ ? type_->vxxmlValue() : QString(),
                                position_, static_cast<unsigned long long>(identification_));
}

// The reader is sequential, so these calls must stay in the order in which the fields were
// written.
pf::Ref<pf::Object> VXTab::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXTab", 1);
    pf::Ref<VXTabType> type = VXDecodeObjectOfClassOr<VXTabType>(coder, "tab type", pf::Ref<VXTabType>(VXTabType::defaultInstance()));
    const double position = coder.decodeFloat();
    char16_t alignmentCharacter = u'.';
    // Version 0 holds no character here; reading one anyway would consume data belonging to the
    // leader.
    if (version >= 1)
        alignmentCharacter = coder.decodeUnsignedShort();
    pf::Ref<VXTabLeaderType> leader =
        VXDecodeObjectOfClassOr<VXTabLeaderType>(coder, "tab leader", pf::Ref<VXTabLeaderType>(VXTabLeaderType::defaultInstance()));
    const uint32_t identification = coder.decodeUnsignedInt();
    return initWithTabTypePositionAlignmentCharacterLeaderTypeIdentification(type.get(), position, alignmentCharacter,
                                                                            leader.get(), identification);
}
