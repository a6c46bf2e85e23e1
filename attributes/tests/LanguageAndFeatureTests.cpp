/*
 * Tests the language objects with their shared registry, and the feature bits with their tags and
 * descriptions. The registry tests show one object per identifier and the release of languages
 * that nobody holds; others cover notifications, the dictionary form and icons. Since the registry
 * and the none language are shared by the whole process, tests use freshly generated identifiers
 * or put back what they touch. The feature tests fix the text shown for chosen bit patterns and
 * compare the full tag mapping, entry by entry, with a written table.
 */
#include "attributes/testing/TestSupport.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <iterator>

#include <gtest/gtest.h>

namespace {

// Counts the language notifications posted while it lives.
class NotificationCount {
public:
    // Both observers are registered with no particular sender, so the counts are not tied to one
    // language. They capture this, so the counter must not move while it is registered.
    NotificationCount()
    {
        auto& center = pf::NotificationCenter::defaultCenter();
        rendering_ = center.addObserver(VXTextLanguageDidChangeRenderingNotification, nullptr,
                                        [this](const pf::Notification&) { ++rendering; });
        misc_ = center.addObserver(VXTextLanguageDidChangeMiscNotification, nullptr,
                                   [this](const pf::Notification&) { ++misc; });
    }
    // Without removal the notification centre would later call into a destroyed counter.
    ~NotificationCount()
    {
        pf::NotificationCenter::defaultCenter().removeObserver(rendering_);
        pf::NotificationCenter::defaultCenter().removeObserver(misc_);
    }
    int rendering = 0;
    int misc = 0;

private:
    pf::NotificationCenter::Token rendering_ = 0, misc_ = 0;
};

TEST(TextLanguage, RegistryKeepsOneLanguagePerIdentifier)
{
    // The registry lives as long as the process: fresh identifiers each time.
    const QString identifier = VXTextLanguage::generateUniqueIdentifier();
    auto first = language(identifier, "First");
    // Null means the identifier was free and first has been registered. The second call returns
    // the language already there, and second is not put in its place.
    EXPECT_EQ(VXTextLanguage::matchAndRegisterInContext(first), nullptr);
    auto second = language(identifier, "Second");
    EXPECT_EQ(VXTextLanguage::matchAndRegisterInContext(second), first.get());
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(identifier), first.get());

    const QString unknown = VXTextLanguage::generateUniqueIdentifier();
    // Looking up an unknown identifier creates a placeholder with an empty name and no tag. The
    // same object comes back on the next lookup.
    VXTextLanguage* placeholder = VXTextLanguage::registeredTextLanguageWithID(unknown);
    EXPECT_EQ(placeholder->openTypeLanguage(), VXNoOpenTypeLanguageTag);
    EXPECT_EQ(placeholder->name(), "");
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(unknown), placeholder);

    VXTextLanguage* none = VXTextLanguage::noneLanguage();
    EXPECT_TRUE(none->isNone());
    EXPECT_EQ(none->name(), "None");
    EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID("none"), none);
    EXPECT_FALSE(none->locale().has_value());
    EXPECT_FALSE(pf::isEqual(first.get(), second.get()));   // equality is identity
}

namespace {

// Counts destructor runs, since the objects under test are gone by the time the test checks. It
// must be reset before the part that is measured.
int textLanguagesEnded = 0;

// A language that counts its ends, to see the registry let go of it.
class CountedTextLanguage final : public VXTextLanguage {
public:
    CountedTextLanguage()
        : VXTextLanguage(QStringLiteral("Counted"), VXTextLanguage::generateUniqueIdentifier(), VXNoOpenTypeLanguageTag,
                         QString(), QString(), nullptr)
    {
    }
    ~CountedTextLanguage() override { ++textLanguagesEnded; }
};

} // namespace

TEST(TextLanguage, RegistryLetsGoOfLanguagesNobodyHolds)
{
    // An open document's languages, which it holds.
    std::vector<pf::Ref<VXTextLanguage>> open;
    for (int i = 0; i < 10; ++i) {
        // The vector holds a reference to each of these ten, so they must survive all the
        // registering that follows.
        open.push_back(pf::make<CountedTextLanguage>());
        EXPECT_EQ(VXTextLanguage::matchAndRegisterInContext(open.back()), nullptr);
    }
    // Languages of documents opened and closed since: registered, then let go.
    textLanguagesEnded = 0;
    const int closed = 5000;
    // The reference is a temporary that ends with the statement, so after each call the test
    // itself holds nothing.
    for (int i = 0; i < closed; ++i)
        VXTextLanguage::matchAndRegisterInContext(pf::make<CountedTextLanguage>());
    // The registry tidies itself whenever it has doubled, from 1024 entries
    // on, so no more than about that many can wait for the next tidying.
    EXPECT_GE(textLanguagesEnded, closed - 2 * 1024);
    // Tidying may remove only dead entries: each held identifier must still lead to the same
    // object, not to a new placeholder.
    for (const auto& language : open)
        EXPECT_EQ(VXTextLanguage::registeredTextLanguageWithID(language->identifier()), language.get());
    EXPECT_TRUE(VXTextLanguage::noneLanguage()->isNone());
}

TEST(TextLanguage, IdentifiersAndLocales)
{
    const QString custom = VXTextLanguage::generateUniqueIdentifier();
    EXPECT_TRUE(custom.startsWith("VXTL-"));
    EXPECT_EQ(custom.size(), 5 + 36);
    // Lowering the whole string and restoring the prefix must change nothing, which shows that the
    // part after the prefix holds no capitals.
    EXPECT_EQ(custom, custom.toLower().replace("vxtl-", "VXTL-"));
    EXPECT_TRUE(isCustomLanguageID(custom));
    EXPECT_FALSE(isCustomLanguageID("none"));
    EXPECT_FALSE(isCustomLanguageID("he"));
    EXPECT_EQ(language("he", "Hebrew")->locale()->language(), QLocale::Hebrew);
    EXPECT_FALSE(language(custom, "Mine")->locale().has_value());
    EXPECT_TRUE(language("he", "Hebrew")->description().endsWith(": identification=he"));
}

TEST(TextLanguage, SettersNotifyOnlyChanges)
{
    auto hebrew = language("he", "Hebrew");
    // Created after the language, so that making it cannot add to the counts.
    NotificationCount count;
    hebrew->setName("Hebrew");
    EXPECT_EQ(count.misc, 0);
    hebrew->setName("Ivrit");
    hebrew->setSpellingLanguage("he_IL");
    hebrew->setNameNotify("Quiet", false);
    // The rename to Ivrit and the spelling language make two. Setting the same name posted
    // nothing, and the Notify form with false renames silently.
    EXPECT_EQ(count.misc, 2);
    EXPECT_EQ(count.rendering, 0);
    // The bytes 48 45 42 20 are "HEB " in ASCII. A new tag counts as a rendering change and leaves
    // the other count alone.
    hebrew->setOpenTypeLanguage(0x48454220);
    EXPECT_EQ(count.rendering, 1);
    EXPECT_EQ(count.misc, 2);

    VXTextLanguage* none = VXTextLanguage::noneLanguage();
    // The none language keeps its spelling language "any" whatever is set. As the object is
    // shared, the test finishes by setting "any" again.
    none->setSpellingLanguageNotify("xx", false);
    EXPECT_EQ(none->spellingLanguage(), "any");
    none->setSpellingLanguageNotify("any", false);
}

TEST(TextLanguage, DictionaryFormOfTheLanguageLibrary)
{
    auto hebrew = language("he", "Hebrew");
    auto form = hebrew->extractDictionaryRepresentation();
    EXPECT_EQ(form->objectForKey("name"), nullptr);   // only user-defined languages carry a name
    // The tag is stored as its four characters, trailing space included: 0x49575220 is the bytes
    // of "IWR ".
    EXPECT_EQ(pf::stringValue(form->objectForKey("open-type-language-tag")), "IWR ");
    EXPECT_EQ(pf::stringValue(form->objectForKey("input-method-id")), "");
    hebrew->applyDictionaryRepresentation(form.get());
    // An input method stored as an empty string is read back as a null string, so "none set" has
    // one form in memory.
    EXPECT_TRUE(hebrew->inputMethodID().isNull());
    EXPECT_EQ(hebrew->openTypeLanguage(), 0x49575220u);

    auto mine = language(VXTextLanguage::generateUniqueIdentifier(), "Mine", "com.example.keyboard");
    auto changed = pf::Dictionary::withStringKeys({{"name", pf::str("Renamed")},
                                                   {"open-type-language-tag", pf::str("ARA ")},
                                                   {"input-method-id", pf::str("")}});
    NotificationCount count;
    mine->applyDictionaryRepresentation(changed.get());
    // Name, tag and input method all change here, yet applying a dictionary posts nothing; a
    // caller that needs observers to know has to tell them itself.
    EXPECT_EQ(count.misc + count.rendering, 0);
    EXPECT_EQ(mine->name(), "Renamed");
    EXPECT_EQ(mine->openTypeLanguage(), 0x41524120u);
    EXPECT_TRUE(mine->inputMethodID().isNull());
    EXPECT_TRUE(mine->spellingLanguage().isNull());   // a missing key sets none
    EXPECT_EQ(pf::stringValue(mine->extractDictionaryRepresentation()->objectForKey("name")), "Renamed");
}

TEST(TextLanguage, IconsFromTheInterface)
{
    VXHeadlessInterfaceServices services;
    services.addImage("lang_icon_he", pf::Size{16, 16});
    services.addImage("lang_icon_custom", pf::Size{12, 12});
    // The shared pointer refers to a local object, so it must be reset to null before this
    // function ends.
    VXInterfaceServices::setShared(&services);
    EXPECT_EQ(language("he", "Hebrew")->icon()->size().width, 16);
    // There is no icon for fr among the images, so the custom one, 12 wide, stands in for it.
    EXPECT_EQ(language("fr", "French")->icon()->size().width, 12);
    VXInterfaceServices::setShared(nullptr);
    EXPECT_EQ(language("fr", "French")->icon(), nullptr);
}

TEST(OpenTypeFeatures, BitsAndDescriptions)
{
    auto smallCaps = VXOpenTypeFeatures::featuresWithValue(0x80);
    // The checks compare addresses. Setting a bit that is already set returns the same object, and
    // clearing the last one returns the shared empty instance.
    EXPECT_EQ(smallCaps->featuresWithBitsMask(0x80, 0x80).get(), smallCaps.get());
    EXPECT_EQ(smallCaps->featuresWithBitsMask(0, 0x80).get(), VXOpenTypeFeatures::noFeatures());
    // Bits outside the mask are kept: 0x80 with 0x2 added gives 0x82.
    EXPECT_EQ(smallCaps->featuresWithBitsMask(0x2, 0x2)->value(), 0x82u);
    expectEqualValues(smallCaps, VXOpenTypeFeatures::featuresWithValue(0x80));
    expectUnequalValues(smallCaps.get(), VXOpenTypeFeatures::noFeatures());

    struct Case {
        uint32_t value;
        const char* text;
    };
    // Bit 0x1 alone yields an empty text, unlike 0, which has a text of its own. 0x100002 is
    // 0x100000 plus 0x2 and so gives two names. The trailing spaces belong to the expected text.
    for (auto c : {Case{0, "All features off"}, Case{0x1, ""},
                   Case{0x100002, "Discretionary Ligatures, Small Capitals From Capitals "},
                   Case{0x100082, "Discretionary Ligatures, Small Capitals, Small Capitals From Capitals "},
                   Case{0x400100, "Superscript/Superior, Petite Capitals From Capitals"}})
        EXPECT_EQ(VXOpenTypeFeatures::featuresWithValue(c.value)->stringDescription(), c.text) << c.value;

    auto mapping = VXOpenTypeFeatures::valueAndTagMapping();
    ASSERT_EQ(mapping.size(), 24u);
    // Entry 7 covers two bits, 0x100080, which also have separate tags further down the table, and
    // it is marked as not written. The spelling of the tags is compared letter for letter.
    EXPECT_STREQ(mapping[7].xmlTag, "all-small-saps");
    EXPECT_FALSE(mapping[7].isWritten);
    EXPECT_STREQ(mapping[23].xmlTag, "petite-Capitals-from-capitals");
}

// Stored documents name each feature by its tag and older archives keep the
// raw bits: each tag must stay on the bit it has always had.
TEST(OpenTypeFeatures, EveryTagKeepsTheBitDocumentsStoreForIt)
{
    struct Stored {
        const char* tag;
        uint32_t bits;
    };
    // Compared with the mapping index by index, so the order counts as well as the content. An
    // added feature needs its row at the same place in both tables.
    const Stored stored[] = {
        {"ligatures", 0x1},
        {"discretionary-ligatures", 0x2},
        {"fractions", 0x4},
        {"ordinal", 0x8},
        {"swash", 0x10},
        {"titling-alternates", 0x20},
        {"contextual-alternates", 0x40},
        {"all-small-saps", 0x100080},
        {"superscript-superior", 0x100},
        {"subscript-inferior", 0x200},
        {"numerator", 0x400},
        {"denominator", 0x800},
        {"tabular-lining", 0x1000},
        {"proportional-lining", 0x2000},
        {"proportional-oldstyle", 0x4000},
        {"tabular-oldstyle", 0x8000},
        {"stylistic-alternate", 0x10000},
        {"justification-alternate", 0x20000},
        {"historical-forms", 0x40000},
        {"historical-ligatures", 0x80000},
        {"small-caps", 0x80},
        {"small-caps-from-caps", 0x100000},
        {"petite-capitals", 0x200000},
        {"petite-Capitals-from-capitals", 0x400000},
    };
    auto mapping = VXOpenTypeFeatures::valueAndTagMapping();
    // Has to stop the test on a mismatch, because the loop indexes the written table by the size
    // of the mapping.
    ASSERT_EQ(mapping.size(), std::size(stored));
    for (size_t i = 0; i < mapping.size(); ++i) {
        EXPECT_STREQ(mapping[i].xmlTag, stored[i].tag);
        EXPECT_EQ(mapping[i].bitMask, stored[i].bits) << stored[i].tag;
    }
}

} // namespace
