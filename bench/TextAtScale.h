// Long texts for the benchmarks of attributed text, built the same way for
// our attributed strings and for Qt's QTextDocument, so that both sides edit
// the same characters under the same attribute runs.
//
// The text is five-letter words and spaces with a paragraph break ('\r')
// every 1,000 characters. Run k covers characters/runs characters; its
// attributes are style k % 3 (so neighbouring runs always differ) and font
// (k / 10) % 2 (so one font holds over ten runs). On the Qt side the style is
// a user property and the font a font weight.
#pragma once

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <benchmark/benchmark.h>

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct TextShape {
    uint64_t characters;
    uint64_t runs;

    std::string label() const { return std::to_string(characters) + "chars/" + std::to_string(runs) + "runs"; }
};

inline const std::vector<TextShape>& textShapes()
{
    static const std::vector<TextShape> shapes{
        {10'000, 10'000}, {1'000'000, 10'000}, {1'000'000, 1'000'000}, {10'000'000, 10'000}, {10'000'000, 1'000'000}};
    return shapes;
}

inline QString textOfLength(uint64_t length)
{
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (uint64_t i = 0; i < length; ++i)
        text[qsizetype(i)] = i % 1000 == 999 ? QChar(u'\r') : i % 6 == 5 ? QChar(u' ') : QChar(char16_t(u'a' + (i * 7) % 26));
    return text;
}

inline const pf::Ref<pf::Dictionary>& runAttributes(uint64_t k)
{
    static const std::vector<pf::Ref<pf::Dictionary>> pool = [] {
        std::vector<pf::Ref<pf::Dictionary>> dictionaries;
        for (int font = 0; font < 2; ++font)
            for (int style = 0; style < 3; ++style)
                dictionaries.push_back(pf::Dictionary::withStringKeys(
                    {{"font", pf::Number::withInt(font)}, {"style", pf::Number::withInt(style)}}));
        return dictionaries;
    }();
    return pool[((k / 10) % 2) * 3 + k % 3];
}

inline QTextCharFormat runFormat(uint64_t k)
{
    QTextCharFormat format;
    format.setFontWeight((k / 10) % 2 ? QFont::Bold : QFont::Normal);
    format.setProperty(QTextFormat::UserProperty, int(k % 3));
    return format;
}

inline pf::Ref<pf::MutableAttributedString> attributedTextOfShape(TextShape shape)
{
    auto text = pf::MutableAttributedString::create(textOfLength(shape.characters));
    const uint64_t runLength = shape.characters / shape.runs;
    for (uint64_t k = 0; k < shape.runs; ++k)
        text->setAttributesRange(runAttributes(k), pf::makeRange(k * runLength, runLength));
    return text;
}

// Built run by run at the end, without undo; undo is switched on afterwards,
// as in an editor.
inline std::unique_ptr<QTextDocument> textDocumentOfShape(TextShape shape)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    const QString text = textOfLength(shape.characters);
    const uint64_t runLength = shape.characters / shape.runs;
    QTextCursor cursor(document.get());
    for (uint64_t k = 0; k < shape.runs; ++k)
        cursor.insertText(text.mid(qsizetype(k * runLength), qsizetype(runLength)), runFormat(k));
    document->setUndoRedoEnabled(true);
    return document;
}

// 4,096 offsets into a text of the length, the same ones every run.
inline std::vector<uint64_t> randomIndexes(uint64_t length)
{
    std::mt19937_64 rng(42);
    std::vector<uint64_t> indexes(4096);
    for (auto& i : indexes)
        i = std::uniform_int_distribution<uint64_t>(0, length - 1)(rng);
    return indexes;
}

// ---- edits in batches ----
// Edits come in batches of 1,000; between batches, with the clock stopped,
// the text is put back as it was, so every row measures the text at its
// nominal length.
inline constexpr uint64_t EditBatch = 1000;

// Where typing happens: a third into the text (the middle is the other row).
inline uint64_t caretOf(TextShape shape) { return shape.characters / 3 + 2; }
inline uint64_t middleOf(TextShape shape) { return shape.characters / 2 + 3; }

inline const QString& typedCharacter()
{
    static const QString typed = QStringLiteral("y");
    return typed;
}

// Runs `edit` once per iteration; after each batch, and at the end, calls
// `restore` with the number of edits since the last one, outside the clock.
inline void inBatches(benchmark::State& state, const std::function<void()>& edit,
                      const std::function<void(uint64_t)>& restore)
{
    uint64_t done = 0;
    for (auto _ : state) {
        edit();
        if (++done == EditBatch) {
            state.PauseTiming();
            restore(done);
            done = 0;
            state.ResumeTiming();
        }
    }
    restore(done);
}

// Qt's side of a row: each edit in its own edit block, through one cursor
// that starts at `start`; a batch is taken back with Qt's undo and forgotten.
//
// Qt's cursor is placed inside the edit block: outside one, every move also
// computes the cursor's place on screen, which is layout, not storage, and
// costs Qt ten to twenty times the edit itself. For the same reason a
// character is deleted forward as a one-character selection: deleteChar()
// first finds the next grapheme boundary by analysing the whole paragraph.
inline void editQtInBatches(benchmark::State& state, QTextDocument& document, uint64_t start,
                            const std::function<void(QTextCursor&)>& edit)
{
    QTextCursor cursor(&document);
    cursor.setPosition(int(start));
    inBatches(
        state,
        [&] {
            cursor.beginEditBlock();
            edit(cursor);
            cursor.endEditBlock();
        },
        [&](uint64_t count) {
            for (uint64_t k = 0; k < count; ++k)
                document.undo();
            document.clearUndoRedoStacks();
            cursor.setPosition(int(start));
        });
}

// The four edits on Qt's side: a character typed at the caret (which moves on
// after it), deleted before the caret (backspace), inserted and deleted at
// the middle of the text, addressed by offset.
inline void qtInsertAtCaret(benchmark::State& state, QTextDocument& document, TextShape shape)
{
    editQtInBatches(state, document, caretOf(shape), [](QTextCursor& cursor) { cursor.insertText(typedCharacter()); });
}

inline void qtDeleteAtCaret(benchmark::State& state, QTextDocument& document, TextShape shape)
{
    editQtInBatches(state, document, caretOf(shape) + EditBatch, [](QTextCursor& cursor) { cursor.deletePreviousChar(); });
}

inline void qtInsertInMiddle(benchmark::State& state, QTextDocument& document, TextShape shape)
{
    const int middle = int(middleOf(shape));
    editQtInBatches(state, document, 0, [middle](QTextCursor& cursor) {
        cursor.setPosition(middle);
        cursor.insertText(typedCharacter());
    });
}

inline void qtDeleteInMiddle(benchmark::State& state, QTextDocument& document, TextShape shape)
{
    const int middle = int(middleOf(shape));
    editQtInBatches(state, document, 0, [middle](QTextCursor& cursor) {
        cursor.setPosition(middle);
        cursor.setPosition(middle + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

