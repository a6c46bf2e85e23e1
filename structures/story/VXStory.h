#pragma once
// The story plan of a document, kept in its soup: the story itself (which
// characters and locations it lists, and how the story panes sort and show
// them) and its characters and locations. All three are soup handles; every
// data change posts the class's notification ("VXStoryChanged",
// "VXStoryCharacterChanged", "VXStoryLocationChanged").

#include "structures/soup/VXSoup.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"

inline const QString VXStoryChangedNotification = QStringLiteral("VXStoryChanged");
inline const QString VXStoryCharacterChangedNotification = QStringLiteral("VXStoryCharacterChanged");
inline const QString VXStoryLocationChangedNotification = QStringLiteral("VXStoryLocationChanged");

class VXStory : public VXSoupModelObject {
public:
    using VXSoupModelObject::VXSoupModelObject;

    // Registers the story, character and location classes under their model
    // class names; once at start-up, before any document is read.
    static void registerSoupModels();
    // A new story entry, made to expand story points inline.
    static pf::Ref<VXStory> storyWithSoup(VXSoup* soup);
    static const VXSoupModelClass* soupModelClass();
    const VXSoupModelClass* modelClass() const override { return soupModelClass(); }

    pf::Ref<pf::Array> characters() const;
    pf::Ref<pf::Array> locations() const;
    void setCharacters(const pf::Array* characters);
    void setLocations(const pf::Array* locations);
    void addCharacter(const VXSoupModelObject* character);
    void addLocation(const VXSoupModelObject* location);
    void removeCharacters(const pf::Array* characters);
    void removeLocations(const pf::Array* locations);

    // Display settings of the panes: kept out of undo.
    VXStorySortingType* charactersSortingType() const;
    VXStorySortingType* locationsSortingType() const;
    VXStorySortingType* pointsSortingType() const;
    void setCharactersSortingType(VXStorySortingType* type);
    void setLocationsSortingType(VXStorySortingType* type);
    void setPointsSortingType(VXStorySortingType* type);
    bool showStoryPointDetails() const;
    bool expandStoryPointsInline() const;
    void setShowStoryPointDetails(bool show);
    void setExpandStoryPointsInline(bool expand);

private:
    VXStorySortingType* sortingTypeForKey(const QString& key, int32_t defaultValue) const;
    void setSortingTypeForKey(VXStorySortingType* type, const QString& key);
    void setFlagForKey(bool flag, const QString& key);
};

// A character or a location of the story.
class VXStoryElement : public VXSoupModelObject {
public:
    using VXSoupModelObject::VXSoupModelObject;

    // A new entry of the element class, with the empty name.
    static pf::Ref<VXStoryElement> storyElementWithSoupModelClass(VXSoup* soup, const VXSoupModelClass* modelClass);

    QString name() const;
    uint64_t importance() const;
    pf::Ref<VXImageData> image() const;
    bool showImage() const;
    pf::Ref<VXMetadataComment> comment() const;
    pf::Ref<VXTagSet> tags() const;
    VXMarkerType* marker() const;
    uint64_t geometryChangeCount() const;

    // Each stores only a value that differs from the current one.
    void setName(const QString& name);
    void setImportance(uint64_t importance);
    // A new picture (or none) counts as a change of the element's size, and
    // a picture given is shown.
    void setImage(VXImageData* image);
    void setShowImage(bool show);
    void setComment(VXMetadataComment* comment);
    void setTags(VXTagSet* tags);
    void setMarker(VXMarkerType* marker);
    void setGeometryChangeCount(uint64_t count);

    bool evaluateTextFilterTagFilterMarkerFilter(const QString& filter, const VXTagSet* tagFilter,
                                                 const pf::Set* markerFilter) const;

private:
    void incrementGeometryChangeCount();
};

class VXStoryCharacter : public VXStoryElement {
public:
    using VXStoryElement::VXStoryElement;
    static pf::Ref<VXStoryCharacter> storyCharacterWithSoup(VXSoup* soup);
    static const VXSoupModelClass* soupModelClass();
    const VXSoupModelClass* modelClass() const override { return soupModelClass(); }
};

class VXStoryLocation : public VXStoryElement {
public:
    using VXStoryElement::VXStoryElement;
    static pf::Ref<VXStoryLocation> storyLocationWithSoup(VXSoup* soup);
    static const VXSoupModelClass* soupModelClass();
    const VXSoupModelClass* modelClass() const override { return soupModelClass(); }
};
