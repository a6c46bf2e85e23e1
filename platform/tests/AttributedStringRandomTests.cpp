// Attributed strings against a deliberately naive model: one attribute
// dictionary per character, every query answered by scanning characters.
// Thousands of random edits and queries must give the same answers.

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include "platform/testing/TestSeed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pf;

namespace {

using Options = AttributedString::EnumerationOptions;

// The rule the model keeps is that text and attributes have the same length, so entry i of the
// vector describes unit i of the text. Edits to the text go through replace, which changes both
// sides by the same range. Neighbouring entries may point to one shared dictionary.
struct Model {
    QString text;
    std::vector<Ref<Dictionary>> attributes;   // one per UTF-16 unit

    uint64_t length() const { return attributes.size(); }

    static Ref<Dictionary> none() { return Dictionary::create(); }

    // The range must lie within the text, and inserted must hold one entry for each unit of s, or
    // the two sides drift apart. It must also not be this model's own vector, because the erase
    // below would change it before it is read.
    void replace(Range r, const QString& s, const std::vector<Ref<Dictionary>>& inserted)
    {
        text.replace(qsizetype(r.location), qsizetype(r.length), s);
        attributes.erase(attributes.begin() + r.location, attributes.begin() + maxRange(r));
        attributes.insert(attributes.begin() + r.location, inserted.begin(), inserted.end());
    }
    // States the rule for plain text in its simplest form: one dictionary is chosen and every new
    // character gets it. An empty s makes an empty vector, so the same path serves as deletion.
    void replaceWithString(Range r, const QString& s)
    {
        // Chosen before the replacement, while the old entries are still there. The first replaced
        // character wins, then the one before the insertion point, then the first of the text.
        // With styles A A B B, {1, 2} takes A from index 1, {2, 0} takes A from index 1, and {0,
        // 0} takes A from index 0.
        Ref<Dictionary> inherited = r.length > 0     ? attributes[r.location]
                                    : r.location > 0 ? attributes[r.location - 1]
                                    : length() > 0   ? attributes[0]
                                                     : none();
        replace(r, s, std::vector<Ref<Dictionary>>(s.size(), inherited));
    }
    void replaceWithModel(Range r, const Model& other)
    {
        // Without the copy, appending a model to itself would hand replace references to the very
        // text and vector it is changing.
        Model copy = other;   // other may be *this
        replace(r, copy.text, copy.attributes);
    }
    Model substring(Range r) const
    {
        return {text.mid(qsizetype(r.location), qsizetype(r.length)),
                {attributes.begin() + r.location, attributes.begin() + maxRange(r)}};
    }
    // Puts a new mutable copy in each slot instead of changing the stored dictionary. Many slots
    // can share one object, also slots outside the range, and a change in place would show up in
    // all of them.
    template <class F> void changeEach(Range r, F change)
    {
        for (uint64_t i = r.location; i < maxRange(r); ++i) {
            auto d = attributes[i]->mutableCopy();
            change(d.get());
            attributes[i] = d;
        }
    }

    // Null when the character lacks the attribute, which is why values are compared with the free
    // pf::isEqual and not through a method call on the value.
    Object* value(const QString& name, uint64_t i) const { return attributes[i]->objectForKey(name); }

    // The largest stretch around `index` over which `same(j)` holds.
    template <class Same> Range stretchAround(uint64_t index, Same same) const
    {
        // Half-open bounds that start as the single character at index, which is taken as matching
        // and so must exist. With styles A A B B and index 2, from stays at 2 and to moves to 4,
        // giving {2, 2}.
        uint64_t from = index, to = index + 1;
        while (from > 0 && same(from - 1))
            --from;
        while (to < length() && same(to))
            ++to;
        return makeRange(from, to - from);
    }
    Range dictionaryStretch(uint64_t index) const
    {
        return stretchAround(index, [&](uint64_t j) { return attributes[j]->isEqual(attributes[index].get()); });
    }
    // Can be longer than the dictionary stretch at the same index: two neighbours with the same
    // font but different sizes are two dictionary stretches and one font stretch.
    Range valueStretch(const QString& name, uint64_t index) const
    {
        return stretchAround(index, [&](uint64_t j) { return pf::isEqual(value(name, j), value(name, index)); });
    }
};

// The expected answer of the queries that take a limit. Stretch {2, 4} within {4, 5} gives lo 4
// and hi 6, so {4, 2}. If the two do not overlap, or only touch, the answer is the empty range at
// index and not at either edge.
Range clip(Range r, Range limit, uint64_t index)
{
    uint64_t lo = std::max(r.location, limit.location);
    uint64_t hi = std::min(maxRange(r), maxRange(limit));
    return hi > lo ? makeRange(lo, hi - lo) : makeRange(index, 0);
}

std::string show(Range r) { return "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}"; }
std::string show(const Object* o) { return describe(o).toStdString(); }

const QString Keys[] = {"font", "size", "colour"};

// All random choices of the test come from this one generator, so a seed fixes the whole run.
// Adding, removing or reordering a draw changes every later step for the same seed.
class Fuzzer {
public:
    explicit Fuzzer(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. Zero needs its own case, because n - 1 would wrap round to the largest
    // uint64_t and the draw could return anything.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }
    bool oneIn(uint64_t n) { return below(n) == 0; }

    // Small values so that equal neighbours, and so merging, are common. A
    // double 1.0 equals the integer 1: equality is by value, not by kind.
    Ref<Object> value()
    {
        // Three of the four cases can give a number equal to one: half of the first, and all of
        // the second and the last. That makes 1/8 + 1/4 + 1/4, or five draws in eight.
        switch (below(4)) {
        case 0: return Number::withInt(int(below(2)));
        case 1: return Number::withDouble(1.0);
        case 2: return str(below(2) ? "red" : "blue");
        default: return Number::withInt(1);
        }
    }
    QString key() { return Keys[below(3)]; }
    // A fresh dictionary each time (never the stored object), sometimes mutable.
    Ref<Dictionary> dictionary()
    {
        // Each key is present half of the time, so one dictionary in eight is empty and exercises
        // text without attributes.
        auto d = MutableDictionary::create();
        for (auto& k : Keys)
            if (oneIn(2))
                d->setObjectForKey(value(), k);
        if (oneIn(3))
            return d;
        return as<Dictionary>(d->copy());
    }
    QString text(uint64_t maxLength)
    {
        QString s;
        for (uint64_t n = below(maxLength + 1); n > 0; --n)
            s += QChar(char16_t(u'a' + below(26)));
        return s;
    }
    // Mostly small ranges, as in typing; now and then a longer one. Once the
    // text is long, ranges grow, now and then up to the end, which keeps the
    // length around a few thousand.
    Range range(uint64_t length)
    {
        // May equal the length, which gives an empty range at the very end, a valid place to
        // insert. For length 10 and location 8 the room is 2, so the range is 0 to 2 long and
        // cannot pass the end.
        uint64_t location = below(length + 1);
        uint64_t room = length - location;
        // Below 3000 units the cap is 6, or 40 one time in ten. From 3000 on, one range in fifty
        // may reach to the end; the others are capped at 300 one time in ten and at 12 otherwise.
        uint64_t most = length < 3000 ? (oneIn(10) ? 40 : 6) : oneIn(50) ? room : oneIn(10) ? 300 : 12;
        return makeRange(location, below(std::min(room, most) + 1));
    }
    // Only for a text that is not empty: for length 0 the result is 0, which is no valid index.
    uint64_t index(uint64_t length) { return below(length); }

    std::mt19937& rng() { return rng_; }

private:
    std::mt19937 rng_;
};

// A random attributed string and its model, built through the public API.
std::pair<Ref<MutableAttributedString>, Model> randomPiece(Fuzzer& f)
{
    // Each part goes to the string and to the model in the same order. Parts can have no text, so
    // the piece is 0 to 24 characters long, and equal dictionaries in a row test merging on
    // append.
    auto s = MutableAttributedString::create();
    Model m;
    for (uint64_t parts = 1 + f.below(4); parts > 0; --parts) {
        QString text = f.text(6);
        auto d = f.dictionary();
        auto piece = AttributedString::create(text, d);
        s->appendAttributedString(piece.get());
        m.replace(makeRange(m.length(), 0), text, std::vector<Ref<Dictionary>>(text.size(), as<Dictionary>(d->copy())));
    }
    return {s, m};
}

// Holds the payload by Ref so that it can still be compared after the enumeration has returned. It
// is null where a single attribute is enumerated over characters that lack it.
struct Call {
    Range range;
    Ref<Object> payload;
};

// The stretches an enumeration must report: maximal stretches of equal
// `same` within `range`, in order (reversed for Reverse).
template <class Same> std::vector<Range> expectedStretches(Range range, bool reverse, Same same)
{
    // Stretches are always found forwards and then turned round, so both directions expect the
    // same edges. Styles A A B B A in range {1, 4} give {1, 1}, {2, 2}, {4, 1}; the first is cut
    // by the range. An empty range gives no stretches.
    std::vector<Range> out;
    for (uint64_t i = range.location; i < maxRange(range);) {
        uint64_t j = i + 1;
        while (j < maxRange(range) && same(i, j))
            ++j;
        out.push_back(makeRange(i, j - i));
        i = j;
    }
    if (reverse)
        std::reverse(out.begin(), out.end());
    return out;
}

// Keeps references, so one checker follows the string and the model through later edits, and both
// must outlive it. A failed ASSERT only leaves the method it is in; the caller has to ask
// HasFatalFailure before going on.
class Checker {
public:
    Checker(Fuzzer& f, const AttributedString& s, const Model& m) : f_(f), s_(s), m_(m) {}

    void everything()
    {
        ASSERT_EQ(s_.string(), m_.text);
        ASSERT_EQ(s_.length(), m_.length());
        // Walk the runs: they tile the text, match the model at every
        // character, are maximal, and no two neighbours are equal.
        Dictionary* previous = nullptr;
        for (uint64_t i = 0; i < s_.length();) {
            Range run;
            Dictionary* d = s_.attributesAtIndex(i, &run);
            ASSERT_NE(d, nullptr);
            // The model's stretch reaches both ways from i, so this fails for a run that is cut
            // short as well as for one that is too long.
            ASSERT_EQ(run, m_.dictionaryStretch(i)) << "at " << i;
            ASSERT_EQ(run.location, i);
            for (uint64_t j = i; j < maxRange(run); ++j)
                ASSERT_TRUE(d->isEqual(m_.attributes[j].get())) << "at " << j;
            ASSERT_FALSE(previous && previous->isEqual(d)) << "equal neighbouring runs at " << i;
            previous = d;
            i = maxRange(run);
        }
    }

    void lookups()
    {
        // An empty text has no valid index to ask about.
        if (m_.length() == 0)
            return;
        uint64_t i = f_.index(m_.length());
        Range limit = f_.oneIn(3) ? makeRange(0, m_.length()) : f_.range(m_.length());
        // In the remaining quarter the limit may miss the index. The expected range is still the
        // overlap of limit and stretch: index 3 in stretch {2, 4} with limit {4, 2} gives {4, 2},
        // which does not hold the index.
        if (!f_.oneIn(4))   // mostly limits that hold the index
            limit = unionRange(limit, makeRange(i, 1));
        QString name = f_.key();

        Range effective, longest;
        Dictionary* d = s_.attributesAtIndex(i, &effective);
        ASSERT_TRUE(d->isEqual(m_.attributes[i].get())) << "at " << i;
        ASSERT_EQ(effective, m_.dictionaryStretch(i)) << "at " << i;

        d = s_.attributesAtIndexLongestEffectiveRangeInRange(i, &longest, limit);
        ASSERT_TRUE(d->isEqual(m_.attributes[i].get()));
        ASSERT_EQ(show(longest), show(clip(m_.dictionaryStretch(i), limit, i))) << "at " << i << " in " << show(limit);

        Object* v = s_.attributeAtIndex(name, i, &effective);
        ASSERT_TRUE(pf::isEqual(v, m_.value(name, i))) << show(v) << " vs " << show(m_.value(name, i));
        // Without a limit, the range reported for one attribute is that of the whole dictionary.
        // The query below, with a limit, must instead join runs that differ only in other
        // attributes.
        ASSERT_EQ(effective, m_.dictionaryStretch(i));

        v = s_.attributeAtIndexLongestEffectiveRangeInRange(name, i, &longest, limit);
        ASSERT_TRUE(pf::isEqual(v, m_.value(name, i)));
        ASSERT_EQ(show(longest), show(clip(m_.valueStretch(name, i), limit, i)))
            << name.toStdString() << " at " << i << " in " << show(limit);
    }

    void enumerations()
    {
        Range range = f_.range(m_.length());
        uint32_t options = 0;
        if (f_.oneIn(2))
            options |= Options::Reverse;
        if (f_.oneIn(3))
            options |= Options::LongestEffectiveRangeNotRequired;
        bool reverse = options & Options::Reverse;
        bool exact = !(options & Options::LongestEffectiveRangeNotRequired);
        // One time in four the block asks to stop after one to three calls. Otherwise the count is
        // out of reach and the walk runs to its end.
        size_t stopAfter = f_.oneIn(4) ? 1 + f_.below(3) : SIZE_MAX;
        SCOPED_TRACE("enumerating " + show(range) + " options " + std::to_string(options));

        std::vector<Call> calls;
        auto record = [&](Object* payload, Range r, bool* stop) {
            calls.push_back({r, Ref<Object>(payload)});
            // Calls made after the stop are still recorded, so an enumeration that ignores it ends
            // up with too many calls and fails the size check.
            if (calls.size() == stopAfter)
                *stop = true;
        };
        QString name = f_.key();
        bool single = f_.oneIn(2);
        if (single)
            s_.enumerateAttributeInRangeOptionsUsingBlock(name, range, options, record);
        else
            s_.enumerateAttributesInRangeOptionsUsingBlock(
                range, options, [&](Dictionary* d, Range r, bool* stop) { record(d, r, stop); });

        auto sameValue = [&](uint64_t a, uint64_t b) {
            return single ? pf::isEqual(m_.value(name, a), m_.value(name, b))
                          : m_.attributes[a]->isEqual(m_.attributes[b].get());
        };
        if (exact) {
            auto expected = expectedStretches(range, reverse, sameValue);
            if (expected.size() > stopAfter)
                expected.resize(stopAfter);
            ASSERT_EQ(calls.size(), expected.size());
            for (size_t k = 0; k < calls.size(); ++k)
                ASSERT_EQ(show(calls[k].range), show(expected[k])) << "call " << k;
        } else {
            // Only promised: the calls tile the range in order, each with the right value.
            ASSERT_LE(calls.size(), stopAfter);
            // The place where the next call has to begin. For range {2, 6} in reverse it starts at
            // 8, and a call with {5, 3} moves it to 5; a gap or an overlap breaks the equality.
            uint64_t edge = reverse ? maxRange(range) : range.location;
            for (auto& call : calls) {
                ASSERT_GT(call.range.length, 0u);
                ASSERT_EQ(reverse ? maxRange(call.range) : call.range.location, edge);
                edge = reverse ? call.range.location : maxRange(call.range);
            }
            // Only a walk that was not stopped must have reached the far end. With an empty range
            // there are no calls and the edge is already there.
            if (calls.size() < stopAfter) {
                ASSERT_EQ(edge, reverse ? range.location : maxRange(range));
            }
        }
        // Checked in both modes and for each character, since the comparison of ranges above says
        // nothing about the payload.
        for (auto& call : calls)
            for (uint64_t j = call.range.location; j < maxRange(call.range); ++j) {
                Object* expected = single ? m_.value(name, j) : m_.attributes[j].get();
                ASSERT_TRUE(pf::isEqual(call.payload.get(), expected)) << "at " << j;
            }
    }

private:
    Fuzzer& f_;
    const AttributedString& s_;
    const Model& m_;
};

} // namespace

TEST(AttributedStringRandom, EditsAndQueriesAgreeWithAPerCharacterModel)
{
    const uint32_t seed = testSeed(7031);
    SCOPED_TRACE(seedNote(seed));
    Fuzzer f(seed);
    auto s = MutableAttributedString::create();
    Model m;
    // Bound to these two objects for the whole test, so the steps must edit s and m in place;
    // pointing s at another string would leave the checker with the old one.
    Checker check(f, *s, m);

    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Range r = f.range(m.length());
        std::string op;
        switch (f.below(11)) {
        case 0:
        case 1: {
            op = "replaceCharactersInRangeWithString";
            QString text = f.text(20);
            s->replaceCharactersInRangeWithString(r, text);
            m.replaceWithString(r, text);
            break;
        }
        case 2: {
            op = "deleteCharactersInRange";
            s->deleteCharactersInRange(r);
            m.replaceWithString(r, {});
            break;
        }
        case 3: {
            op = "setAttributesRange";
            auto d = f.dictionary();
            s->setAttributesRange(d, r);
            // Copied before d is changed further down, so the model keeps what d held at the time
            // of the call.
            Ref<Dictionary> stored = as<Dictionary>(d->copy());
            // The text is replaced by itself, so only the attributes change.
            m.replace(r, m.text.mid(qsizetype(r.location), qsizetype(r.length)),
                      std::vector<Ref<Dictionary>>(r.length, stored));
            // A mutable dictionary changed afterwards must not reach the text.
            if (auto md = as<MutableDictionary>(d))
                md->setObjectForKey(str("later"), "font");
            break;
        }
        case 4: {
            op = "addAttributeValueRange";
            QString name = f.key();
            auto v = f.value();
            s->addAttributeValueRange(name, v, r);
            m.changeEach(r, [&](MutableDictionary* d) { d->setObjectForKey(v, name); });
            break;
        }
        case 5: {
            op = "addAttributesRange";
            auto d = f.dictionary();
            s->addAttributesRange(d.get(), r);
            m.changeEach(r, [&](MutableDictionary* e) { e->addEntriesFromDictionary(d.get()); });
            break;
        }
        case 6: {
            op = "removeAttributeRange";
            QString name = f.key();
            s->removeAttributeRange(name, r);
            m.changeEach(r, [&](MutableDictionary* d) { d->removeObjectForKey(name); });
            break;
        }
        case 7: {
            op = "replaceCharactersInRangeWithAttributedString";
            auto [piece, model] = randomPiece(f);
            s->replaceCharactersInRangeWithAttributedString(r, piece.get());
            m.replaceWithModel(r, model);
            break;
        }
        case 8: {
            op = "insertAttributedStringAtIndex (a piece of itself)";
            Range source = f.range(m.length());
            auto piece = s->attributedSubstringFromRange(source);
            Model pieceModel = m.substring(source);
            ASSERT_EQ(piece->string(), pieceModel.text);
            // The mutable copy is a temporary that lives until the end of this statement, long
            // enough for the checker's reference to it.
            Checker(f, *piece->mutableCopy(), pieceModel).everything();
            s->insertAttributedStringAtIndex(piece.get(), r.location);
            m.replaceWithModel(makeRange(r.location, 0), pieceModel);
            break;
        }
        case 9: {
            // Appending doubles the text, so it is limited to 2000 units and can give at most
            // 4000. The continue also skips the checks, as nothing was edited.
            if (m.length() > 2000 || !f.oneIn(4))
                continue;
            op = "appendAttributedString (itself)";
            s->appendAttributedString(s.get());
            m.replaceWithModel(makeRange(m.length(), 0), m);
            break;
        }
        default: {
            // Happens about once in 2200 steps, two or three times in a run on average, because it
            // throws the long text away.
            if (!f.oneIn(200))
                continue;
            op = "setAttributedString";
            auto [piece, model] = randomPiece(f);
            s->setAttributedString(piece.get());
            m = model;
            break;
        }
        }
        SCOPED_TRACE(op + " " + show(r));
        for (int q = 0; q < 3; ++q) {
            check.lookups();
            if (HasFatalFailure())
                return;
        }
        check.enumerations();
        if (HasFatalFailure())
            return;
        // The full walk compares every character, too much work for every step; the random queries
        // above cover the steps between.
        if (step % 25 == 0) {
            check.everything();
            if (HasFatalFailure())
                return;
        }
    }
    check.everything();
}
