/*
 * Turns a line of text into a tree of regex nodes by recursive descent. One loop gathers the
 * elements of a sequence: at each position it asks for a token, and where none is recognised the
 * character joins the pending literal, so malformed input ends up as literal text instead of an
 * error. A group runs the same loop on its inside. The read position is passed by pointer and
 * moves only once a token is accepted, so an attempt can be given up and the same characters read
 * another way. Quantifiers and bracket expressions are accepted by building a node and comparing
 * what it writes with the input.
 */
#include "find/testing/RegexPlainTextReading.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/replace/VXRegexReplaceNodes.h"

#include <optional>

namespace {

// Bounds the recursion between readSequence and readToken, and so the stack used. Depth starts at
// 0, so groups open at depths 0 to 199.
constexpr int kMaximumPlainTextNesting = 200;

// The defaults mean "exactly once", which is also what a refused quantifier gives. A max of 0
// stands for no upper limit: "*" is 0, 0 and "+" is 1, 0.
struct Quantifier {
    uint64_t min = 1, max = 1;
    bool greedy = true;
    qsizetype length = 0;   // 0: none
};

// The quantifier at `at`, accepted only when writing it gives the same text.
Quantifier readQuantifier(const QString& s, qsizetype at)
{
    Quantifier q;
    if (at >= s.size())
        return q;
    qsizetype i = at;
    const QChar c = s.at(i);
    if (c == QLatin1Char('?')) {
        q.min = 0, q.max = 1, ++i;
    } else if (c == QLatin1Char('*')) {
        q.min = 0, q.max = 0, ++i;
    } else if (c == QLatin1Char('+')) {
        q.min = 1, q.max = 0, ++i;
    } else if (c == QLatin1Char('{')) {
        const qsizetype close = s.indexOf(QLatin1Char('}'), i);
        // An unclosed brace leaves q at its defaults with length 0, so the "{" is read afterwards
        // as literal text.
        if (close < 0)
            return q;
        const QString body = s.mid(i + 1, close - i - 1);
        const qsizetype comma = body.indexOf(QLatin1Char(','));
        bool ok1 = false, ok2 = true;
        if (comma < 0) {
            q.min = q.max = body.toULongLong(&ok1);
        } else {
            q.min = body.left(comma).toULongLong(&ok1);
            const QString maxText = body.mid(comma + 1);
            q.max = maxText.isEmpty() ? 0 : maxText.toULongLong(&ok2);
        }
        // Catches bodies such as "{x}" and "{,5}", where the minimum is not a number. An empty
        // maximum, as in "{2,}", is allowed and means no limit.
        if (!ok1 || !ok2)
            return Quantifier{};
        i = close + 1;
    } else {
        return q;
    }
    // A "?" directly after a quantifier makes it lazy and belongs to its length. For ".{2,5}?"
    // with at = 1, the brace closes at 5, i ends at 7 and the length is 6.
    if (i < s.size() && s.at(i) == QLatin1Char('?')) {
        q.greedy = false;
        ++i;
    }
    q.length = i - at;
    // Only a form the writer gives: "{1}" or "{0,}" are not quantifiers.
    const pf::Ref<VXRegexAnyCharacter> probe = VXRegexAnyCharacter::anyCharacter(q.min, q.max, q.greedy);
    // Different spellings can give the same numbers: "*", "{0}" and "{0,}" all yield 0, 0.
    // Comparing with the written form lets at most one of them through; the others are left in the
    // text and the token before them counts once.
    if (probe->quantifierString() != s.mid(at, q.length))
        return Quantifier{};
    return q;
}

// Keeps no position of its own, only a reference to the text, which must outlive the reader.
class PlainTextReader {
public:
    explicit PlainTextReader(const QString& text) : s_(text) {}

    // Reads up to the end of the text or, inside a group, to its ")", which is left for the caller
    // to pass. *closed tells the two apart. Outside a group a ")" is an ordinary literal
    // character.
    VXRegexGroup::Elements readSequence(qsizetype* at, bool inGroup, int depth, bool* closed)
    {
        VXRegexGroup::Elements elements;
        QString pending;
        // Must run before a node is appended, or the literal text in front of it would land behind
        // it.
        auto flush = [&] {
            if (!pending.isEmpty())
                elements.push_back(VXRegexLiteral::literalWithString(pending));
            pending.clear();
        };
        while (*at < s_.size()) {
            const QChar c = s_.at(*at);
            if (inGroup && c == QLatin1Char(')')) {
                flush();
                *closed = true;
                return elements;
            }
            if (pf::Ref<VXRegex> node = readToken(at, depth)) {
                flush();
                elements.push_back(node);
                continue;
            }
            // Quantifiers are not applied to literals: "ab+" becomes the single literal "ab+".
            // Only one character is passed here, so what follows a failed token gets its own
            // chance: "(\d" gives the literal "(" and then a digit class.
            pending.append(c);
            ++*at;
        }
        flush();
        *closed = false;
        return elements;
    }

private:
    // A node starting at *at (which it passes), or none: the character is literal text.
    pf::Ref<VXRegex> readToken(qsizetype* at, int depth)
    {
        const qsizetype start = *at;
        const QChar c = s_.at(start);
        if (c == QLatin1Char('|')) {
            ++*at;
            // The bar is a plain element between its neighbours in the sequence; the alternatives
            // are not gathered into nodes of their own here.
            return VXRegexOr::regexor();
        }
        if (c == QLatin1Char('(') && depth < kMaximumPlainTextNesting) {
            const bool capturing = !s_.mid(start, 3).startsWith(QLatin1String("(?:"));
            // The inside is read with a separate position, so an unclosed group leaves *at on its
            // "(". For "(ab)+" at 0, inner runs from 1 to 3, the quantifier is read at 4, and *at
            // becomes 5.
            qsizetype inner = start + (capturing ? 1 : 3);
            bool closed = false;
            VXRegexGroup::Elements elements = readSequence(&inner, true, depth + 1, &closed);
            if (!closed)
                return nullptr;
            const Quantifier q = readQuantifier(s_, inner + 1);
            *at = inner + 1 + q.length;
            // Only the capturing flag and the quantifier come from the text; a group read here
            // gets no name and is not negated.
            return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
                std::move(elements), QString(), false, capturing, false, q.min, q.max, q.greedy);
        }
        if (c == QLatin1Char('.')) {
            const Quantifier q = readQuantifier(s_, start + 1);
            *at = start + 1 + q.length;
            return VXRegexAnyCharacter::anyCharacter(q.min, q.max, q.greedy);
        }
        if (c == QLatin1Char('['))
            return readBracket(at);
        if (c == QLatin1Char('\\') && start + 1 < s_.size())
            return readEscape(at);
        return nullptr;
    }

    template <class Make>
    pf::Ref<VXRegex> withQuantifier(qsizetype* at, qsizetype tokenEnd, Make make)
    {
        const Quantifier q = readQuantifier(s_, tokenEnd);
        *at = tokenEnd + q.length;
        return make(q);
    }

    pf::Ref<VXRegex> readBracket(qsizetype* at)
    {
        const qsizetype start = *at;
        // Tried first, because the same text would otherwise go on to the character set below.
        for (const auto& [text, negated] : {std::pair{"[a-zA-Z]", false}, std::pair{"[^a-zA-Z]", true}})
            if (s_.mid(start).startsWith(QLatin1String(text)))
                return withQuantifier(at, start + qsizetype(strlen(text)), [&, negated = negated](const Quantifier& q) {
                    return pf::Ref<VXRegex>(VXRegexLetter::letter(negated, q.min, q.max, q.greedy));
                });
        const bool negated = s_.mid(start, 2) == QLatin1String("[^");
        const qsizetype bodyStart = start + (negated ? 2 : 1);
        // The first "]" ends the body, so "[]" has an empty one.
        const qsizetype close = s_.indexOf(QLatin1Char(']'), bodyStart);
        if (close < 0)
            return nullptr;
        const QString body = s_.mid(bodyStart, close - bodyStart);
        const Quantifier q = readQuantifier(s_, close + 1);
        // The bracket with its accepted quantifier, which is the exact text a candidate node has
        // to write.
        const QString written = s_.mid(start, close + 1 - start) + s_.mid(close + 1, q.length);
        pf::Ref<VXRegex> node;
        // A special character or a range, when it writes back the same.
        if (body.startsWith(QLatin1String("\\u"))) {
            bool ok = false;
            const uint c = body.mid(2).toUInt(&ok, 16);
            if (ok && !body.contains(QLatin1Char('-')))
                node = VXRegexSpecialCharacter::specialCharacterWithUnilong(c, negated, q.min, q.max, q.greedy);
            const qsizetype dash = body.indexOf(QLatin1String("-\\u"));
            if (!node && dash > 2) {
                bool okStart = false, okEnd = false;
                const uint lo = body.mid(2, dash - 2).toUInt(&okStart, 16);
                const uint hi = body.mid(dash + 3).toUInt(&okEnd, 16);
                if (okStart && okEnd)
                    node = VXRegexCharacterRange::characterRangeWithStartEnd(lo, hi, negated, q.min, q.max, q.greedy);
            }
            // Dropping the candidate here, instead of giving up, lets the character set try the
            // same body.
            if (node && node->plainTextRepresentation(false) != written)
                node = nullptr;
        }
        if (!node)
            node = VXRegexCharacterSet::characterSetWithString(body, negated, q.min, q.max, q.greedy);
        // If the set does not write the same text either, the "[" becomes literal and the body is
        // read again piece by piece.
        if (node->plainTextRepresentation(false) != written)
            return nullptr;
        *at = close + 1 + q.length;
        return node;
    }

    pf::Ref<VXRegex> readEscape(qsizetype* at)
    {
        const qsizetype start = *at;
        const QChar e = s_.at(start + 1);
        if (e.isDigit()) {
            qsizetype end = start + 1;
            // isDigit() also accepts digits outside ASCII, but this loop does not; such a digit
            // leaves the string empty, the conversion fails and the backslash is literal.
            while (end < s_.size() && s_.at(end).isDigit() && s_.at(end).unicode() < 128)
                ++end;
            const QString digits = s_.mid(start + 1, end - start - 1);
            if (digits == QLatin1String("0")) {
                *at = end;
                return VXRegexFoundExpression::foundExpression();
            }
            bool ok = false;
            const qlonglong index = digits.toLongLong(&ok);
            // Refuses leading zeros, which the index could not reproduce: "\01" gives 1, written
            // "1", so it stays literal. No quantifier is read after a backreference: "\1+" is
            // reference 1 followed by a literal "+".
            if (!ok || QString::number(index) != digits)
                return nullptr;
            *at = end;
            return VXRegexBackreference::backreferenceWithIndex(index);
        }
        const qsizetype tokenEnd = start + 2;
        const Quantifier q = readQuantifier(s_, tokenEnd);
        const bool quantified = q.length > 0;
        // Passes the escape and its quantifier. The conversion to the base reference gives the
        // differing node types one return type.
        auto cls = [&](auto make) {
            *at = tokenEnd + q.length;
            return pf::Ref<VXRegex>(make(q));
        };
        // Passes just the two characters of the escape, so in "\p+" the "+" is read next, as
        // literal text.
        auto position = [&](pf::Ref<VXRegex> node) {
            *at = tokenEnd;
            return node;
        };
        using Q = const Quantifier&;
        switch (e.unicode()) {
        case 'd': return cls([](Q q) { return VXRegexDigit::digit(false, q.min, q.max, q.greedy); });
        case 'D': return cls([](Q q) { return VXRegexDigit::digit(true, q.min, q.max, q.greedy); });
        case 's': return cls([](Q q) { return VXRegexWhitespace::whitespace(false, q.min, q.max, q.greedy); });
        case 'S': return cls([](Q q) { return VXRegexWhitespace::whitespace(true, q.min, q.max, q.greedy); });
        case 'w': return cls([](Q q) { return VXRegexAlphanumeric::alphanumeric(false, q.min, q.max, q.greedy); });
        case 'W': return cls([](Q q) { return VXRegexAlphanumeric::alphanumeric(true, q.min, q.max, q.greedy); });
        case 'c': return cls([](Q q) { return VXRegexCitation::citation(false, q.min, q.max, q.greedy); });
        case 'C': return cls([](Q q) { return VXRegexCitation::citation(true, q.min, q.max, q.greedy); });
        case 'h': return cls([](Q q) { return VXRegexHyperlink::hyperlink(false, q.min, q.max, q.greedy); });
        case 'H': return cls([](Q q) { return VXRegexHyperlink::hyperlink(true, q.min, q.max, q.greedy); });
        case 'a': return cls([](Q q) { return VXRegexAutotitle::autotitle(false, q.min, q.max, q.greedy); });
        case 'A': return cls([](Q q) { return VXRegexAutotitle::autotitle(true, q.min, q.max, q.greedy); });
        case 'r': return cls([](Q q) { return VXRegexReference::reference(false, q.min, q.max, q.greedy); });
        case 'R': return cls([](Q q) { return VXRegexReference::reference(true, q.min, q.max, q.greedy); });
        case 'F': return cls([](Q q) { return VXRegexTableFormula::tableFormula(false, q.min, q.max, q.greedy); });
        case 'b':
            // A refused quantifier counts as none, so "\b{1}" is a word boundary followed by the
            // literal "{1}".
            if (quantified)
                return cls([](Q q) { return VXRegexBookmark::bookmark(false, q.min, q.max, q.greedy); });
            return position(VXRegexWordBoundary::wordBoundary());
        case 'B':
            if (quantified)
                return cls([](Q q) { return VXRegexBookmark::bookmark(true, q.min, q.max, q.greedy); });
            return position(VXRegexNegatedWordBoundary::negatedWordBoundary());
        case 'p': return position(VXRegexParagraphBoundary::paragraphBoundary());
        case 'P': return position(VXRegexNegatedParagraphBoundary::negatedParagraphBoundary());
        case 'n': return position(VXRegexAnything::anything());
        // The backslash alone becomes literal and the next character is read afresh, so it escapes
        // nothing: "\(a)" is a literal backslash followed by a group.
        default: return nullptr;
        }
    }

    const QString& s_;
};

} // namespace

pf::Ref<VXRegexGroup> VXRegexWithPlainTextRepresentation(const QString& text)
{
    PlainTextReader reader(text);
    qsizetype at = 0;
    bool closed = false;
    // Outside a group the loop runs to the end of the text, so closed stays false and needs no
    // check. Empty text gives a group built from no elements.
    VXRegexGroup::Elements elements = reader.readSequence(&at, false, 0, &closed);
    return VXRegexGroup::groupWithElements(std::move(elements));
}
