/*
 * Defines what a story plan stores in a soup and gives typed access to it. The model classes
 * supply the builders, change types and keys kept out of undo, while the handles reach the stored
 * values by data key through their base class. Getters of sorting types, importance, comment,
 * tags, marker and change count supply a default when nothing is stored. Setters of single values
 * compare first, so that an unchanged value causes no write. The classes have to be registered
 * before a document is read, because stored type names lead back to them.
 */
#include "structures/story/VXStory.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These data keys are also element names in the document, since the builder maps below are keyed
// by them. Renaming one makes the reader pass over that value in documents already stored.
const QString kStoryCharacters = QStringLiteral("characters");
const QString kStoryLocations = QStringLiteral("locations");
const QString kStoryCharactersSortingType = QStringLiteral("characters-sorting-type");
const QString kStoryLocationsSortingType = QStringLiteral("locations-sorting-type");
const QString kStoryPointsSortingType = QStringLiteral("points-sorting-type");
const QString kStoryShowPointsDetails = QStringLiteral("show-story-points-details");
const QString kStoryExpandPointsInline = QStringLiteral("expand-story-points-inline");

// Characters and locations use the same keys; the model class name of the entry tells them apart.
const QString kStoryElementName = QStringLiteral("name");
const QString kStoryElementImportance = QStringLiteral("importance");
const QString kStoryElementImage = QStringLiteral("image");
const QString kStoryElementShowImage = QStringLiteral("show-image");
const QString kStoryElementComment = QStringLiteral("comment");
const QString kStoryElementTags = QStringLiteral("tags");
const QString kStoryElementMarker = QStringLiteral("marker");
const QString kStoryElementGeometryChangeCount = QStringLiteral("geometry-change-count");

class VXStoryModelClass : public VXSoupModelClass {
public:
    const char* handleClassName() const override { return "VXStory"; }
    // Written as the type of the entry and looked up again on reading. If it changes, stored
    // stories are read as entries of an unknown type.
    QString modelClassName() const override { return QStringLiteral("story"); }
    QString changeNotificationName() const override { return VXStoryChangedNotification; }
    // Every key of the story reports the same change type, unlike the keys of characters and
    // locations.
    int32_t changeTypeForKey(const QString&) const override { return 1; }
    QStringList nonUndobleStorageKeys() const override
    {
        // Only display settings are listed. The lists of characters and locations are absent, so
        // changes to them remain undoable.
        return {kStoryCharactersSortingType, kStoryLocationsSortingType, kStoryPointsSortingType,
                kStoryShowPointsDetails, kStoryExpandPointsInline};
    }
    VXXMLBuilderMap xmlBuildersDictionary() const override
    {
        // The lists hold the soup keys of other entries as strings, not the characters and
        // locations themselves.
        return {{kStoryCharacters, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLStringBuilder())},
                {kStoryLocations, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLStringBuilder())},
                {kStoryCharactersSortingType, VXXMLBuilderFor<VXStorySortingType>()},
                {kStoryLocationsSortingType, VXXMLBuilderFor<VXStorySortingType>()},
                {kStoryPointsSortingType, VXXMLBuilderFor<VXStorySortingType>()},
                {kStoryShowPointsDetails, VXXMLBuilderFor<VXBool>()},
                {kStoryExpandPointsInline, VXXMLBuilderFor<VXBool>()}};
    }
    pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const override
    {
        // The handle gets just the ID and the key; its getters fetch the data at each call.
        return pf::make<VXStory>(soupID, soupKey);
    }
};

// What characters and locations share; the subclasses differ in name only.
class VXStoryElementModelClass : public VXSoupModelClass {
public:
    // The number travels with the change notification, so observers can tell two groups of changes
    // apart. Renaming a character reports 1; editing its comment or tags, or raising its geometry
    // change count, reports 0.
    int32_t changeTypeForKey(const QString& key) const override
    {
        return key == kStoryElementName || key == kStoryElementShowImage || key == kStoryElementImage
                       || key == kStoryElementMarker || key == kStoryElementImportance
                   ? 1
                   : 0;
    }
    // The count is not wound back by undo. If a new picture took it from 4 to 5, undoing the
    // picture leaves it at 5.
    QStringList nonUndobleStorageKeys() const override { return {kStoryElementGeometryChangeCount}; }
    VXXMLBuilderMap xmlBuildersDictionary() const override
    {
        // A new data key needs a line here as well, because the reader drops children that have no
        // builder.
        return {{kStoryElementName, VXXMLStringBuilder()},
                {kStoryElementImportance, VXXMLNumberBuilder()},
                {kStoryElementGeometryChangeCount, VXXMLNumberBuilder()},
                {kStoryElementImage, VXXMLBuilderFor<VXImageData>()},
                {kStoryElementShowImage, VXXMLBuilderFor<VXBool>()},
                {kStoryElementComment, VXXMLBuilderFor<VXMetadataComment>()},
                {kStoryElementTags, VXXMLBuilderFor<VXTagSet>()},
                {kStoryElementMarker, VXXMLBuilderFor<VXMarkerType>()}};
    }
};

class VXStoryCharacterModelClass : public VXStoryElementModelClass {
public:
    const char* handleClassName() const override { return "VXStoryCharacter"; }
    QString modelClassName() const override { return QStringLiteral("story-character"); }
    QString changeNotificationName() const override { return VXStoryCharacterChangedNotification; }
    pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const override
    {
        return pf::make<VXStoryCharacter>(soupID, soupKey);
    }
};

class VXStoryLocationModelClass : public VXStoryElementModelClass {
public:
    const char* handleClassName() const override { return "VXStoryLocation"; }
    QString modelClassName() const override { return QStringLiteral("story-location"); }
    QString changeNotificationName() const override { return VXStoryLocationChangedNotification; }
    pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const override
    {
        return pf::make<VXStoryLocation>(soupID, soupKey);
    }
};

} // namespace

// ---- the story ----

const VXSoupModelClass* VXStory::soupModelClass()
{
    // Made on the first call and kept for the life of the process. Storage entries hold this
    // pointer and compare classes by it, so there must be just one instance.
    static const VXStoryModelClass c;
    return &c;
}

void VXStory::registerSoupModels()
{
    for (const VXSoupModelClass* c : {soupModelClass(), VXStoryCharacter::soupModelClass(), VXStoryLocation::soupModelClass()})
        registerSoupModelClassForClassName(c, c->modelClassName());
}

pf::Ref<VXStory> VXStory::storyWithSoup(VXSoup* soup)
{
    // Stored explicitly, because the getter of this flag has no default of yes. The sorting types
    // are left out and come from the defaults of their getters.
    auto data = pf::Dictionary::withStringKeys({{kStoryExpandPointsInline, pf::Ref<pf::Object>(VXBool::yes())}});
    // The entry is added first, since the soup hands out the key that the handle needs.
    const QString key = soup->addStorageWithModelClassData(soupModelClass(), data.get());
    return pf::make<VXStory>(soup->soupID(), key);
}

// The stored keys are turned into handles for the caller. Adding to the returned array does not
// change the story; use addCharacter or setCharacters for that.
pf::Ref<pf::Array> VXStory::characters() const { return modelObjectsArrayForIDArrayWithKey(kStoryCharacters); }
pf::Ref<pf::Array> VXStory::locations() const { return modelObjectsArrayForIDArrayWithKey(kStoryLocations); }
void VXStory::setCharacters(const pf::Array* characters)
{
    // Handles come in and their soup keys are stored. The list is not compared with the current
    // one, so setting an equal list still counts as a write.
    setStorageValueForKey(soupKeysArrayForSoupModelObjectsArray(characters), kStoryCharacters);
}
void VXStory::setLocations(const pf::Array* locations)
{
    setStorageValueForKey(soupKeysArrayForSoupModelObjectsArray(locations), kStoryLocations);
}
void VXStory::addCharacter(const VXSoupModelObject* character) { addModelObjectToIDArrayWithKey(character, kStoryCharacters); }
void VXStory::addLocation(const VXSoupModelObject* location) { addModelObjectToIDArrayWithKey(location, kStoryLocations); }
void VXStory::removeCharacters(const pf::Array* characters) { removeModelObjectsFromIDArrayWithKey(characters, kStoryCharacters); }
void VXStory::removeLocations(const pf::Array* locations) { removeModelObjectsFromIDArrayWithKey(locations, kStoryLocations); }

VXStorySortingType* VXStory::sortingTypeForKey(const QString& key, int32_t defaultValue) const
{
    // A missing value and one of another type both lead to the default. The default is only
    // returned, not stored, so reading a setting does not alter the document.
    auto* stored = pf::as<VXStorySortingType>(storageValueForKey(key));
    return stored ? stored : VXStorySortingType::storySortingTypeWithValue(defaultValue);
}

void VXStory::setSortingTypeForKey(VXStorySortingType* type, const QString& key)
{
    // Compares with the stored value, not with the getter's default. Setting type 0 for characters
    // when nothing is stored therefore writes it, although the getter already answered 0.
    if (!pf::isEqual(storageValueForKey(key).get(), type))
        setStorageValueForKey(pf::Ref<pf::Object>(type), key);
}

VXStorySortingType* VXStory::charactersSortingType() const { return sortingTypeForKey(kStoryCharactersSortingType, 0); }
VXStorySortingType* VXStory::locationsSortingType() const { return sortingTypeForKey(kStoryLocationsSortingType, 0); }
// Points fall back to type 1, while characters and locations fall back to 0.
VXStorySortingType* VXStory::pointsSortingType() const { return sortingTypeForKey(kStoryPointsSortingType, 1); }
void VXStory::setCharactersSortingType(VXStorySortingType* type) { setSortingTypeForKey(type, kStoryCharactersSortingType); }
void VXStory::setLocationsSortingType(VXStorySortingType* type) { setSortingTypeForKey(type, kStoryLocationsSortingType); }
void VXStory::setPointsSortingType(VXStorySortingType* type) { setSortingTypeForKey(type, kStoryPointsSortingType); }

bool VXStory::showStoryPointDetails() const { return VXBool::isYes(storageValueForKey(kStoryShowPointsDetails).get()); }
bool VXStory::expandStoryPointsInline() const { return VXBool::isYes(storageValueForKey(kStoryExpandPointsInline).get()); }

void VXStory::setFlagForKey(bool flag, const QString& key)
{
    // Turning a flag off stores a no instead of removing the key. With yes stored, setting true
    // writes nothing and setting false replaces the yes.
    if (VXBool::isYes(storageValueForKey(key).get()) != flag)
        setStorageValueForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(flag ? 1 : 0)), key);
}

void VXStory::setShowStoryPointDetails(bool show) { setFlagForKey(show, kStoryShowPointsDetails); }
void VXStory::setExpandStoryPointsInline(bool expand) { setFlagForKey(expand, kStoryExpandPointsInline); }

// ---- characters and locations ----

pf::Ref<VXStoryElement> VXStoryElement::storyElementWithSoupModelClass(VXSoup* soup, const VXSoupModelClass* modelClass)
{
    // The name is the only key stored at the start; the getters supply defaults for importance,
    // comment, tags, marker and change count.
    auto data = pf::Dictionary::withStringKeys({{kStoryElementName, pf::str(QString())}});
    const QString key = soup->addStorageWithModelClassData(modelClass, data.get());
    // The model class makes the handle, so the same steps serve both characters and locations. A
    // class whose handles are not story elements gives null.
    return pf::dynamicCast<VXStoryElement>(modelClass->handleWithSoupIDSoupKey(soup->soupID(), key));
}

pf::Ref<VXStoryCharacter> VXStoryCharacter::storyCharacterWithSoup(VXSoup* soup)
{
    // The cast holds because the character model class makes VXStoryCharacter handles.
    return pf::dynamicCast<VXStoryCharacter>(storyElementWithSoupModelClass(soup, soupModelClass()));
}

pf::Ref<VXStoryLocation> VXStoryLocation::storyLocationWithSoup(VXSoup* soup)
{
    return pf::dynamicCast<VXStoryLocation>(storyElementWithSoupModelClass(soup, soupModelClass()));
}

const VXSoupModelClass* VXStoryCharacter::soupModelClass()
{
    static const VXStoryCharacterModelClass c;
    return &c;
}

const VXSoupModelClass* VXStoryLocation::soupModelClass()
{
    static const VXStoryLocationModelClass c;
    return &c;
}

QString VXStoryElement::name() const { return pf::stringValue(storageValueForKey(kStoryElementName)); }

uint64_t VXStoryElement::importance() const
{
    auto* stored = pf::as<pf::Number>(storageValueForKey(kStoryElementImportance));
    // An element without a stored importance counts as 5. As setImportance compares with this
    // getter, setting 5 on such an element stores nothing.
    return stored ? stored->unsignedLongLongValue() : 5;
}

pf::Ref<VXImageData> VXStoryElement::image() const { return pf::dynamicCast<VXImageData>(storageValueForKey(kStoryElementImage)); }
bool VXStoryElement::showImage() const { return VXBool::isYes(storageValueForKey(kStoryElementShowImage).get()); }

pf::Ref<VXMetadataComment> VXStoryElement::comment() const
{
    auto stored = pf::dynamicCast<VXMetadataComment>(storageValueForKey(kStoryElementComment));
    return stored ? stored : VXMetadataComment::comment();
}

pf::Ref<VXTagSet> VXStoryElement::tags() const
{
    auto stored = pf::dynamicCast<VXTagSet>(storageValueForKey(kStoryElementTags));
    return stored ? stored : VXTagSet::tagSet();
}

VXMarkerType* VXStoryElement::marker() const
{
    auto* stored = pf::as<VXMarkerType>(storageValueForKey(kStoryElementMarker));
    return stored ? stored : VXMarkerType::markerTypeWithValue(0);
}

uint64_t VXStoryElement::geometryChangeCount() const
{
    auto* stored = pf::as<pf::Number>(storageValueForKey(kStoryElementGeometryChangeCount));
    // An element whose picture was never changed has no stored count and starts from 0.
    return stored ? stored->unsignedLongLongValue() : 0;
}

void VXStoryElement::setName(const QString& name)
{
    if (name != this->name())
        setStorageValueForKey(pf::str(name), kStoryElementName);
}

void VXStoryElement::setImportance(uint64_t importance)
{
    if (importance != this->importance())
        setStorageValueForKey(pf::numUnsigned(importance), kStoryElementImportance);
}

void VXStoryElement::incrementGeometryChangeCount()
{
    setGeometryChangeCount(geometryChangeCount() + 1);
}

// Giving a picture to an element that does not show one counts twice, once here and once in
// setShowImage, so a count of 3 becomes 5. If pictures are already shown, 3 becomes 4. Removing
// the picture counts once and leaves the show flag as it is.
void VXStoryElement::setImage(VXImageData* image)
{
    // Leaves before the count is touched, so setting an equal picture again does not pass for a
    // change of geometry.
    if (pf::isEqual(image, this->image().get()))
        return;
    // Raised before the picture is stored, so that observers told of the new picture already find
    // the new count.
    incrementGeometryChangeCount();
    setStorageValueForKey(pf::Ref<pf::Object>(image), kStoryElementImage);
    if (image)
        setShowImage(true);
}

void VXStoryElement::setShowImage(bool show)
{
    // Needed for the count as well: without it, each repeated call would raise the count though
    // nothing changed.
    if (show == showImage())
        return;
    incrementGeometryChangeCount();
    setStorageValueForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(show ? 1 : 0)), kStoryElementShowImage);
}

void VXStoryElement::setComment(VXMetadataComment* comment)
{
    if (!pf::isEqual(comment, storageValueForKey(kStoryElementComment).get()))
        setStorageValueForKey(pf::Ref<pf::Object>(comment), kStoryElementComment);
}

void VXStoryElement::setTags(VXTagSet* tags)
{
    if (!pf::isEqual(tags, storageValueForKey(kStoryElementTags).get()))
        setStorageValueForKey(pf::Ref<pf::Object>(tags), kStoryElementTags);
}

void VXStoryElement::setMarker(VXMarkerType* marker)
{
    // Compared by address, so an equal marker held in another object counts as different and is
    // stored.
    if (marker != this->marker())
        setStorageValueForKey(pf::Ref<pf::Object>(marker), kStoryElementMarker);
}

void VXStoryElement::setGeometryChangeCount(uint64_t count)
{
    // Compares with the getter, so setting 0 on an element without a stored count writes nothing.
    if (count != geometryChangeCount())
        setStorageValueForKey(pf::numUnsigned(count), kStoryElementGeometryChangeCount);
}

bool VXStoryElement::evaluateTextFilterTagFilterMarkerFilter(const QString& filter, const VXTagSet* tagFilter,
                                                             const pf::Set* markerFilter) const
{
    return VXEvaluateFilter(filter, tagFilter, markerFilter, name(), QString(), comment()->content(), tags().get(),
                            marker());
}
