// The story points list's details line and the badge fields of the story
// point form: a line too wide loses words of its longest list one step at
// a time, and long input stays bounded; the badge text carries only the
// elements it holds, and the completions are the first few matches.

#include "window/story/VXNamedElement.h"
#include "window/story/VXNamedElementSetEditor.h"
#include "window/story/VXStoryPointDetailsView.h"
#include "window/tests/StoryBrowserFixture.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/strings/VXStringAdditions.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "pf/ui/Window.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <cmath>
#include <QTimeZone>
#include <QDateTime>

namespace storypointdetailstest {

using namespace storybrowsertest;

// Six points a character: widths that do not hang on the installed fonts.
double measure(const QString& string) { return 6.0 * double(string.size()); }

QStringList shown(const VXStoryPointDetailSections& sections)
{
    QStringList texts;
    for (const VXStoryPointDetailSection& section : sections)
        if (!section.locked)
            texts << VXStoryPointDetailSectionText(section);
    return texts;
}

class StoryPointDetails : public StoryFixture {
protected:
    pf::Ref<VXStoryPoint> pointNaming(const QStringList& characters, const QStringList& locations)
    {
        std::vector<pf::Ref<pf::Object>> characterKeys, locationKeys;
        for (const QString& name : characters)
            characterKeys.push_back(pf::str(addCharacter(name)->soupKey()));
        for (const QString& name : locations)
            locationKeys.push_back(pf::str(addLocation(name)->soupKey()));
        return storyPoint(QStringLiteral("Point"), 0, 5, pf::Array::withVector(characterKeys),
                          pf::Array::withVector(locationKeys));
    }
};

// Each step shortens the unlocked list with the most comma-separated parts
// (characters first on equal counts) before the last word that begins
// with a letter or digit; a list with no such word left goes.
TEST_F(StoryPointDetails, ShorteningGoesWordByWordFromTheFullestList)
{
    const struct {
        QStringList characters, locations;
        std::vector<QStringList> steps;
    } cases[] = {
        {{"Anna", "Dan", "Joan"}, {}, {{"Anna, Dan, ..."}, {"Anna, ..."}, {}}},
        {{"Anna", "Dan"},
         {"Quay", "Old Harbour", "Inn"},
         {{"Anna, Dan", "Quay, Old Harbour, ..."},
          {"Anna, Dan", "Quay, Old ..."},
          // Two parts each: the characters first.
          {"Anna, ...", "Quay, Old ..."},
          {"Quay, Old ..."},
          {"Quay, ..."},
          {}}},
        // Punctuation, brackets and marks never begin a cut; Hebrew
        // letters and digits do.
        // the first word of the list is never cut.
        {{"Dr. (Who)", "דן 2"}, {}, {{"Dr. (Who), דן ..."}, {"Dr. (Who), ..."}, {"Dr. (..."}, {}}},
    };
    for (const auto& c : cases) {
        VXStoryPointDetailSections sections = VXStoryPointDetailSectionsOf(pointNaming(c.characters, c.locations).get(),
                                                                            story_.get());
        for (const QStringList& step : c.steps) {
            ASSERT_TRUE(VXStoryPointDetailSectionsReduce(sections)) << c.characters.join('|').toStdString();
            EXPECT_EQ(shown(sections), step) << c.characters.join('|').toStdString();
        }
        // The badge and the time are all that is left, and they stay.
        EXPECT_FALSE(VXStoryPointDetailSectionsReduce(sections));
        EXPECT_EQ(sections.size(), 2u);
    }
}

TEST_F(StoryPointDetails, FittingStopsAtTheWidthAndKeepsTheLockedSectionsWhenNothingFits)
{
    VXStoryPointDetailSections sections = VXStoryPointDetailSectionsOf(
        pointNaming({"Anna", "Dan", "Joan"}, {}).get(), story_.get());
    const double full = VXStoryPointDetailSectionsWidth(sections, measure);
    // One cut's worth narrower: "Joan" goes, "..." comes.
    VXStoryPointDetailSectionsFit(sections, full - 1, measure);
    EXPECT_EQ(shown(sections), QStringList{"Anna, Dan, ..."});
    EXPECT_LE(VXStoryPointDetailSectionsWidth(sections, measure), full - 1);

    VXStoryPointDetailSectionsFit(sections, 1, measure);
    EXPECT_EQ(sections.size(), 2u) << "only the badge and the time, overflowing";

    // A character deleted from the soup names nothing.
    pf::Ref<VXStoryPoint> point = pointNaming({"Gone"}, {});
    story_->removeCharacters(story_->characters().get());
    soup_->deleteStorageForKey(pf::stringValue(point->storyCharacters()->objectAtIndex(0)));
    sections = VXStoryPointDetailSectionsOf(point.get(), story_.get());
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(shown(sections), QStringList{""});
}

// Long input: a name of 10,000 characters, one word or 5,000, and a point
// naming 20,000 characters all fit a row in a bounded number of measures.
TEST_F(StoryPointDetails, LongListsFitInABoundedNumberOfSteps)
{
    const QString oneWord(10000, u'x');
    QString manyWords;
    for (int i = 0; i < 5000; ++i)
        manyWords += QStringLiteral("w ");
    // 20,000 keys of a hundred characters.
    std::vector<pf::Ref<pf::Object>> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back(pf::str(addCharacter(QStringLiteral("C%1").arg(i))->soupKey()));
    std::vector<pf::Ref<pf::Object>> crowd;
    for (int i = 0; i < 20000; ++i)
        crowd.push_back(keys[size_t(i % 100)]);
    const struct {
        const char* what;
        pf::Ref<VXStoryPoint> point;
    } cases[] = {{"one word of 10,000", pointNaming({oneWord}, {})},
                 {"5,000 words", pointNaming({manyWords}, {})},
                 {"20,000 characters", storyPoint(QStringLiteral("Crowd"), 0, 5, pf::Array::withVector(crowd), nullptr)}};
    for (const auto& c : cases) {
        VXStoryPointDetailSections sections = VXStoryPointDetailSectionsOf(c.point.get(), story_.get());
        int64_t measured = 0;
        VXStoryPointDetailSectionsFit(sections, 300, [&](const QString& string) {
            measured += string.size();
            return measure(string);
        });
        EXPECT_LE(VXStoryPointDetailSectionsWidth(sections, measure), 300) << c.what;
        // At most a thousand characters a step, a word a step.
        EXPECT_LT(measured, 2000000) << c.what;
    }
}

pf::Ref<pf::AttributedString> badgeOf(pf::Object* element)
{
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)),
                                        element ? pf::Dictionary::withStringKeys({{kCustomInlineKey, pf::Ref<pf::Object>(element)}})
                                                : nullptr);
}

// The badge text of a list and back; a U+F701 pasted or read without its
// element, or carrying another object, adds nothing.
TEST(NamedElementTokens, OnlyCharactersCarryingAnElementAreElements)
{
    auto anna = VXNamedElement::namedElementWithNameRepresentedObject(QStringLiteral("Anna"), nullptr);
    auto dan = VXNamedElement::namedElementWithNameRepresentedObject(QStringLiteral("Dan"), pf::str(QStringLiteral("k1")));
    uint64_t index = 1;
    pf::Ref<pf::AttributedString> tokens = VXNamedElementTokenString(pf::Array::withObjects({anna, dan}).get(), &index);
    EXPECT_EQ(tokens->string(), QString(2, QChar(VXCustomInlineCharacter)) + eotString());
    EXPECT_EQ(index, 1u);
    index = 9;
    VXNamedElementTokenString(pf::Array::withObjects({anna, dan}).get(), &index);
    EXPECT_EQ(index, 2u) << "an index past the end stands at the end";

    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(badgeOf(anna.get()).get());
    text->appendAttributedString(badgeOf(nullptr).get());   // pasted alone
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("jo")).get());
    text->appendAttributedString(badgeOf(pf::str(QStringLiteral("not an element")).get()).get());
    text->appendAttributedString(badgeOf(dan.get()).get());
    text->appendAttributedString(pf::AttributedString::create(eotString()).get());
    uint64_t offset = 5;
    pf::Ref<pf::Array> elements = VXNamedElementsInTokenString(text.get(), &offset);
    ASSERT_EQ(elements->count(), 2u);
    EXPECT_TRUE(elements->objectAtIndex(0)->isEqual(anna.get()));
    EXPECT_TRUE(elements->objectAtIndex(1)->isEqual(dan.get()));
    EXPECT_EQ(offset, 1u) << "one element before the caret";
    const pf::Range typed = VXNamedElementTypedRange(text.get());
    EXPECT_EQ(typed.location, 2u);
    EXPECT_EQ(typed.length, 2u);
    EXPECT_EQ(VXNamedElementTypedRange(tokens.get()).location, pf::NotFound);
    EXPECT_FALSE(anna->isEqual(VXNamedElement::namedElementWithNameRepresentedObject(QStringLiteral("Anna"), pf::str("k")).get()));
}

// Completions ignore case and accents, leave out what is chosen, come in
// name order, and are at most the first few matches of a large story.
TEST(NamedElementCompletions, AreBoundedSortedAndLeaveOutTheChosen)
{
    uitest::application();
    VXNamedElementSetEditor field(pf::makeRect(0, 0, 200, 22));
    auto repertoire = pf::MutableArray::create();
    for (const char* name : {"Joan", "Dan", "Anna", "Bert", "Zoë"})
        repertoire->addObject(VXNamedElement::namedElementWithNameRepresentedObject(QString::fromUtf8(name), pf::str(QString::fromUtf8(name))));
    field.setElementRepertoire(repertoire);
    pf::Ref<pf::Array> found = field.completionOptionsSetForString(QStringLiteral("AN"));
    ASSERT_TRUE(found);
    QStringList names;
    for (uint64_t i = 0; i < found->count(); ++i)
        names << static_cast<VXNamedElement*>(found->objectAtIndex(i))->name();
    EXPECT_EQ(names, (QStringList{"Anna", "Dan", "Joan"}));
    ASSERT_TRUE(field.completionOptionsSetForString(QStringLiteral("ZOE")));
    EXPECT_EQ(field.completionOptionsSetForString(QStringLiteral("ZOE"))->count(), 1u) << "accents aside";

    field.setElementSet(pf::Array::withObjects({pf::Ref<pf::Object>(repertoire->objectAtIndex(1))}).get());
    EXPECT_EQ(field.completionOptionsSetForString(QStringLiteral("an"))->count(), 2u) << "Dan is chosen";
    EXPECT_FALSE(field.completionOptionsSetForString(QStringLiteral("zz")));
    EXPECT_TRUE(field.matchElementForStringCreate(QStringLiteral("JOAN"), false)->representedObject());
    EXPECT_FALSE(field.matchElementForStringCreate(QStringLiteral("Nobody"), true)->representedObject());

    auto crowd = pf::MutableArray::create();
    for (int i = 20000; i > 0; --i)
        crowd->addObject(VXNamedElement::namedElementWithNameRepresentedObject(QStringLiteral("Name %1").arg(i), pf::str(QString::number(i))));
    field.setElementRepertoire(crowd);
    EXPECT_EQ(field.completionOptionsSetForString(QStringLiteral("name"))->count(), VXNamedElementSetEditor::kCompletionLimit);
}

// A badge field in a window, the host of its list and question.
struct ElementFieldWindow : VXNamedElementSetEditorOwner {
    ElementFieldWindow() : window(pf::makeRect(100, 100, 300, 200), pf::ui::Window::Titled)
    {
        uitest::application();
        host = window.setContentView(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 300, 200)));
        field = static_cast<VXNamedElementSetEditor*>(
            host->addSubview(std::make_unique<VXNamedElementSetEditor>(pf::makeRect(10, 150, 280, 22))));
        field->setUsesFixedFrame(true);
        field->setElementOwner(this);
        field->setPopupHost(host);
        auto repertoire = pf::MutableArray::create();
        for (const char* name : {"Anna", "Dan"})
            repertoire->addObject(VXNamedElement::namedElementWithNameRepresentedObject(QString::fromLatin1(name), pf::str(name)));
        field->setElementRepertoire(repertoire);
        field->setElementSet(pf::Array::create().get());
        window.show();
        field->makeFirstResponder();
        uitest::settle();
    }
    void namedElementSetEditorCreateItemForElement(VXNamedElementSetEditor& editor, VXNamedElement* element) override
    {
        created << element->name();
        // The owner makes the element: the badge now stands for it.
        auto elements = editor.elementSet()->mutableCopy();
        elements->replaceObjectAtIndexWithObject(elements->indexOfObject(element),
                                                 VXNamedElement::namedElementWithNameRepresentedObject(element->name(), pf::str("new")));
        editor.setElementSet(elements.get());
    }
    void namedElementSetEditorChanged(VXNamedElementSetEditor&) override { ++changes; }
    QStringList names() const
    {
        QStringList list;
        pf::Ref<pf::Array> elements = field->elementSet();
        for (uint64_t i = 0; i < elements->count(); ++i)
            list << static_cast<VXNamedElement*>(elements->objectAtIndex(i))->name();
        return list;
    }
    void type(const QString& text) { field->insertText(text); }
    bool press(const char* selector) { return field->doCommandBySelector(QString::fromLatin1(selector)); }

    pf::ui::Window window;
    pf::ui::View* host = nullptr;
    VXNamedElementSetEditor* field = nullptr;
    QStringList created;
    int changes = 0;
};

// Return on a new name asks before making it; typing anything instead
// takes the unconfirmed badge away; a name already chosen adds nothing.
TEST(NamedElementSetEditor, ANewNameIsMadeOnlyWhenConfirmed)
{
    ElementFieldWindow w;
    w.type(QStringLiteral("anna"));
    EXPECT_EQ(w.changes, 0) << "typing alone tells the owner nothing";
    ASSERT_TRUE(w.press("insertNewline:"));
    EXPECT_EQ(w.names(), QStringList{"Anna"}) << "an existing element, in any case, and no question";
    EXPECT_FALSE(w.field->isShowingCreationDialog());
    EXPECT_EQ(w.changes, 1);

    w.type(QStringLiteral("ANNA"));
    w.press("insertNewline:");
    EXPECT_EQ(w.names(), QStringList{"Anna"}) << "a chosen name again adds nothing";

    w.type(QStringLiteral("Quay"));
    ASSERT_TRUE(w.press("insertNewline:"));
    EXPECT_EQ(w.names(), (QStringList{"Anna", "Quay"}));
    ASSERT_TRUE(w.field->isShowingCreationDialog());
    EXPECT_EQ(w.field->creationDialogElementName(), QStringLiteral("Quay"));
    // Typing instead of answering: the new badge goes, the owner hears.
    const int before = w.changes;
    w.type(QStringLiteral("x"));
    EXPECT_FALSE(w.field->isShowingCreationDialog());
    EXPECT_EQ(w.names(), QStringList{"Anna"});
    EXPECT_GT(w.changes, before);
    EXPECT_TRUE(w.created.isEmpty());

    w.field->setElementSet(w.field->elementSet().get());
    w.type(QStringLiteral("Quay"));
    w.press("insertNewline:");
    ASSERT_TRUE(w.press("insertNewline:")) << "Return answers the question";
    uitest::settle();
    EXPECT_EQ(w.created, QStringList{"Quay"});
    EXPECT_FALSE(w.field->isShowingCreationDialog());
    EXPECT_EQ(w.names(), (QStringList{"Anna", "Quay"}));
    EXPECT_TRUE(static_cast<VXNamedElement*>(w.field->elementSet()->objectAtIndex(1))->representedObject());
}

} // namespace storypointdetailstest

TEST(StoryPointTimeField, TypedDatesReadOneWayAndOthersNotAtAll)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const auto seconds = [&](int y, int m, int d, int h, int min) {
        return double(reference.msecsTo(QDateTime(QDate(y, m, d), QTime(h, min)))) / 1000.0;
    };
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2027-01-03 14:30", seconds(2027, 1, 3, 14, 30)},
        {"  2027-01-03   14:30 ", seconds(2027, 1, 3, 14, 30)},
        {"2027-01-03", seconds(2027, 1, 3, 0, 0)},
        {"1850-06-01 09:05", seconds(1850, 6, 1, 9, 5)},
        {"2027-13-01 10:00", std::nullopt},
        {"2027-02-30", std::nullopt},
        {"03/01/2027", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<double> read = VXStoryPointTimeFromFieldString(QString::fromLatin1(text));
        ASSERT_EQ(read.has_value(), expected.has_value());
        if (expected)
            EXPECT_DOUBLE_EQ(*read, *expected);
    }
    // What the field shows reads back to the same minute; a time beyond
    // any date shows the reference date.
    EXPECT_EQ(VXStoryPointTimeFromFieldString(VXStoryPointTimeFieldString(seconds(1999, 12, 31, 23, 59) + 30)),
              seconds(1999, 12, 31, 23, 59));
    EXPECT_EQ(VXStoryPointTimeFieldString(std::nan("")), VXStoryPointTimeFieldString(0));
}
