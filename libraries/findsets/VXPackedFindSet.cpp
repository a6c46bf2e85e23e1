/*
 * Turns a find set into a self-contained list of actions and back, in memory or through an XML
 * archive. Packing looks up each identifier of a set in a manager; unpacking adds the carried
 * actions to a manager and answers a new set that names them. Reading from a path or from bytes
 * ends in one decoder, which checks the members before a caller gets the set. Sets built in memory
 * skip that check, so unpacking tests identifiers again. The XML builder, the decoder and the
 * encoder share one tag and must change together.
 */
#include "libraries/findsets/VXPackedFindSet.h"

#include "libraries/assets/VXAssetItem.h"
#include "libraries/assets/VXAssetNames.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSetArchives.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/String.h"

namespace {

// Written by the encoder and looked up by the decoder and the builder, so files already exported
// match only while this text stays as it is.
const QString kPackedActionsTag = QStringLiteral("find-actions");

// All refusals made here share one domain; callers tell an unreadable archive from a bad
// identifier by the code.
pf::Ref<pf::Error> packedSetError(int code, const QString& description)
{
    return pf::Error::make(VXFindSetErrorDomain, code, description);
}

// Each member a dictionary of a string name, an action and a safe string
// identifier; the first that is not says why the set is refused.
bool packedSetMembersAreSound(const pf::Array* members, pf::Ref<pf::Error>* outError)
{
    // Stops at the first bad member, so one bad entry refuses the whole set. An empty list passes,
    // which makes a packed set without actions valid.
    for (const auto& member : *members) {
        auto* entry = pf::as<pf::Dictionary>(member.get());
        auto* identifier = entry ? pf::as<pf::String>(entry->objectForKey(VXPackedFindSet::kIDKey)) : nullptr;
        if (!entry || !identifier || !pf::as<VXFindAction>(entry->objectForKey(VXPackedFindSet::kObjectKey))
            || !pf::as<pf::String>(entry->objectForKey(VXPackedFindSet::kNameKey))) {
            pf::setError(outError, packedSetError(VXFindSetArchiveUnreadable,
                                                  QStringLiteral("A packed find action lacks its name, action or identifier.")));
            return false;
        }
        // The test is on the whole file name, extension included, because that is what the library
        // would create. An empty identifier is refused separately, since the extension alone would
        // still make a non-empty name.
        const QString fileName = QStringLiteral("%1.%2").arg(identifier->value(), VXFindActionManager::findActionFileExtension());
        if (identifier->value().isEmpty() || !VXAssetNameIsSafe(fileName)) {
            // The identifier comes from the file, so it is escaped before it enters the message:
            // "<b>" is shown as typed and not taken as markup.
            pf::setError(outError, packedSetError(VXFindSetUnsafeIdentifier,
                                                  QStringLiteral("The find action identifier \"%1\" is not a safe file name.")
                                                      .arg(identifier->value().toHtmlEscaped())));
            return false;
        }
    }
    return true;
}

} // namespace

// A null list becomes an empty one, so findActions_ is never null and the loops over it need no
// check.
VXPackedFindSet::VXPackedFindSet(pf::Ref<pf::Array> findActions)
    : findActions_(findActions ? std::move(findActions) : pf::Array::create())
{
}

pf::Ref<VXPackedFindSet> VXPackedFindSet::initWithFindActions(const pf::Array* findActions)
{
    // The list is copied, so later changes to the caller's array do not reach the packed set.
    return pf::make<VXPackedFindSet>(findActions ? pf::dynamicCast<pf::Array>(findActions->copy()) : nullptr);
}

pf::Ref<VXPackedFindSet> VXPackedFindSet::initWithFindSetManager(const VXFindSet* findSet, VXFindActionManager* manager)
{
    auto members = pf::MutableArray::create();
    for (const QString& identifier : findSet->findActions()) {
        // An identifier the manager no longer has is left out: a set naming A, B and C with B
        // deleted packs A and C, in that order.
        auto action = manager->findActionWithID(identifier);
        if (!action)
            continue;
        // The substitute is used only for a null name; an empty one is kept. An entry must have a
        // string name, or the reader would refuse the exported file.
        QString name = manager->findActionNameWithID(identifier);
        if (name.isNull())
            name = QStringLiteral("unknown");
        auto entry = pf::MutableDictionary::create();
        entry->setObjectForKey(pf::str(name), kNameKey);
        entry->setObjectForKey(action, kObjectKey);
        entry->setObjectForKey(pf::str(identifier), kIDKey);
        members->addObject(entry);
    }
    return initWithFindActions(members.get());
}

pf::Ref<VXPackedFindSet> VXPackedFindSet::initWithContentsOfFile(const QString& path)
{
    pf::Ref<pf::Error> error;
    // The reason for a failure goes only to the log here. A caller that must tell a refused file
    // from an empty set has to use packedFindSetWithContentsOfFileError.
    auto set = packedFindSetWithContentsOfFileError(path, &error);
    if (!set)
        VXLog_imp(1, "%s can't read packed find set %@: %@", __PRETTY_FUNCTION__, path, error ? error->localizedDescription() : QString());
    return set ? set : initWithFindActions(nullptr);
}

pf::Ref<VXPackedFindSet> VXPackedFindSet::packedFindSetWithContentsOfFileError(const QString& path, pf::Ref<pf::Error>* outError)
{
    QByteArray data;
    pf::Ref<pf::Error> readError;
    // Every failure fills outError: the reader's own error when it gives one, otherwise a general
    // message.
    if (!VXAssetReadBoundedFile(path, &data, &readError)) {
        pf::setError(outError, readError ? readError : packedSetError(VXFindSetArchiveUnreadable, QStringLiteral("The file is not readable.")));
        return nullptr;
    }
    return packedFindSetWithDataError(data, outError);
}

pf::Ref<VXPackedFindSet> VXPackedFindSet::packedFindSetWithDataError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::Error> error;
    auto root = VXFindSetUnarchivedRootObject(data, xmlBuilder(), &error);
    // Decoding can succeed and still give an object of another class. There is then no decoding
    // error to pass on, and the general message is used.
    auto* set = pf::as<VXPackedFindSet>(root.get());
    if (!set) {
        pf::setError(outError, error ? error : packedSetError(VXFindSetArchiveUnreadable, QStringLiteral("The file holds no packed find set.")));
        return nullptr;
    }
    if (!packedSetMembersAreSound(set->findActions(), outError))
        return nullptr;
    // The cast pointer is only borrowed from root, so a reference of its own is returned to
    // outlast that local.
    return pf::Ref<VXPackedFindSet>(set);
}

bool VXPackedFindSet::writeToFile(const QString& path) const
{
    // A set that can't be archived and a file that can't be written both answer false; in the
    // first case there is no error text to log.
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject(this);
    pf::Ref<pf::Error> error;
    if (!wrapper || !wrapper->writeToPath(path, &error)) {
        VXLog_imp(1, "%s failed to write style set to file: %@ (%@)", "-[VXPackedFindSet writeToFile:]", path,
                  error ? error->localizedDescription() : QString());
        return false;
    }
    return true;
}

pf::Ref<VXFindSet> VXPackedFindSet::findSetByAddingPackedActionsToManager(VXFindActionManager* manager, bool newIdentifiers) const
{
    QStringList identifiers;
    for (const auto& member : *findActions_) {
        auto* entry = pf::as<pf::Dictionary>(member.get());
        auto* action = entry ? pf::as<VXFindAction>(entry->objectForKey(kObjectKey)) : nullptr;
        // Entries without an action are skipped here, not refused, so the rest of a set made in
        // memory is still added.
        if (!action)
            continue;
        const QString packedID = pf::stringValue(entry->objectForKey(kIDKey));
        // Keeping the packed identifiers lets an import meet actions the manager already has. New
        // ones make every packed action a separate copy, even when the same file is imported
        // twice.
        const QString identifier = newIdentifiers ? VXFindActionManager::generateUniqueID() : packedID;
        // Sets made in memory were never checked as read ones are.
        if (!VXAssetNameIsSafe(QStringLiteral("%1.%2").arg(identifier, VXFindActionManager::findActionFileExtension()))) {
            VXLog_imp(1, "%s refusing unsafe find action identifier: %@", __PRETTY_FUNCTION__, identifier);
            continue;
        }
        // An action the manager already has under this identifier wins: its content and name stay,
        // and the packed version is not added. The identifier is listed either way, so the new set
        // refers to the existing action.
        if (!manager->hasFindActionWithID(identifier))
            manager->addFindActionForIDName(action, identifier, pf::stringValue(entry->objectForKey(kNameKey)));
        identifiers << identifier;
    }
    // Null means that no action could be used, so callers must test the result before storing it.
    return identifiers.isEmpty() ? nullptr : VXFindSet::initWithFindActions(identifiers);
}

pf::Ref<pf::Object> VXPackedFindSet::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // A missing or differently typed value casts to null, which initWithFindActions turns into an
    // empty list.
    auto* members = dynamic_cast<pf::Array*>(decoder->decodeObjectForKey(kPackedActionsTag));
    return initWithFindActions(members);
}

pf::Ref<VXXMLObjectBuilding> VXPackedFindSet::xmlBuilder()
{
    // The three keys are those that packing writes and the member check requires. A key added to
    // the entries needs its element builder here as well.
    auto member = VXXMLDictionaryBuilder::builderWithElementBuilders({{kNameKey, VXXMLNSStringBuilder::builder()},
                                                                      {kObjectKey, VXFindAction::xmlBuilder()},
                                                                      {kIDKey, VXXMLNSStringBuilder::builder()}});
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kPackedActionsTag, VXXMLNSArrayBuilder::builderWithElementBuilder(member)}});
}

const VXXMLClass* VXPackedFindSet::xmlClass()
{
    // Built once, on the first call. It holds only the address of xmlBuilder, so the two functions
    // can refer to each other without recursing.
    static const VXXMLClass xmlClass{"VXPackedFindSet", &VXPackedFindSet::initWithVXXMLCoderAttributes,
                                     &VXPackedFindSet::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXPackedFindSet::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The outer tag is the one the decoder asks for; each member is written under the generic
    // array element tag.
    encoder->encodeArrayWithTagElementTags(findActions_.get(), kPackedActionsTag, VXGenericArrayAlementTag);
}
