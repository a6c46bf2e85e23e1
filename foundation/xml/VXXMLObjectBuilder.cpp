#include "foundation/xml/VXXMLObjectBuilder.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLScalarText.h"

#include <cstring>

VXXMLObjectBuilder::VXXMLObjectBuilder(const VXXMLClass* objectClass, const VXXMLBuilderMap& subObjectsBuilders)
    : objectClass_(objectClass), subObjectsBuilders_(subObjectsBuilders)
{
}

VXXMLObjectBuilding* VXXMLObjectBuilder::subObjectBuilderFor(const QString& name)
{
    if (isReadingCopy())
        for (const RecentChild& recent : recentChildren_)
            if (recent.name.constData() == name.constData() && recent.name.size() == name.size() && !recent.name.isNull())
                return recent.builder;
    // Names not shared with the one kept (a builder that is no reading copy
    // keeps copies) are compared by their characters, which for the short
    // names of child elements costs less than hashing them.
    for (const RecentChild& recent : recentChildren_)
        if (recent.name.size() == name.size() && !recent.name.isNull()
            && std::memcmp(recent.name.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
            return recent.builder;
    const auto found = subObjectsBuilders_.constFind(name);
    VXXMLObjectBuilding* builder = found == subObjectsBuilders_.constEnd() ? nullptr : childReader(found.value().get());
    // Only a name with storage of its own can be held as it is, and only by
    // a reading copy: a builder kept past its read would keep the read's
    // names. Any other keeps a copy of the name's characters.
    const bool sharesName = isReadingCopy() && name.data_ptr().isMutable();
    recentChildren_[nextRecentChild_] = {sharesName ? name : QString(name.constData(), name.size()), builder};
    nextRecentChild_ = (nextRecentChild_ + 1) % kRecentChildren;
    return builder;
}

void VXXMLObjectBuilder::setAttributes(pf::Dictionary* attributes)
{
    attributes_ = VXXMLKeptAttributes(attributes);
}

void VXXMLObjectBuilder::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    setAttributes(attributes);
    parser->setDelegate(this);
    subObjects_.clear();
    string_ = QString();
}

pf::Ref<pf::Object> VXXMLObjectBuilder::makeObject(pf::Object* context)
{
    if (!objectClass_ || !objectClass_->initWithVXXMLCoderAttributes)
        return nullptr;
    struct ContextScope {
        pf::Object*& slot;
        ~ContextScope() { slot = nullptr; }
    } scope{parserContext_};
    parserContext_ = context;
    pf::Ref<pf::Object> object = objectClass_->initWithVXXMLCoderAttributes(this, attributes_.get());
    // The element is read: its attribute map goes back to the parser, which
    // refills one that nobody holds for a later element.
    attributes_ = nullptr;
    return object;
}

bool VXXMLObjectBuilder::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes)
{
    if (VXXMLObjectBuilding* builder = subObjectBuilderFor(name))
        builder->attachToParserAttributes(parser, attributes);
    return true;
}

bool VXXMLObjectBuilder::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    if (VXXMLObjectBuilding* builder = subObjectBuilderFor(name)) {
        if (auto object = builder->makeObject(parser->context())) {
            // A repeated element replaces what the earlier one gave.
            for (auto& [key, value] : subObjects_)
                if (key.size() == name.size()
                    && (key.constData() == name.constData()
                        || std::memcmp(key.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)) {
                    value = std::move(object);
                    return true;
                }
            subObjects_.emplace_back(name, std::move(object));
        }
    }
    return true;
}

bool VXXMLObjectBuilder::parserFoundCharacters(VXXMLParser*, const QString& characters)
{
    if (string_.isNull())
        string_ = characters;
    else
        string_ += characters;
    return true;
}

bool VXXMLObjectBuilder::containsValueForKey(const QString& key) const { return decodeObjectForKey(key) != nullptr; }

pf::Object* VXXMLObjectBuilder::decodeObjectForKey(const QString& key) const
{
    // Keys are short element names: compared by their units inline.
    for (const auto& [name, value] : subObjects_)
        if (name.size() == key.size()
            && std::memcmp(name.constData(), key.constData(), size_t(key.size()) * sizeof(QChar)) == 0)
            return value.get();
    return nullptr;
}

pf::Object* VXXMLObjectBuilder::decodeObjectForKeyDefaultObject(const QString& key, pf::Object* defaultObject) const
{
    pf::Object* object = decodeObjectForKey(key);
    return object ? object : defaultObject;
}

bool VXXMLObjectBuilder::decodeBoolForKey(const QString& key) const
{
    return VXXMLObjectBoolValue(decodeObjectForKey(key));
}

int64_t VXXMLObjectBuilder::decodeIntegerForKey(const QString& key) const
{
    return VXXMLObjectIntValue(decodeObjectForKey(key));
}

double VXXMLObjectBuilder::decodeFloatForKey(const QString& key) const
{
    return VXXMLObjectFloatValue(decodeObjectForKey(key));
}

pf::Ref<pf::Object> VXXMLObjectBuilder::contentsAttributedString()
{
    VXLog_imp(1, "VXXMLObjectBuilder: contentsAttributedString returning nil");
    return nullptr;
}

pf::Object* VXXMLObjectBuilder::decodePooledObjectForReference(const QString& reference)
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getPooledObjectForReference(reference) : nullptr;
}

pf::Dictionary* VXXMLObjectBuilder::decodeBinaryObjectForReference(const QString& reference)
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getBinaryObjectForReference(reference) : nullptr;
}

pf::Dictionary* VXXMLObjectBuilder::decodeOptionalBinaryObjectForReference(const QString& reference)
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->getOptionalBinaryObjectForReference(reference) : nullptr;
}

uint64_t VXXMLObjectBuilder::archiveFormatVersion() const
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context ? context->archiveFormatVersion() : 0;
}

bool VXXMLObjectBuilder::wantsUniqueObjects() const
{
    auto* context = VXXMLBuildingContext(parserContext_);
    return context && context->wantsUniqueObjects();
}
