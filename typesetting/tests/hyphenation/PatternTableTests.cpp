#include "HyphenationTestSupport.h"

namespace {

using hyphtest::markedWord;

TEST(PatternTable, Smoke)
{
    hyphtest::initializeCharacterTables();
    QTemporaryDir folder;
    auto path = hyphtest::writeDictionary(folder, hyphtest::dictionaryKeys(hyphtest::patternTableData({"1ba", "a1b"})).get());
    auto dictionary = VXHyphenationDictionary::initWithPath(path);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(markedWord(dictionary.get(), "abab"), QStringLiteral("a-b-ab"));
}

} // namespace
