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

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <memory>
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
