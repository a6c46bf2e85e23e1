/*
 * Keeps indexes and their records as entries in a soup, where a handle is only a soup ID and a key
 * and each getter reads the stored value afresh. Two model classes tell the soup how to read,
 * write and recreate these entries, and must be registered through registerSoupModels. Records
 * link to one another by key, not by pointer, so a target can be missing and is looked up on use.
 * Questions about the hierarchy first build a tree from the index and then search it. Checks
 * against circular aliases and references stand apart from the setters, so callers ask before they
 * store.
 */
#include "structures/indexes/VXIndex.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/styles/index/VXIndexStyle.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <QSet>

#include <vector>

namespace {

// These names serve both as storage keys and as names in the document's XML, so changing one makes
// stored values under the old name unreachable.
const QString kIndexRecordsKey = QStringLiteral("records");
const QString kIndexName = QStringLiteral("name");
const QString kIndexDisplayAttributes = QStringLiteral("index-display-attributes");
const QString kIndexStyleAttribute = QStringLiteral("index-style");
const QString kRecordSortString = QStringLiteral("sort-string");
const QString kRecordComment = QStringLiteral("comment");
const QString kRecordTags = QStringLiteral("tags");
const QString kRecordMarker = QStringLiteral("marker");
const QString kRecordAuxInfo = QStringLiteral("aux-info");
const QString kRecordExcludeFromIndex = QStringLiteral("exclude-from-index");
const QString kRecordAliasTarget = QStringLiteral("index-alias-target");
const QString kRecordReferences = QStringLiteral("index-references");
const QString kRecordManualLocators = QStringLiteral("manual-locators");

// Names of indexes and records: written without style references and with
// every variation; read with the end-of-text character.
constexpr int32_t kIndexNameEncodingFlags = 20;
// Reading adds the end-of-text character that nameText, recordWithName and new records all count
// on.
constexpr int32_t kIndexNameDecodingFlags = 28;

// Stands in for encodeObjectWithTag, which the other keys use, because a name is styled text and
// needs the document's text encoder. The child opened here must be closed after the text.
void encodeIndexName(const pf::Object* value, VXXMLEncoder* encoder)
{
    encoder->startChildWithTag(kIndexName);
    VXDocumentFormat::shared().encodeText(pf::as<pf::AttributedString>(value), encoder, kIndexNameEncodingFlags);
    encoder->endChild();
}

// The name's text without its last character (the end-of-text character).
QString nameText(const pf::AttributedString* name)
{
    // The length is unsigned, so an empty name must leave here before 1 is taken from it. The name
    // "Fig" is stored with 4 characters and gives the first 3.
    if (!name || name->length() == 0)
        return QString();
    return name->substringWithRange(pf::makeRange(0, name->length() - 1));
}

// Describes an index to the soup: which key holds its records, how each value is read and written,
// and how a handle is made from an ID and key. It holds no data itself, so one shared instance
// serves all indexes.
class VXIndexModelClass : public VXIndexRecordContainerClass {
public:
    const char* handleClassName() const override { return "VXIndex"; }
    QString modelClassName() const override { return QStringLiteral("index"); }
    QString recordsKey() const override { return kIndexRecordsKey; }
    QString changeNotificationName() const override { return VXIndexChangedNotification; }
    // A new name reports 0 here but 1 for a record, where the name counts like a change of the
    // records.
    int32_t changeTypeForKey(const QString& key) const override { return key == kIndexRecordsKey ? 1 : 0; }
    VXXMLBuilderMap xmlBuildersDictionary() const override
    {
        // Has to stay in step with the encoder below: a key written there needs a reader here that
        // understands the same form. Records are read as a plain list of strings.
        return {{kIndexName, VXDocumentFormat::shared().textDecoderWithFlags(kIndexNameDecodingFlags)},
                {kIndexDisplayAttributes, VXIndexStyle::displayAttributesXMLBuilder()},
                {kIndexRecordsKey, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLStringBuilder())}};
    }
    void encodeDataObjectWithKeyEncoder(const pf::Object* value, const QString& key, VXXMLEncoder* encoder) const override
    {
        // Display attributes can hold values, such as the style, that are first converted to an
        // encodable form. Any key not named here is written as it is.
        if (key == kIndexName)
            encodeIndexName(value, encoder);
        else if (key == kIndexDisplayAttributes)
            encoder->encodeObjectWithTag(
                VXIndexStyle::dictionaryByConvertingIndexAttributesToEncodableTypes(pf::as<pf::Dictionary>(value)).get(), key);
        else
            encoder->encodeObjectWithTag(value, key);
    }
    pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const override
    {
        return pf::make<VXIndex>(soupID, soupKey);
    }
};

// The counterpart of the index's class for records. Since a record also contains records, both
// share the container base and the same records key.
class VXIndexRecordModelClass : public VXIndexRecordContainerClass {
public:
    const char* handleClassName() const override { return "VXIndexRecord"; }
    QString modelClassName() const override { return QStringLiteral("index-record"); }
    QString recordsKey() const override { return kIndexRecordsKey; }
    QString changeNotificationName() const override { return VXIndexRecordChangedNotification; }
    int32_t changeTypeForKey(const QString& key) const override
    {
        return key == kIndexRecordsKey || key == kIndexName ? 1 : 0;
    }
    // Names the auxiliary information as the one value of a record kept out of undo.
    QStringList nonUndobleStorageKeys() const override { return {kRecordAuxInfo}; }
    // A new stored value of a record needs its reader added here. The keys not handled specially
    // by the encoder below are written by their own objects, so the reader must match what that
    // object writes.
    VXXMLBuilderMap xmlBuildersDictionary() const override
    {
        return {{kIndexRecordsKey, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLStringBuilder())},
                {kIndexName, VXDocumentFormat::shared().textDecoderWithFlags(kIndexNameDecodingFlags)},
                {kRecordSortString, VXXMLStringBuilder()},
                {kRecordComment, VXXMLBuilderFor<VXMetadataComment>()},
                {kRecordTags, VXXMLBuilderFor<VXTagSet>()},
                {kRecordMarker, VXXMLBuilderFor<VXMarkerType>()},
                {kRecordExcludeFromIndex, VXXMLBuilderFor<VXBool>()},
                {kRecordAliasTarget, VXXMLStringBuilder()},
                {kRecordReferences, VXXMLNSArrayBuilder::builderWithElementBuilder(VXIndexRecordCrossReference::xmlBuilder())},
                {kRecordManualLocators, VXXMLNSArrayBuilder::builderWithElementBuilder(VXIndexManualLocator::xmlBuilder())},
                {kRecordAuxInfo, VXXMLDictionaryBuilder::builderWithSingleBuilder(VXXMLStringBuilder())}};
    }
    void encodeDataObjectWithKeyEncoder(const pf::Object* value, const QString& key, VXXMLEncoder* encoder) const override
    {
        if (key == kIndexName)
            encodeIndexName(value, encoder);
        else
            encoder->encodeObjectWithTag(value, key);
    }
    pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const override
    {
        return pf::make<VXIndexRecord>(soupID, soupKey);
    }
};

} // namespace

// ---- indexes ----

const VXSoupModelClass* VXIndex::soupModelClass()
{
    // One instance for the whole program, made on first use; creating and registering both go
    // through it.
    static const VXIndexModelClass c;
    return &c;
}

void VXIndex::registerSoupModels()
{
    for (const VXSoupModelClass* c : {soupModelClass(), VXIndexRecord::soupModelClass()})
        registerSoupModelClassForClassName(c, c->modelClassName());
}

// The soup must not be null. Name and attributes are copied, so later changes to the caller's
// objects do not reach the stored ones, and a null one leaves its key out altogether.
pf::Ref<VXIndex> VXIndex::indexWithSoupNameIndexDisplayAttributes(VXSoup* soup, const pf::AttributedString* name,
                                                                 const pf::Dictionary* attributes)
{
    auto data = pf::MutableDictionary::create();
    if (name)
        data->setObjectForKey(name->copy(), kIndexName);
    if (attributes)
        data->setObjectForKey(attributes->copy(), kIndexDisplayAttributes);
    const QString key = soup->addStorageWithModelClassData(soupModelClass(), data.get());
    // The handle carries no data, only where to find it, so any number of handles can stand for
    // the same index.
    return pf::make<VXIndex>(soup->soupID(), key);
}

// Follows the order of the keys given. A key whose object is missing or is no index is logged and
// skipped, so the result can be shorter than the input and positions need not agree.
pf::Ref<pf::Array> VXIndex::documentIndexesWithSoupKeys(const VXSoup* soup, const pf::Array* soupKeys)
{
    auto indexes = pf::MutableArray::create();
    if (!soup || !soupKeys)
        return indexes;
    for (const auto& member : *soupKeys) {
        const QString key = pf::stringValue(member);
        auto index = pf::dynamicCast<VXIndex>(soup->modelObjectForKey(key));
        if (index)
            indexes->addObject(index);
        else
            VXLog_imp(1, "%s the document index %@ is missing from the soup; left out",
                      "+[VXIndex documentIndexesWithSoupKeys:]", key);
    }
    return indexes;
}

pf::Ref<pf::AttributedString> VXIndex::name() const
{
    return pf::dynamicCast<pf::AttributedString>(storageValueForKey(kIndexName));
}

void VXIndex::setName(const pf::AttributedString* name)
{
    setStorageValueForKey(name ? name->copy() : nullptr, kIndexName);
}

pf::Ref<pf::Dictionary> VXIndex::indexDisplayAttributes() const
{
    return pf::dynamicCast<pf::Dictionary>(storageValueForKey(kIndexDisplayAttributes));
}

void VXIndex::setDisplayAttributes(const pf::Dictionary* attributes)
{
    // Equal attributes are not written again, which spares a needless change to the storage.
    if (!pf::isEqual(attributes, indexDisplayAttributes().get()))
        setStorageValueForKey(attributes ? attributes->copy() : nullptr, kIndexDisplayAttributes);
}

// Looks in the index's own attributes first and then in its style, so an own value overrides the
// style's. Null, with a log entry, when there is no style or the style lacks the key.
pf::Ref<pf::Object> VXIndex::indexDisplayAttributeForKey(const QString& key) const
{
    pf::Ref<pf::Dictionary> attributes = indexDisplayAttributes();
    if (pf::Object* own = attributes ? attributes->objectForKey(key) : nullptr)
        return own;
    // The style is itself one of the display attributes, so an index without any attributes has no
    // style to fall back on.
    auto* style = attributes ? pf::as<VXIndexStyle>(attributes->objectForKey(kIndexStyleAttribute)) : nullptr;
    if (!style) {
        VXLog_imp(1, "%s missing style in index display attributes", "-[VXIndex indexDisplayAttributeForKey:]");
        return nullptr;
    }
    pf::Object* value = style->attributes() ? style->attributes()->objectForKey(key) : nullptr;
    if (!value)
        VXLog_imp(1, "%s missing %@ attribute in index style %@", "-[VXIndex indexDisplayAttributeForKey:]", key,
                  style->description());
    return value;
}

// Built anew on each call and not kept, so it shows the records as they are now. The root holds
// the index itself, which is why searches over the tree skip content that is no record.
pf::Ref<VXHierarchicalTreeNode> VXIndex::treeRepresentation() const
{
    auto root = VXHierarchicalTreeNode::hierarchicalTreeNodeWithContent(pf::Ref<pf::Object>(const_cast<VXIndex*>(this)));
    const_cast<VXIndex*>(this)->walkStructureWithIndentBlock(-1, [&](int64_t indent, VXIndexRecordContainer* record, bool*) {
        VXHierarchicalTreeNode* parent = root.get();
        // Goes down the last child once per level of indent: a record at indent 2 is added under
        // the last child of the root's last child. This relies on the walk visiting a parent just
        // before its own descendants.
        for (int64_t step = 0; step < indent && parent->childCount() > 0; ++step)
            parent = parent->childAtIndex(parent->childCount() - 1);
        parent->addChild(VXHierarchicalTreeNode::hierarchicalTreeNodeWithContent(pf::Ref<pf::Object>(record)));
    });
    return root;
}

QString VXIndex::recordPathForRecordWithID(const QString& soupKey) const
{
    const QStringList names = recordNamesForRecordWithID(soupKey);
    // A record Apple below Fruit gives "Fruit:Apple"; an unknown key gives an empty string.
    return names.isEmpty() ? QString() : names.join(QLatin1Char(':'));
}

// Answers the names from the outermost record down to the one wanted, or an empty list when the
// key is not in this index.
QStringList VXIndex::recordNamesForRecordWithID(const QString& soupKey) const
{
    auto chain = treeRepresentation()->filterWithBlock([&soupKey](VXHierarchicalTreeNode* node) -> int64_t {
        auto* record = pf::as<VXIndexRecord>(node->content());
        // The root and the wanted record answer 0, every other record 1; the filtered tree is then
        // expected to hold just the path to the wanted record.
        if (!record || record->soupKey() == soupKey)
            return 0;
        return 1;
    });
    if (!chain || chain->childCount() == 0)
        return {};
    QStringList names;
    // Reads only the first child at each level, which is enough because the filtered tree has one
    // branch.
    for (VXHierarchicalTreeNode* node = chain->childAtIndex(0); node;
         node = node->childCount() > 0 ? node->childAtIndex(0) : nullptr)
        if (auto* record = pf::as<VXIndexRecord>(node->content()))
            names << nameText(record->name().get());
    return names;
}

// Ignores case and compares whole names, at every level of the hierarchy. Null when no record has
// the name.
pf::Ref<VXIndexRecord> VXIndex::recordWithName(const QString& name) const
{
    const QString wanted = name.toLower();
    pf::Ref<pf::Object> found = treeRepresentation()->scanWithBlock([&wanted](VXHierarchicalTreeNode* node) -> pf::Ref<pf::Object> {
        auto* record = pf::as<VXIndexRecord>(node->content());
        if (!record)
            return nullptr;
        pf::Ref<pf::AttributedString> recordName = record->name();
        // A cheap test before the text is copied and lower-cased: "apple" has 5 characters, so
        // only names of 6, with the end-of-text character, go on.
        if (!recordName || recordName->length() != uint64_t(wanted.size()) + 1)
            return nullptr;
        return nameText(recordName.get()).toLower() == wanted ? pf::Ref<pf::Object>(record) : nullptr;
    });
    return pf::dynamicCast<VXIndexRecord>(found);
}

QString VXIndex::description() const
{
    return pf::stringWithFormat("VXIndex. name = %@, indexDisplayAttributes=%@, records=%@", pf::describe(name().get()),
                                pf::describe(indexDisplayAttributes().get()), pf::describe(records().get()));
}

// ---- records ----

const VXSoupModelClass* VXIndexRecord::soupModelClass()
{
    static const VXIndexRecordModelClass c;
    return &c;
}

// The soup must not be null. The new record belongs to no index yet; it is only an entry in the
// soup until a container takes it.
pf::Ref<VXIndexRecord> VXIndexRecord::indexRecordWithSoup(VXSoup* soup)
{
    // Even a nameless record holds the end-of-text character, so its name is never missing or of
    // length 0 at the start.
    auto data = pf::Dictionary::withStringKeys({{kIndexName, pf::AttributedString::create(eotString())}});
    const QString key = soup->addStorageWithModelClassData(soupModelClass(), data.get());
    return pf::make<VXIndexRecord>(soup->soupID(), key);
}

pf::Ref<pf::AttributedString> VXIndexRecord::name() const
{
    return pf::dynamicCast<pf::AttributedString>(storageValueForKey(kIndexName));
}

void VXIndexRecord::setName(const pf::AttributedString* name)
{
    // Compared deeply, so a name with the same content in another object causes no write.
    if (!VXObjectsOrNilsDeeplyEqual(name, this->name().get(), true))
        setStorageValueForKey(name ? name->copy() : nullptr, kIndexName);
}

QString VXIndexRecord::sortString() const
{
    auto stored = storageValueForKey(kRecordSortString);
    // A record without a sort string reads as an empty one, so setting an empty string on it
    // changes nothing.
    return stored ? pf::stringValue(stored) : QStringLiteral("");
}

void VXIndexRecord::setSortString(const QString& sortString)
{
    if (sortString != this->sortString())
        setStorageValueForKey(pf::str(sortString), kRecordSortString);
}

bool VXIndexRecord::excludeFromIndex() const
{
    return VXBool::isYes(storageValueForKey(kRecordExcludeFromIndex).get());
}

void VXIndexRecord::setExcludeFromIndex(bool exclude)
{
    // Written only on a change, so a record that was never excluded gets no entry for being
    // included.
    if (exclude != excludeFromIndex())
        setStorageValueForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(exclude ? 1 : 0)), kRecordExcludeFromIndex);
}

QString VXIndexRecord::aliasTargetID() const
{
    return pf::stringValue(storageValueForKey(kRecordAliasTarget));
}

// Null when there is no alias, when the record has no soup, or when the stored key no longer leads
// to a record.
pf::Ref<VXIndexRecord> VXIndexRecord::aliasTarget() const
{
    const QString targetID = aliasTargetID();
    VXSoup* s = soup();
    if (targetID.isEmpty() || !s)
        return nullptr;
    return pf::dynamicCast<VXIndexRecord>(s->modelObjectForKey(targetID));
}

// Stores the target's key, not the record, and null removes the entry. Nothing here looks for
// circles: ask canTakeAliasTarget first.
void VXIndexRecord::setAliasTarget(const VXIndexRecord* target)
{
    const QString targetID = target ? target->soupKey() : QString();
    if (targetID == aliasTargetID())
        return;
    setStorageValueForKey(target ? pf::Ref<pf::Object>(pf::str(targetID)) : nullptr, kRecordAliasTarget);
}

pf::Ref<pf::Array> VXIndexRecord::references() const
{
    return pf::dynamicCast<pf::Array>(storageValueForKey(kRecordReferences));
}

void VXIndexRecord::setReferences(const pf::Array* references)
{
    // The array is copied, so the caller may go on changing its own.
    if (!pf::isEqual(references, this->references().get()))
        setStorageValueForKey(references ? references->copy() : nullptr, kRecordReferences);
}

pf::Ref<VXMetadataComment> VXIndexRecord::comment() const
{
    auto stored = pf::dynamicCast<VXMetadataComment>(storageValueForKey(kRecordComment));
    // A record without a comment answers a default one, so callers such as the text filter can use
    // the result without testing it.
    return stored ? stored : VXMetadataComment::comment();
}

void VXIndexRecord::setComment(VXMetadataComment* comment)
{
    // Compared with the default too: giving a record without a comment one equal to the default
    // stores nothing.
    if (!pf::isEqual(comment, this->comment().get()))
        setStorageValueForKey(pf::Ref<pf::Object>(comment), kRecordComment);
}

pf::Ref<VXTagSet> VXIndexRecord::tags() const
{
    auto stored = pf::dynamicCast<VXTagSet>(storageValueForKey(kRecordTags));
    // The same rule as for comments: unset tags read as a default set.
    return stored ? stored : VXTagSet::tagSet();
}

void VXIndexRecord::setTags(VXTagSet* tags)
{
    if (!pf::isEqual(tags, this->tags().get()))
        setStorageValueForKey(pf::Ref<pf::Object>(tags), kRecordTags);
}

VXMarkerType* VXIndexRecord::marker() const
{
    auto* stored = pf::as<VXMarkerType>(storageValueForKey(kRecordMarker));
    return stored ? stored : VXMarkerType::markerTypeWithValue(0);
}

void VXIndexRecord::setMarker(VXMarkerType* marker)
{
    // Markers are compared by address, not by content, which fits types handed out as shared
    // objects.
    if (marker != this->marker())
        setStorageValueForKey(pf::Ref<pf::Object>(marker), kRecordMarker);
}

pf::Ref<pf::Array> VXIndexRecord::manualLocators() const
{
    auto stored = pf::dynamicCast<pf::Array>(storageValueForKey(kRecordManualLocators));
    return stored ? stored : pf::Array::create();
}

void VXIndexRecord::setManualLocators(const pf::Array* locators)
{
    // Null and an empty array mean the same here. Both become an empty array for the comparison,
    // so clearing a record that has no locators writes nothing.
    pf::Ref<pf::Array> wanted = locators ? pf::dynamicCast<pf::Array>(locators->copy()) : pf::Array::create();
    if (pf::isEqual(wanted.get(), manualLocators().get()))
        return;
    // An empty list removes the entry instead of storing an empty array, so having no locators has
    // one stored form.
    setStorageValueForKey(wanted->isEmpty() ? nullptr : pf::Ref<pf::Object>(wanted), kRecordManualLocators);
}

// Follows the chain of aliases from the target and refuses if it comes back to this record. With A
// an alias of B and B of C, C cannot take A: the walk goes A, B, C and meets itself. A record
// cannot be its own alias either, and a null target, which clears the alias, is always allowed.
bool VXIndexRecord::canTakeAliasTarget(const VXIndexRecord* target) const
{
    if (!target)
        return true;
    VXSoup* s = soup();
    QSet<QString> seen;
    QString key = target->soupKey();
    // The set of keys already seen ends the walk when the chain holds a circle that does not
    // include this record.
    while (!key.isEmpty() && !seen.contains(key)) {
        if (key == soupKey())
            return false;
        seen.insert(key);
        // The soup makes a new handle on each read: hold it while it is read.
        pf::Ref<pf::Object> object = s ? s->modelObjectForKey(key) : nullptr;
        auto* next = pf::as<VXIndexRecord>(object.get());
        // A target that is gone or is no record ends the chain, and so does one without an alias.
        key = next ? next->aliasTargetID() : QString();
    }
    return true;
}

// The same question for direct references, but a record can have many, so all branches are
// searched with a list of keys still to visit. If B refers to C and D, and D to this record, then
// a reference to B is refused once D has been opened.
bool VXIndexRecord::canTakeDirectReferenceToRecordID(const QString& recordID) const
{
    if (recordID.isEmpty())
        return true;
    VXSoup* s = soup();
    QSet<QString> seen;
    std::vector<QString> pending{recordID};
    while (!pending.empty()) {
        const QString key = pending.back();
        pending.pop_back();
        // Tested before the check for keys already seen, so the first arrival at this record
        // settles the answer.
        if (key == soupKey())
            return false;
        // Skipping keys already opened makes the search end on circles, and opens a record shared
        // by several branches only once.
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        pf::Ref<pf::Object> object = s ? s->modelObjectForKey(key) : nullptr;
        auto* record = pf::as<VXIndexRecord>(object.get());
        pf::Ref<pf::Array> references = record ? record->references() : nullptr;
        for (size_t i = 0; references && i < references->count(); ++i) {
            auto* reference = pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(i));
            // Type value 0 marks a direct reference, the only kind that names a record by its ID;
            // the others lead nowhere and are not followed.
            if (reference && reference->type() && reference->type()->value() == 0)
                pending.push_back(reference->directReferenceID());
        }
    }
    return true;
}

// Keeps three results apart: none when there was no edit, an empty string when the record should
// have no sort string of its own, and otherwise the text to store. Blank text and text equal to
// the name both give the empty string. Other text keeps its outer blanks, since trimming serves
// only the test.
std::optional<QString> VXIndexRecordSortStringForEdit(const QString& name, const std::optional<QString>& edited)
{
    if (!edited)
        return std::nullopt;
    QString text = *edited;
    if (text.trimmed().isEmpty() || text == name)
        return QString();
    if (text.size() > VXIndexRecordMaximumSortStringLength) {
        int length = VXIndexRecordMaximumSortStringLength;
        // A character outside the basic plane takes two units. If the cut would fall between them,
        // the first is dropped as well, so the result can be one unit shorter than the limit.
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return text;
}

void VXIndexRecord::collectReferredRecordIDs(pf::MutableSet* collector) const
{
    // Adds this record before the container's own collecting, so the set names the record along
    // with what it contains.
    collector->addObject(pf::str(soupKey()));
    VXIndexRecordContainer::collectReferredRecordIDs(collector);
}

pf::Ref<VXIndexRecordContainer> VXIndexRecord::recordWithID(const QString& soupKey) const
{
    // The container's search covers what it holds, so a record first checks whether it is itself
    // the one wanted.
    if (this->soupKey() == soupKey)
        return pf::Ref<VXIndexRecordContainer>(const_cast<VXIndexRecord*>(this));
    return VXIndexRecordContainer::recordWithID(soupKey);
}

bool VXIndexRecord::evaluateTextFilterTagFilterMarkerFilter(const QString& filter, const VXTagSet* tagFilter,
                                                            const pf::Set* markerFilter) const
{
    pf::Ref<pf::AttributedString> recordName = name();
    // The defaults from comment, tags and marker stand in for unset values here, so a bare record
    // can be filtered like any other.
    return VXEvaluateFilter(filter, tagFilter, markerFilter, recordName ? recordName->string() : QString(), QString(),
                            comment()->content(), tags().get(), marker());
}

// Removes the alias and the direct references that point to the given records, for instance before
// those are deleted. The hierarchy is left alone: subrecords with these IDs stay where they are.
void VXIndexRecord::clearNonStructureReferencesToRecordIDs(const pf::Set* recordIDs)
{
    if (!recordIDs)
        return;
    const QString targetID = aliasTargetID();
    if (!targetID.isEmpty() && recordIDs->containsObject(pf::str(targetID).get()))
        setAliasTarget(nullptr);
    pf::Ref<pf::Array> current = references();
    if (!current)
        return;
    auto kept = pf::MutableArray::create();
    for (const auto& member : *current) {
        auto* reference = pf::as<VXIndexRecordCrossReference>(member);
        const bool direct = reference && reference->type() && reference->type()->value() == 0;
        // Only direct references are dropped; a reference of another type, or a member that is no
        // reference, is kept in its place.
        if (direct && recordIDs->containsObject(pf::str(reference->directReferenceID()).get()))
            continue;
        kept->addObject(member);
    }
    // Members are only ever left out, never changed, so equal counts prove that nothing was
    // removed and the write can be spared.
    if (kept->count() != current->count())
        setReferences(kept.get());
}

QString VXIndexRecord::description() const
{
    pf::Ref<pf::AttributedString> recordName = name();
    QString text = pf::stringWithFormat("%@", recordName ? recordName->string() : QString());
    pf::Ref<pf::Array> subrecords = records();
    if (subrecords->count() > 0) {
        text += QStringLiteral(" subrecords: (");
        for (const auto& member : *subrecords)
            text += member->description();
        text += QStringLiteral(")");
    }
    return text;
}
