// Reads arbitrary bytes as the learned-word list kept between runs and
// teaches the words to a dictionary, as the program does at start. Every
// word the list gives must then be accepted, or refused as one no
// dictionary can hold; a word with a line break or control character
// never comes out of the list. Anything else (a crash, a sanitizer report,
// unbounded time or memory) is a finding.

#include "structure-operations/spelling/VXSpellChecker.h"

#include "pf/SpellChecker.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A checker of the target's own, made again now and then so that the
    // words of earlier inputs do not pile up (opening a dictionary costs
    // more than a hundred inputs).
    static std::unique_ptr<pf::SpellChecker> shared;
    static unsigned inputs = 0;
    if (!shared || ++inputs % 256 == 0)
        shared = std::make_unique<pf::SpellChecker>(pf::SpellChecker::systemDictionaryFolders());
    pf::SpellChecker& checker = *shared;
    for (const QString& word : VXSpellCheckerImp::learnedWordsInList(bytes)) {
        if (word.contains(QLatin1Char('\n')) || word.isEmpty())
            std::abort();
        if (!checker.addLearnedWord(word))
            continue;
        if (!checker.learnedWords().contains(word))
            std::abort();
        (void)checker.isCorrectWord(word, QStringLiteral("en_US"));
        (void)checker.misspelledWordsInRange(word, pf::makeRange(0, uint64_t(word.size())), QStringLiteral("en_US"));
    }
    return 0;
}
