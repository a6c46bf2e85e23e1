// The language menus: OpenType tags sorted by name after "None", the quote
// styles in table order with "Custom", and the text-language, spelling and
// keyboard menus that show a value they do not list in one extra item.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/languages/VXLanguagePopupModels.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/languages/VXOpenTypeLanguageTable.h"
#include "text-editing/typing/VXTypographerQuoteStyles.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "attributes/language/VXFourCharCode.h"
#include "platform/testing/TestSupport.h"
#include "pf/Null.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <set>

using namespace librarytest;

namespace {

// Checks the popup menu models by flattening each menu into a list of titles, with "|" for a
// separator, and comparing that list and the selected value after each change. The first two tests
// use the built-in language and quote tables. The fixture tests build a small language manager
// from literal rows, so a menu's whole content can be written out in the expectation. Keyboard
// menus get their content from a static input source query, which the fixture clears after each
// test.
QStringList titles(const VXPopupMenuModel& menu)
{
    QStringList out;
    for (const VXPopupMenuModel::Item& item : menu.items())
        out << (item.separator ? QStringLiteral("|") : item.title);
    return out;
}

TEST(OpenTypeLanguageMenu, NoneThenASeparatorThenEveryTagSortedByName)
{
    const auto& rows = VXOpenTypeLanguageRows();
    ASSERT_EQ(rows.size(), 379u);
    std::set<uint32_t> tags;
    for (const VXOpenTypeLanguageRow& row : rows)
        tags.insert(row.tag);
    // The set drops repeated tags, so equal sizes mean that no tag occurs in two rows and a tag
    // picks out one item.
    EXPECT_EQ(tags.size(), rows.size());

    VXOpenTypeLanguagePopupModel popup;
    const QStringList shown = titles(popup.menu());
    // 380 is the 379 rows plus one separator: "None" is itself a row, not an addition to them.
    ASSERT_EQ(shown.size(), 380);
    EXPECT_EQ(shown.mid(0, 4), QStringList({"None", "|", "Aari", "Abaza"}));
    EXPECT_EQ(shown.last(), "Zulu");
    EXPECT_LT(shown.indexOf("BibleCree"), shown.indexOf("Blackfoot"));
    EXPECT_TRUE(shown.contains("Chinese, Hong Kong SAR"));

    struct Pick {
        // A tag packs four ASCII characters, the first in the highest byte: 0x484F2020 is 'H'
        // (48), 'O' (4F) and two spaces (20 20).
        uint32_t tag;
        const char* title;
    };
    // Two-letter tags carry two spaces of padding.
    for (const Pick& pick : {Pick{0x454E4720, "English"}, Pick{0x21212121, "None"}, Pick{0x484F2020, "Ho"},
                             Pick{0x57412020, "Wa"}, Pick{0x49575220, "Hebrew"}}) {
        popup.setOpenTypeLanguage(pick.tag);
        // This has to stop the test, because an index of -1 cast to size_t would read far outside
        // the items.
        ASSERT_GE(popup.menu().selectedIndex(), 0) << pick.title;
        EXPECT_EQ(popup.menu().items()[size_t(popup.menu().selectedIndex())].title, pick.title);
        EXPECT_EQ(popup.openTypeLanguage(), pick.tag);
    }
    // A tag without a row leaves nothing selected. Unlike the text-language menu, this one adds no
    // extra item for it.
    popup.setOpenTypeLanguage(vxxml_FourCharCodeValue("QQQ "));
    EXPECT_EQ(popup.menu().selectedIndex(), -1);
}

TEST(QuoteStyleMenu, StylesInTableOrderThenCustomWhichOnlyForeignQuotesSelect)
{
    const auto& styles = VXTypographerQuotesTypePopupModel::factoryTypographerQuoteOptions();
    ASSERT_EQ(styles.size(), 36u);
    EXPECT_EQ(styles.front().identifier, "czechStandard_id");
    EXPECT_EQ(styles[1].localizedName, "Czeck-Print");
    EXPECT_EQ(styles.back().identifier, "turkishStandard_id");

    auto french = VXTypographerQuotesTypePopupModel::optionsForOptionsID("french_id");
    ASSERT_TRUE(french);
    EXPECT_EQ(french->doubleOpeningQuotes(), QString::fromUtf16(u"\u00AB\u202F"));
    EXPECT_EQ(french->doubleClosingQuotes(), QString::fromUtf16(u"\u202F\u00BB"));
    EXPECT_EQ(french->singleOpeningQuotes(), "'");
    // An unknown identifier gives null, not a default style, so callers have to test the result.
    EXPECT_EQ(VXTypographerQuotesTypePopupModel::optionsForOptionsID("klingon_id"), nullptr);
    EXPECT_TRUE(VXTypographerQuotesTypePopupModel::optionsForOptionsID("HebrewModern_id"));

    VXTypographerQuotesTypePopupModel popup;
    const QStringList shown = titles(popup.menu());
    // 36 styles, a separator and "Custom" make 38 items: the styles have indexes 0 to 35, the
    // separator 36 and "Custom" 37.
    ASSERT_EQ(shown.size(), 38);
    EXPECT_EQ(shown.mid(34), QStringList({"Swedish-Print", "Turkish-Standard", "|", "Custom"}));
    EXPECT_FALSE(popup.menu().items().back().enabled);

    // The same quotes under two identifiers: each selects its own item.
    for (const char* id : {"englishUK_id", "englishUS_id"}) {
        popup.setOptionsOptionsID(VXTypographerQuotesTypePopupModel::optionsForOptionsID(id).get(), id);
        EXPECT_EQ(popup.selectedOptionsID(), id);
        EXPECT_FALSE(popup.menu().items().back().enabled);
    }
    // One string changed: "Custom", enabled, and no identifier.
    auto changed = VXTypographerQuotesOptions::
        initWithSingleOpeningQuotesSingleClosingQuotesDoubleOpeningQuotesDoubleClosingQuotes(
            french->singleOpeningQuotes(), french->singleClosingQuotes(), QString::fromUtf16(u"\u00AB"),
            french->doubleClosingQuotes());
    // The identifier still says French but the opening quotes have lost their narrow space, and
    // the strings win: the identifier alone does not select an item.
    popup.setOptionsOptionsID(changed.get(), "french_id");
    EXPECT_EQ(popup.menu().selectedIndex(), 37);
    EXPECT_TRUE(popup.menu().items().back().enabled);
    EXPECT_EQ(popup.selectedOptionsID(), "");
    // The opposite case: the strings are exactly the French ones, but an identifier missing from
    // the table also ends at "Custom". A style's item needs both to match.
    popup.setOptionsOptionsID(french.get(), "nobodys_id");
    EXPECT_EQ(popup.menu().selectedIndex(), 37);
}

class LanguagePopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
        // Each literal row begins with an identifier and a four-character tag. The "none" row
        // becomes the "None" item, and the other two appear under their identifiers.
        manager_ = pf::make<VXTextLanguageManagerImp>(QStringLiteral("\"none\", \"!!!!\", \"\"\n"
                                                                     "\"qm\", \"QMM \", \"\"\n"
                                                                     "\"qn\", \"QNN \", \"\""),
                                                      QStringList());
    }
    // The query is static and outlives the fixture. The keyboard test installs a lambda that
    // refers to a local variable, so it must not stay in place once that test has returned.
    void TearDown() override { VXTextLanguageManager::setEnabledInputSourcesQuery({}); }

    pftest::SandboxedHome home_;
    pf::Ref<VXTextLanguageManagerImp> manager_;
};

TEST_F(LanguagePopupTest, TextLanguageMenuShowsAnUnlistedLanguageInOneExtraItem)
{
    VXTextLanguagePopupModel popup(manager_.get());
    EXPECT_EQ(titles(popup.menu()), QStringList({"None", "|", "qm", "qn"}));
    // Null is accepted and reads back as the none language, not as null.
    popup.setTextLanguage(nullptr);
    EXPECT_EQ(popup.textLanguage(), VXTextLanguage::noneLanguage());

    // This language and the next are never added to the manager, which is what makes them
    // unlisted.
    auto gone = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        "Gone", VXTextLanguage::generateUniqueIdentifier(), 0, "", QString());
    auto other = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        "Other", VXTextLanguage::generateUniqueIdentifier(), 0, "", QString());
    popup.setTextLanguage(gone.get());
    EXPECT_EQ(titles(popup.menu()), QStringList({"None", "|", "qm", "qn", "|", "Gone"}));
    EXPECT_EQ(popup.textLanguage(), gone.get());
    // The extra item is replaced, not added to: "Other" takes the place of "Gone". Choosing a
    // listed language afterwards removes the item and its separator.
    popup.setTextLanguage(other.get());
    EXPECT_EQ(titles(popup.menu()), QStringList({"None", "|", "qm", "qn", "|", "Other"}));
    popup.setTextLanguage(manager_->languageWithID("qn"));
    EXPECT_EQ(titles(popup.menu()), QStringList({"None", "|", "qm", "qn"}));
    EXPECT_EQ(popup.textLanguage(), manager_->languageWithID("qn"));

    // A custom language stays selected while the lists change under it.
    auto mine = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        "Mine", VXTextLanguage::generateUniqueIdentifier(), 0, "", QString());
    manager_->addCustomLanguage(mine.get());
    popup.setTextLanguage(mine.get());
    manager_->reloadLanguages();
    EXPECT_EQ(titles(popup.menu()), QStringList({"None", "|", "qm", "qn", "|", "Mine"}));
    // The titles look just like those with an extra item, so only this flag shows that "Mine" is
    // now a regular entry from the manager's custom languages.
    EXPECT_FALSE(popup.menu().hasExtraItem());
    EXPECT_EQ(popup.textLanguage(), mine.get());

    // Without none, the menu starts with the first other language; a mixed
    // selection has "<any language>".
    popup.setAllowNone(false);
    EXPECT_EQ(titles(popup.menu()).first(), "qm");
    // The "<any language>" item and its separator come first, and "None" stays out because it was
    // switched off above.
    popup.setAllowNilValue(true);
    EXPECT_EQ(titles(popup.menu()).mid(0, 3), QStringList({"<any language>", "|", "qm"}));
    // The null object is a value of its own here: it reads back unchanged, while nullptr above
    // read back as the none language.
    popup.setTextLanguage(pf::Null::null());
    EXPECT_EQ(popup.textLanguage(), pf::Null::null());
}

TEST_F(LanguagePopupTest, SpellingAndKeyboardMenusShowValuesTheyDoNotOffer)
{
    VXSpellingDictionaryPopupModel spelling(QStringList{"he_IL", "ar"});
    // The dictionaries keep the order they were passed in, Hebrew before Arabic, and are not
    // sorted by title.
    EXPECT_EQ(titles(spelling.menu()), QStringList({"None", "|", "Hebrew (Israel)", "Arabic"}));
    spelling.setSpellingDictionaryIdentifier("de_DE");
    EXPECT_EQ(titles(spelling.menu()).last(), "de_DE");
    EXPECT_EQ(spelling.spellingDictionaryIdentifier(), "de_DE");
    spelling.setSpellingDictionaryIdentifier("");
    EXPECT_EQ(spelling.spellingDictionaryIdentifier(), "");
    // Four items again: going back to "None" has removed both "de_DE" and the separator before it.
    EXPECT_EQ(titles(spelling.menu()).size(), 4);

    std::vector<VXTextLanguageManager::InputSource> enabled{{"us", "en"}, {"il", "he"}};
    // The list is captured by reference, so the pop_back below changes what the next query returns
    // without installing a new one.
    VXTextLanguageManager::setEnabledInputSourcesQuery([&] { return enabled; });
    VXInputMethodPopupModel keyboards;
    EXPECT_EQ(titles(keyboards.menu()), QStringList({"None", "|", "us", "il"}));
    keyboards.setInputMethod("il");
    // The source is disabled since: the menu keeps it, as its identifier.
    enabled.pop_back();
    // The open menu follows the changed list only after this refresh; the model itself is not
    // built again.
    manager_->refreshInputMethodList();
    EXPECT_EQ(titles(keyboards.menu()), QStringList({"None", "|", "us", "|", "il"}));
    EXPECT_EQ(keyboards.inputMethod(), "il");
    // No keyboard is a null string, which isNull tells apart from an empty one.
    keyboards.setInputMethod(QString());
    EXPECT_TRUE(keyboards.inputMethod().isNull());
}

} // namespace
