#pragma once
// Spelling against Hunspell dictionaries: "<name>.aff" and "<name>.dic" in
// the dictionary folders (those of the system's Hunspell packages unless
// told otherwise). A dictionary is opened on first use and kept; all use is
// serialised, since whole-document spelling runs off the main thread.

#include "pf/Geometry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pf {

class SpellChecker {
public:
    explicit SpellChecker(QStringList folders);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The checker over the system's dictionaries (/usr/share/hunspell).
    static SpellChecker& shared();
    static QStringList systemDictionaryFolders();

    // The names of the dictionaries found in the folders, sorted.
    QStringList availableDictionaries() const;
    // Whether the dictionary exists and can be read. A name that could leave
    // its folder (a path separator, a leading dot) never names one.
    bool hasDictionary(const QString& name);
    // The ranges of the misspelled words that lie in the range of the text,
    // in order; none when the dictionary cannot be used. A word is a run of
    // letters, marks and the dictionary's own word characters, with an
    // apostrophe inside it. Only the words `looksUp` accepts (all without
    // it) are looked up; the check stops once `most` words are found.
    std::optional<std::vector<Range>> misspelledWordsInRange(QStringView text, Range range, const QString& dictionary,
                                                             size_t most = SIZE_MAX,
                                                             const std::function<bool(QStringView)>& looksUp = {});
    // Whether the dictionary knows the word; none when it cannot be used.
    std::optional<bool> isCorrectWord(QStringView word, const QString& dictionary);
    // The dictionary's suggested spellings of the word, best first; none
    // when the dictionary cannot be used.
    std::optional<QStringList> suggestionsForWord(QStringView word, const QString& dictionary);

    // Teaches every dictionary the word, those opened later too, as a
    // personal word list does; false for a word no dictionary can hold (one
    // with a line break or another control character). Given a dictionary's
    // name, teaches that dictionary alone (a language's own list).
    bool addLearnedWord(const QString& word, const QString& dictionary = QString());
    // The words taught every dictionary, or the one dictionary alone.
    QStringList learnedWords(const QString& dictionary = QString());

private:
    struct Dictionary;
    void teach(Dictionary* dictionary, const QString& word);   // under the lock
    Dictionary* dictionaryNamed(const QString& name);   // under the lock

    QStringList folders_;
    std::mutex lock_;
    std::unordered_map<std::string, std::unique_ptr<Dictionary>> dictionaries_;
    QStringList learnedWords_;
    std::unordered_map<std::string, QStringList> learnedWordsOfDictionary_;
};

} // namespace pf
