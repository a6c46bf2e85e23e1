/*
 * Builds a fresh story for each test and gives short helpers to fill it and read it back. The
 * fixture ties a soup to an undo manager and makes a story in it; addCharacter and addLocation
 * then create elements in that soup and attach them to the story. Story points name those elements
 * by soup key, so the elements must exist before keysOf is called, and addRecord places each
 * finished point in a map. CallRecord is mixed into a test's owner, which notes its callbacks
 * there for checking afterwards.
 */
#pragma once
// What the story list browsers' tests share: a soup holding one story with
// its characters and locations, story points put in a map as a pass would,
// and a record of the owner callbacks in the order they came.

#include "document/maps/VXStoryPointMap.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Array.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace storybrowsertest {

inline pf::Ref<VXTagSet> tags(const QStringList& values)
{
    auto array = pf::MutableArray::create();
    for (const QString& value : values)
        array->addObject(VXTag::tagWithValue(value));
    return VXTagSet::tagSetWithTags(array.get());
}

// A null set gives an empty list, because the loop tests the pointer before it asks for a count.
inline QStringList tagValues(const VXTagSet* set)
{
    QStringList values;
    for (size_t i = 0; set && i < set->tags()->count(); ++i)
        values << static_cast<VXTag*>(set->tags()->objectAtIndex(i))->value();
    return values;
}

inline pf::Ref<pf::Set> markers(std::initializer_list<int32_t> values)
{
    std::vector<pf::Ref<pf::Object>> objects;
    for (int32_t v : values)
        objects.push_back(pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(v)));
    auto array = pf::Array::withVector(objects);
    return pf::Set::withArray(array.get());
}

inline pf::Ref<pf::Array> keysOf(std::initializer_list<const VXSoupModelObject*> elements)
{
    std::vector<pf::Ref<pf::Object>> keys;
    for (const VXSoupModelObject* element : elements)
        keys.push_back(pf::str(element->soupKey()));
    return pf::Array::withVector(keys);
}

// Owner callbacks in the order they came, and the priority each is asked with.
struct CallRecord {
    QStringList calls;
    void note(const char* name) { calls << QString::fromLatin1(name); }
    // Every callback once, from the highest priority down.
    void expectOnceEachByPriority(const std::map<QString, int>& priorities) const
    {
        // A repeat makes the list longer than its set: rows, tags, rows is 3 calls against 2
        // names.
        EXPECT_EQ(calls.size(), qsizetype(QSet<QString>(calls.begin(), calls.end()).size())) << calls.join(' ').toStdString();
        // Neighbours of equal priority may come in either order. An empty record passes, so a test
        // that expects calls must check for that itself; at() throws for a name missing from the
        // table.
        for (qsizetype i = 1; i < calls.size(); ++i)
            EXPECT_GE(priorities.at(calls[i - 1]), priorities.at(calls[i])) << calls.join(' ').toStdString();
    }
};

class StoryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXStory::registerSoupModels();
        soup_->setUndoManager(undo_.get());
        story_ = VXStory::storyWithSoup(soup_.get());
    }

    pf::Ref<VXStoryCharacter> addCharacter(const QString& name)
    {
        auto character = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
        character->setName(name);
        story_->addCharacter(character.get());
        return character;
    }
    pf::Ref<VXStoryLocation> addLocation(const QString& name)
    {
        auto location = VXStoryLocation::storyLocationWithSoup(soup_.get());
        location->setName(name);
        story_->addLocation(location.get());
        return location;
    }

    // Declared before the soup and so destroyed after it, since the soup is handed this object's
    // bare pointer in SetUp.
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
    pf::Ref<VXStory> story_;
};

// A null array becomes an empty one, so callers may pass nullptr for the side they don't need. A
// null tag set is passed on as it is.
inline pf::Ref<VXStoryPoint> storyPoint(const QString& name, double time, uint64_t importance, pf::Ref<pf::Array> characters,
                                        pf::Ref<pf::Array> locations, pf::Ref<VXTagSet> tagSet = nullptr,
                                        uint64_t runtimeIdentification = 0)
{
    VXStoryPoint::Values values;
    values.name = name;
    values.time = time;
    values.importance = importance;
    values.storyCharacters = characters ? characters : pf::Array::create();
    values.storyLocations = locations ? locations : pf::Array::create();
    values.tags = tagSet;
    return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), runtimeIdentification);
}

// Records stand in text order by offset; one offset holds one record.
inline void addRecord(VXStoryPointMap* map, const pf::Ref<VXStoryPoint>& point, int32_t marker)
{
    // The count is read before the add, so records land at 0, 10, 20 and so on, and text order is
    // the order of the calls.
    map->addStoryPointMarkerAtOffset(point.get(), marker, map->recordCount() * 10);
}

} // namespace storybrowsertest
