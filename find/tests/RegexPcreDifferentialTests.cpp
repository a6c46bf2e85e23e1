// The matcher beside PCRE2 (UTF and UCP on) over generated expressions of the
// subset both know (literals, sets, ranges, classes, any character, groups,
// alternation, greedy and lazy repeats, negated groups, anchors and
// back-references) and generated texts in Latin, Hebrew with points, Arabic
// with harakat, mixed scripts and combining sequences.
//
// Both must report the same whole match and the same captures. Where our
// matcher's rules differ from PCRE2's, the difference is explained by one
// named rule, and the rule checks what it does not explain:
//  - "lazy repeat keeps its repetitions": a lazy repeat of a body with more
//    than one way to match never returns to an earlier repetition's other
//    ways, so we may find a later match or none; whatever we find must be a
//    match PCRE2 accepts at exactly those offsets, and never start before
//    PCRE2's.
//  - "captures stay from backtracked attempts": with the same whole match, a
//    group's capture may come from an attempt that was backtracked away; it
//    must still be a range over which that group's own content matches, inside
//    the text and starting no earlier than the match.
//  - "no start at the end of the text": the end of the searched range is
//    never tried as a start, so an empty match there is not found; PCRE2's
//    match must then be exactly that empty match at the end.
//  - "an empty repetition ends the extension": a repeated group whose
//    body matched nothing takes no further repetition at that offset (PCRE2
//    goes on through the copies of a bounded repeat), so we may answer
//    another match at the same start; it must be one PCRE2 accepts at
//    exactly those offsets.
// No repetition of a group starts at the end of the searched range (not
// even one that would match nothing): the PCRE2 form of every group opens
// each repetition with (?!\z), so that rule is the same on both sides.
// The classes of letters, digits and white space are our character
// database's: they are written for PCRE2 as explicit lists of the generated
// alphabet's characters, so their meaning is the same on both sides.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "find/tests/RegexTestBuilders.h"

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>

using namespace findtest;

namespace {

// One alphabet per kind of text; \r is a paragraph break.
const QString kAlphabets[] = {
    QStringLiteral("abcAB 01\r"),
    QString::fromUtf16(u"\u05D0\u05D1\u05D2\u05B8\u05BC \u05D0"),
    QString::fromUtf16(u"\u0643\u062A\u0628\u064E\u0650 \u0661"),
    QString::fromUtf16(u"ab\u05D0\u05D1\u0643\u062A\u05B8\u064E 1"),
    QString::fromUtf16(u"e\u00E9\u0301\u0308ao\u00F6 "),
};

std::string pcreCodePoint(uint32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x{%X}", c);
    return buffer;
}

std::string pcreLiteral(const QString& s)
{
    std::string out;
    for (uint c : s.toUcs4())
        out += pcreCodePoint(c);
    return out;
}

struct Generated {
    Node node;
    std::string pcre;
    bool multiWay = false;   // more than one way to match
    bool lazyMultiWay = false;   // holds a lazy repeat of a body with more than one way
    bool canBeEmpty = false;   // can match nothing
    bool emptyRepeat = false;   // holds a repeated group whose body can match nothing
};

class ExpressionGenerator {
public:
    ExpressionGenerator(uint64_t seed, const QString& alphabet) : random_(seed), alphabet_(alphabet.toUcs4()) {}

    // The root sequence: a few top-level elements, some of them capturing
    // groups that later back-references may name.
    pf::Ref<VXRegexGroup> root(std::string* pcre, bool* lazyMultiWay, bool* emptyRepeat)
    {
        groupCount_ = 0;
        bodies_.clear();
        VXRegexGroup::Elements elements;
        std::vector<int> unconditional;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            if (!unconditional.empty() && pick(5) == 0) {
                const int index = unconditional[size_t(pick(int(unconditional.size())))];
                elements.push_back(backref(index));
                *pcre += "(?:\\" + std::to_string(index) + ")";
                continue;
            }
            const int before = groupCount_;
            Generated g = element(2, /*allowCapture*/ true);
            // A capturing group standing once at the top captures on the final path.
            if (groupCount_ > before && g.node->isGroup() &&
                static_cast<const VXRegexGroup*>(g.node.get())->capturing() &&
                static_cast<const VXRegexGroup*>(g.node.get())->minRepeats() == 1 &&
                static_cast<const VXRegexGroup*>(g.node.get())->maxRepeats() == 1)
                unconditional.push_back(before + 1);
            elements.push_back(g.node);
            *pcre += g.pcre;
            *lazyMultiWay = *lazyMultiWay || g.lazyMultiWay;
            *emptyRepeat = *emptyRepeat || g.emptyRepeat;
        }
        return VXRegexGroup::groupWithElements(std::move(elements));
    }
    const std::map<int, std::string>& bodies() const { return bodies_; }

private:
    int pick(int n) { return int(random_() % uint64_t(n)); }
    uint32_t letter() { return alphabet_[size_t(pick(int(alphabet_.size())))]; }

    // A quantifier: min, max (0 none), greedy, and its PCRE form.
    struct Quantifier {
        uint64_t min = 1, max = 1;
        bool greedy = true;
        std::string text;
    };
    Quantifier quantifier()
    {
        static const struct { uint64_t min, max; const char* text; } forms[] = {
            {1, 1, ""}, {1, 1, ""}, {1, 1, ""}, {0, 1, "?"}, {0, 0, "*"}, {1, 0, "+"},
            {2, 2, "{2}"}, {1, 3, "{1,3}"}, {2, 0, "{2,}"}, {0, 2, "{0,2}"},
        };
        const auto& f = forms[pick(std::size(forms))];
        Quantifier q{f.min, f.max, true, f.text};
        if (!(f.min == 1 && f.max == 1) && pick(3) == 0) {
            q.greedy = false;
            q.text += "?";
        }
        return q;
    }

    std::string classList(bool (*test)(uint32_t), bool negated)
    {
        std::string members;
        for (uint c : alphabet_)
            if (test(c))
                members += pcreCodePoint(c);
        if (members.empty())
            return negated ? "(?s:.)" : "(*FAIL)";
        return std::string(negated ? "[^" : "[") + members + "]";
    }

    Generated leaf()
    {
        const Quantifier q = quantifier();
        const bool negated = pick(4) == 0;
        const bool fixed = q.min == q.max && q.max != 0;   // max 0: no upper bound
        Generated g;
        switch (pick(7)) {
        case 0: {
            QString members;
            const int count = 1 + pick(3);
            for (int i = 0; i < count; ++i)
                members += QString::fromUcs4(reinterpret_cast<const char32_t*>(&alphabet_[size_t(pick(int(alphabet_.size())))]), 1);
            g.node = VXRegexCharacterSet::characterSetWithString(members, negated, q.min, q.max, q.greedy);
            std::string list;
            for (uint c : members.toUcs4())
                list += pcreCodePoint(c);
            g.pcre = std::string(negated ? "[^" : "[") + list + "]" + q.text;
            break;
        }
        case 1: {
            const uint32_t a = letter(), b = letter();
            g.node = VXRegexCharacterRange::characterRangeWithStartEnd(a, b, negated, q.min, q.max, q.greedy);
            g.pcre = std::string(negated ? "[^" : "[") + pcreCodePoint(std::min(a, b)) + "-" +
                     pcreCodePoint(std::max(a, b)) + "]" + q.text;
            break;
        }
        case 2:
            g.node = VXRegexLetter::letter(negated, q.min, q.max, q.greedy);
            g.pcre = "(?:" + classList(VXUDBIsLetter, negated) + ")" + q.text;
            break;
        case 3:
            g.node = VXRegexDigit::digit(negated, q.min, q.max, q.greedy);
            g.pcre = "(?:" + classList(VXUDBIsDigit, negated) + ")" + q.text;
            break;
        case 4:
            g.node = VXRegexWhitespace::whitespace(negated, q.min, q.max, q.greedy);
            g.pcre = "(?:" + classList(VXUDBIsWhitespace, negated) + ")" + q.text;
            break;
        case 5:
            g.node = VXRegexAnyCharacter::anyCharacter(q.min, q.max, q.greedy);
            g.pcre = "(?:[^\\r\\f\\x{3}])" + q.text;
            break;
        default: {
            QString text;
            const int count = 1 + pick(3);
            for (int i = 0; i < count; ++i)
                text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&alphabet_[size_t(pick(int(alphabet_.size())))]), 1);
            g.node = lit(text);
            g.pcre = pcreLiteral(text);
            return g;
        }
        }
        g.multiWay = !fixed;
        g.canBeEmpty = q.min == 0;
        return g;
    }

    Generated position()
    {
        Generated g;
        g.canBeEmpty = true;
        switch (pick(4)) {
        case 0:
            g.node = VXRegexTextStart::textStart();
            g.pcre = "\\A";
            break;
        case 1:
            g.node = VXRegexTextEnd::textEnd();
            g.pcre = "\\z";
            break;
        case 2:
            g.node = VXRegexParagraphBoundary::paragraphBoundary();
            g.pcre = "(?:\\A|\\z|(?<=[\\r\\f\\x{3}]))";
            break;
        default:
            g.node = VXRegexNegatedParagraphBoundary::negatedParagraphBoundary();
            g.pcre = "(?!\\A|\\z|(?<=[\\r\\f\\x{3}]))";
            break;
        }
        return g;
    }

    Generated element(int depth, bool allowCapture)
    {
        const int roll = pick(10);
        if (roll == 0)
            return position();
        if (depth == 0 || roll < 6)
            return leaf();
        return groupNode(depth - 1, allowCapture);
    }

    Generated groupNode(int depth, bool allowCapture)
    {
        const bool negated = pick(8) == 0;
        const bool capturing = allowCapture && !negated && groupCount_ < 9 && pick(2) == 0;
        int number = 0;
        if (capturing)
            number = ++groupCount_;
        const int alternatives = pick(3) == 0 ? 2 + pick(2) : 1;
        VXRegexGroup::Elements elements;
        std::string body;
        bool multiWay = alternatives > 1;
        bool lazyMultiWay = false;
        bool emptyRepeat = false;
        bool bodyCanBeEmpty = false;
        bool alternativeCanBeEmpty = true;
        for (int a = 0; a < alternatives; ++a) {
            if (a > 0) {
                elements.push_back(orSep());
                body += "|";
                bodyCanBeEmpty = bodyCanBeEmpty || alternativeCanBeEmpty;
                alternativeCanBeEmpty = true;
            }
            const int n = 1 + pick(2);
            for (int i = 0; i < n; ++i) {
                Generated g = element(depth, allowCapture && !negated);
                elements.push_back(g.node);
                body += g.pcre;
                multiWay = multiWay || g.multiWay;
                lazyMultiWay = lazyMultiWay || g.lazyMultiWay;
                emptyRepeat = emptyRepeat || g.emptyRepeat;
                alternativeCanBeEmpty = alternativeCanBeEmpty && g.canBeEmpty;
            }
        }
        bodyCanBeEmpty = bodyCanBeEmpty || alternativeCanBeEmpty;
        const Quantifier q = quantifier();
        Generated g;
        g.node = VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
            std::move(elements), QString(), false, capturing, negated, q.min, q.max, q.greedy);
        if (negated) {
            g.pcre = "(?:(?!(?:" + body + "))(?s:.))" + q.text;
            multiWay = false;
            lazyMultiWay = false;
        } else {
            g.pcre = std::string(capturing ? "(" : "(?:") + "(?!\\z)(?:" + body + "))" + q.text;
        }
        if (capturing)
            bodies_[number] = body;
        g.multiWay = multiWay || !(q.min == q.max && q.max != 0);
        g.lazyMultiWay = lazyMultiWay || (!q.greedy && multiWay);
        g.canBeEmpty = negated ? q.min == 0 : (bodyCanBeEmpty || q.min == 0);
        g.emptyRepeat = emptyRepeat || (!negated && bodyCanBeEmpty && !(q.min == 1 && q.max == 1));
        return g;
    }

    std::mt19937_64 random_;
    QList<uint> alphabet_;
    int groupCount_ = 0;
    std::map<int, std::string> bodies_;
};

struct PcreCode {
    pcre2_code* code = nullptr;
    explicit PcreCode(const std::string& pattern, uint32_t extra = 0)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(QString::fromStdString(pattern).utf16()),
                             PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP | extra, &error, &offset, nullptr);
    }
    ~PcreCode() { pcre2_code_free(code); }
};

int pcreEndsAtTarget(pcre2_callout_block* block, void* target)
{
    return block->current_position == *static_cast<PCRE2_SIZE*>(target) ? 0 : 1;
}

// Whether `body` can match the text from `start` to exactly `end`.
bool pcreMatchesExactly(const std::string& body, const QString& text, uint64_t start, uint64_t end)
{
    PcreCode code("(?:" + body + ")(?C1)", PCRE2_NO_AUTO_POSSESS | PCRE2_NO_START_OPTIMIZE | PCRE2_NO_DOTSTAR_ANCHOR);
    if (!code.code)
        return false;
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    PCRE2_SIZE target = end;
    pcre2_set_callout(context, pcreEndsAtTarget, &target);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code.code, nullptr);
    const int rc = pcre2_match(code.code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()),
                               start, PCRE2_ANCHORED, data, context);
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    return rc > 0;
}

QString generatedText(std::mt19937_64& random, const QString& alphabet)
{
    const QList<uint> letters = alphabet.toUcs4();
    QString text;
    const int length = int(random() % 16);
    for (int i = 0; i < length; ++i) {
        const char32_t c = letters[qsizetype(random() % uint64_t(letters.size()))];
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

} // namespace

TEST(RegexPcreDifferential, SameMatchesAndCapturesAsPcre2ExceptByNamedRules)
{
    constexpr int kExpressions = 20000;
    constexpr int kTextsPerExpression = 5;
    std::mt19937_64 random(20261228);
    std::map<std::string, int> explained;
    int pairs = 0, matched = 0, failures = 0;
    for (int e = 0; e < kExpressions && failures < 10; ++e) {
        const QString& alphabet = kAlphabets[size_t(e) % std::size(kAlphabets)];
        ExpressionGenerator generator(random(), alphabet);
        std::string pattern;
        bool lazyMultiWay = false, emptyRepeat = false;
        const pf::Ref<VXRegexGroup> expression = generator.root(&pattern, &lazyMultiWay, &emptyRepeat);
        PcreCode code(pattern);
        ASSERT_TRUE(code.code) << pattern;
        std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> matchData(pcre2_match_data_create(10, nullptr),
                                                                                  pcre2_match_data_free);
        pcre2_match_data* data = matchData.get();
        for (int t = 0; t < kTextsPerExpression; ++t) {
            const QString text = generatedText(random, alphabet);
            ++pairs;
            const VXRegexSearchResult ours = find(*expression, text);
            ASSERT_NE(ours.status, VXRegexSearchResult::Failed) << ours.reason.toStdString();
            if (ours.status == VXRegexSearchResult::Stopped) {
                // Backtracking beyond the budget (nested repeats of bodies
                // with many ways): stopped with the clear result, not compared.
                ASSERT_EQ(ours.reason, kVXRegexStoppedMessage);
                ++explained["stopped by the work budget"];
                continue;
            }
            const int rc = pcre2_match(code.code, reinterpret_cast<PCRE2_SPTR>(text.utf16()), PCRE2_SIZE(text.size()),
                                       0, 0, data, nullptr);
            if (rc == PCRE2_ERROR_MATCHLIMIT) {
                ++explained["PCRE2 reached its match limit"];
                continue;
            }
            ASSERT_TRUE(rc > 0 || rc == PCRE2_ERROR_NOMATCH) << pattern << " rc " << rc;
            VXRegexMatchResult theirs;
            theirs.fill(pf::makeRange(pf::NotFound, 0));
            if (rc > 0) {
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
                for (int i = 0; i < 10 && i < int(pcre2_get_ovector_count(data)); ++i)
                    if (i < rc && ov[2 * i] != PCRE2_UNSET)
                        theirs[size_t(i)] = pf::makeRange(ov[2 * i], ov[2 * i + 1] - ov[2 * i]);
            }
            if (ours.found())
                ++matched;
            const auto describe = [&]() {
                std::string s = "pattern " + pattern + " text " + text.toStdString() + " ours";
                for (const pf::Range& r : ours.ranges)
                    s += " " + (r.location == pf::NotFound ? std::string("-") : std::to_string(r.location) + "+" + std::to_string(r.length));
                s += " pcre";
                for (const pf::Range& r : theirs)
                    s += " " + (r.location == pf::NotFound ? std::string("-") : std::to_string(r.location) + "+" + std::to_string(r.length));
                return s;
            };
            if (ours.ranges == theirs)
                continue;
            const pf::Range whole = ours.found() ? ours.ranges[0] : pf::makeRange(pf::NotFound, 0);
            if (whole != theirs[0]) {
                // The end of the limits is never a start offset.
                if (!ours.found() && theirs[0] == pf::makeRange(uint64_t(text.size()), 0)) {
                    ++explained["no start at the end of the text"];
                    continue;
                }
                // Lazy repeats keep their repetitions.
                const bool lazyExplains =
                    lazyMultiWay && (!ours.found() || (theirs[0].location != pf::NotFound &&
                                                       whole.location >= theirs[0].location &&
                                                       pcreMatchesExactly(pattern, text, whole.location,
                                                                          pf::maxRange(whole))));
                if (lazyExplains) {
                    ++explained["lazy repeat keeps its repetitions"];
                    continue;
                }
                // An empty repetition ends the extension: we answer the
                // other repetitions' further ways sooner than PCRE2, which
                // goes on repeating at the same offset.
                if (emptyRepeat && ours.found() && theirs[0].location != pf::NotFound &&
                    whole.location >= theirs[0].location &&
                    pcreMatchesExactly(pattern, text, whole.location, pf::maxRange(whole))) {
                    ++explained["an empty repetition ends the extension"];
                    continue;
                }
                ADD_FAILURE() << describe();
                ++failures;
                continue;
            }
            // The same whole match: each differing capture must be one its
            // group's content can match.
            bool capturesExplained = true;
            for (int i = 1; i < 10; ++i) {
                if (ours.ranges[size_t(i)] == theirs[size_t(i)])
                    continue;
                const pf::Range c = ours.ranges[size_t(i)];
                const auto body = generator.bodies().find(i);
                if (c.location == pf::NotFound || body == generator.bodies().end() || c.location < whole.location ||
                    pf::maxRange(c) > uint64_t(text.size()) ||
                    !pcreMatchesExactly(body->second, text, c.location, pf::maxRange(c)))
                    capturesExplained = false;
            }
            if (capturesExplained) {
                ++explained["captures stay from backtracked attempts"];
                continue;
            }
            ADD_FAILURE() << describe();
            ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GE(pairs, 100000);
    // What the run covered, for the reader of the log.
    std::printf("pairs %d, matched by us %d\n", pairs, matched);
    for (const auto& [rule, count] : explained)
        std::printf("explained by \"%s\": %d\n", rule.c_str(), count);
}
