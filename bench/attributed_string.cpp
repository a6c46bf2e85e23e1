// Attributed text at document scale, beside Qt's QTextDocument (a piece
// table) on the same texts in the same run: 10,000 to 10,000,000 characters
// under 10,000 or 1,000,000 attribute runs (TextAtScale.h). Each operation
// runs on our attributed string ("/pf") and then on a QTextDocument edited
// through a QTextCursor, each edit in its own edit block ("/qt").
//
// Typing and deleting must cost the same at every length, and lookups and
// attribute changes must stay logarithmic in the run count. How edits are
// batched and how Qt's side is driven is said in TextAtScale.h.
//
// Reading characters (one at a random index, a run of them in order, the
// pieces of a range) and typing at a random place each time (a jump of the
// edit point, as the first edit after opening makes) are ours alone: their
// baseline is the same rows built on the text store before.

#include "bench/TextAtScale.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <functional>
#include <random>
#include <vector>

using namespace pf;

namespace {

// The texts of one shape at a time: rows run shape by shape, and the largest
// texts are big enough that keeping every shape would waste memory.
struct Texts {
    TextShape shape{0, 0};
    Ref<MutableAttributedString> ours;
    std::unique_ptr<QTextDocument> qt;
};

Texts& textsOfShape(TextShape shape)
{
    static Texts texts;
    if (texts.shape.characters != shape.characters || texts.shape.runs != shape.runs)
        texts = Texts{shape, nullptr, nullptr};
    return texts;
}

MutableAttributedString& ours(TextShape shape)
{
    auto& texts = textsOfShape(shape);
    if (!texts.ours)
        texts.ours = attributedTextOfShape(shape);
    return *texts.ours;
}

QTextDocument& qt(TextShape shape)
{
    auto& texts = textsOfShape(shape);
    if (!texts.qt)
        texts.qt = textDocumentOfShape(shape);
    return *texts.qt;
}

const QString& typed = typedCharacter();

// ---- typing at the caret --------------------------------------------------------

// One character typed at the caret, which moves on after it.
void insertAtCaretOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    uint64_t caret = caretOf(shape);
    s.replaceCharactersInRangeWithString(makeRange(caret, 0), typed);   // brings the storage there
    s.deleteCharactersInRange(makeRange(caret, 1));
    inBatches(
        state, [&] { s.replaceCharactersInRangeWithString(makeRange(caret++, 0), typed); },
        [&](uint64_t count) {
            caret -= count;
            s.deleteCharactersInRange(makeRange(caret, count));
        });
}

void insertAtCaretQt(benchmark::State& state, TextShape shape)
{
    qtInsertAtCaret(state, qt(shape), shape);
}

// One character deleted before the caret (backspace).
void deleteAtCaretOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    uint64_t caret = caretOf(shape) + EditBatch;
    auto removed = s.attributedSubstringFromRange(makeRange(caret - EditBatch, EditBatch));
    inBatches(
        state, [&] { s.deleteCharactersInRange(makeRange(--caret, 1)); },
        [&](uint64_t count) {
            s.insertAttributedStringAtIndex(
                removed->attributedSubstringFromRange(makeRange(EditBatch - count, count)).get(), caret);
            caret += count;
        });
}

void deleteAtCaretQt(benchmark::State& state, TextShape shape)
{
    qtDeleteAtCaret(state, qt(shape), shape);
}

// ---- editing in the middle --------------------------------------------------------

// One character inserted at the middle of the text, addressed by offset.
void insertInMiddleOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    const uint64_t middle = middleOf(shape);
    s.replaceCharactersInRangeWithString(makeRange(middle, 0), typed);
    s.deleteCharactersInRange(makeRange(middle, 1));
    inBatches(
        state, [&] { s.replaceCharactersInRangeWithString(makeRange(middle, 0), typed); },
        [&](uint64_t count) { s.deleteCharactersInRange(makeRange(middle, count)); });
}

void insertInMiddleQt(benchmark::State& state, TextShape shape)
{
    qtInsertInMiddle(state, qt(shape), shape);
}

// One character deleted at the middle of the text, addressed by offset.
void deleteInMiddleOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    const uint64_t middle = middleOf(shape);
    auto removed = s.attributedSubstringFromRange(makeRange(middle, EditBatch));
    inBatches(
        state, [&] { s.deleteCharactersInRange(makeRange(middle, 1)); },
        [&](uint64_t count) {
            s.insertAttributedStringAtIndex(removed->attributedSubstringFromRange(makeRange(0, count)).get(), middle);
        });
}

void deleteInMiddleQt(benchmark::State& state, TextShape shape)
{
    qtDeleteInMiddle(state, qt(shape), shape);
}

// ---- attributes ------------------------------------------------------------------

void attributesAtRandomIndexOurs(benchmark::State& state, TextShape shape)
{
    const auto& s = ours(shape);
    auto indexes = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state) {
        Range run;
        benchmark::DoNotOptimize(s.attributesAtIndex(indexes[k++ & 4095], &run));
        benchmark::DoNotOptimize(run);
    }
}

// The format of the character after a position is the cursor's, one past it.
// (Walking the fragments of the block instead is slower at every shape.)
void attributesAtRandomIndexQt(benchmark::State& state, TextShape shape)
{
    auto& document = qt(shape);
    QTextCursor cursor(&document);
    auto indexes = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state) {
        cursor.beginEditBlock();
        cursor.setPosition(int(indexes[k++ & 4095] + 1));
        benchmark::DoNotOptimize(cursor.charFormat());
        cursor.endEditBlock();
    }
}

const QString mark = QStringLiteral("mark");

// One attribute set over 1,000 characters, with a new value each time so that
// every run there gets a new dictionary.
void addAttributeOver1000CharactersOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    const Range range = makeRange(middleOf(shape) + 2, 1000);
    std::vector<Ref<Object>> values{Number::withInt(1), Number::withInt(2)};
    size_t k = 0;
    for (auto _ : state)
        s.addAttributeValueRange(mark, values[k++ & 1], range);
    s.removeAttributeRange(mark, range);
}

void addAttributeOver1000CharactersQt(benchmark::State& state, TextShape shape)
{
    const int from = int(middleOf(shape) + 2);
    QTextCharFormat values[2];
    values[0].setProperty(QTextFormat::UserProperty + 1, 1);
    values[1].setProperty(QTextFormat::UserProperty + 1, 2);
    size_t k = 0;
    editQtInBatches(state, qt(shape), 0, [&](QTextCursor& cursor) {
        cursor.setPosition(from);
        cursor.setPosition(from + 1000, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(values[k++ & 1]);
    });
}

// ---- ours alone: the run store's harder paths ----------------------------------------

// The font holds over ten runs, so each lookup walks about ten neighbours.
void attributeLongestEffectiveRangeOurs(benchmark::State& state, TextShape shape)
{
    const auto& s = ours(shape);
    auto indexes = randomIndexes(shape.characters);
    const QString font = QStringLiteral("font");
    size_t k = 0;
    for (auto _ : state) {
        Range longest;
        benchmark::DoNotOptimize(s.attributeAtIndexLongestEffectiveRangeInRange(
            font, indexes[k++ & 4095], &longest, makeRange(0, shape.characters)));
        benchmark::DoNotOptimize(longest);
    }
}

// A differently styled character in the middle of a run: the run splits in
// two around a new one, and joins again when it is deleted.
void insertAndDeleteStyledCharacterInMiddleOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    const uint64_t middle = middleOf(shape);
    auto styled = AttributedString::create(typed, Dictionary::withStringKeys({{"style", str("bold")}}));
    for (auto _ : state) {
        s.insertAttributedStringAtIndex(styled.get(), middle);
        s.deleteCharactersInRange(makeRange(middle, 1));
    }
}

// ---- reading characters and jumping ---------------------------------------------

// One character at a random index: the read the layout and the range finders
// make, at any length; on a long text it finds its segment first.
void characterAtRandomIndexOurs(benchmark::State& state, TextShape shape)
{
    const auto& s = ours(shape);
    auto indexes = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.characterAtIndex(indexes[k++ & 4095]));
}

// Every character of 4,096 in a row, one call each, as a scan reads them.
void charactersInOrderOurs(benchmark::State& state, TextShape shape)
{
    const auto& s = ours(shape);
    const uint64_t from = caretOf(shape) - 2048;
    uint64_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.characterAtIndex(from + (k++ & 4095)));
}

// The pieces of 1,000 characters at a random index, each unit read.
void chunksOf1000CharactersOurs(benchmark::State& state, TextShape shape)
{
    const auto& s = ours(shape);
    auto indexes = randomIndexes(shape.characters - 1000);
    size_t k = 0;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (QStringView piece : s.characterChunksInRange(makeRange(indexes[k++ & 4095], 1000)))
            for (QChar c : piece)
                sum += c.unicode();
        benchmark::DoNotOptimize(sum);
    }
}

// A character typed at a random place and deleted again: every edit jumps
// from the last, as the first edit after opening does.
void typeAtRandomPlaceOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    auto indexes = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state) {
        const uint64_t at = indexes[k++ & 4095];
        s.replaceCharactersInRangeWithString(makeRange(at, 0), typed);
        s.deleteCharactersInRange(makeRange(at, 1));
    }
}

using Row = void (*)(benchmark::State&, TextShape);

struct Operation {
    const char* name;
    Row ours;
    Row qt;   // none: ours alone
};

const Operation operations[] = {
    {"InsertAtCaret", insertAtCaretOurs, insertAtCaretQt},
    {"DeleteAtCaret", deleteAtCaretOurs, deleteAtCaretQt},
    {"InsertInMiddle", insertInMiddleOurs, insertInMiddleQt},
    {"DeleteInMiddle", deleteInMiddleOurs, deleteInMiddleQt},
    {"AttributesAtRandomIndex", attributesAtRandomIndexOurs, attributesAtRandomIndexQt},
    {"AddAttributeOver1000Characters", addAttributeOver1000CharactersOurs, addAttributeOver1000CharactersQt},
    {"AttributeLongestEffectiveRange", attributeLongestEffectiveRangeOurs, nullptr},
    {"InsertAndDeleteStyledCharacterInMiddle", insertAndDeleteStyledCharacterInMiddleOurs, nullptr},
    {"CharacterAtRandomIndex", characterAtRandomIndexOurs, nullptr},
    {"CharactersInOrder", charactersInOrderOurs, nullptr},
    {"ChunksOf1000Characters", chunksOf1000CharactersOurs, nullptr},
    {"TypeAtRandomPlace", typeAtRandomPlaceOurs, nullptr},
};

// Interleaved: for each shape and operation, ours and then Qt's, so that
// both meet the same state of the machine.
void registerRows()
{
    for (const TextShape& shape : textShapes()) {
        for (const Operation& operation : operations) {
            const std::string name = std::string(operation.name) + "/" + shape.label();
            benchmark::RegisterBenchmark((name + "/pf").c_str(), operation.ours, shape);
            if (operation.qt)
                benchmark::RegisterBenchmark((name + "/qt").c_str(), operation.qt, shape);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // QTextDocument needs a GUI application for its fonts, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerRows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
