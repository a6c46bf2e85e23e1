#pragma once
// The spelling service as the text model sees it: which words of a stretch
// of text are misspelled in a spelling language. The editors install the
// checker they use; VXSpellCheckerImp is the one over the system's Hunspell
// dictionaries. The word-list notifications carry the checker as their
// object, so a document hears its own checker's ignored words.

#include "pf/AttributedString.h"
#include "pf/Object.h"
#include "pf/Geometry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline const QString VXSpellCheckerIgnoredWordListChanged = QStringLiteral("VXSpellChecker-ignored-word-list-changed");
// Posted after a word was learned: every document that checks spelling as
// the user types checks its text again.
inline const QString VXSpellCheckerLearnedWordListChanged = QStringLiteral("VXSpellChecker-learned-word-list-changed");

class VXSpellChecker : public pf::Object {
public:
    const char* className() const override { return "VXSpellChecker"; }
    // The ranges of the misspelled words in the range of the text, in order;
    // empty when there are none or the service cannot check the language
    // (which it reports).
    virtual std::vector<pf::Range> checkSpellingOfStringRangeLanguage(const pf::AttributedString* text, pf::Range range,
                                                                      const QString& language) = 0;
    // The first of those words, or none. A walk from word to word (Next
    // Misspelling) asks this, so that the text after the word is checked
    // only when the walk gets there.
    virtual std::optional<pf::Range> firstMisspelledWordInStringRangeLanguage(const pf::AttributedString* text,
                                                                             pf::Range range, const QString& language)
    {
        const std::vector<pf::Range> words = checkSpellingOfStringRangeLanguage(text, range, language);
        return words.empty() ? std::nullopt : std::optional<pf::Range>(words.front());
    }
    // The misspelled word that holds the offset, checking the paragraph
    // around it; location pf::NotFound when there is none.
    virtual pf::Range misspelledWordRangeAtOffsetInStringLanguage(uint64_t offset, const QString& text,
                                                                  const QString& language) = 0;
    // Suggested spellings of the word at the range of the text, best first;
    // none when the service cannot check the language or makes no guesses.
    virtual std::optional<QStringList> guessesForWordRangeInStringLanguage(pf::Range, const QString&, const QString&)
    {
        return std::nullopt;
    }

    // The words the user told this document's checker to pass over; they
    // are saved with the document.
    const QStringList& ignoredWordsList() const { return ignoredWords_; }
    void setIgnoredWordsList(const QStringList& words) { ignoredWords_ = words; }
    // Passes over the word from now on in this checker only (another
    // document's checker still marks it), and posts
    // VXSpellCheckerIgnoredWordListChanged with the checker.
    void ignoreWord(const QString& word);
    bool isIgnoredWord(QStringView word) const { return ignoredWords_.contains(word); }
    // Adds the word to the user's own words, which belong to the user and
    // not to one document; false when it cannot be learned.
    virtual bool learnWordLanguage(const QString& word, const QString& language)
    {
        (void)word;
        (void)language;
        return false;
    }

private:
    QStringList ignoredWords_;
};

// Over the platform's Hunspell checker: a spelling language names a
// dictionary ("en_US", "he_IL", "ar"). "any" (text without a language)
// finds each word's language by its script: Hebrew and Arabic words in
// those dictionaries, every other word in the dictionary of the user's
// locale, or American English without one.
class VXSpellCheckerImp : public VXSpellChecker {
public:
    std::vector<pf::Range> checkSpellingOfStringRangeLanguage(const pf::AttributedString* text, pf::Range range,
                                                              const QString& language) override;
    std::optional<pf::Range> firstMisspelledWordInStringRangeLanguage(const pf::AttributedString* text, pf::Range range,
                                                                     const QString& language) override;
    pf::Range misspelledWordRangeAtOffsetInStringLanguage(uint64_t offset, const QString& text,
                                                          const QString& language) override;
    std::optional<QStringList> guessesForWordRangeInStringLanguage(pf::Range range, const QString& text,
                                                                   const QString& language) override;
    // Known to the language's dictionary from now on (text of no language:
    // the dictionary that checks the word), and appended to that language's
    // learned-word list file the edit delegate names (one word a line, as
    // Hunspell reads a personal dictionary), so that the next start knows
    // it too.
    bool learnWordLanguage(const QString& word, const QString& language) override;
    // Reads the language's learned-word list file the edit delegate names,
    // once for each file named (checking in the language does this first).
    static void loadLearnedWords(const QString& language);
    // The words of a learned-word list's bytes, in order; a line's affix
    // flags (after a slash) are left out.
    static QStringList learnedWordsInList(const QByteArray& bytes);
    // The dictionary "any" checks the word in (its first letter's script).
    static QString dictionaryForWordOfAnyLanguage(QStringView word);
};
