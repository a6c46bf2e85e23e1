/*
 * Finds misspelled words, offers guesses and keeps the learned and ignored words, on top of the
 * process-wide pf::SpellChecker. Checking and learning first load the learned-word file that the
 * edit delegate names, once per path. Words the service reports are then filtered through the
 * ignored ones. Learning or ignoring a word posts a notification, so that listeners can check
 * again.
 */
#include "model/structures/spelling/VXSpellChecker.h"

#include "foundation/logging/VXLog.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "model/text/ranges/VXParagraphRanges.h"
#include "model/text/vocabulary/VXTextView.h"

#include "pf/NotificationCenter.h"
#include "pf/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <mutex>

namespace {

// A language without a usable dictionary is reported once per name.
void reportSpellingServiceProblem(const QString& language)
{
    // Both statics last for the whole process, and the lock makes the test and the insert one
    // step, so two threads cannot report the same language twice.
    static std::mutex lock;
    static QSet<QString> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.contains(language))
        return;
    reported.insert(language);
    VXLog_imp(1, "VXSpellChecker: spelling service problem: no dictionary for \"%@\"", language);
}

QString learnedWordListFilePath()
{
    // With no delegate set the path is empty, which callers take to mean that learned words are
    // neither read from nor written to a file.
    VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegateIfSet();
    return delegate ? delegate->learnedWordListFilePath() : QString();
}

// A learned-word list holds no more than this; the rest is not read.
constexpr qint64 kLearnedWordListLimit = 8 * 1024 * 1024;

} // namespace

// Called at the start of each operation that needs the learned words, so it has to be cheap when
// repeated: after the first call for a path it returns at the lookup. A delegate that later names
// another path gets that file loaded as well, on top of the words already added.
void VXSpellCheckerImp::loadLearnedWords()
{
    static std::mutex lock;
    static QSet<QString> loaded;
    const QString path = learnedWordListFilePath();
    if (path.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (loaded.contains(path))
            return;
        // Marked before the lock is released, so two threads cannot both go on to read the file. A
        // path that is missing or unreadable now is not tried again either.
        loaded.insert(path);
    }
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        VXLog_imp(1, "VXSpellChecker: cannot read the learned words at %@", path);
        return;
    }
    for (const QString& word : learnedWordsInList(file.read(kLearnedWordListLimit)))
        pf::SpellChecker::shared().addLearnedWord(word);
}

// Takes one word per line as UTF-8. The line "walk/S" with a carriage return at its end is trimmed
// to "walk/S" and cut to "walk".
QStringList VXSpellCheckerImp::learnedWordsInList(const QByteArray& bytes)
{
    QStringList words;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A personal dictionary may give a word its affix flags after a slash.
        const QString word = line.trimmed().section(QLatin1Char('/'), 0, 0);
        // A line of blanks, or one that starts with a slash, leaves nothing to learn.
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// Returns false, with nothing written or posted, when the word has a refused form or the shared
// checker does not take it. A file that cannot be written is only logged: the word still counts as
// learned in this process and the result is true.
bool VXSpellCheckerImp::learnWordLanguage(const QString& word, const QString& language)
{
    (void)language;   // learned words pass in every language, as one personal list
    loadLearnedWords();
    // A leading '*' would forbid the word in a personal dictionary, and a
    // slash would start its flags.
    if (word.startsWith(QLatin1Char('*')) || word.contains(QLatin1Char('/')) ||
        !pf::SpellChecker::shared().addLearnedWord(word))
        return false;
    const QString path = learnedWordListFilePath();
    if (!path.isEmpty()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Appending keeps the words already in the file; the newline written after the word is
        // what learnedWordsInList splits on.
        if (file.open(QIODevice::Append | QIODevice::WriteOnly))
            file.write(word.toUtf8() + "\n");
        else
            VXLog_imp(1, "VXSpellChecker: cannot write the learned words at %@", path);
    }
    pf::NotificationCenter::defaultCenter().postNotification(VXSpellCheckerLearnedWordListChanged, nullptr);
    return true;
}

std::vector<pf::Range> VXSpellCheckerImp::checkSpellingOfStringRangeLanguage(const pf::AttributedString* text,
                                                                             pf::Range range, const QString& language)
{
    loadLearnedWords();
    // A location at or past the end leaves nothing to check, and ruling it out here keeps the
    // subtraction below from wrapping. With 10 characters, location 8 and length 5, the length
    // becomes 2.
    if (!text || range.location >= text->length())
        return {};
    range.length = std::min(range.length, text->length() - range.location);
    const QString piece = text->substringWithRange(range);
    auto found = pf::SpellChecker::shared().misspelledWordsInRange(piece, pf::makeRange(0, uint64_t(piece.size())), language);
    if (!found) {
        reportSpellingServiceProblem(language);
        return {};
    }
    std::vector<pf::Range> words;
    for (pf::Range word : *found)
        if (!isIgnoredWord(QStringView(piece).mid(qsizetype(word.location), qsizetype(word.length)))) {
            // The service saw only the piece, so its locations count from the piece's start: a
            // word at 2 in a piece taken from 8 lies at 10 in the text.
            word.location += range.location;
            words.push_back(word);
        }
    return words;
}

void VXSpellChecker::ignoreWord(const QString& word)
{
    if (word.isEmpty() || ignoredWords_.contains(word))
        return;
    ignoredWords_.append(word);
    pf::NotificationCenter::defaultCenter().postNotification(VXSpellCheckerIgnoredWordListChanged, nullptr);
}

// Checks the whole paragraph around the offset but returns at most one word. For a misspelled word
// at location 4 with length 3, offsets 4 to 6 return it and 7 returns the none range. As the
// service gets the full text here, its ranges need no shift.
pf::Range VXSpellCheckerImp::misspelledWordRangeAtOffsetInStringLanguage(uint64_t offset, const QString& text,
                                                                         const QString& language)
{
    const pf::Range none = pf::makeRange(pf::NotFound, 0);
    if (offset > uint64_t(text.size()))
        return none;
    loadLearnedWords();
    const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(VXTextView(text), offset, false);
    auto found = pf::SpellChecker::shared().misspelledWordsInRange(text, paragraph, language);
    if (!found) {
        reportSpellingServiceProblem(language);
        return none;
    }
    // The word holds the offset when the offset is its first character or
    // one inside it: the place just after a word (a space) holds none, so a
    // caret after a finished word leaves that word's mark alone.
    for (const pf::Range& word : *found)
        if (word.location <= offset && offset < word.location + word.length &&
            !isIgnoredWord(QStringView(text).mid(qsizetype(word.location), qsizetype(word.length))))
            return word;
    return none;
}

// The two empty outcomes differ: a range starting past the end gives an empty list, while no value
// at all means the service had no dictionary for the language, which is also reported.
std::optional<QStringList> VXSpellCheckerImp::guessesForWordRangeInStringLanguage(pf::Range range, const QString& text,
                                                                                 const QString& language)
{
    if (range.location > uint64_t(text.size()))
        return QStringList();
    range.length = std::min(range.length, uint64_t(text.size()) - range.location);
    auto guesses = pf::SpellChecker::shared().suggestionsForWord(
        QStringView(text).mid(qsizetype(range.location), qsizetype(range.length)), language);
    if (!guesses)
        reportSpellingServiceProblem(language);
    return guesses;
}
