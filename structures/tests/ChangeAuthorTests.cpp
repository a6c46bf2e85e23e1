// Change authors, their colours and the display modes of tracked changes;
// the document's author list, and how authors are read against it.

#include "structures/testing/ChangesTestSupport.h"

#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

#include <gtest/gtest.h>

using namespace changestest;

namespace {

// Gives the shared instance for a value, so tests may compare colours by pointer. Values outside 0
// to 5 give null.
VXAuthorColor* colour(int value)
{
    return VXAuthorColor::authorColorWithValue(value);
}

// Reads the colours in list order. The cast is unchecked and color() is dereferenced, so the list
// must hold authors that have a colour.
std::vector<int> colourValues(const VXChangeAuthorList* list)
{
    std::vector<int> values;
    for (const auto& member : *list->authorsList())
        values.push_back(static_cast<VXChangeAuthor*>(member.get())->color()->value());
    return values;
}

// Reads the author IDs in list order, with the same unchecked cast, so the array must hold nothing
// but authors.
std::vector<uint64_t> authorNumbers(const VXChangeAuthorList* list)
{
    std::vector<uint64_t> numbers;
    for (const auto& member : *list->authorsList())
        numbers.push_back(static_cast<VXChangeAuthor*>(member.get())->authorID());
    return numbers;
}

// Adds authors straight to the array, past addAuthorWithNameColor, so that clashing colours stay
// as given. Names differ (A0, A1 and so on) while every ID is 99, which makes it visible when
// validation or a later add assigns numbers of its own.
pf::Ref<VXChangeAuthorList> listOfColours(std::initializer_list<int> colours)
{
    auto list = VXChangeAuthorList::changeAuthorsList();
    int n = 0;
    for (int c : colours)
        list->authorsList()->addObject(author(QStringLiteral("A%1").arg(n++), c, 99));
    return list;
}

} // namespace

TEST(ChangeAuthorEnums, ColoursAndDisplayModesFollowTheirTables)
{
    struct ColourRow {
        int value;
        const char* xml;
        const char* name;
    };
    const ColourRow colours[] = {{0, "blue", "Sky"},      {1, "yellow", "Cantaloupe"}, {2, "green", "Honeydew"},
                                 {3, "purple", "Lavender"}, {4, "gray", "Aluminum"},    {5, "orange", "Tangerine"}};
    // The count must match before the loop, which indexes allInstances by table row and relies on
    // instances standing in order of value.
    ASSERT_EQ(VXAuthorColor::allInstances()->count(), std::size(colours));
    for (size_t i = 0; i < std::size(colours); ++i) {
        auto* c = static_cast<VXAuthorColor*>(VXAuthorColor::allInstances()->objectAtIndex(i));
        EXPECT_EQ(c->value(), colours[i].value);
        EXPECT_EQ(c->vxxmlValue(), colours[i].xml);
        EXPECT_EQ(c->colorName(), colours[i].name);
        // Looking up by XML value must return the very same instance, not an equal one; comparing
        // colours by pointer depends on it.
        EXPECT_EQ(VXAuthorColor::instanceWithXMLValue(colours[i].xml), c);
    }
    EXPECT_EQ(VXAuthorColor::vxxmlTag(), "autor-color");

    struct ModeRow {
        int value;
        const char* xml;
        const char* description;
        bool hideInsertions;
        bool hideDeletions;
    };
    // The last two modes hide the same things, so the two flags alone can't tell "final" from
    // "final-with-markup"; code that needs the difference must look at the mode itself.
    const ModeRow modes[] = {{0, "original", "Original", true, false},
                             {1, "show-changes", "Show Changes", false, false},
                             {2, "final", "Final", false, true},
                             {3, "final-with-markup", "Final with Markup", false, true}};
    for (const ModeRow& row : modes) {
        VXTrackChangesDisplayMode* mode = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(row.value);
        // Stops the test on null, because the lines after it dereference the mode.
        ASSERT_TRUE(mode) << row.xml;
        EXPECT_EQ(mode->vxxmlValue(), row.xml);
        EXPECT_EQ(mode->stringDescription(), row.description);
        EXPECT_EQ(mode->shouldHideInsertions(), row.hideInsertions) << row.xml;
        EXPECT_EQ(mode->shouldHideDeletions(), row.hideDeletions) << row.xml;
    }
    EXPECT_EQ(VXTrackChangesDisplayMode::vxxmlTag(), "track-changes-display-mode");
    // One past the last value gives null for modes and colours alike, so callers have to be ready
    // for it; the value is not clamped.
    EXPECT_EQ(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(4), nullptr);
    EXPECT_EQ(VXAuthorColor::authorColorWithValue(6), nullptr);
}

TEST(ChangeAuthor, EqualityTakesAllFourFields)
{
    // Each author below differs from this one in a single field, so a field dropped from isEqual
    // would make one of the checks fail.
    auto dana = author("Dana", 2, 3);
    EXPECT_TRUE(dana->isEqual(author("Dana", 2, 3).get()));
    // Equal authors must hash alike, or hashed collections would treat them as different.
    EXPECT_EQ(dana->hash(), author("Dana", 2, 3)->hash());
    EXPECT_FALSE(dana->isEqual(author("Dan", 2, 3).get()));
    EXPECT_FALSE(dana->isEqual(author("Dana", 1, 3).get()));
    EXPECT_FALSE(dana->isEqual(author("Dana", 2, 4).get()));
    auto hidden = author("Dana", 2, 3);
    hidden->setMarkupVisible(false);
    EXPECT_FALSE(dana->isEqual(hidden.get()));
    // An object of another type is unequal, even a string with the same text as the name.
    EXPECT_FALSE(dana->isEqual(pf::str("Dana").get()));
}

TEST(ChangeAuthorList, NewAuthorsTakeTheFirstFreeColour)
{
    auto list = VXChangeAuthorList::changeAuthorsList();
    // With null for the colour the list picks the first free one, which is 0 in an empty list. The
    // ID is 1, as numbering does not start at zero.
    VXChangeAuthor* first = list->addAuthorWithNameColor(QStringLiteral("Noa"), nullptr);
    EXPECT_EQ(first->color(), colour(0));
    EXPECT_EQ(first->authorID(), 1u);
    EXPECT_TRUE(first->markupVisible());
    EXPECT_EQ(list->authorsList()->lastObject(), first);

    list->addAuthorWithNameColor(QStringLiteral("Omar"), colour(1));
    // Asks for 0, which Noa has; 1 belongs to Omar, so the search from the start ends at 2.
    EXPECT_EQ(list->addAuthorWithNameColor(QStringLiteral("Rivka"), colour(0))->color(), colour(2))
        << "blue and yellow are taken";
    // A free colour is granted as asked, even though 3 is free and comes before it.
    EXPECT_EQ(list->addAuthorWithNameColor(QStringLiteral("Yusuf"), colour(4))->color(), colour(4)) << "gray is free";

    auto full = listOfColours({0, 1, 2, 3, 4, 5});
    // The ID comes from the author's place in the list, six before it plus one, and not from the
    // highest ID in use, as the others all carry 99.
    VXChangeAuthor* seventh = full->addAuthorWithNameColor(QStringLiteral("Lea"), colour(3));
    EXPECT_EQ(seventh->color(), colour(3)) << "with every colour taken the asked one stays";
    EXPECT_EQ(seventh->authorID(), 7u);
}

TEST(ChangeAuthorList, ValidationNumbersAuthorsAndSpreadsTheirColours)
{
    auto three = listOfColours({0, 0, 0});
    // The first author keeps 0, and the next two move on to 1 and 2. The IDs of 99 are replaced by
    // positions counted from 1.
    three->validateAuthorsList();
    EXPECT_EQ(colourValues(three.get()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(authorNumbers(three.get()), (std::vector<uint64_t>{1, 2, 3}));

    auto seven = listOfColours({0, 0, 0, 0, 0, 0, 0});
    // Six colours serve the first six authors. The seventh finds none free and stays at 0, so
    // colours are unique only up to six authors.
    seven->validateAuthorsList();
    EXPECT_EQ(colourValues(seven.get()), (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));

    // A colour taken later is still free when an earlier clash is resolved.
    auto mixed = listOfColours({1, 1, 0, 5});
    // Only earlier authors count as taken. The second 1 clashes and gets 0, as nobody before it
    // has that; the third then finds its own 0 gone and gets 2; 5 is untouched.
    mixed->validateAuthorsList();
    EXPECT_EQ(colourValues(mixed.get()), (std::vector<int>{1, 0, 2, 5}));

    auto empty = VXChangeAuthorList::changeAuthorsList();
    empty->validateAuthorsList();
    EXPECT_EQ(empty->authorsList()->count(), 0u);
}

TEST(ChangeAuthorList, MarkupVisibilityAndLookups)
{
    auto list = listOfColours({0, 1, 2});
    // Needed before the lookups by ID below: until then all three authors share the ID 99.
    list->validateAuthorsList();
    auto* second = static_cast<VXChangeAuthor*>(list->authorsList()->objectAtIndex(1));
    // Shows this author's markup and hides everyone else's.
    list->setMarkupVisibleForAuthor(second);
    for (const auto& member : *list->authorsList())
        EXPECT_EQ(static_cast<VXChangeAuthor*>(member.get())->markupVisible(), member.get() == second);
    // An equal author that is not the list's own shows nobody's markup.
    list->setMarkupVisibleForAuthor(author(second->name(), 1, 2).get());
    // The argument had the same name, colour 1, ID 2 and visibility as this author, so isEqual
    // would have matched. The list goes by object identity, and a caller must pass the list's own
    // member.
    EXPECT_FALSE(second->markupVisible());
    // Null means no single author is picked, and everyone's markup is shown again.
    list->setMarkupVisibleForAuthor(nullptr);
    for (const auto& member : *list->authorsList())
        EXPECT_TRUE(static_cast<VXChangeAuthor*>(member.get())->markupVisible());

    EXPECT_EQ(list->changeAuthorWithID(2), second);
    EXPECT_EQ(list->changeAuthorWithID(4), nullptr);
    EXPECT_TRUE(list->colorIsUsed(colour(2)));
    EXPECT_FALSE(list->colorIsUsed(colour(3)));

    // The list takes a copy of the array it is made with.
    auto array = pf::MutableArray::create();
    array->addObject(author("Eli"));
    auto copied = VXChangeAuthorList::changeAuthorsListWithList(array.get());
    array->addObject(author("Tal"));
    EXPECT_EQ(copied->authorsList()->count(), 1u);
}

TEST(ChangeAuthorArchive, AuthorIsWrittenOnceAsAPooledElement)
{
    // The ampersand must be escaped in the XML and the Hebrew letters must come through unchanged.
    // Visibility is turned off below so that a value other than the helper's default is written.
    auto dana = author(QStringLiteral("Dana & \u05d3\u05e0\u05d4"), 2, 7);
    dana->setMarkupVisible(false);
    const QString xml = archivedChangesXML(attrs({{"a", dana}, {"b", dana}}).get());
    EXPECT_EQ(firstElement(xml, "change-author"),
              QStringLiteral("<change-author ref='cnga-0' markup-visible='no' author-id='7' color='green'>"
                             "<name>Dana &amp; \u05d3\u05e0\u05d4</name></change-author>"))
        << xml.toStdString();
    // The search text ends in a space so that it matches the opening tag with its attributes. Two
    // keys hold the author, yet there is one element.
    EXPECT_EQ(xml.count(QStringLiteral("<change-author ")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral("<a>cnga-0</a>")));

    // Each key needs its own builder, which tells the reader what type the reference stands for.
    auto read = unarchivedChangesXML(xml, {{"a", VXChangeAuthor::xmlBuilder()}, {"b", VXChangeAuthor::xmlBuilder()}});
    ASSERT_TRUE(read);
    auto* a = pf::as<VXChangeAuthor>(read->objectForKey("a"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEqual(dana.get()));
    EXPECT_EQ(read->objectForKey("b"), a) << "both references name one object";
}

TEST(ChangeAuthorArchive, AuthorsAreMergedByNameIntoTheListThatIsRead)
{
    auto list = VXChangeAuthorList::changeAuthorsList();
    // The list's Dana is gray with ID 1, while the archive's is green with ID 2, so it shows which
    // side wins.
    VXChangeAuthor* known = list->addAuthorWithNameColor(QStringLiteral("Dana"), colour(4));
    const QString pooled = QStringLiteral(
        "<change-author ref='cnga-0' markup-visible='yes' author-id='1' color='blue'><name>Omar</name></change-author>"
        "<change-author ref='cnga-1' markup-visible='no' author-id='2' color='green'><name>Dana</name></change-author>"
        "<change-author ref='cnga-2' markup-visible='yes' author-id='3' color='purple'><name>Omar</name></change-author>");
    // Passing the list makes it the context for this read: authors are matched to it by name, and
    // unknown ones are added to it.
    auto read = unarchivedChangesXML(changesArchive(pooled, "<a>cnga-0</a><b>cnga-1</b><c>cnga-2</c>"),
                                     {{"a", VXChangeAuthor::xmlBuilder()},
                                      {"b", VXChangeAuthor::xmlBuilder()},
                                      {"c", VXChangeAuthor::xmlBuilder()}},
                                     list.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectForKey("b"), known);
    EXPECT_EQ(known->color(), colour(4)) << "the list's author keeps its own colour";
    EXPECT_EQ(known->authorID(), 1u);
    auto* omar = pf::as<VXChangeAuthor>(read->objectForKey("a"));
    ASSERT_TRUE(omar);
    EXPECT_EQ(read->objectForKey("c"), omar) << "a second author of the same name is the first one";
    // Three pooled authors add just one member, Omar, behind Dana. The count is asserted first
    // because index 1 is read next.
    ASSERT_EQ(list->authorsList()->count(), 2u);
    EXPECT_EQ(list->authorsList()->objectAtIndex(1), omar);
    // Blue is what the first Omar carries, and it is free beside Dana's gray. The purple of the
    // second Omar is dropped with him.
    EXPECT_EQ(omar->color(), colour(0));
    EXPECT_EQ(VXChangeAuthor::contextOverride(), nullptr) << "the list is the context only while reading";

    // A failed read leaves no context behind either.
    pf::Ref<pf::Error> error;
    // No pooled element has the ref cnga-9, so the read fails and returns nothing.
    EXPECT_FALSE(unarchivedChangesXML(changesArchive(pooled, "<a>cnga-9</a>"), {{"a", VXChangeAuthor::xmlBuilder()}},
                                      list.get(), &error));
    // A context left set would make the next read merge its authors into this list.
    EXPECT_EQ(VXChangeAuthor::contextOverride(), nullptr);
}

TEST(ChangeAuthorArchive, MissingAttributesReadAsTheirDefaults)
{
    // No list is passed here, so the authors are read on their own and their values come from the
    // XML or the defaults.
    auto read = unarchivedChangesXML(
        changesArchive("<change-author ref='cnga-0' color='crimson' markup-visible='YES'/>"
                       "<change-author ref='cnga-1'><name>Noa</name></change-author>",
                       "<a>cnga-0</a><b>cnga-1</b>"),
        {{"a", VXChangeAuthor::xmlBuilder()}, {"b", VXChangeAuthor::xmlBuilder()}});
    ASSERT_TRUE(read);
    auto* a = pf::as<VXChangeAuthor>(read->objectForKey("a"));
    auto* b = pf::as<VXChangeAuthor>(read->objectForKey("b"));
    ASSERT_TRUE(a && b);
    // In Qt a null QString equals an empty one, so this accepts either for the missing name.
    EXPECT_EQ(a->name(), QString());
    EXPECT_EQ(a->color(), colour(0)) << "an unknown colour reads as blue";
    EXPECT_TRUE(a->markupVisible()) << "booleans read yes in any case";
    EXPECT_EQ(b->name(), "Noa");
    EXPECT_EQ(b->authorID(), 0u);
    // A missing attribute reads as not visible, the opposite of an author newly added to a list,
    // which starts out visible.
    EXPECT_FALSE(b->markupVisible());
    EXPECT_EQ(b->color(), colour(0));
}
