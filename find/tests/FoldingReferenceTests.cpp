// Case and diacritic folding of literals checked against the regex module of
// Python (full case folding) on generated words: a word and a changed copy
// of it (letters in other cases, marks added, taken off, composed or
// decomposed, or another word), with ignore-case, ignore-diacritics or both.
// Ignoring diacritics is taken on the reference side as comparing both words
// with their canonical decompositions' non-spacing marks removed.
//
// Every pair on which the two disagree must be explained by a named rule;
// each rule checks what it does not explain, and the pairs it covers are
// counted so a rule that stops applying shows.

#include "find/tests/RegexTestBuilders.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

using namespace findtest;

namespace {

// Letters whose folding is more than a lower-case mapping, marks, and
// letters of the right-to-left scripts with their points.
const QStringList& alphabet()
{
    static const QStringList letters = [] {
        QStringList list;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            list << QString(QChar(c));
        for (const char16_t* s : {u"ß", u"ẞ", u"é", u"É", u"ñ", u"Å", u"å", u"ø", u"æ", u"ﬀ", u"ﬁ", u"ŉ", u"ǰ",
                                  u"K", u"ſ", u"µ", u"ẛ", u"σ", u"ς", u"Σ", u"ΐ", u"ά", u"Ά", u"ω", u"և", u"ա",
                                  u"ǅ", u"ǆ", u"İ", u"ı", u"i", u"ᾳ", u"ᾼ", u"ⅷ", u"Ⓐ", u"ⓐ", u"Ꭰ", u"ꭰ",
                                  u"א", u"ב", u"ש", u"שׁ", u"בּ", u"ת", u"ع", u"ب", u"س", u"ل", u"ا", u"ة"})
            list << QString::fromUtf16(s);
        return list;
    }();
    return letters;
}

const QStringList& marks()
{
    static const QStringList list = {QString(QChar(0x0301)), QString(QChar(0x0308)), QString(QChar(0x0327)),
                                     QString(QChar(0x05B8)), QString(QChar(0x05BC)), QString(QChar(0x05B4)),
                                     QString(QChar(0x064E)), QString(QChar(0x0650)), QString(QChar(0x0651))};
    return list;
}

QString randomWord(std::mt19937& random)
{
    QString word;
    const int length = 1 + int(random() % 6);
    for (int i = 0; i < length; ++i) {
        word += alphabet()[int(random() % alphabet().size())];
        if (random() % 5 == 0)
            word += marks()[int(random() % marks().size())];
    }
    return word;
}

// A copy of the word changed letter by letter.
QString changedWord(std::mt19937& random, const QString& word)
{
    if (random() % 8 == 0)
        return randomWord(random);
    QString changed;
    for (const QChar c : word) {
        QString piece(c);
        switch (random() % 7) {
        case 0: piece = piece.toUpper(); break;
        case 1: piece = piece.toLower(); break;
        case 2: piece = piece.toCaseFolded(); break;
        case 3: piece = piece.normalized(QString::NormalizationForm_D); break;
        case 4: piece += marks()[int(random() % marks().size())]; break;
        default: break;
        }
        changed += piece;
    }
    if (random() % 4 == 0)
        changed = changed.normalized(random() % 2 ? QString::NormalizationForm_C : QString::NormalizationForm_D);
    return changed;
}

struct Pair {
    QString pattern;
    QString text;
    VXMatchOptions options;
};

// What the reference answers for each pair: whether the pattern, as a
// literal, matches the whole text.
std::vector<bool> referenceAnswers(const std::vector<Pair>& pairs)
{
    static const char* const script = R"py(
import sys, unicodedata, regex
def strip(s):
    return ''.join(c for c in unicodedata.normalize('NFD', s) if unicodedata.category(c) != 'Mn')
out = []
for line in sys.stdin.buffer.read().decode('utf-8').split('\n'):
    if not line:
        continue
    p, t, o = line.split('\t')
    o = int(o)
    if o & 2:
        p, t = strip(p), strip(t)
    if o & 4:
        out.append('1' if p.casefold() == t.casefold() else '0')
        continue
    flags = regex.V1 | ((regex.IGNORECASE | regex.FULLCASE) if o & 1 else 0)
    out.append('1' if regex.fullmatch(regex.escape(p), t, flags) else '0')
sys.stdout.write(''.join(out))
)py";
    QByteArray input;
    for (const Pair& pair : pairs)
        input += (pair.pattern + '\t' + pair.text + '\t' + QString::number(pair.options) + '\n').toUtf8();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(120000);
    const QByteArray output = python.readAllStandardOutput();
    std::vector<bool> answers;
    for (const char c : output)
        answers.push_back(c == '1');
    return answers;
}

bool oursMatchesWhole(const Pair& pair)
{
    const VXRegexSearchResult result =
        find(*root({lit(pair.pattern)}), pair.text, VXMatchOptions(pair.options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics)));
    return result.found() && result.wholeMatch() == pf::makeRange(0, uint64_t(pair.text.size()));
}

// A difference the two definitions of folding are known to have, as a
// rewrite of both words that takes it away: the pair is explained when, with
// both words rewritten, the two agree again (so the rest of the words is
// still compared).
struct Rule {
    const char* name;
    std::function<QString(const QString&, VXMatchOptions)> rewrite;
    // Asks the reference another way (4: compare Python's full case folding
    // of both words instead of running its regex).
    VXMatchOptions referenceWay = 0;
    // Where the rule's premise holds, beside a rewrite that changes a word.
    std::function<bool(const QString&)> holdsForPattern = nullptr;
};

int expandingLetters(const QString& pattern)
{
    static const QString expanding = QString::fromUtf16(u"ßẞﬀﬁŉǰΐᾳᾼևİ");
    int count = 0;
    for (const QChar c : pattern)
        count += expanding.contains(c);
    return count;
}

QString mapCharacters(const QString& s, const std::function<QString(char32_t)>& map)
{
    QString out;
    for (const char32_t c : s.toUcs4())
        out += map(c);
    return out;
}

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> list = {
        // The reference compares case variants, and ı's capital is I;
        // full folding folds I to i and leaves ı alone.
        {"dotless i is a case variant of I for the reference",
         [](const QString& s, VXMatchOptions o) {
             return (o & VXMatchIgnoreCase) ? mapCharacters(s, [](char32_t c) {
                 return c == 0x0131 ? QStringLiteral("I") : QString::fromUcs4(&c, 1);
             }) : s;
         }},
        // Full folding turns İ into i and a combining dot above; the
        // reference takes its lower case, a plain i.
        {"capital I with dot folds to i and a dot above",
         [](const QString& s, VXMatchOptions o) {
             return (o & VXMatchIgnoreCase) ? mapCharacters(s, [](char32_t c) {
                 return c == 0x0130 ? QString::fromUtf16(u"i̇") : QString::fromUcs4(&c, 1);
             }) : s;
         }},
        // The character database has no folding of the Cherokee small
        // letters to the capitals.
        {"Cherokee small letters do not fold",
         [](const QString& s, VXMatchOptions o) {
             return (o & VXMatchIgnoreCase) ? mapCharacters(s, [](char32_t c) {
                 const char32_t capital = c >= 0xAB70 && c <= 0xABBF ? c - 0xAB70 + 0x13A0 : c;
                 return QString::fromUcs4(&capital, 1);
             }) : s;
         }},
        // Ignoring diacritics goes through the database's decompositions,
        // compatibility ones included: µ is μ, ſ is s, ﬁ is fi, Ⓐ is A.
        {"ignoring diacritics takes compatibility decompositions",
         [](const QString& s, VXMatchOptions o) {
             return (o & VXMatchIgnoreDiacritics) ? s.normalized(QString::NormalizationForm_KD) : s;
         }},
        // The reference's regex misses matches of a literal that holds two
        // letters folding to several ("ßxß" against "SSxSS"); Python's own
        // full case folding of the two words is asked instead.
        {"the reference's regex loses a literal with two expanding letters",
         [](const QString& s, VXMatchOptions) { return s; }, 4,
         [](const QString& pattern) { return expandingLetters(pattern) >= 2; }},
    };
    return list;
}

QString codes(const QString& s)
{
    QStringList list;
    for (const char32_t c : s.toUcs4())
        list << QString::number(uint32_t(c), 16).toUpper();
    return list.join(QLatin1Char(' '));
}

} // namespace

TEST(FoldingReference, LiteralsFoldAsTheReferenceDoesOnGeneratedWords)
{
    std::mt19937 random(20261229);
    std::vector<Pair> pairs;
    // Case and diacritic rules cross in the same words.
    constexpr VXMatchOptions kOptions[] = {VXMatchIgnoreCase, VXMatchIgnoreDiacritics,
                                           VXMatchIgnoreCase | VXMatchIgnoreDiacritics};
    for (int i = 0; i < 20000; ++i) {
        const QString word = randomWord(random);
        pairs.push_back({word, changedWord(random, word), kOptions[random() % 3]});
    }
    const std::vector<bool> reference = referenceAnswers(pairs);
    ASSERT_EQ(reference.size(), pairs.size()) << "the reference did not answer (is python3-regex installed?)";

    int agreedMatches = 0;
    std::vector<Pair> differing;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const bool ours = oursMatchesWhole(pairs[i]);
        agreedMatches += ours && reference[i];
        if (ours != reference[i])
            differing.push_back(pairs[i]);
    }
    // The generated pairs do reach the folding: most changed copies match.
    EXPECT_GT(agreedMatches, 5000);

    // Each difference must go away under one rule's rewrite, or under all
    // of them together (a word can hold several kinds).
    std::vector<Pair> rewritten;
    for (const Pair& pair : differing) {
        for (const Rule& rule : rules())
            rewritten.push_back({rule.rewrite(pair.pattern, pair.options), rule.rewrite(pair.text, pair.options),
                                 VXMatchOptions(pair.options | rule.referenceWay)});
        Pair all = pair;
        for (const Rule& rule : rules())
            all = {rule.rewrite(all.pattern, pair.options), rule.rewrite(all.text, pair.options),
                   VXMatchOptions(all.options | (rule.holdsForPattern && rule.holdsForPattern(pair.pattern) ? rule.referenceWay : 0))};
        rewritten.push_back(all);
    }
    const std::vector<bool> rewrittenReference = referenceAnswers(rewritten);
    ASSERT_EQ(rewrittenReference.size(), rewritten.size());
    std::map<std::string, int> explained;
    const size_t perPair = rules().size() + 1;
    for (size_t i = 0; i < differing.size(); ++i) {
        const char* by = nullptr;
        for (size_t r = 0; r < perPair && !by; ++r) {
            const Pair& changed = rewritten[i * perPair + r];
            const bool rewroteSomething = changed.pattern != differing[i].pattern || changed.text != differing[i].text;
            const bool holds = r < rules().size() && rules()[r].holdsForPattern
                                   ? rules()[r].holdsForPattern(differing[i].pattern)
                                   : rewroteSomething || changed.options != differing[i].options;
            if (holds && oursMatchesWhole(changed) == rewrittenReference[i * perPair + r])
                by = r < rules().size() ? rules()[r].name : "several of the rules together";
        }
        if (by) {
            ++explained[by];
            continue;
        }
        ADD_FAILURE() << "pattern " << codes(differing[i].pattern).toStdString() << " text "
                      << codes(differing[i].text).toStdString() << " options " << differing[i].options
                      << ": ours " << oursMatchesWhole(differing[i]) << ", reference " << !oursMatchesWhole(differing[i]);
    }
    for (const auto& [rule, count] : explained)
        std::printf("explained by \"%s\": %d pairs\n", rule.c_str(), count);
}
