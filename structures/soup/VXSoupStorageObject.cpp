/*
 * Holds one soup entry and changes, compares, writes and reads it back. A change through
 * setDataValueForKeyUndoManager records the old value, alters the dictionary and then posts the
 * model class's notification. The reader at the end collects the results of the child elements
 * under their names, and its makeObject turns them into an entry. The model class pointer decides
 * the form of an entry: when it is null, the entry lives on its type name and generic element
 * maps, and posts nothing.
 */
#include "structures/soup/VXSoupStorageObject.h"

#include "structures/soup/VXSoupModelObject.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLGenericXMLExtractor.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Format.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

namespace {

// The writer and the reader share these names, so changing one leaves stored entries without their
// key or type when they are read.
const QString kSoupStorageIDAttribute = QStringLiteral("id");
const QString kSoupStorageTypeAttribute = QStringLiteral("type");

pf::Ref<pf::MutableDictionary> mutableCopyOrNone(const pf::Dictionary* d)
{
    return d ? d->mutableCopy() : nullptr;
}

} // namespace

// The copy keeps later writes to this entry out of the dictionary the caller passed.
VXSoupStorageObject::VXSoupStorageObject(const QString& soupKey, const VXSoupModelClass* modelClass,
                                         const pf::Dictionary* data)
    : soupKey_(soupKey), modelClass_(modelClass), data_(mutableCopyOrNone(data))
{
}

pf::Ref<VXSoupStorageObject> VXSoupStorageObject::initWithSoupKeyUnknownTypeDataElements(const QString& soupKey,
                                                                                        const QString& typeName,
                                                                                        const pf::Array* dataElements)
{
    // The null model class is what marks the entry as one of an unknown type in the methods below.
    auto storage = initWithSoupKeyModelClassData(soupKey, nullptr, nullptr);
    storage->unknownTypeName_ = typeName;
    // The reader passes the mutable array it gathers into, so a copy is taken. Null stays null and
    // is written as no children.
    storage->unknownTypeDataElements_ = dataElements ? pf::dynamicCast<pf::Array>(dataElements->copy()) : nullptr;
    return storage;
}

pf::MutableDictionary* VXSoupStorageObject::mutableData()
{
    // Making the empty dictionary does not affect comparison, as isDeeplyEqualIgnoreStyleIDs
    // treats an empty dictionary like none.
    if (!data_)
        data_ = pf::MutableDictionary::create();
    return data_.get();
}

// Undo and redo run through this same method. If A is stored and B is set, undo calls it with A,
// and that call registers B in turn for redo. A null undo manager makes the change without a
// record.
void VXSoupStorageObject::setDataValueForKeyUndoManager(const pf::Ref<pf::Object>& value, const QString& key,
                                                        VXUndoManager* undoManager)
{
    if (undoManager) {
        // Read before the write below, or undo would bring back the new value. A null old value
        // makes undo remove the key again.
        pf::Ref<pf::Object> old = data_ ? pf::Ref<pf::Object>(data_->objectForKey(key)) : nullptr;
        // The action holds a strong reference to the entry, so the entry stays alive as long as
        // the action can still run.
        undoManager->willChange()->registerUndoWithTarget(this, [self = pf::Ref<VXSoupStorageObject>(this), old, key,
                                                                 undoManager] {
            self->setDataValueForKeyUndoManager(old, key, undoManager);
        });
    }
    // Removing a key from an entry without a dictionary changes nothing and does not create one.
    if (value)
        mutableData()->setObjectForKey(value, key);
    else if (data_)
        data_->removeObjectForKey(key);
    // Comes after the write, so that observers reading the entry find the new value. It is posted
    // even when the value set equals the old one.
    postChangeNotificationForKey(key);
}

void VXSoupStorageObject::postChangeNotificationForKey(const QString& key)
{
    // Both the name of the notification and the change type come from the model class, so without
    // one there is nothing to post.
    if (!modelClass_)
        return;
    auto change = VXSoupModelObjectChangeDescription::changeDescriptionWithSoupKeyType(soupKey_,
                                                                                     modelClass_->changeTypeForKey(key));
    pf::NotificationCenter::defaultCenter().postNotification(modelClass_->changeNotificationName(), change.get());
}

bool VXSoupStorageObject::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // The cast gives null for a null argument as well as for an object of another class, and both
    // count as unequal.
    auto* o = dynamic_cast<const VXSoupStorageObject*>(other);
    // Model classes are compared by address, which relies on each class having a single instance,
    // as the story classes do.
    if (!o || o->modelClass_ != modelClass_)
        return false;
    // Both classes are null here, so the type name and the kept elements decide. The elements are
    // compared plainly; ignoreStyleIDs has no effect on them.
    if (!modelClass_)
        return o->unknownTypeName_ == unknownTypeName_
               && pf::isEqual(o->unknownTypeDataElements_.get(), unknownTypeDataElements_.get());
    // An entry never written and one whose data was emptied hold the same.
    const bool empty = !data_ || data_->isEmpty();
    const bool otherEmpty = !o->data_ || o->data_->isEmpty();
    // No dictionary against an empty one is equal; no dictionary against one holding a name is
    // not. Two filled dictionaries go on to the deep comparison.
    if (empty || otherEmpty)
        return empty == otherEmpty;
    return VXObjectsOrNilsDeeplyEqual(data_.get(), o->data_.get(), ignoreStyleIDs);
}

QString VXSoupStorageObject::description() const
{
    const QString name = modelClass_ ? modelClass_->modelClassName() : unknownTypeName_;
    return pf::stringWithFormat("storage. model class = %@, soupKey = %@, data = %@", name, soupKey_,
                                pf::describe(data_.get()));
}

void VXSoupStorageObject::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Attributes belong to the start tag the caller has opened, so they are written before the
    // children.
    encoder->addAttributeStringValue(kSoupStorageIDAttribute, soupKey_);
    if (!modelClass_) {
        encoder->addAttributeStringValue(kSoupStorageTypeAttribute, unknownTypeName_);
        if (unknownTypeDataElements_)
            for (const auto& element : *unknownTypeDataElements_)
                VXEncodeGenericElement(pf::as<pf::Dictionary>(element), encoder);
        return;
    }
    encoder->addAttributeStringValue(kSoupStorageTypeAttribute, modelClass_->modelClassName());
    // The reader looks up a builder by element name, so a data key survives writing and reading
    // only if the class has a builder under that key.
    if (data_)
        for (const auto& entry : *data_)
            modelClass_->encodeDataObjectWithKeyEncoder(entry.value.get(), pf::stringValue(entry.key), encoder);
}

void VXEncodeGenericElement(const pf::Dictionary* element, VXXMLEncoder* encoder)
{
    // Callers pass the result of a cast, which is null for an item that is not a dictionary; such
    // an item writes nothing.
    if (!element)
        return;
    encoder->startChildWithTag(pf::stringValue(element->objectForKey(VXGXEName)));
    if (auto* attributes = pf::as<pf::Dictionary>(element->objectForKey(VXGXEAttributes)))
        for (const auto& attribute : *attributes)
            encoder->addAttributeStringValue(pf::stringValue(attribute.key), pf::stringValue(attribute.value));
    // A dictionary is a child element and a string is text. Going through them in one list keeps
    // mixed content in order, such as text, a child and more text.
    if (pf::Array* items = subelements(element)) {
        for (const auto& item : *items) {
            if (auto* child = pf::as<pf::Dictionary>(item))
                VXEncodeGenericElement(child, encoder);
            else if (auto* text = pf::as<pf::String>(item))
                encoder->pushString(text->value());
        }
    }
    encoder->endChild();
}

// ---- reading ----

namespace {

// Reads one "element" of a soup. Its data children are read by the builders
// of the entry's model class; other children, text, comments and
// instructions are passed over. The children of an entry of an unknown type
// are kept as generic element maps.
class VXSoupStorageObjectXMLBuilder : public VXXMLObjectBuilding {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override
    {
        // One reader serves many entries in turn, so what the previous entry left is dropped here;
        // otherwise its data would turn up in the next one.
        data_ = nullptr;
        unknownElements_ = nullptr;
        capture_ = nullptr;
        depth_ = 0;
        soupKey_ = attributes ? pf::stringValue(attributes->objectForKey(kSoupStorageIDAttribute)) : QString();
        typeName_ = attributes ? pf::stringValue(attributes->objectForKey(kSoupStorageTypeAttribute)) : QString();
        // A name without a registered class gives null, which sends the children to the capture
        // instead of to builders.
        modelClass_ = VXSoupModelObject::soupModelClassWithName(typeName_);
        buildersDictionary_ = modelClass_ ? modelClass_->xmlBuildersDictionary() : VXXMLBuilderMap();
        parser->setDelegate(this);
    }

    pf::Ref<pf::Object> makeObject(pf::Object*) override
    {
        if (!modelClass_) {
            VXLog_imp(1, "soup entry %@ has the unknown type \"%@\"; kept as it was read", soupKey_, typeName_);
            return VXSoupStorageObject::initWithSoupKeyUnknownTypeDataElements(soupKey_, typeName_, unknownElements_.get());
        }
        return VXSoupStorageObject::initWithSoupKeyModelClassData(soupKey_, modelClass_, data_.get());
    }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        // Only the entry's own children are data; what an unknown child
        // holds is not looked at.
        if (++depth_ != 1)
            return true;
        if (!modelClass_) {
            // The start of the child has already been delivered here, so it is passed on by hand.
            // Without that the capture would miss the child's own name and attributes.
            capture_ = VXXMLGenericXMLExtractor::create();
            capture_->parserDidStartElementAttributes(parser, name, attributes);
            parser->setDelegate(capture_.get());
        } else if (auto builder = buildersDictionary_.value(name)) {
            builder->attachToParserAttributes(parser, attributes);
        }
        return true;
    }

    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override
    {
        // The start of a child took the depth from 0 to 1, so its end brings back 0 and is handled
        // below. The end of a grandchild goes from 2 to 1 and is passed over.
        if (--depth_ != 0)
            return true;
        if (capture_) {
            // The capture saw the element start but not its end.
            capture_->parserDidEndElement(parser, name);
            // The capture keeps the child as the first item of its document map; that item is
            // stored, not the map around it.
            pf::Array* items = subelements(capture_->documentDictionary());
            if (auto* element = items ? pf::as<pf::Dictionary>(items->firstObject()) : nullptr) {
                if (!unknownElements_)
                    unknownElements_ = pf::MutableArray::create();
                unknownElements_->addObject(pf::Ref<pf::Object>(element));
            }
            capture_ = nullptr;
            parser->setDelegate(this);
        } else if (auto builder = buildersDictionary_.value(name)) {
            if (auto object = builder->makeObject(parser->context())) {
                if (!data_)
                    data_ = pf::MutableDictionary::create();
                // If an element name occurs twice in an entry, the later object replaces the
                // earlier one.
                data_->setObjectForKey(object, name);
            } else {
                VXLog_imp(1, "soup entry %@: the element \"%@\" read as nothing; left out", soupKey_, name);
            }
        }
        return true;
    }

    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCDATA(VXXMLParser*, const QByteArray&) override { return true; }
    bool parserFoundComment(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString&, const QString&) override
    {
        return true;
    }
    const char* className() const override { return "VXSoupStorageObjectXMLBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXSoupStorageObjectXMLBuilder>(); }

private:
    VXXMLBuilderMap buildersDictionary_;
    const VXSoupModelClass* modelClass_ = nullptr;
    QString soupKey_;
    QString typeName_;
    // Stays null until a child yields an object, so an entry without data gets no dictionary.
    pf::Ref<pf::MutableDictionary> data_;
    pf::Ref<pf::MutableArray> unknownElements_;
    // Set only while a child of an entry of an unknown type is being read.
    pf::Ref<VXXMLGenericXMLExtractor> capture_;
    // Depth below the entry's own element; 0 between its children.
    int64_t depth_ = 0;
};

} // namespace

pf::Ref<VXXMLObjectBuilding> VXSoupStorageObject::xmlBuilder()
{
    return pf::make<VXSoupStorageObjectXMLBuilder>();
}
