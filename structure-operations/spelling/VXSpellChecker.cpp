#include "structure-operations/spelling/VXSpellChecker.h"

#include "foundation/logging/VXLog.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/NotificationCenter.h"
#include "pf/SpellChecker.h"
#include "pf/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

// A language without a usable dictionary is reported once per name.
void reportSpellingServiceProblem(const QString& language)
{
    static std::mutex lock;
    static QSet<QString> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.contains(language))
        return;
    reported.insert(language);
    VXLog_imp(1, "VXSpellChecker: spelling service problem: no dictionary for \"%@\"", language);
}

QString learnedWordListFilePath(const QString& language)
{
    VXEditGlobalDelegate* delegate = VXEditGlobalDelegateManager::delegateIfSet();
    return delegate && !language.isEmpty() ? delegate->learnedWordListFilePath(language) : QString();
}

// A learned-word list holds no more than this; the rest is not read.
constexpr qint64 kLearnedWordListLimit = 8 * 1024 * 1024;

const QString kAnyLanguage = QStringLiteral("any");

QChar::Script scriptOfWord(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        char32_t c = word[i].unicode();
        if (word[i].isHighSurrogate() && i + 1 < word.size())
            c = QChar::surrogateToUcs4(word[i], word[i + 1]);
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Common && script != QChar::Script_Inherited)
            return script;
    }
    return QChar::Script_Common;
}

// The dictionaries "any" checks the range in: those of the scripts of its
// letters (a dictionary is opened on first use, and some are large).
QStringList dictionariesForAnyLanguage(QStringView text, pf::Range range)
{
    QStringList names;
    const qsizetype end = qsizetype(std::min<uint64_t>(range.location + range.length, uint64_t(text.size())));
    for (qsizetype i = qsizetype(std::min<uint64_t>(range.location, uint64_t(end))); i < end; ++i) {
        if (!text[i].isLetter())
            continue;
        const QString name = VXSpellCheckerImp::dictionaryForWordOfAnyLanguage(text.mid(i, 1));
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// The misspelled words of the range in the language; none when no
// dictionary serves it. With "any" each dictionary keeps the words of its
// own script.
// The first `most` misspelled words of the range in the language.
std::optional<std::vector<pf::Range>> misspelledWords(QStringView text, pf::Range range, const QString& language,
                                                      size_t most = SIZE_MAX)
{
    if (language != kAnyLanguage) {
        VXSpellCheckerImp::loadLearnedWords(language);
        return pf::SpellChecker::shared().misspelledWordsInRange(text, range, language, most);
    }
    // Text without letters has no misspelled word.
    std::optional<std::vector<pf::Range>> all = std::vector<pf::Range>{};
    const QStringList dictionaries = dictionariesForAnyLanguage(text, range);
    bool served = dictionaries.isEmpty();
    for (const QString& dictionary : dictionaries) {
        VXSpellCheckerImp::loadLearnedWords(dictionary);
        // Each dictionary looks up only the words of its own script: another
        // script's words are all unknown to it, and slow to find unknown.
        // (The checker is locked while it asks; the word's dictionary is
        // known without asking it again, since the list above was made by
        // the same question.)
        const auto ownWord = [&dictionary](QStringView word) {
            return VXSpellCheckerImp::dictionaryForWordOfAnyLanguage(word) == dictionary;
        };
        auto found = pf::SpellChecker::shared().misspelledWordsInRange(text, range, dictionary, most, ownWord);
        if (!found)
            continue;
        served = true;
        all->insert(all->end(), found->begin(), found->end());
    }
    if (!served)
        return std::nullopt;
    // Each dictionary's first words, merged: the first of them all.
    std::sort(all->begin(), all->end(), [](pf::Range a, pf::Range b) { return a.location < b.location; });
    if (all->size() > most)
        all->resize(most);
    return all;
}

} // namespace

QString VXSpellCheckerImp::dictionaryForWordOfAnyLanguage(QStringView word)
{
    switch (scriptOfWord(word)) {
    case QChar::Script_Hebrew:
        return QStringLiteral("he_IL");
    case QChar::Script_Arabic:
        return QStringLiteral("ar");
    default:
        break;
    }
    static const QString others = [] {
        const QString locale = QLocale::system().name();
        return pf::SpellChecker::shared().hasDictionary(locale) ? locale : QStringLiteral("en_US");
    }();
    return others;
}

void VXSpellCheckerImp::loadLearnedWords(const QString& language)
{
    static std::mutex lock;
    static QSet<QString> loaded;
    const QString path = learnedWordListFilePath(language);
    if (path.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (loaded.contains(path))
            return;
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
        pf::SpellChecker::shared().addLearnedWord(word, language);
}

QStringList VXSpellCheckerImp::learnedWordsInList(const QByteArray& bytes)
{
    QStringList words;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A personal dictionary may give a word its affix flags after a slash.
        const QString word = line.trimmed().section(QLatin1Char('/'), 0, 0);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

bool VXSpellCheckerImp::learnWordLanguage(const QString& word, const QString& language)
{
    // Text of no language learns the word in the dictionary that checks it.
    const QString dictionary = language.isEmpty() || language == kAnyLanguage ? dictionaryForWordOfAnyLanguage(word) : language;
    loadLearnedWords(dictionary);
    // A leading '*' would forbid the word in a personal dictionary, and a
    // slash would start its flags.
    if (word.startsWith(QLatin1Char('*')) || word.contains(QLatin1Char('/')) ||
        !pf::SpellChecker::shared().addLearnedWord(word, dictionary))
        return false;
    const QString path = learnedWordListFilePath(dictionary);
    if (!path.isEmpty()) {
        // The list is written whole with the word at its end: an append cut
        // short by a full disk would leave half a word in it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile old(path);
        QByteArray list;
        const bool readable = !old.exists() || (old.open(QIODevice::ReadOnly) && (list = old.readAll(), true));
        if (!list.isEmpty() && !list.endsWith('\n'))
            list += '\n';
        pf::Ref<pf::Error> error;
        if (!readable || !pf::WholeFileWriter::writeWhole(path, list + word.toUtf8() + "\n", &error))
            VXLog_imp(1, "VXSpellChecker: cannot write the learned words at %@: %@", path,
                      error ? error->localizedDescription() : old.errorString());
    }
    pf::NotificationCenter::defaultCenter().postNotification(VXSpellCheckerLearnedWordListChanged, this);
    return true;
}

std::vector<pf::Range> VXSpellCheckerImp::checkSpellingOfStringRangeLanguage(const pf::AttributedString* text,
                                                                             pf::Range range, const QString& language)
{
    if (!text || range.location >= text->length())
        return {};
    range.length = std::min(range.length, text->length() - range.location);
    const QString piece = text->substringWithRange(range);
    auto found = misspelledWords(piece, pf::makeRange(0, uint64_t(piece.size())), language);
    if (!found) {
        reportSpellingServiceProblem(language);
        return {};
    }
    std::vector<pf::Range> words;
    for (pf::Range word : *found)
        if (!isIgnoredWord(QStringView(piece).mid(qsizetype(word.location), qsizetype(word.length)))) {
            word.location += range.location;
            words.push_back(word);
        }
    return words;
}

std::optional<pf::Range> VXSpellCheckerImp::firstMisspelledWordInStringRangeLanguage(const pf::AttributedString* text,
                                                                                    pf::Range range,
                                                                                    const QString& language)
{
    if (!text || range.location >= text->length())
        return std::nullopt;
    range.length = std::min(range.length, text->length() - range.location);
    const QString piece = text->substringWithRange(range);
    const uint64_t end = uint64_t(piece.size());
    for (uint64_t from = 0; from < end;) {
        const auto found = misspelledWords(piece, pf::makeRange(from, end - from), language, 1);
        if (!found) {
            reportSpellingServiceProblem(language);
            return std::nullopt;
        }
        if (found->empty())
            return std::nullopt;
        pf::Range word = found->front();
        if (!isIgnoredWord(QStringView(piece).mid(qsizetype(word.location), qsizetype(word.length)))) {
            word.location += range.location;
            return word;
        }
        from = std::max(word.location + word.length, from + 1);
    }
    return std::nullopt;
}

void VXSpellChecker::ignoreWord(const QString& word)
{
    if (word.isEmpty() || ignoredWords_.contains(word))
        return;
    ignoredWords_.append(word);
    pf::NotificationCenter::defaultCenter().postNotification(VXSpellCheckerIgnoredWordListChanged, this);
}

pf::Range VXSpellCheckerImp::misspelledWordRangeAtOffsetInStringLanguage(uint64_t offset, const QString& text,
                                                                         const QString& language)
{
    const pf::Range none = pf::makeRange(pf::NotFound, 0);
    if (offset > uint64_t(text.size()))
        return none;
    const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(VXTextView(text), offset, false);
    auto found = misspelledWords(text, paragraph, language);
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

std::optional<QStringList> VXSpellCheckerImp::guessesForWordRangeInStringLanguage(pf::Range range, const QString& text,
                                                                                 const QString& language)
{
    if (range.location > uint64_t(text.size()))
        return QStringList();
    range.length = std::min(range.length, uint64_t(text.size()) - range.location);
    const QStringView word = QStringView(text).mid(qsizetype(range.location), qsizetype(range.length));
    // The guesses of the word's own language.
    auto guesses = pf::SpellChecker::shared().suggestionsForWord(
        word, language == kAnyLanguage ? dictionaryForWordOfAnyLanguage(word) : language);
    if (!guesses)
        reportSpellingServiceProblem(language);
    return guesses;
}
