#pragma once
// Shared helpers of the hyphenation tests: start-up of the character tables,
// dictionary files made on the fly, and the built dictionaries by name.

#include "attributes/testing/TestSupport.h"

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "unicode/database/VXLineBreakTable.h"
#include "typesetting/hyphenation/VXPatternTableCompiler.h"
#include "foundation/plist/VXPropertyList.h"
#include "unicode/database/VXUDB.h"

#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hyphtest {

inline void initializeCharacterTables()
{
    VXUDB_Initialize();
    InitLineBreakTable();
}

// The stored form of a pattern table compiled from pattern texts.
inline QByteArray patternTableData(const QStringList& patterns)
{
    VXPatternTableCompiler compiler;
    for (const QString& p : patterns)
        compiler.addPatternText(p);
    return compiler.compile()->dataRepresentation();
}

// A dictionary file's keys with the given pattern table and minimums 2/2/4.
inline pf::Ref<pf::MutableDictionary> dictionaryKeys(const QByteArray& patterns)
{
    auto keys = pf::MutableDictionary::create();
    keys->setObjectForKey(pf::str("Test"), VXHyphenationTitleKey);
    keys->setObjectForKey(pf::str("1.2"), VXHyphenationVersionKey);
    keys->setObjectForKey(pf::str("A test dictionary"), VXHyphenationDescriptionKey);
    keys->setObjectForKey(pf::str("Nobody"), VXHyphenationCreditKey);
    keys->setObjectForKey(pf::data(patterns), VXHyphenationPatternsKey);
    keys->setObjectForKey(pf::Number::withInt(4), VXHyphenationWordLengthMinimumKey);
    keys->setObjectForKey(pf::Number::withInt(2), VXHyphenationPreHyphenMinimumKey);
    keys->setObjectForKey(pf::Number::withInt(2), VXHyphenationPostHyphenMinimumKey);
    return keys;
}

// Writes the keys as a dictionary file in the folder and answers its path.
inline QString writeDictionary(const QTemporaryDir& folder, const pf::Dictionary* keys,
                               const QString& name = QStringLiteral("test.mhyphen"))
{
    QString path = folder.filePath(name);
    EXPECT_TRUE(VXWritePropertyListToFile(keys, path, nullptr));
    return path;
}

// The breaks of a word as "hy-phen-ation", from a dictionary's answer (all of
// its odd places inside the word, no minimums).
inline QString markedWord(VXHyphenationDictionary* dictionary, const QString& word)
{
    const uint8_t* points = dictionary->hyphenationPointsForWordString({0, uint64_t(word.size())}, word);
    if (!points)
        return word;
    QString out;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (k > 0 && (points[k] & 1))
            out += QLatin1Char('-');
        out += word[k];
    }
    return out;
}

} // namespace hyphtest
