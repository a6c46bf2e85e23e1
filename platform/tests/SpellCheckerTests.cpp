// The Hunspell checker over the system's dictionaries: what a word is, where
// the ranges fall, and names that must not reach the file system.

#include "pf/SpellChecker.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString> misspelledIn(const QString& text, pf::Range range, const QString& dictionary)
{
    std::vector<QString> words;
    auto found = pf::SpellChecker::shared().misspelledWordsInRange(text, range, dictionary);
    EXPECT_TRUE(found.has_value());
    if (found)
        for (const pf::Range& r : *found)
            words.push_back(text.mid(qsizetype(r.location), qsizetype(r.length)));
    return words;
}

} // namespace

TEST(SpellChecker, WordsApostrophesAndRanges)
{
    const QString text = QStringLiteral("Ths isn't rigth, 'quoted' wrods.");
    EXPECT_EQ(misspelledIn(text, pf::makeRange(0, uint64_t(text.size())), "en_US"),
              (std::vector<QString>{"Ths", "rigth", "wrods"}));
    // Only words inside the range are looked at, at their offsets in the text.
    EXPECT_EQ(misspelledIn(text, pf::makeRange(4, 12), "en_US"), (std::vector<QString>{"rigth"}));
    // A character outside the basic plane does not split or shift a word.
    const QString withEmoji = QString::fromUtf8("\xF0\x9F\x98\x80 tset");
    auto found = pf::SpellChecker::shared().misspelledWordsInRange(withEmoji, pf::makeRange(0, uint64_t(withEmoji.size())), "en_US");
    ASSERT_TRUE(found && found->size() == 1);
    EXPECT_EQ(found->front().location, 3u);
    EXPECT_EQ(pf::SpellChecker::shared().isCorrectWord(u"house", "en_US"), std::optional<bool>(true));
}

TEST(SpellChecker, UnknownAndUnsafeNamesNameNoDictionary)
{
    for (const char* name : {"xx_NOPE", "", "../hunspell/en_US", ".hidden", "/usr/share/hunspell/en_US"}) {
        EXPECT_FALSE(pf::SpellChecker::shared().hasDictionary(name)) << name;
        EXPECT_FALSE(pf::SpellChecker::shared().isCorrectWord(u"word", name).has_value()) << name;
    }
    EXPECT_TRUE(pf::SpellChecker::shared().availableDictionaries().contains("he_IL"));
}
