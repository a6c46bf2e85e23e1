// The pattern compiler, the stored table and the dictionary file: the walk's
// single longest match must give Liang's result, stored tables must read the
// same in either byte order, and damaged files must give no dictionary or no
// hyphenation, with a line in the log, never a crash.

#include "typesetting/tests/hyphenation/HyphenationTestSupport.h"

#include "pf/Array.h"

#include <QRandomGenerator>

#include <cstring>
#include <map>

namespace {

using hyphtest::markedWord;

// Liang's rule the plain way: every pattern found in ".word." lays its values.
QString plainLiangMarkedWord(const QStringList& patterns, const QString& word)
{
    // Keyed by a pattern's letters without its digits, "." included. The vector holds one more
    // value than there are letters: entry i is the value before letter i, the last entry the value
    // after the last letter.
    std::map<QString, std::vector<int>> table;
    for (const QString& p : patterns) {
        QString letters;
        std::vector<int> values{0};
        // A digit sets the place reached so far, a letter opens a new place of 0. "a1b" goes {0},
        // {0,0}, {0,1}, {0,1,0} with the letters "ab". Each digit is a value by itself, so a
        // pattern can't hold 10 or more.
        for (QChar c : p) {
            if (c.isDigit()) {
                values.back() = c.digitValue();
            } else {
                letters += c;
                values.push_back(0);
            }
        }
        // The same letters may come twice with different digits. The larger value wins at each
        // place: "a1b" and "a2b" merge to {0,2,0}. The resize only matters for a new entry, as
        // equal letters have equally many values.
        auto& merged = table[letters];
        merged.resize(values.size(), 0);
        for (size_t i = 0; i < values.size(); ++i)
            merged[i] = std::max(merged[i], values[i]);
    }
    const QString framed = QLatin1Char('.') + word + QLatin1Char('.');
    // One place more than the framed word has characters, since a pattern that ends with the
    // closing "." can still lay a value after it.
    std::vector<int> values(size_t(framed.size()) + 1, 0);
    for (qsizetype i = 0; i < framed.size(); ++i) {
        // Tries every piece of the framed word, not just the longest match, which makes this an
        // independent check of the dictionary's walk.
        for (qsizetype n = 1; i + n <= framed.size(); ++n) {
            auto found = table.find(framed.mid(i, n));
            if (found == table.end())
                continue;
            for (size_t k = 0; k < found->second.size(); ++k)
                values[size_t(i) + k] = std::max(values[size_t(i) + k], found->second[k]);
        }
    }
    QString out;
    for (qsizetype k = 0; k < word.size(); ++k) {
        // The frame's "." shifts the word by one, so the place before word[k] is values[k + 1].
        // With "a1b" and "abab" the matches start at 1 and 3 of ".abab." and lay 1 at places 2 and
        // 4, giving "a-ba-b".
        if (k > 0 && (values[size_t(k) + 1] & 1))
            out += QLatin1Char('-');
        out += word[k];
    }
    return out;
}

class PatternTable : public ::testing::Test {
protected:
    void SetUp() override { hyphtest::initializeCharacterTables(); }

    // Each call writes to the same path, test.mhyphen in folder_, so don't count on an earlier
    // dictionary's file still being there.
    pf::Ref<VXHyphenationDictionary> dictionaryWithPatternData(const QByteArray& data)
    {
        return VXHyphenationDictionary::initWithPath(
            hyphtest::writeDictionary(folder_, hyphtest::dictionaryKeys(data).get()));
    }

    QTemporaryDir folder_;
};

// The fixed seed gives the same patterns and words on every run, so a mismatch can be repeated.
// The patterns are printed with it.
TEST_F(PatternTable, LongestMatchWithFoldedPrefixesEqualsLiangOnRandomPatterns)
{
    // Small alphabets make patterns nest in every way: prefixes of prefixes,
    // shared stems, word edges, and the same letters given twice.
    QRandomGenerator random(1234);
    const QString alphabet = QStringLiteral("abc");
    auto randomLetters = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += alphabet[random.bounded(alphabet.size())];
        return s;
    };
    for (int round = 0; round < 40; ++round) {
        QStringList patterns;
        // From 5 to 29 patterns of 1 to 4 letters. A pattern gets a leading or a trailing ".",
        // never both.
        for (int i = 0, n = 5 + random.bounded(25); i < n; ++i) {
            QString letters = randomLetters(1 + random.bounded(4));
            if (random.bounded(4) == 0)
                letters.prepend(QLatin1Char('.'));
            else if (random.bounded(4) == 0)
                letters.append(QLatin1Char('.'));
            QString pattern;
            for (QChar c : letters) {
                // The upper bound is exclusive, so values run from 1 to 9 and stay single digits,
                // as the plain version needs.
                if (random.bounded(2))
                    pattern += QString::number(random.bounded(1, 10));
                pattern += c;
            }
            if (random.bounded(2))
                pattern += QString::number(random.bounded(1, 10));
            patterns << pattern;
        }
        auto dictionary = dictionaryWithPatternData(hyphtest::patternTableData(patterns));
        ASSERT_TRUE(dictionary);
        for (int w = 0; w < 30; ++w) {
            QString word = randomLetters(1 + random.bounded(9));
            ASSERT_EQ(markedWord(dictionary.get(), word), plainLiangMarkedWord(patterns, word))
                << patterns.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(PatternTable, WordsAreFoldedAndFramedAndASoftHyphenForbidsHyphenation)
{
    // The values compete in "hyphenation": 3 stands between y and p, "he2n" beats "1na" before the
    // n, "hen5at" beats "n2at" after it, and "hena4" beats "1tio" before the t. Only the 3 and the
    // 5 are odd, hence "hy-phen-ation".
    auto dictionary = dictionaryWithPatternData(hyphtest::patternTableData({"hy3ph", "he2n", "hena4", "hen5at", "1na",
                                                                            "n2at", "1tio", "2io", "o2n", "on1."}));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(markedWord(dictionary.get(), "hyphenation"), QStringLiteral("hy-phen-ation"));
    // The patterns are in lower case; the capitals survive because markedWord copies its output
    // from the word it was given.
    EXPECT_EQ(markedWord(dictionary.get(), "HYPHENATION"), QStringLiteral("HY-PHEN-ATION"));
    const QString soft = QStringLiteral("hyphen\u00ADation");
    EXPECT_EQ(dictionary->hyphenationPointsForWordString({0, uint64_t(soft.size())}, soft), nullptr);
    // A range outside the string is no word.
    EXPECT_EQ(dictionary->hyphenationPointsForWordString({5, 20}, QStringLiteral("short")), nullptr);
}

TEST_F(PatternTable, ATableStoredInTheOtherByteOrderReadsTheSame)
{
    QByteArray data = hyphtest::patternTableData({"a1b", "2bc", "c1a", ".ab3c"});
    QByteArray swapped = data;
    auto swap16 = [&](qsizetype at) { std::swap(swapped[at], swapped[at + 1]); };
    // The header is two 16-bit values. Each 8-byte node after it is two 16-bit values and one
    // 32-bit value, so every field is reversed within its own width and no field changes place.
    swap16(0);
    swap16(2);
    for (qsizetype node = 4; node < swapped.size(); node += 8) {
        swap16(node);
        swap16(node + 2);
        std::swap(swapped[node + 4], swapped[node + 7]);
        std::swap(swapped[node + 5], swapped[node + 6]);
    }
    auto native = dictionaryWithPatternData(data);
    auto other = dictionaryWithPatternData(swapped);
    for (const char* word : {"abcab", "cabca", "abc", "bcabcabc"})
        EXPECT_EQ(markedWord(other.get(), word), markedWord(native.get(), word)) << word;
    // The comparison above would also hold if both tables gave no answer, because markedWord then
    // returns the bare word. This fixed result rules that out: "2bc" beats the first "a1b",
    // ".ab3c" and "c1a" give the next two hyphens, and the last "a1b" stands unopposed.
    EXPECT_EQ(markedWord(other.get(), "abcab"), QStringLiteral("ab-c-a-b"));
}

QByteArray storedStateTableData(std::initializer_list<VXUnicharStateNode> nodes)
{
    // The length is passed because the bytes contain a zero, where a plain C string would end. The
    // nodes are appended as they lie in memory, so they match this header on a little-endian
    // machine.
    QByteArray data("\xFF\xFE\x01\x00", 4);   // 0xFEFF, version 1, little-endian
    for (const VXUnicharStateNode& node : nodes)
        data.append(reinterpret_cast<const char*>(&node), sizeof node);
    return data;
}

TEST_F(PatternTable, DamagedPatternTablesHyphenateNothingAndSayWhy)
{
    // In the nodes below, a switch gives its case count and its fallback node, and its cases
    // follow it with a letter and a target node. A jump gives its target last. Targets count
    // nodes, not bytes.
    constexpr uint16_t S = VXUnicharStateSwitch, J = VXUnicharStateJump, O = VXUnicharStateOutput;
    const QByteArray good = hyphtest::patternTableData({"a1b"});
    // A long chain of switches that each push a fallback.
    QByteArray deepChain("\xFF\xFE\x01\x00", 4);
    // Pair i fills nodes 2i and 2i + 1, and its "a" leads to the next pair. The last pair, 598 and
    // 599, leads to node 600, the empty switch of the tail, which is also every pair's fallback.
    for (uint32_t i = 0; i < 300; ++i) {
        VXUnicharStateNode nodes[2] = {{1, S, 600}, {u'a', 0, 2 * (i + 1)}};
        deepChain.append(reinterpret_cast<const char*>(nodes), sizeof nodes);
    }
    VXUnicharStateNode tail[2] = {{0, S, 0}, {2, O, 0x11111111}};
    deepChain.append(reinterpret_cast<const char*>(tail), sizeof tail);

    struct Case {
        const char* what;
        QByteArray data;
        const char* logged;   // none: a sound table whose walks fail
    } cases[] = {
        {"no data", QByteArray(), "E: VXHyphenationDictionary: Can't load patterns table"},
        {"header only", QByteArray("\xFF\xFE\x01\x00", 4), "E: VXHyphenationDictionary: Can't load patterns table"},
        {"version 2", QByteArray("\xFF\xFE\x02\x00", 4) + good.mid(4),
         "E: VXHyphenationDictionary: unknown version for pattern table"},
        {"cut in half", good.left(good.size() / 2), "E: VXHyphenationDictionary: damaged pattern table"},
        {"case target beyond the end", storedStateTableData({{1, S, 0}, {u'.', 0, 99}}),
         "E: VXHyphenationDictionary: damaged pattern table"},
        {"more cases than nodes", storedStateTableData({{5, S, 0}, {u'.', 0, 0}}),
         "E: VXHyphenationDictionary: damaged pattern table"},
        {"fallback beyond the end", storedStateTableData({{0, S, 77}}), "E: VXHyphenationDictionary: damaged pattern table"},
        {"jump beyond the end", storedStateTableData({{0, J, 5}}), "E: VXHyphenationDictionary: damaged pattern table"},
        {"unknown node kind", storedStateTableData({{0, 7, 0}}), "E: VXHyphenationDictionary: damaged pattern table"},
        {"output longer than the table", storedStateTableData({{1, S, 0}, {u'.', 0, 2}, {20, O, 0x11111111}}),
         "E: VXHyphenationDictionary: damaged pattern table"},
        {"output longer than the word", storedStateTableData({{1, S, 0}, {u'.', 0, 2}, {8, O, 0x11111111}}), nullptr},
        {"jump to itself", storedStateTableData({{0, J, 0}}), nullptr},
        {"fallback that leads back", storedStateTableData({{1, S, 2}, {u'x', 0, 0}, {0, J, 0}}), nullptr},
        {"more than 256 fallbacks", deepChain, nullptr},
    };
    // The capture is made before the dictionary, so messages from loading and from the lookup both
    // land in it.
    for (const Case& c : cases) {
        LogCapture log;
        auto dictionary = dictionaryWithPatternData(c.data);
        // A damaged table doesn't cost the dictionary itself: it is still made, and only the
        // lookup answers null.
        ASSERT_TRUE(dictionary) << c.what;
        // The chain needs a word of its own: 290 letters are more than the 256 fallbacks allowed
        // but fewer than its 300 links, so the limit is met before the chain ends.
        const QString word = c.data == deepChain ? QString(290, QLatin1Char('a')) : QStringLiteral("abab");
        const uint8_t* points = dictionary->hyphenationPointsForWordString({0, uint64_t(word.size())}, word);
        // Wrapped in a QByteArray to compare the text; two char pointers would compare addresses.
        if (QByteArray(c.what) == "output longer than the word")
            EXPECT_NE(points, nullptr) << c.what;   // its values are laid as far as the word goes
        else
            EXPECT_EQ(points, nullptr) << c.what;
        // The whole log is compared, so a second message, or any message from a sound table, fails
        // the case too.
        EXPECT_EQ(log.messages(), c.logged ? QStringList{QString::fromUtf8(c.logged)} : QStringList{}) << c.what;
    }
}

TEST_F(PatternTable, AFileNeedsEveryRequiredKeyAndDefaultsTheOptionalOnes)
{
    for (const QString& key : {VXHyphenationTitleKey, VXHyphenationVersionKey, VXHyphenationDescriptionKey,
                               VXHyphenationCreditKey, VXHyphenationPatternsKey, VXHyphenationWordLengthMinimumKey,
                               VXHyphenationPreHyphenMinimumKey, VXHyphenationPostHyphenMinimumKey}) {
        auto keys = hyphtest::dictionaryKeys(hyphtest::patternTableData({"a1b"}));
        keys->removeObjectForKey(key);
        EXPECT_FALSE(VXHyphenationDictionary::initWithPath(hyphtest::writeDictionary(folder_, keys.get())))
            << key.toStdString();
        // Built afresh, since the set above has lost its key; that way just one key is wrong at a
        // time.
        keys = hyphtest::dictionaryKeys(hyphtest::patternTableData({"a1b"}));
        keys->setObjectForKey(pf::MutableArray::create(), key);   // the wrong kind of value
        EXPECT_FALSE(VXHyphenationDictionary::initWithPath(hyphtest::writeDictionary(folder_, keys.get())))
            << key.toStdString();
    }
    EXPECT_FALSE(VXHyphenationDictionary::initWithPath(folder_.filePath(QStringLiteral("missing.mhyphen"))));
    QFile junk(folder_.filePath(QStringLiteral("junk.mhyphen")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The explicit length of 22 is needed because the first byte is zero; without it nothing would
    // be written.
    junk.write("\x00\x01 not a property list", 22);
    junk.close();
    EXPECT_FALSE(VXHyphenationDictionary::initWithPath(junk.fileName()));

    auto dictionary = dictionaryWithPatternData(hyphtest::patternTableData({"a1b"}));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->name(), QStringLiteral("Test"));
    EXPECT_EQ(dictionary->minimumWordLength(), 4);
    EXPECT_EQ(dictionary->minimumBeforeHyphen(), 2);
    EXPECT_EQ(dictionary->minimumAfterHyphen(), 2);
    // dictionaryKeys sets no paragraph-end minimums, so both values of 100 are defaults, whereas
    // the 4, 2 and 2 above come from the file.
    EXPECT_EQ(dictionary->minimumBeforeHyphenAtParagraphEnd(), 100);
    EXPECT_EQ(dictionary->minimumAfterHyphenAtParagraphEnd(), 100);
    EXPECT_EQ(dictionary->version(), QStringLiteral("1.2"));
    EXPECT_EQ(dictionary->dictionaryDescription(), QStringLiteral("A test dictionary"));
    EXPECT_EQ(dictionary->credit(), QStringLiteral("Nobody"));
    // No exceptions in the file: the patterns alone decide.
    EXPECT_EQ(markedWord(dictionary.get(), "abab"), QStringLiteral("a-ba-b"));
}

} // namespace
