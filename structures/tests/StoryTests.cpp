// The story, its characters and locations, and story points in the text.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"

#include "attributes/values/VXTag.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

using namespace structurestest;

namespace {

// The undo manager and the soup are built as members, before SetUp joins them, and each test gets
// a fresh pair. Members go in reverse order, so the fixture lets go of the soup before the undo
// manager it was given.
class StoryTest : public ::testing::Test {
protected:
    void SetUp() override { soup_->setUndoManager(undo_.get()); }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
};

TEST_F(StoryTest, NewStoryAndElementsReadTheirDefaults)
{
    auto story = VXStory::storyWithSoup(soup_.get());
    EXPECT_TRUE(story->expandStoryPointsInline());
    EXPECT_FALSE(story->showStoryPointDetails());
    // The sorting types are read back by XML name or by number, so both ways of naming a default
    // are covered.
    EXPECT_EQ(story->charactersSortingType()->vxxmlValue(), "alphabetically");
    EXPECT_EQ(story->locationsSortingType()->value(), 0);
    EXPECT_EQ(story->pointsSortingType()->vxxmlValue(), "first-apperance");

    auto character = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    EXPECT_EQ(character->name(), "");
    EXPECT_EQ(character->importance(), 5u);
    EXPECT_FALSE(character->image());
    EXPECT_FALSE(character->showImage());
    EXPECT_EQ(character->comment()->content(), "");
    EXPECT_EQ(character->marker()->value(), 0);
    EXPECT_EQ(character->geometryChangeCount(), 0u);
    // The class found under the XML name must be the very class object that VXStoryLocation gives
    // for itself.
    EXPECT_EQ(VXSoupModelObject::soupModelClassWithName(QStringLiteral("story-location")), VXStoryLocation::soupModelClass());
}

TEST_F(StoryTest, DisplaySettingsStayOutOfUndo)
{
    auto story = VXStory::storyWithSoup(soup_.get());
    // Groups left open by creating the story are closed first; a group open after the two setters
    // could then only be theirs.
    undo_->closeAllOpenGroups();
    story->setShowStoryPointDetails(true);
    story->setCharactersSortingType(VXStorySortingType::storySortingTypeWithValue(6));
    EXPECT_FALSE(undo_->undoManager()->groupingLevel() > 0);   // nothing was recorded
    EXPECT_TRUE(story->showStoryPointDetails());
    // Value 6 reads back under its XML name, which shows that the setter took effect although undo
    // saw nothing.
    EXPECT_EQ(story->charactersSortingType()->vxxmlValue(), "story-location");
}

TEST_F(StoryTest, APictureChangesTheElementsGeometryOnce)
{
    auto location = VXStoryLocation::storyLocationWithSoup(soup_.get());
    auto picture = VXImageData::initWithDataExtensionOriginalFileName(QByteArray("PNG"), QStringLiteral("png"),
                                                                      QStringLiteral("map.png"));
    location->setImage(picture.get());
    EXPECT_TRUE(location->showImage());
    EXPECT_EQ(location->geometryChangeCount(), 2u);   // the picture, then showing it
    // Setting the picture that is already there is no change, so the count stays at 2.
    location->setImage(picture.get());
    EXPECT_EQ(location->geometryChangeCount(), 2u);
    // Hiding the picture first means the removal finds it already off; the two calls together take
    // the count from 2 to 4.
    location->setShowImage(false);
    location->setImage(nullptr);
    EXPECT_EQ(location->geometryChangeCount(), 4u);
    EXPECT_FALSE(location->image());
}

TEST(StoryPoint, RunCarriesThePointAndItsMarker)
{
    VXStoryPoint::Values values;
    values.name = QStringLiteral("Duel");
    // Identification 0 asks for a new one; any other number is kept, as the copy further down
    // shows.
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    auto marked = pf::Dictionary::withStringKeys({{kMarkerKey, pf::Ref<pf::Object>(VXMarkerType::markerTypeWithValue(3))},
                                                  {kCharacterStyleKey, pf::str("s")}});
    auto run = point->modelString(marked.get());
    // The run is one placeholder longer than the name: the four letters of "Duel" give 5. The name
    // itself is not in the characters, only in the point that the attribute carries.
    EXPECT_EQ(run->string(), QString(5, QChar(VXStoryPointCharacter)));
    // Index 4 is the last character, so the point must reach to the end of the run, and it must be
    // the same object, not an equal one.
    EXPECT_EQ(run->attributesAtIndex(4, nullptr)->objectForKey(kInlineStoryPointKey), point.get());
    EXPECT_EQ(run->attributesAtIndex(0, nullptr)->objectForKey(kMarkerKey), VXMarkerType::markerTypeWithValue(3));
    // Marker 0 takes a marker away.
    auto unmarked = point->modelStringMarker(marked.get(), VXMarkerType::markerTypeWithValue(0));
    EXPECT_EQ(unmarked->attributesAtIndex(0, nullptr)->objectForKey(kMarkerKey), nullptr);
    // An empty name still leaves one placeholder, so a nameless point keeps a character in the
    // text to hang on.
    EXPECT_EQ(VXStoryPoint::initWithValuesRuntimeIdentification({}, 0)->modelString(nullptr)->length(), 1u);

    // Points made one after another get increasing identifications; a
    // changed copy keeps the one it is given, and still compares equal.
    auto next = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    EXPECT_GT(next->runtimeIdentification(), point->runtimeIdentification());
    auto copy = VXStoryPoint::initWithValuesRuntimeIdentification(values, point->runtimeIdentification());
    EXPECT_EQ(copy->runtimeIdentification(), point->runtimeIdentification());
    // The two points have different identifications but the same values: equality looks at the
    // values alone.
    EXPECT_TRUE(next->isEqual(point.get()));
}

TEST(StoryPoint, XMLRoundTripAndOlderCarriers)
{
    VXStoryPoint::Values values;
    values.name = QStringLiteral("Storm");
    values.storyCharacters = pf::Array::withObjects({pf::str("c1"), pf::str("c2")});
    values.storyLocations = pf::Array::withObjects({pf::str("l1")});
    // 12.25 is exact in binary, so writing and reading it back can be compared without a
    // tolerance.
    values.time = 12.25;
    values.importance = 7;
    auto plain = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    const QString written = archivedXML(plain);
    // A point without comment or tags must leave both attributes out, rather than write them
    // empty.
    EXPECT_FALSE(written.contains(QStringLiteral("comment="))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("tags=")));
    auto read = pf::dynamicCast<VXStoryPoint>(unarchivedValue(written, VXStoryPoint::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(plain.get()));
    // The identification is not carried through the XML: the point read back gets one of its own
    // and is still equal.
    EXPECT_NE(read->runtimeIdentification(), plain->runtimeIdentification());

    values.comment = VXMetadataComment::initWithContent(QStringLiteral("turning point"));
    values.tags = VXTagSet::tagSetWithTags(pf::Array::withObjects({VXTag::tagWithValue(QStringLiteral("act 2"))}).get());
    auto annotated = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    auto readAnnotated = pf::dynamicCast<VXStoryPoint>(roundTrip(annotated, VXStoryPoint::xmlBuilder()));
    ASSERT_TRUE(readAnnotated);
    EXPECT_TRUE(readAnnotated->isEqual(annotated.get()));
    EXPECT_EQ(readAnnotated->comment()->content(), "turning point");

    // Older files held a key as the element's text.
    const QString older = archiveWithRoot(QStringLiteral(
        "<v name='Old' time='1' importance='2'><story-characters><character>key-1</character>"
        "<character identification='key-2'/></story-characters></v>"));
    auto readOlder = pf::dynamicCast<VXStoryPoint>(unarchivedValue(older, VXStoryPoint::xmlBuilder()));
    ASSERT_TRUE(readOlder);
    ASSERT_EQ(readOlder->storyCharacters()->count(), 2u);
    EXPECT_EQ(pf::stringValue(readOlder->storyCharacters()->objectAtIndex(0)), "key-1");
    EXPECT_EQ(pf::stringValue(readOlder->storyCharacters()->objectAtIndex(1)), "key-2");
    // The XML has no element for locations at all; that reads as an empty array, which callers can
    // count without a null check.
    EXPECT_EQ(readOlder->storyLocations()->count(), 0u);
}

} // namespace
