// The hyphenator at a line break: which words it takes, which minimums apply
// (the paragraph's last word has its own), and the offsets it hands out; and
// the dictionary manager that finds dictionaries by name.

#include "typesetting/tests/hyphenation/HyphenationTestSupport.h"

#include "typesetting/tests/GlyphFixture.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "typesetting/hyphenation/VXHyphenatorImp.h"

#include "pf/NotificationCenter.h"

#include <limits>

namespace {

constexpr char16_t kHyphenatorParagraphBreak = 0x000D;   // the text model's paragraph end

std::vector<uint64_t> hyphenOffsetsOf(VXHyphenationResult* result)
{
    std::vector<uint64_t> out;
    for (uint64_t o = result->nextHyphenLogicalOffset(); o != VXHyphenationNoMoreOffsets; o = result->nextHyphenLogicalOffset())
        out.push_back(o);
    return out;
}

class HyphenatorAtLineBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        hyphtest::initializeCharacterTables();
        ASSERT_TRUE(VXUDBCharacterIsParagraphBreak(kHyphenatorParagraphBreak));
        // A hyphen may follow every Latin, Greek and Hebrew letter.
        QStringList everywhere;
        for (char16_t c : std::u16string(u"abcdefghijklmnopqrstuvwxyzαβγδεאבגדה"))
            everywhere << QString(QChar(c)) + QLatin1Char('1');
        dictionary_ = VXHyphenationDictionary::initWithPath(
            hyphtest::writeDictionary(folder_, hyphtest::dictionaryKeys(hyphtest::patternTableData(everywhere)).get()));
        ASSERT_TRUE(dictionary_);
    }

    pf::Ref<VXHyphenatorImp> hyphenator(int64_t minWord, int64_t before, int64_t after, int64_t parEndBefore = 100,
                                        int64_t parEndAfter = 100)
    {
        return VXHyphenatorImp::
            initWithDictionaryMinWordLengthMinBeforeHyphenMinAfterHyphenMinBeforeHyphenParEndMinAfterHyphenParEndZoneLimit(
                dictionary_.get(), minWord, before, after, parEndBefore, parEndAfter, 36.0, 3);
    }

    static pf::Ref<VXHyphenationResult> at(VXHyphenatorImp* h, const QString& text, qsizetype offset,
                                           uint64_t paragraphOffset = 0, bool mustTry = false)
    {
        return h->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
            uint64_t(offset), text, nullptr, paragraphOffset, mustTry);
    }

    QTemporaryDir folder_;
    pf::Ref<VXHyphenationDictionary> dictionary_;
};

TEST_F(HyphenatorAtLineBreak, TakesTheWordsUpToTheNextBreakOpportunityWithTheOrdinaryMinimums)
{
    auto h = hyphenator(5, 2, 3);
    EXPECT_EQ(h->hyphenationZone(), 36.0);
    EXPECT_EQ(h->hyphenationLimit(), 3);
    //                   0123456789012345678901234
    const QString text = QStringLiteral("It: hyphenated words end.") + QChar(kHyphenatorParagraphBreak);
    auto result = at(h.get(), text, 4, 2);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isHebrew());
    // "hyphenated" (10 letters from 4): after 2 to 7 letters, less the paragraph offset 2.
    EXPECT_EQ(hyphenOffsetsOf(result.get()), (std::vector<uint64_t>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(result->nextHyphenLogicalOffset(), VXHyphenationNoMoreOffsets);

    // Shorter than the minimum word length: nothing.
    EXPECT_FALSE(at(h.get(), QStringLiteral("a word here"), 2));
    // At the paragraph's break or past the text: nothing.
    EXPECT_FALSE(at(h.get(), text, text.size() - 1));
    EXPECT_FALSE(at(h.get(), text, text.size()));
    // A soft hyphen cuts the word; each part is its own word.
    const QString soft = QStringLiteral("abcdefg\u00ADhijklmn more");
    EXPECT_EQ(hyphenOffsetsOf(at(h.get(), soft, 0).get()), (std::vector<uint64_t>{2, 3, 4, 10, 11, 12}));
}

TEST_F(HyphenatorAtLineBreak, TheParagraphsLastWordTakesTheParagraphEndMinimums)
{
    const QString text = QStringLiteral("hyphenated.") + QChar(kHyphenatorParagraphBreak) + QStringLiteral("next");
    // The dictionary's default of 100 keeps the last word whole...
    EXPECT_FALSE(at(hyphenator(5, 2, 2).get(), text, 0));
    // ...unless the line must be cut anyway.
    EXPECT_EQ(hyphenOffsetsOf(at(hyphenator(5, 2, 2).get(), text, 0, 0, true).get()),
              (std::vector<uint64_t>{2, 3, 4, 5, 6, 7, 8}));
    // With paragraph-end minimums of its own.
    EXPECT_EQ(hyphenOffsetsOf(at(hyphenator(5, 2, 2, 4, 4).get(), text, 0).get()), (std::vector<uint64_t>{4, 5, 6}));
    // Too short for both paragraph-end minimums together: skipped.
    EXPECT_FALSE(at(hyphenator(5, 2, 2, 6, 5).get(), text, 0));
    // A number after the word: not the last word.
    EXPECT_TRUE(at(hyphenator(5, 2, 2).get(), QStringLiteral("hyphenated 12"), 0));
    // Minimums that would overflow when added keep the word whole.
    constexpr int64_t huge = std::numeric_limits<int64_t>::max();
    EXPECT_FALSE(at(hyphenator(5, 2, 2, huge, huge).get(), text, 0));
}

TEST_F(HyphenatorAtLineBreak, AHebrewWordMakesAHebrewResult)
{
    auto result = at(hyphenator(2, 1, 1).get(), QStringLiteral("אבגדה"), 0, 0, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isHebrew());
    EXPECT_EQ(hyphenOffsetsOf(result.get()), (std::vector<uint64_t>{1, 2, 3, 4}));
    auto greek = at(hyphenator(2, 1, 1).get(), QStringLiteral("αβγδε"), 0, 0, true);
    ASSERT_TRUE(greek);
    EXPECT_FALSE(greek->isHebrew());
}

TEST_F(HyphenatorAtLineBreak, AResultIsMadeEvenWhenNoPointPassesTheMinimums)
{
    auto result = at(hyphenator(2, 3, 3).get(), QStringLiteral("abcd"), 0, 0, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(hyphenOffsetsOf(result.get()).empty());
}

class HyphenationDictionaryFolders : public ::testing::Test {
protected:
    void SetUp() override { hyphtest::initializeCharacterTables(); }

    void writeDictionaryNamed(const QString& folder, const QString& title, const QStringList& patterns)
    {
        QDir().mkpath(folder);
        auto keys = hyphtest::dictionaryKeys(hyphtest::patternTableData(patterns));
        keys->setObjectForKey(pf::str(title), VXHyphenationTitleKey);
        ASSERT_TRUE(VXWritePropertyListToFile(keys.get(), folder + QLatin1Char('/') + title + QStringLiteral(".mhyphen"), nullptr));
    }

    LogCapture log_;   // also gives the test a data folder of its own
    QTemporaryDir resources_;
    pftest::ScopedEnvironment resourceDir_{"TARSIN_RESOURCE_DIR", resources_.path()};
};

TEST_F(HyphenationDictionaryFolders, FindsDictionariesByNameTheUsersFirst)
{
    VXHyphenationManager manager;
    const QString factory = resources_.path() + QStringLiteral("/hyphenationDictionaries");
    writeDictionaryNamed(factory, QStringLiteral("Zulu"), {"a1b"});
    writeDictionaryNamed(factory, QStringLiteral("Basque"), {"a1b"});
    writeDictionaryNamed(manager.userFolder(), QStringLiteral("Basque"), {"b1a"});
    QFile broken(factory + QStringLiteral("/Broken.mhyphen"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<plist><dict/></plist>");
    broken.close();

    const auto& all = manager.hyphenatationDictionaries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name(), QStringLiteral("Basque"));
    EXPECT_EQ(all[2]->name(), QStringLiteral("Zulu"));
    EXPECT_EQ(manager.defaultHyphenationDictionaryName(), QStringLiteral("Basque"));
    VXHyphenationDictionary* basque = manager.hyphenationDictionaryWithName(QStringLiteral("Basque"));
    ASSERT_TRUE(basque);
    EXPECT_TRUE(basque->path().startsWith(manager.userFolder()));
    EXPECT_FALSE(manager.hyphenationDictionaryWithName(QStringLiteral("Klingon")));
    ASSERT_EQ(log_.messages().size(), 1);
    EXPECT_TRUE(log_.messages()[0].contains(QLatin1String("unable to read hyphenation dictionary from item:")));

    VXHyphenationManager empty;
    empty.setHyphenatationDictionaries({});
    EXPECT_EQ(empty.defaultHyphenationDictionaryName(), QStringLiteral("default hyphenation dictionary"));
}

TEST_F(HyphenationDictionaryFolders, TheUserDictionaryIsSavedBesideTheFilesOtherKeysAndReadBack)
{
    VXHyphenationManager manager;
    QDir().mkpath(manager.userFolder());
    const QString path = manager.userFolder() + QStringLiteral("/User Dictionary.plist");
    auto other = pf::MutableDictionary::create();
    other->setObjectForKey(pf::str("kept"), "VXUserHyphenationDictionaryName:0");
    ASSERT_TRUE(VXWritePropertyListToFile(other.get(), path, nullptr));

    EXPECT_EQ(manager.userDictionary()->numberOfEntries(), 0u);
    manager.userDictionary()->addEntry(QStringLiteral("ta-ble"));
    ASSERT_TRUE(manager.saveUserDictionary());

    VXHyphenationManager later;
    EXPECT_EQ(later.userDictionary()->entries(), QStringList{"ta-ble"});
    auto file = VXPropertyListFromFile(path, nullptr);
    EXPECT_EQ(pf::stringValue(dynamic_cast<pf::Dictionary*>(file.get())->objectForKey("VXUserHyphenationDictionaryName:0")),
              QStringLiteral("kept"));
}

TEST(SharedManager, TheRegisteredClassTakesTheSharedUsersExceptionsAfterEachChange)
{
    hyphtest::initializeCharacterTables();
    VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
    VXHyphenationManager* shared = VXHyphenationManager::sharedManager();
    auto dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(QStringLiteral("English (US)"));
    ASSERT_TRUE(dictionary);
    EXPECT_STREQ(dictionary->className(), "VXHyphenationDictionaryConcrete");
    EXPECT_EQ(hyphtest::markedWord(dictionary.get(), "table"), QStringLiteral("ta-ble"));

    VXUserHyphenationDictionary* user = shared->userDictionary();
    user->addEntry(QStringLiteral("tab-le"));   // posts the change to the shared manager
    EXPECT_TRUE(dictionary->needToCheckUserDictionary());
    EXPECT_EQ(hyphtest::markedWord(dictionary.get(), "table"), QStringLiteral("tab-le"));
    user->deleteEntryAtIndex(user->numberOfEntries() - 1);
    EXPECT_EQ(hyphtest::markedWord(dictionary.get(), "table"), QStringLiteral("ta-ble"));

    int posts = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXHyphenationManager::hyphenationDictionariesChangedNotificationName(), shared,
        [&](const pf::Notification&) { ++posts; });
    shared->reloadHyphenationDictionaries();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(dictionary->needToCheckUserDictionary());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace

// The setter asks for glyph offsets: a point inside a ligature has no glyph
// of its own and is passed over, the others map past the ligature.
TEST(HyphenationResult, GlyphOffsetsSkipPointsInsideLigatures)
{
    GlyphArray glyphs = makeGlyphs({10, 11, 12, 13, 14, 15});   // "office": o f f i c e
    GG_ManyToOne(glyphs.get(), 1, 3);                            // "ffi" as one glyph
    auto result = VXHyphenationResult::initWithParagraphGlyphsIsHebrew(glyphs.get(), false);
    for (uint64_t offset : {2, 3, 4, 5})
        result->appendLogicalHyphenationPoint(offset);
    EXPECT_EQ(result->nextHyphenGlyphOffset(), 2u);   // before "c": the glyph after the ligature
    EXPECT_EQ(result->nextHyphenGlyphOffset(), 3u);   // before "e"
    EXPECT_EQ(result->nextHyphenGlyphOffset(), VXHyphenationNoMoreOffsets);
}
