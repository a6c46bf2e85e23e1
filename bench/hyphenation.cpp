// Words hyphenated per second: our dictionary (found by name, compiled from
// the hyphen-* patterns at build time) beside libhyphen on the same pattern
// file, over the same lower-case word list, with the same minimums. Both
// answer every word's hyphenation points; libhyphen works on the file's
// bytes (UTF-8 for English, ISO 8859-1 for German), ours on UTF-16.

#include "preview/startup/VXPreviewStartUp.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <hyphen.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Each benchmark picks a language and an engine, and both engines read one cached word list, so
// their item rates compare directly. Loading the words and the patterns happens ahead of the timed
// loop. Inside it, each word's allowed breaks are summed into a count handed to DoNotOptimize,
// which keeps the work from being optimised away.
struct Language {
    const char* dictionaryName;
    const char* patternFile;
    const char* wordList;
    bool latin1;   // the pattern file's encoding: ISO 8859-1, else UTF-8
    // Fewest letters before and after a break; only the libhyphen side reads these.
    int before, after;
};

const Language kEnglish = {"English (US)", "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/dict/american-english-large", false, 2, 3};
const Language kGerman = {"German", "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/dict/ngerman", true, 2, 2};

// Parallel lists: the same index holds the same word in both, as UTF-16 and in the pattern file's
// encoding.
struct Words {
    std::vector<QString> text;
    std::vector<QByteArray> bytes;
};

// Filled on the first call for a language and kept for the process. The key is the address, so
// pass the constants above, not copies. A list that can't be opened aborts the whole run.
const Words& wordsOf(const Language& language)
{
    static std::map<const Language*, Words> cache;
    Words& words = cache[&language];
    if (!words.text.empty())
        return words;
    QFile file(QString::fromUtf8(language.wordList));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        QString word = line.trimmed().toLower();
        bool letters = word.size() >= 2;
        // One unfit character drops the word from both lists: "don't" goes for its apostrophe, and
        // with latin1 set a word with U+0153 goes too, so toLatin1() below loses nothing.
        for (QChar c : word)
            letters = letters && c.isLetter() && (!language.latin1 || c.unicode() < 0x100);
        if (!letters)
            continue;
        // Duplicates stay: "Polish" and "polish" both end up as "polish" and count twice.
        words.text.push_back(word);
        words.bytes.push_back(language.latin1 ? word.toLatin1() : word.toUtf8());
    }
    return words;
}

void hyphenateOurs(benchmark::State& state, const Language& language)
{
    VXPreviewStartUp();
    auto dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(QString::fromUtf8(language.dictionaryName));
    if (!dictionary) {
        state.SkipWithError("dictionary not built");
        return;
    }
    const Words& words = wordsOf(language);
    const int64_t before = dictionary->minimumBeforeHyphen(), after = dictionary->minimumAfterHyphen();
    for (auto _ : state) {
        int64_t points = 0;
        for (const QString& word : words.text) {
            const uint8_t* values = dictionary->hyphenationPointsForWordString({0, uint64_t(word.size())}, word);
            const int64_t length = word.size();
            // k is the number of letters before the break, and an odd value allows one there. With
            // minimums 2 and 3, eight letters give k from 2 to 5, and four letters give none. A
            // null result adds nothing.
            for (int64_t k = before; values && k <= length - after; ++k)
                points += values[k] & 1;
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(words.text.size()));
}

void hyphenateLibhyphen(benchmark::State& state, const Language& language)
{
    HyphenDict* loaded = hnj_hyphen_load(language.patternFile);
    // The nested level belongs to the loaded dictionary, so only the latter is freed at the end.
    HyphenDict* level = loaded->nextlevel ? loaded->nextlevel : loaded;
    const Words& words = wordsOf(language);
    // The minimums of our dictionaries, which take them from these files.
    const int before = language.before, after = language.after;
    std::vector<char> hyphens(256);
    for (auto _ : state) {
        int64_t points = 0;
        for (const QByteArray& word : words.bytes) {
            // libhyphen needs room for the word plus five bytes; the buffer only grows and is
            // reused between words.
            if (size_t(word.size()) + 5 > hyphens.size())
                hyphens.resize(size_t(word.size()) + 5);
            char** rep = nullptr;
            int* pos = nullptr;
            int* cut = nullptr;
            hnj_hyphen_hyphenate3(level, word.constData(), int(word.size()), hyphens.data(), nullptr, &rep, &pos, &cut,
                                  before, after, 0, 0);
            for (qsizetype k = 0; k < word.size(); ++k)
                points += hyphens[size_t(k)] & 1;
            // Set only when a break changes the spelling. The caller then owns the three arrays
            // and each replacement string, with one slot per byte of the word; unused slots are
            // null, which free() accepts.
            if (rep) {
                for (qsizetype i = 0; i < word.size(); ++i)
                    std::free(rep[i]);
                std::free(rep);
                std::free(pos);
                std::free(cut);
            }
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(words.bytes.size()));
    hnj_hyphen_free(loaded);
}

void BM_HyphenateEnglishOurs(benchmark::State& state) { hyphenateOurs(state, kEnglish); }
void BM_HyphenateEnglishLibhyphen(benchmark::State& state) { hyphenateLibhyphen(state, kEnglish); }
void BM_HyphenateGermanOurs(benchmark::State& state) { hyphenateOurs(state, kGerman); }
void BM_HyphenateGermanLibhyphen(benchmark::State& state) { hyphenateLibhyphen(state, kGerman); }
BENCHMARK(BM_HyphenateEnglishOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenateEnglishLibhyphen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenateGermanOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenateGermanLibhyphen)->Unit(benchmark::kMillisecond);

} // namespace
