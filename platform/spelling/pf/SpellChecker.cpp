/*
 * Checks spelling with Hunspell dictionaries that are opened by name on first use and then kept.
 * Queries take the lock, get the dictionary through dictionaryNamed, and convert words from UTF-16
 * to the dictionary's own encoding and suggestions back. Learned words are kept in lists beside
 * the open dictionaries, so one opened later is taught them as well. The private helpers
 * dictionaryNamed and teach take no lock themselves: their callers must already hold it.
 */
#include "pf/SpellChecker.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace pf {

// One entry per name looked up, including names that led to nothing usable. The word characters
// are those the dictionary allows in words besides letters and marks.
struct SpellChecker::Dictionary {
    std::unique_ptr<Hunspell> hunspell;   // none: the dictionary cannot be used
    bool utf8 = true;
    QSet<char32_t> wordCharacters;
};

namespace {

// The name becomes part of a file path, so it has to be a single plain file name: "en_US" passes,
// while "../en_US", ".hidden" and an empty name do not.
bool isUsableDictionaryName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool isApostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }

} // namespace

SpellChecker::SpellChecker(QStringList folders) : folders_(std::move(folders)) {}
SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::systemDictionaryFolders() { return {QStringLiteral("/usr/share/hunspell")}; }

SpellChecker& SpellChecker::shared()
{
    // Built on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static SpellChecker checker(systemDictionaryFolders());
    return checker;
}

// Lists a name once, however many folders have it, and only where the .aff and .dic files lie side
// by side. Nothing is opened, so a listed dictionary may still turn out to have an encoding that
// dictionaryNamed does not take.
QStringList SpellChecker::availableDictionaries() const
{
    QStringList names;
    for (const QString& folder : folders_)
        for (const QFileInfo& aff : QDir(folder).entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable))
            if (QFileInfo::exists(aff.absolutePath() + QLatin1Char('/') + aff.completeBaseName() + QStringLiteral(".dic")) &&
                !names.contains(aff.completeBaseName()))
                names << aff.completeBaseName();
    names.sort();
    return names;
}

// Returns the open dictionary, loading it if needed, or null. The first folder with both files
// readable decides. The pointer refers to an object owned by dictionaries_.
SpellChecker::Dictionary* SpellChecker::dictionaryNamed(const QString& name)
{
    if (!isUsableDictionaryName(name))
        return nullptr;
    const std::string key = name.toStdString();
    auto found = dictionaries_.find(key);
    // A failed name is remembered too, so the folders are not searched again for each word checked
    // against it.
    if (found != dictionaries_.end())
        return found->second->hunspell ? found->second.get() : nullptr;
    auto dictionary = std::make_unique<Dictionary>();
    for (const QString& folder : folders_) {
        const QString base = folder + QLatin1Char('/') + name;
        if (!QFileInfo(base + QStringLiteral(".aff")).isReadable() || !QFileInfo(base + QStringLiteral(".dic")).isReadable())
            continue;
        auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                                   QFile::encodeName(base + QStringLiteral(".dic")).constData());
        // Upper case makes the comparison ignore how the affix file spells the name. An encoding
        // not taken here ends the search: later folders are not tried and the name is stored as
        // unusable.
        const QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
        // Only dictionaries in UTF-8 or Latin-1 are read; the system's are UTF-8.
        if (encoding == QStringLiteral("UTF-8"))
            dictionary->utf8 = true;
        else if (encoding == QStringLiteral("ISO8859-1") || encoding == QStringLiteral("ISO-8859-1"))
            dictionary->utf8 = false;
        else
            break;
        // Each character comes as a high and a low byte: 0x20 and 0x19 make U+2019.
        for (const w_char& c : hunspell->get_wordchars_utf16())
            dictionary->wordCharacters.insert(char32_t((uint32_t(c.h) << 8) | c.l));
        // In Latin-1 each byte is its own code point, so 0xE9 is U+00E9. Reading it as unsigned
        // char matters, as a signed one would turn it into a negative number first. In a UTF-8
        // dictionary these bytes would be pieces of characters.
        if (!dictionary->utf8)
            for (unsigned char c : hunspell->get_wordchars_cpp())
                dictionary->wordCharacters.insert(char32_t(c));
        // Has to come before the teaching below, which adds words through this member.
        dictionary->hunspell = std::move(hunspell);
        for (const QString& word : learnedWords_)
            teach(dictionary.get(), word);
        if (auto own = learnedWordsOfDictionary_.find(key); own != learnedWordsOfDictionary_.end())
            for (const QString& word : own->second)
                teach(dictionary.get(), word);
        break;
    }
    // Taken before the move, which leaves the local pointer empty.
    Dictionary* result = dictionary->hunspell ? dictionary.get() : nullptr;
    dictionaries_.emplace(key, std::move(dictionary));
    return result;
}

// Adds the word to the dictionary in memory only. Needs an entry whose hunspell is set. toLatin1
// puts a question mark for what it cannot hold, so "Łódź" does not survive the round trip and is
// left out.
void SpellChecker::teach(Dictionary* dictionary, const QString& word)
{
    // A Latin-1 dictionary cannot hold a word outside Latin-1.
    if (!dictionary->utf8 && QString::fromLatin1(word.toLatin1()) != word)
        return;
    const QByteArray bytes = dictionary->utf8 ? word.toUtf8() : word.toLatin1();
    dictionary->hunspell->add(std::string(bytes.constData(), size_t(bytes.size())));
}

// Learns a word for one dictionary, or for all of them when the name is empty. False means the
// word or the name was refused; a word already known counts as success. Words with control
// characters or line and paragraph separators are refused.
bool SpellChecker::addLearnedWord(const QString& word, const QString& dictionary)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    std::lock_guard<std::mutex> guard(lock_);
    if (!dictionary.isEmpty()) {
        if (!isUsableDictionaryName(dictionary))
            return false;
        const std::string key = dictionary.toStdString();
        QStringList& own = learnedWordsOfDictionary_[key];
        if (own.contains(word))
            return true;
        own << word;
        // Only a dictionary already open is taught now. Any other gets the word from the list when
        // dictionaryNamed opens it, so learning a word never loads files.
        if (auto found = dictionaries_.find(key); found != dictionaries_.end() && found->second->hunspell)
            teach(found->second.get(), word);
        return true;
    }
    if (learnedWords_.contains(word))
        return true;
    learnedWords_ << word;
    for (auto& [name, open] : dictionaries_)
        if (open->hunspell)
            teach(open.get(), word);
    return true;
}

// An empty name gives the words shared by all dictionaries; a dictionary's name gives just its
// own, without the shared ones. The lookup uses find so that asking does not create an entry.
QStringList SpellChecker::learnedWords(const QString& dictionary)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (dictionary.isEmpty())
        return learnedWords_;
    auto found = learnedWordsOfDictionary_.find(dictionary.toStdString());
    return found == learnedWordsOfDictionary_.end() ? QStringList() : found->second;
}

// Opens the dictionary to find out, so the first call for a name bears the cost of loading it.
bool SpellChecker::hasDictionary(const QString& name)
{
    std::lock_guard<std::mutex> guard(lock_);
    return dictionaryNamed(name) != nullptr;
}

namespace {

// The flag must be that of the dictionary the bytes go to: "é" is C3 A9 in UTF-8 but the single
// byte E9 in Latin-1.
std::string encodedWord(QStringView word, bool utf8)
{
    const QByteArray bytes = utf8 ? word.toUtf8() : word.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

// No value means there is no usable dictionary, which callers must keep apart from false, a
// misspelled word.
std::optional<bool> SpellChecker::isCorrectWord(QStringView word, const QString& name)
{
    std::lock_guard<std::mutex> guard(lock_);
    Dictionary* dictionary = dictionaryNamed(name);
    if (!dictionary)
        return std::nullopt;
    return dictionary->hunspell->spell(encodedWord(word, dictionary->utf8));
}

// As with checking, no value means no dictionary, while an empty list means Hunspell had nothing
// to offer.
std::optional<QStringList> SpellChecker::suggestionsForWord(QStringView word, const QString& name)
{
    std::lock_guard<std::mutex> guard(lock_);
    Dictionary* dictionary = dictionaryNamed(name);
    if (!dictionary)
        return std::nullopt;
    QStringList suggestions;
    for (const std::string& suggestion : dictionary->hunspell->suggest(encodedWord(word, dictionary->utf8))) {
        const QByteArray bytes(suggestion.data(), qsizetype(suggestion.size()));
        suggestions << (dictionary->utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
    }
    return suggestions;
}

std::optional<std::vector<Range>> SpellChecker::misspelledWordsInRange(QStringView text, Range range, const QString& name,
                                                                     size_t most,
                                                                     const std::function<bool(QStringView)>& looksUp)
{
    // Held for the whole scan, including the calls to looksUp, so that function must not call back
    // into a method that takes this lock.
    std::lock_guard<std::mutex> guard(lock_);
    Dictionary* dictionary = dictionaryNamed(name);
    if (!dictionary)
        return std::nullopt;
    // Nothing past this point is read, so a word that crosses the range's end is checked as the
    // part inside it.
    const qsizetype end = qsizetype(std::min<uint64_t>(range.location + range.length, uint64_t(text.size())));
    // The code point at i and its length in units.
    auto codePointAt = [&](qsizetype i, int* units) -> char32_t {
        const QChar c = text[i];
        // A pair cut by the end of the range is read as a lone surrogate, which is neither a
        // letter nor a mark.
        if (c.isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate()) {
            *units = 2;
            return QChar::surrogateToUcs4(c, text[i + 1]);
        }
        *units = 1;
        return c.unicode();
    };
    // Digits are not letters, so "abc123def" is checked as "abc" and "def" unless the dictionary
    // lists digits among its word characters.
    auto isWordCharacter = [&](char32_t c) {
        return QChar::isLetter(c) || QChar::isMark(c) || dictionary->wordCharacters.contains(c);
    };
    std::vector<Range> misspelled;
    qsizetype i = qsizetype(std::min<uint64_t>(range.location, uint64_t(end)));
    // Stops as soon as enough words are found; a limit of 0 gives an empty list.
    while (i < end && misspelled.size() < most) {
        int units = 1;
        if (!isWordCharacter(codePointAt(i, &units))) {
            i += units;
            continue;
        }
        const qsizetype start = i;
        // Follows the last word character while i may already stand past an apostrophe. In "don't"
        // it is 3 at the apostrophe and 5 at the end. In "dogs' " it stays 4, because a space
        // follows the apostrophe.
        qsizetype wordEnd = i;
        while (i < end) {
            const char32_t c = codePointAt(i, &units);
            if (isWordCharacter(c)) {
                i += units;
                wordEnd = i;
                continue;
            }
            // An apostrophe between two word characters belongs to the word.
            int nextUnits = 1;
            if (isApostrophe(c) && i + 1 < end && isWordCharacter(codePointAt(i + 1, &nextUnits))) {
                // Both apostrophes take a single UTF-16 unit, so one step is enough.
                i += 1;
                continue;
            }
            break;
        }
        const QStringView word = text.mid(start, wordEnd - start);
        // The caller can pass over words, which then do not count towards the limit. The scan
        // already stands behind the word, so going on cannot meet it again.
        if (looksUp && !looksUp(word))
            continue;
        // The range found is in units of the whole text, not relative to the range asked for.
        if (!dictionary->hunspell->spell(encodedWord(word, dictionary->utf8)))
            misspelled.push_back(makeRange(uint64_t(start), uint64_t(wordEnd - start)));
    }
    return misspelled;
}

} // namespace pf
