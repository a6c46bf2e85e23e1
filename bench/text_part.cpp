// The editable text part at document scale, beside Qt's QTextDocument on the
// same texts in the same run (TextAtScale.h, ended by the end-of-text mark):
// typing and deleting through VXString, each edit as one outermost
// modification with its undo recorded, its damage folded and told to a
// client, and the end of text and ranging attributes kept up ("/vx"); Qt
// edits through a QTextCursor with its undo stack on, each edit in its own
// edit block ("/qt"). Then the word at a random offset, and the memory the
// undo stacks hold after 10,000 typed characters.
//
// Edits come in batches (TextAtScale.h); between batches, with the clock
// stopped, each side undoes the batch.

#include "bench/TextAtScale.h"

#include "foundation/strings/VXStringAdditions.h"
#include "text/editing/VXString.h"
#include "unicode/database/VXUDB.h"
#include "foundation/undo/VXUndoManager.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>

#include <malloc.h>

#include <functional>
#include <random>

namespace {

constexpr uint64_t EditsForMemory = 10'000;

// What layout would be: a client that takes the folded damage of each change.
class DamageSink : public VXStringClient {
public:
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage) override
    {
        benchmark::DoNotOptimize(demage);
        ++told;
    }
    uint64_t told = 0;
};

// One shape's texts at a time, as the rows run shape by shape.
struct Texts {
    TextShape shape{0, 0};
    pf::Ref<pf::MutableAttributedString> ours;
    pf::Ref<VXUndoManager> undo;
    pf::Ref<VXString> wrapper;
    std::unique_ptr<QTextDocument> qt;
};

DamageSink sink;

Texts& textsOfShape(TextShape shape)
{
    static Texts texts;
    if (texts.shape.characters != shape.characters || texts.shape.runs != shape.runs) {
        if (texts.wrapper)
            texts.wrapper->unregisterClient(&sink);
        texts = Texts{shape, nullptr, nullptr, nullptr, nullptr};
    }
    return texts;
}

VXString& ours(TextShape shape)
{
    auto& texts = textsOfShape(shape);
    if (!texts.wrapper) {
        texts.ours = attributedTextOfShape(shape);
        // A text part ends in its end-of-text mark.
        texts.ours->replaceCharactersInRangeWithString(pf::makeRange(shape.characters - 1, 1), eotString());
        texts.undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
        texts.wrapper = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            texts.ours.get(), texts.undo.get(), true, false);
        texts.wrapper->registerClient(&sink);
    }
    return *texts.wrapper;
}

VXUndoManager& undoOf(TextShape shape)
{
    ours(shape);
    return *textsOfShape(shape).undo;
}

QTextDocument& qt(TextShape shape)
{
    auto& texts = textsOfShape(shape);
    if (!texts.qt)
        texts.qt = textDocumentOfShape(shape);
    return *texts.qt;
}

// ---- our side: what one typed or deleted character does to a text part ----

// A typed character: inserted with the attributes around it, then the seam
// and the end of text are kept up, all as one change with one undo step.
void typeCharacter(VXString& s, VXUndoManager& undo, const pf::AttributedString* character, uint64_t location)
{
    s.startModification();
    s._insertAttributedCharactersInLocationDoDemageExtendOverParagraph(character, location, true, false);
    s._patchRangingAttributesStartingFromRemoveTrailingFloaters(location + character->length(), false);
    s._synchronizeEOTForceDemage(false, false);
    s.endModification();
    undo.closeAllOpenGroups();
}

void deleteCharacter(VXString& s, VXUndoManager& undo, uint64_t location)
{
    s.startModification();
    s._removeCharactersInRangeDoDemageExtendOverParagraph(pf::makeRange(location, 1), true, false);
    s._patchRangingAttributesStartingFromRemoveTrailingFloaters(location, false);
    s._synchronizeEOTForceDemage(false, false);
    s.endModification();
    undo.closeAllOpenGroups();
}

// The typed character, with the attributes of the text where it goes.
pf::Ref<pf::AttributedString> characterTypedAt(VXString& s, uint64_t at)
{
    return pf::AttributedString::create(typedCharacter(), pf::Ref<pf::Dictionary>(s.attributesAtIndex(at)));
}

void undoBatch(VXUndoManager& undo, uint64_t count)
{
    for (uint64_t k = 0; k < count; ++k)
        undo.undo();
    undo.reset();
}

void editOurs(benchmark::State& state, TextShape shape, const std::function<void(VXString&, VXUndoManager&)>& edit,
              const std::function<void()>& afterRestore = {})
{
    auto& s = ours(shape);
    auto& undo = undoOf(shape);
    inBatches(
        state, [&] { edit(s, undo); },
        [&](uint64_t count) {
            undoBatch(undo, count);
            if (afterRestore)
                afterRestore();
        });
}

void typeAtCaretOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    uint64_t caret = caretOf(shape);
    auto y = characterTypedAt(s, caret);
    editOurs(state, shape, [&](VXString& text, VXUndoManager& undo) { typeCharacter(text, undo, y.get(), caret++); },
             [&] { caret = caretOf(shape); });
}

void deleteAtCaretOurs(benchmark::State& state, TextShape shape)
{
    uint64_t caret = caretOf(shape) + EditBatch;
    editOurs(state, shape, [&](VXString& text, VXUndoManager& undo) { deleteCharacter(text, undo, --caret); },
             [&] { caret = caretOf(shape) + EditBatch; });
}

void insertInMiddleOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    const uint64_t middle = middleOf(shape);
    auto y = characterTypedAt(s, middle);
    editOurs(state, shape, [&](VXString& text, VXUndoManager& undo) { typeCharacter(text, undo, y.get(), middle); });
}

void deleteInMiddleOurs(benchmark::State& state, TextShape shape)
{
    const uint64_t middle = middleOf(shape);
    editOurs(state, shape, [&](VXString& text, VXUndoManager& undo) { deleteCharacter(text, undo, middle); });
}

// ---- Qt's side: each edit in its own edit block, undo on ----

void typeAtCaretQt(benchmark::State& state, TextShape shape)
{
    qtInsertAtCaret(state, qt(shape), shape);
}

void deleteAtCaretQt(benchmark::State& state, TextShape shape)
{
    qtDeleteAtCaret(state, qt(shape), shape);
}

void insertInMiddleQt(benchmark::State& state, TextShape shape)
{
    qtInsertInMiddle(state, qt(shape), shape);
}

void deleteInMiddleQt(benchmark::State& state, TextShape shape)
{
    qtDeleteInMiddle(state, qt(shape), shape);
}

// ---- the word at a random offset ----

void wordAtRandomOffsetOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    auto offsets = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.getWordRangeAtOffset(offsets[k++ & 4095]));
}

void wordAtRandomOffsetQt(benchmark::State& state, TextShape shape)
{
    auto& document = qt(shape);
    QTextCursor cursor(&document);
    auto offsets = randomIndexes(shape.characters);
    size_t k = 0;
    for (auto _ : state) {
        cursor.beginEditBlock();
        cursor.setPosition(int(offsets[k++ & 4095]));
        cursor.select(QTextCursor::WordUnderCursor);
        benchmark::DoNotOptimize(cursor.selectionStart());
        benchmark::DoNotOptimize(cursor.selectionEnd());
        cursor.endEditBlock();
    }
}

// ---- the undo stacks' memory after 10,000 typed characters ----

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void reportMemory(benchmark::State& state, size_t before, size_t after)
{
    const double bytes = after > before ? double(after - before) : 0.0;
    state.counters["undoBytes"] = bytes;
    state.counters["bytesPerEdit"] = bytes / double(EditsForMemory);
}

void undoMemoryOurs(benchmark::State& state, TextShape shape)
{
    auto& s = ours(shape);
    auto& undo = undoOf(shape);
    const uint64_t caret = caretOf(shape);
    auto y = characterTypedAt(s, caret);
    for (auto _ : state) {
        const size_t before = heapInUse();
        for (uint64_t k = 0; k < EditsForMemory; ++k)
            typeCharacter(s, undo, y.get(), caret + k);
        state.PauseTiming();
        // The text grew too: count that as the text's, not the stack's.
        const size_t textGrowth = EditsForMemory * sizeof(char16_t);
        reportMemory(state, before + textGrowth, heapInUse());
        undoBatch(undo, EditsForMemory);
        state.ResumeTiming();
    }
}

void undoMemoryQt(benchmark::State& state, TextShape shape)
{
    auto& document = qt(shape);
    QTextCursor cursor(&document);
    for (auto _ : state) {
        cursor.setPosition(int(caretOf(shape)));
        const size_t before = heapInUse();
        for (uint64_t k = 0; k < EditsForMemory; ++k) {
            cursor.beginEditBlock();
            cursor.insertText(typedCharacter());
            cursor.endEditBlock();
        }
        state.PauseTiming();
        reportMemory(state, before + EditsForMemory * sizeof(char16_t), heapInUse());
        for (uint64_t k = 0; k < EditsForMemory; ++k)
            document.undo();
        document.clearUndoRedoStacks();
        state.ResumeTiming();
    }
}

using Row = void (*)(benchmark::State&, TextShape);

struct Operation {
    const char* name;
    Row ours;
    Row qt;
    bool once;   // one measured run (memory)
};

const Operation operations[] = {
    {"TypeAtCaret", typeAtCaretOurs, typeAtCaretQt, false},
    {"DeleteAtCaret", deleteAtCaretOurs, deleteAtCaretQt, false},
    {"InsertInMiddle", insertInMiddleOurs, insertInMiddleQt, false},
    {"DeleteInMiddle", deleteInMiddleOurs, deleteInMiddleQt, false},
    {"WordAtRandomOffset", wordAtRandomOffsetOurs, wordAtRandomOffsetQt, false},
    {"UndoMemoryAfter10000Edits", undoMemoryOurs, undoMemoryQt, true},
};

// Interleaved: for each shape and operation, ours and then Qt's, so that
// both meet the same state of the machine.
void registerRows()
{
    for (const TextShape& shape : textShapes()) {
        for (const Operation& operation : operations) {
            const std::string name = std::string(operation.name) + "/" + shape.label();
            auto* vx = benchmark::RegisterBenchmark((name + "/vx").c_str(), operation.ours, shape);
            auto* qtRow = benchmark::RegisterBenchmark((name + "/qt").c_str(), operation.qt, shape);
            if (operation.once) {
                vx->Iterations(1);
                qtRow->Iterations(1);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // QTextDocument needs a GUI application for its fonts, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    VXUDB_Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerRows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
