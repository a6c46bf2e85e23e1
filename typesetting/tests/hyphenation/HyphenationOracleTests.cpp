// Our dictionaries, compiled from the hyphen-* pattern files, against
// libhyphen reading the same files: for every word of a large word list the
// hyphenation points must be the same, with the same minimums on both sides.
//
// Our dictionaries keep the ordinary patterns of a file (its level after
// NEXTLEVEL when it has two), so libhyphen is asked on that level too.
// Words are compared case-folded by us and lower-cased for libhyphen.
//
// libhyphen applies, at each letter, only the patterns of the longest pattern
// prefix it has reached there; that equals Liang's rule only for pattern
// files that were expanded for it beforehand (the English, French, Spanish
// and Dutch ones). For the others it misses some patterns. So a word on which
// we differ is checked against Liang's rule itself, computed here the plain
// way from the file's patterns: the difference is libhyphen's when our points
// are Liang's and libhyphen's are not, and the case folding's when Liang's
// rule over the raw letters and over the case-folded letters differ (the
// Greek final sigma folds to sigma). Any other difference fails.

#include "typesetting/tests/hyphenation/HyphenationTestSupport.h"

#include "typesetting/hyphenation/VXHyphenationCaseFolding.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include <QFile>

#include <hyphen.h>
#include <iconv.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct OracleWordSource {
    const char* path;
    bool hunspell;   // a hunspell .dic: a count line, then "word/flags"
};

struct OracleLanguage {
    const char* dictionaryName;
    const char* patternFile;
    std::vector<OracleWordSource> sources;
};

constexpr size_t kOracleWordsPerLanguage = 100000;

// One iconv conversion, opened once.
class HyphenCharsetConverter {
public:
    HyphenCharsetConverter(const char* from, const char* to) : converter_(iconv_open(to, from)) {}
    ~HyphenCharsetConverter()
    {
        if (converter_ != iconv_t(-1))
            iconv_close(converter_);
    }
    HyphenCharsetConverter(const HyphenCharsetConverter&) = delete;
    HyphenCharsetConverter& operator=(const HyphenCharsetConverter&) = delete;

    std::optional<QByteArray> operator()(const QByteArray& bytes) const
    {
        if (converter_ == iconv_t(-1))
            return std::nullopt;
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(bytes.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char* at = out.data();
        size_t outLeft = size_t(out.size());
        if (iconv(converter_, &in, &inLeft, &at, &outLeft) == size_t(-1))
            return std::nullopt;
        out.truncate(out.size() - qsizetype(outLeft));
        return out;
    }

private:
    iconv_t converter_;
};

std::optional<QByteArray> convertHyphenCharset(const QByteArray& bytes, const char* from, const char* to)
{
    return HyphenCharsetConverter(from, to)(bytes);
}

// The first line of a pattern file, or the SET line of a hunspell .aff file.
QByteArray hyphenCharsetOf(const QString& path, bool hunspell)
{
    if (!hunspell) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readLine().trimmed();
    }
    QString aff = path.left(path.size() - 3) + QStringLiteral("aff");
    QFile file(aff);
    file.open(QIODevice::ReadOnly);
    while (!file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        if (line.startsWith("SET "))
            return line.mid(4).trimmed();
    }
    return "UTF-8";
}

bool isPlainOracleWord(const QString& word)
{
    if (word.size() < 2)
        return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter() && !c.isSurrogate(); });
}

// Lower-case words of letters only, each once, at most kOracleWordsPerLanguage
// spread evenly over the sources (lists of hundreds of thousands of lines are
// thinned before they are read word by word).
QStringList oracleWordList(const OracleLanguage& language)
{
    QStringList lines;
    for (const OracleWordSource& source : language.sources) {
        QFile file(QString::fromUtf8(source.path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << source.path;
        QByteArray bytes = file.readAll();
        QByteArray charset = source.hunspell ? hyphenCharsetOf(QString::fromUtf8(source.path), true) : QByteArray("UTF-8");
        std::optional<QByteArray> utf8 = convertHyphenCharset(bytes, charset.constData(), "UTF-8");
        EXPECT_TRUE(utf8) << source.path;
        QStringList sourceLines = QString::fromUtf8(utf8.value_or(QByteArray())).split(QLatin1Char('\n'));
        if (source.hunspell && !sourceLines.isEmpty())
            sourceLines.removeFirst();
        lines += sourceLines;
    }
    const size_t wanted = kOracleWordsPerLanguage * 3 / 2;
    const size_t step = std::max<size_t>(1, size_t(lines.size()) / wanted);
    std::set<QString> words;
    for (qsizetype i = 0; i < lines.size(); i += qsizetype(step)) {
        QString word = lines[i].section(QLatin1Char('/'), 0, 0).trimmed().toLower();
        if (isPlainOracleWord(word))
            words.insert(word);
    }
    QStringList all(words.begin(), words.end());
    if (size_t(all.size()) <= kOracleWordsPerLanguage)
        return all;
    QStringList sample;
    for (size_t i = 0; i < kOracleWordsPerLanguage; ++i)
        sample << all[qsizetype(i * size_t(all.size()) / kOracleWordsPerLanguage)];
    return sample;
}

// libhyphen leaves a few small blocks unfreed; they are the oracle's, not ours.
class LibhyphenAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    LibhyphenAllocations() { __lsan_disable(); }
    ~LibhyphenAllocations() { __lsan_enable(); }
#endif
};

struct HyphenDictDeleter {
    void operator()(HyphenDict* d) const { hnj_hyphen_free(d); }
};

// libhyphen's points: k for a hyphen after the first k letters.
std::vector<int> oraclePoints(HyphenDict* level, const QByteArray& bytes, int letters, int before, int after)
{
    std::vector<char> hyphens(size_t(bytes.size()) + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    [[maybe_unused]] LibhyphenAllocations unchecked;
    hnj_hyphen_hyphenate3(level, bytes.constData(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos, &cut,
                          before, after, 0, 0);
    if (rep) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    std::vector<int> points;
    for (int k = 1; k < letters; ++k) {
        if (hyphens[size_t(k - 1)] & 1)
            points.push_back(k);
    }
    return points;
}

// Liang's rule computed directly: every pattern that occurs in ".word." lays
// its values, each place keeping the largest.
class PlainLiangOracle {
public:
    PlainLiangOracle(const char* patternFile, bool foldLetters)
    {
        QFile file(QString::fromUtf8(patternFile));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        qsizetype firstLineEnd = bytes.indexOf('\n');
        QByteArray charset = bytes.left(firstLineEnd).trimmed();
        QString text = QString::fromUtf8(convertHyphenCharset(bytes.mid(firstLineEnd + 1), charset.constData(), "UTF-8").value());
        std::vector<QString> level;
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            QString line = raw.trimmed();
            if (line.startsWith(QLatin1String("NEXTLEVEL"))) {
                level.clear();
                continue;
            }
            if (line.isEmpty() || line.startsWith(QLatin1Char('%')) || line.startsWith(QLatin1Char('#')) ||
                line.contains(QLatin1String("HYPHENMIN")) || line.startsWith(QLatin1String("NOHYPHEN")))
                continue;
            level.push_back(line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0));
        }
        for (const QString& pattern : level) {
            std::u16string letters;
            std::vector<uint8_t> values{0};
            for (QChar c : pattern) {
                if (c.isDigit()) {
                    values.back() = uint8_t(c.digitValue());
                } else {
                    letters.push_back(foldLetters ? VXHyphenationFoldedUnit(c.unicode()) : c.unicode());
                    values.push_back(0);
                }
            }
            longest_ = std::max(longest_, letters.size());
            std::vector<uint8_t>& merged = patterns_[letters];
            merged.resize(values.size(), 0);
            for (size_t i = 0; i < values.size(); ++i)
                merged[i] = std::max(merged[i], values[i]);
        }
        foldLetters_ = foldLetters;
    }

    std::vector<int> points(const QString& word, int before, int after) const
    {
        std::u16string framed = u".";
        for (QChar c : word)
            framed.push_back(foldLetters_ ? VXHyphenationFoldedUnit(c.unicode()) : c.unicode());
        framed.push_back(u'.');
        std::vector<uint8_t> values(framed.size() + 1, 0);
        for (size_t i = 0; i < framed.size(); ++i) {
            for (size_t j = i + 1; j <= std::min(framed.size(), i + longest_); ++j) {
                auto found = patterns_.find(std::u16string_view(framed).substr(i, j - i));
                if (found == patterns_.end())
                    continue;
                for (size_t k = 0; k < found->second.size(); ++k)
                    values[i + k] = std::max(values[i + k], found->second[k]);
            }
        }
        std::vector<int> out;
        const int length = int(word.size());
        for (int k = 1; k < length; ++k) {
            if ((values[size_t(k) + 1] & 1) && k >= before && length - k >= after)
                out.push_back(k);
        }
        return out;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
    };
    std::unordered_map<std::u16string, std::vector<uint8_t>, Hash, std::equal_to<>> patterns_;
    bool foldLetters_ = false;
    size_t longest_ = 0;
};

std::vector<int> ourOraclePoints(VXHyphenationDictionary* dictionary, const QString& word, int before, int after)
{
    std::vector<int> points;
    const uint8_t* values = dictionary->hyphenationPointsForWordString({0, uint64_t(word.size())}, word);
    const int length = int(word.size());
    for (int k = 1; values && k < length; ++k) {
        if ((values[k] & 1) && k >= before && length - k >= after)
            points.push_back(k);
    }
    return points;
}

QString markedOracleWord(const QString& word, const std::vector<int>& points)
{
    QString out = word;
    for (auto k = points.rbegin(); k != points.rend(); ++k)
        out.insert(*k, QLatin1Char('-'));
    return out;
}

class HyphenationOracle : public ::testing::TestWithParam<OracleLanguage> {
protected:
    static void SetUpTestSuite()
    {
        hyphtest::initializeCharacterTables();
        VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
    }
};

TEST_P(HyphenationOracle, SamePointsAsLibhyphenForEveryWord)
{
    const OracleLanguage& language = GetParam();
    // Found by name, as paragraphs find them.
    auto dictionary = VXHyphenationDictionary::hyphenationDictionaryWithName(QString::fromUtf8(language.dictionaryName));
    ASSERT_TRUE(dictionary) << language.dictionaryName;
    std::unique_ptr<HyphenDict, HyphenDictDeleter> oracle;
    {
        [[maybe_unused]] LibhyphenAllocations unchecked;
        oracle.reset(hnj_hyphen_load(language.patternFile));
    }
    ASSERT_TRUE(oracle);
    HyphenDict* level = oracle->nextlevel ? oracle->nextlevel : oracle.get();
    const QByteArray charset = hyphenCharsetOf(QString::fromUtf8(language.patternFile), false);
    const int before = int(dictionary->minimumBeforeHyphen());
    const int after = int(dictionary->minimumAfterHyphen());

    const QStringList words = oracleWordList(language);
    // Read from the pattern file at the first difference that needs them.
    std::optional<PlainLiangOracle> liang, rawLiang;
    size_t checked = 0, equal = 0, unencodable = 0, libhyphenMissed = 0, caseFolded = 0;
    QStringList differences;
    const HyphenCharsetConverter toPatternCharset("UTF-8", charset.constData());
    for (const QString& word : words) {
        std::optional<QByteArray> bytes = toPatternCharset(word.toUtf8());
        if (!bytes) {
            ++unencodable;
            continue;
        }
        ++checked;
        std::vector<int> ours = ourOraclePoints(dictionary.get(), word, before, after);
        std::vector<int> theirs = oraclePoints(level, *bytes, int(word.size()), before, after);
        if (ours == theirs) {
            ++equal;
            continue;
        }
        if (!liang)
            liang.emplace(language.patternFile, true);
        const std::vector<int> expected = liang->points(word, before, after);
        const bool folds = std::any_of(word.begin(), word.end(),
                                       [](QChar c) { return VXHyphenationFoldedUnit(c.unicode()) != c.unicode(); });
        if (folds && !rawLiang)
            rawLiang.emplace(language.patternFile, false);
        const std::vector<int> expectedRaw = folds ? rawLiang->points(word, before, after) : expected;
        if (ours == expected && expectedRaw != expected)
            ++caseFolded;
        else if (ours == expected && theirs != expectedRaw)
            ++libhyphenMissed;
        else if (differences.size() < 20)
            differences << QStringLiteral("%1 (ours) %2 (libhyphen) %3 (Liang)")
                               .arg(markedOracleWord(word, ours), markedOracleWord(word, theirs), markedOracleWord(word, expected));
        else
            differences << QString();
    }
    const size_t unexplained = checked - equal - libhyphenMissed - caseFolded;
    std::printf("%s: %zu words checked, %zu equal, %zu different: %zu where libhyphen's points are not Liang's, "
                "%zu by case folding, %zu unexplained (%zu not in the pattern file's character set)\n",
                language.dictionaryName, checked, equal, checked - equal, libhyphenMissed, caseFolded, unexplained,
                unencodable);
    EXPECT_GE(checked, size_t(75000));
    EXPECT_EQ(unexplained, 0u) << differences.join(QLatin1Char('\n')).trimmed().toStdString();
}

const OracleLanguage kOracleLanguages[] = {
    {"English (US)", "/usr/share/hyphen/hyph_en_US.dic", {{"/usr/share/dict/american-english-large", false}}},
    {"English (UK)", "/usr/share/hyphen/hyph_en_GB.dic", {{"/usr/share/dict/british-english-large", false}}},
    {"German", "/usr/share/hyphen/hyph_de_DE.dic", {{"/usr/share/dict/ngerman", false}}},
    {"French", "/usr/share/hyphen/hyph_fr.dic", {{"/usr/share/dict/french", false}}},
    {"Spanish", "/usr/share/hyphen/hyph_es_ES.dic",
     {{"/usr/share/dict/spanish", false}, {"/usr/share/hunspell/es_ES.dic", true}}},
    {"Italian", "/usr/share/hyphen/hyph_it_IT.dic", {{"/usr/share/dict/italian", false}}},
    {"Dutch", "/usr/share/hyphen/hyph_nl_NL.dic", {{"/usr/share/dict/dutch", false}}},
    {"Russian", "/usr/share/hyphen/hyph_ru_RU.dic", {{"/usr/share/hunspell/ru_RU.dic", true}}},
    {"Greek", "/usr/share/hyphen/hyph_el_GR.dic", {{"/usr/share/hunspell/el_GR.dic", true}}},
    {"Hungarian", "/usr/share/hyphen/hyph_hu_HU.dic", {{"/usr/share/hunspell/hu_HU.dic", true}}},
};

std::string oracleLanguageName(const ::testing::TestParamInfo<OracleLanguage>& info)
{
    std::string name;
    for (const char* c = info.param.dictionaryName; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, HyphenationOracle, ::testing::ValuesIn(kOracleLanguages), oracleLanguageName);

} // namespace
