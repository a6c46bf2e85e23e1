// Exception words: the user's take precedence over the dictionary's, which
// take precedence over the patterns; they match whole words only, after case
// folding; the user's list recompiles after each change and says so.

#include "typesetting/tests/hyphenation/HyphenationTestSupport.h"

#include "typesetting/hyphenation/VXExceptionTableCompiler.h"
#include "typesetting/hyphenation/VXUserHyphenationDictionary.h"

#include "pf/Array.h"
#include "pf/NotificationCenter.h"

namespace {

using hyphtest::markedWord;

// A dictionary that takes its user exceptions from a user dictionary of the
// test's own and counts how often it does.
class UserTableTestDictionary : public VXHyphenationDictionary {
public:
    // The dictionary gets its user list only after initializeWithPath has run, so a load during
    // initialization would see a null user_ and an empty user table. The caller must keep user
    // alive for as long as the dictionary is used.
    static pf::Ref<UserTableTestDictionary> withPath(const QString& path, VXUserHyphenationDictionary* user)
    {
        auto dictionary = pf::make<UserTableTestDictionary>();
        EXPECT_TRUE(dictionary->initializeWithPath(path));
        dictionary->user_ = user;
        return dictionary;
    }
    // Hands over the table compiled at this moment; a later change to the list has no effect here
    // until the next load. Lowering the flag is what keeps loads from growing with each word
    // looked up.
    void loadUserDictionary() override
    {
        ++loads;
        setUserDictionary(pf::Ref<VXUnicharStateTable>(user_ ? user_->table() : nullptr));
        setNeedToCheckUserDictionary(false);
    }
    int loads = 0;

private:
    // Not owned; may be null, which loads no user table.
    VXUserHyphenationDictionary* user_ = nullptr;
};

// At least one word must be acceptable to the compiler: compile() gives null when none is kept,
// and the result is used here unchecked.
QByteArray storedExceptionTableData(const QStringList& words)
{
    VXExceptionTableCompiler compiler;
    compiler.setStrings(words);
    return compiler.compile()->dataRepresentation();
}

class HyphenationExceptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        hyphtest::initializeCharacterTables();
        // Patterns that allow a hyphen after every letter.
        QStringList everywhere;
        // A pattern such as "a1" puts the odd value 1 after its letter, and odd values permit a
        // hyphen. A lower-case word that no exception covers therefore comes out split at every
        // letter, "t-a-b-l-e", which tells the tests below that the patterns decided.
        for (char c = 'a'; c <= 'z'; ++c)
            everywhere << QString(QLatin1Char(c)) + QLatin1Char('1');
        keys_ = hyphtest::dictionaryKeys(hyphtest::patternTableData(everywhere));
    }

    QTemporaryDir folder_;
    pf::Ref<pf::MutableDictionary> keys_;
};

TEST_F(HyphenationExceptions, UserWordsComeFirstThenTheDictionarysThenThePatterns)
{
    // The dictionary breaks "table" as "tab-le" and the user as "ta-ble", so the result shows
    // whose word was used.
    keys_->setObjectForKey(pf::data(storedExceptionTableData({"tab-le", "tables", "a-b-c-d-e-f-g"})), VXHyphenationExceptionsKey);
    auto user = VXUserHyphenationDictionary::initWithEntries({"ta-ble"});
    auto dictionary = UserTableTestDictionary::withPath(hyphtest::writeDictionary(folder_, keys_.get()), user.get());

    const struct {
        const char* word;
        const char* expected;
    } cases[] = {
        {"table", "ta-ble"},           // the user's word
        {"TABLE", "TA-BLE"},           // found through case folding
        {"Table", "Ta-ble"},
        {"tables", "tables"},          // the dictionary's word without hyphens forbids them
        {"tablet", "t-a-b-l-e-t"},     // a longer word is not the exception
        {"tab", "t-a-b"},              // nor is a shorter one
        {"abcdefg", "a-b-c-d-e-f-g"},  // six hyphens: more than one output node
        {"abcdef", "a-b-c-d-e-f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markedWord(dictionary.get(), c.word), QString::fromUtf8(c.expected)) << c.word;

    // Without the user's word, the dictionary's exception decides.
    user->deleteEntryAtIndex(0);
    // The dictionary still holds the table of its last load, although the list is now empty.
    EXPECT_EQ(markedWord(dictionary.get(), "table"), QStringLiteral("ta-ble"));   // not yet told
    dictionary->userDictionaryChanged();
    EXPECT_EQ(markedWord(dictionary.get(), "table"), QStringLiteral("tab-le"));
    // Ten lookups, two loads: one for the first list and one after userDictionaryChanged.
    EXPECT_EQ(dictionary->loads, 2);
}

TEST_F(HyphenationExceptions, AUserWordWithoutHyphensForbidsHyphenation)
{
    auto user = VXUserHyphenationDictionary::initWithEntries({"table"});
    auto dictionary = UserTableTestDictionary::withPath(hyphtest::writeDictionary(folder_, keys_.get()), user.get());
    // A forbidden word gives a null pointer, not an array of zeros, so callers must test for null
    // before reading values.
    EXPECT_EQ(dictionary->hyphenationPointsForWordString({0, 5}, QStringLiteral("table")), nullptr);
    EXPECT_EQ(markedWord(dictionary.get(), "cable"), QStringLiteral("c-a-b-l-e"));
}

TEST_F(HyphenationExceptions, DamagedExceptionTablesAreLeftOutAndThePatternsStillWork)
{
    // Each case spoils this valid table in one way: other leading bytes, a cut end, or a single
    // byte. The explicit length 4 is needed because the literal contains a zero byte.
    const QByteArray good = storedExceptionTableData({"tab-le"});
    const struct {
        QByteArray data;
        const char* logged;
    } cases[] = {
        {QByteArray("\xFF\xFE\x07\x00", 4) + good.mid(4), "E: VXHyphenationDictionary: unknown version for exceptions table"},
        {good.left(good.size() - 12), "E: VXHyphenationDictionary: damaged exceptions table"},
        {QByteArray("\xFF", 1), "E: VXHyphenationDictionary: damaged exceptions table"},
    };
    for (const auto& c : cases) {
        // Capturing starts before the dictionary is loaded, and the comparison below demands
        // exactly one message per damaged table.
        LogCapture log;
        keys_->setObjectForKey(pf::data(c.data), VXHyphenationExceptionsKey);
        auto dictionary = VXHyphenationDictionary::initWithPath(hyphtest::writeDictionary(folder_, keys_.get()));
        // Had any part of the table been used, the result would be "tab-le".
        EXPECT_EQ(markedWord(dictionary.get(), "table"), QStringLiteral("t-a-b-l-e"));
        EXPECT_EQ(log.messages(), QStringList{QString::fromUtf8(c.logged)});
    }
}

TEST(ExceptionCompiler, KeepsWordsOfTwoTo255UnitsAndTheLastOfEqualWords)
{
    VXExceptionTableCompiler compiler;
    // One unit and 256 units lie just outside the accepted range, so nothing is left to compile.
    compiler.setStrings({"x", QString(256, QLatin1Char('a'))});
    EXPECT_TRUE(compiler.exceptions().empty());
    EXPECT_FALSE(compiler.compile());

    // Words are equal when they match without their hyphens: "ta-ble", "tab-le" and "table" are
    // one word, so four strings leave two exceptions.
    compiler.setStrings({"ta-ble", "zoo", "tab-le", "table"});
    ASSERT_EQ(compiler.exceptions().size(), 2u);
    EXPECT_EQ(compiler.exceptions()[0]->breakpointsCount(), 0u);   // "table", given last, stays
    EXPECT_EQ(compiler.exceptions()[1]->length(), 3u);

    // A breakpoint counts the letters before a hyphen, leaving hyphens out: "hy" gives 2, "hy" and
    // "phen" give 6, and the length is 2 + 4 + 5 = 11.
    auto exception = VXHyphenationException::initWithString(QStringLiteral("hy-phen-ation"));
    EXPECT_EQ(exception->length(), 11u);
    EXPECT_EQ(exception->breakpoints(), (std::vector<uint8_t>{2, 6}));
    auto prefix = VXHyphenationException::initWithString(QStringLiteral("hy-phen"));
    // A word sorts before a longer one that begins with it, and swapping the two reverses the
    // sign.
    EXPECT_LT(prefix->compareWithException(exception.get()), 0);
    EXPECT_GT(exception->compareWithException(prefix.get()), 0);
}

TEST(UserHyphenationDictionary, EachChangePostsAndRecompilesOnDemand)
{
    auto user = VXUserHyphenationDictionary::initWithEntries({"ta-ble"});
    int posts = 0;
    // The observer writes to the local posts by reference, so it has to be removed before the test
    // ends.
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXUserHyphenationDictionaryChanged, user.get(), [&](const pf::Notification&) { ++posts; });

    VXUnicharStateTable* first = user->table();
    ASSERT_TRUE(first);
    EXPECT_EQ(user->table(), first);   // kept while nothing changes

    user->addEntry(QStringLiteral("Hy-phen"));
    user->setEntryAtIndex(QStringLiteral("TA-BLE"), 0);
    EXPECT_EQ(user->entryAtIndex(0), QStringLiteral("ta-ble"));   // set entries are lower-cased
    EXPECT_EQ(user->entryAtIndex(1), QStringLiteral("Hy-phen"));  // added ones stay as given
    EXPECT_EQ(posts, 2);
    EXPECT_THROW(user->entryAtIndex(2), std::out_of_range);
    EXPECT_THROW(user->deleteEntryAtIndex(5), std::out_of_range);
    // A refused index throws without posting a change.
    EXPECT_EQ(posts, 2);

    // The higher index goes first; deleting index 0 first would move the other entry down and
    // leave index 1 out of range.
    user->deleteEntryAtIndex(1);
    user->deleteEntryAtIndex(0);
    EXPECT_EQ(posts, 4);
    EXPECT_EQ(user->table(), nullptr);   // no entries, no table

    auto coder = pf::MutableDictionary::create();
    // The list encoded here is a temporary that is gone after this statement, so decoding relies
    // on the coder alone; order and hyphens must survive.
    VXUserHyphenationDictionary::initWithEntries({"a-b", "c-d"})->encodeWithCoder(coder.get());
    auto decoded = VXUserHyphenationDictionary::initWithCoder(coder.get());
    EXPECT_EQ(decoded->entries(), (QStringList{"a-b", "c-d"}));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
