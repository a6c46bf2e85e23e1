#pragma once
// Imports for the tests, and the text of an imported document read as the
// office suite reads a DOCX into plain text: one line a paragraph, each
// table cell's paragraphs in reading order, a note reference as its number
// among the notes of its stream (an endnote's in lower-case roman numerals:
// the office suite's own numbering of endnotes, which the import leaves to
// the model's style, as it reads no note numbering format),
// a line break as a new line, pictures and text boxes left out.

#include "docx/document/VXDXIDocumentMaking.h"
#include "docx/import/VXDXIImporter.h"
#include "docx/tests/DocxTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/enums/VXEnum.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/notes/VXNote.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Array.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <ostream>
#include <vector>

namespace docxtest {

struct Imported {
    pf::Ref<VXDXIImporter> importer;
    bool ok = false;
    pf::AttributedString* text() const { return importer->documentString(); }
    QString plain() const { return text() ? text()->string() : QString(); }
};

inline Imported importDocx(const QString& path)
{
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    Imported result;
    result.importer = VXDXIMakeImporter(path, styleSet.get());
    result.ok = result.importer->runImport();
    return result;
}

// One line of a reading: its text and, for a paragraph of a list, whether
// the list numbers it or sets a bullet before it.
struct Line {
    enum Kind { Plain, Numbered, Bulleted };
    QString text;
    Kind kind = Plain;
    bool operator==(const Line& other) const { return text == other.text && kind == other.kind; }
};
using Lines = std::vector<Line>;

inline Line::Kind listKindAt(const pf::AttributedString* text, uint64_t index)
{
    auto* style = pf::as<VXListStyle>(text->attributeAtIndex(kListStyleKey, index, nullptr));
    auto* level = pf::as<VXEnum>(text->attributeAtIndex(kListLevel, index, nullptr));
    if (!style || !level || level->value() < 1)
        return Line::Plain;
    VXListLevelAttributes* attributes = style->listLevelAttributesForLevel(level->value());
    if (!attributes)
        return Line::Plain;
    // A blank symbol (19) shows no label, as a paragraph without list.
    if (attributes->symbolType() == 19)
        return Line::Plain;
    return attributes->symbolType() >= 9 && attributes->symbolType() <= 23 ? Line::Bulleted : Line::Numbered;
}

// The paragraphs of a text the way the office suite's plain text shows them.
// Lower-case roman numerals of 1 to 3999.
inline QString lowerRoman(int n)
{
    static const std::pair<int, const char*> digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                          {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                          {5, "v"},    {4, "iv"},   {1, "i"}};
    QString roman;
    for (const auto& [value, letters] : digits)
        for (; n >= value; n -= value)
            roman += QLatin1String(letters);
    return roman;
}

using NoteCounts = std::map<const VXNoteStream*, int>;

// How a reading numbers notes: as the office suite numbers them when a
// file names no number format (endnotes in lower-case roman), or as their
// streams do, for a file that names the streams' formats.
enum class NoteNumbers { OfficeDefaults, OfTheirStreams };

inline QString noteNumber(const VXNoteStream* stream, int number, NoteNumbers numbers)
{
    const bool endnote = stream && stream->notePosition() >= 2 && stream->notePosition() <= 4;
    if (numbers == NoteNumbers::OfficeDefaults)
        return endnote ? lowerRoman(number) : QString::number(number);
    pf::Ref<VXNoteSymbolAttributes> symbol = stream ? stream->referenceSymbolAttributes() : nullptr;
    const bool roman = symbol && symbol->symbolType() && symbol->symbolType()->value() == 2;
    return roman ? lowerRoman(number) : QString::number(number);
}

inline void appendReading(const pf::AttributedString* text, Lines& lines, QString& line, NoteCounts& notes,
                          NoteNumbers numbers = NoteNumbers::OfficeDefaults)
{
    Line::Kind kind = Line::Plain;
    auto endLine = [&](uint64_t at) {
        const Line::Kind here = at < text->length() ? listKindAt(text, at) : Line::Plain;
        lines.push_back({line, here != Line::Plain ? here : kind});
        kind = text->characterAtIndex(at) == QChar(0x2028) ? here : Line::Plain;
        line.clear();
    };
    for (uint64_t i = 0; i < text->length(); ++i) {
        const char16_t c = text->characterAtIndex(i).unicode();
        switch (c) {
        case u'\r':
        case u'\f':
        case 0x0003:
        case 0x2028:
        case VXPageStyleBreakCharacter:
        case VXSectionBreakCharacter:
        case VXColumnBreakCharacter:
            endLine(i);
            break;
        case 0xF600: {
            auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, i, nullptr));
            pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
            line += noteNumber(stream.get(), ++notes[stream.get()], numbers);
            break;
        }
        case 0xF401: {
            if (!line.isEmpty())
                endLine(i);
            auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr));
            for (uint64_t k = 0; group && k < group->cells()->count(); ++k)
                if (auto* cell = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(k)))
                    appendReading(cell->contents(), lines, line, notes, numbers);
            break;
        }
        case VXHyperlinkCharacter:
            // One run of these stands for the link: its display text, once.
            if (i == 0 || text->characterAtIndex(i - 1) != QChar(VXHyperlinkCharacter))
                if (auto* link = pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, i, nullptr)))
                    line += link->displayText()->string();
            break;
        case 0xFFFC:
            // Pictures have no text; the office suite leaves the text of
            // text boxes out of a plain-text reading too.
        case 0xF6FB:
            // Nor have bookmarks.
            break;
        case 0xF6FD:
            // A heading's run of these: its title, once.
            if (i == 0 || text->characterAtIndex(i - 1) != QChar(0xF6FD))
                if (auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, i, nullptr)))
                    line += autotitle->attributedTitle()->string().chopped(1);
            break;
        default:
            if (c != VXPageNumberVariableCharacter && c != VXTotalPagesVariableCharacter && c != 0x200B)
                line += QChar(c);
        }
    }
    if (!line.isEmpty())
        lines.push_back({line, kind});
}

// Trimmed, without empty lines: the office suite pads some lines with
// spaces and writes an empty line for a covered cell.
inline Lines normalised(const Lines& lines)
{
    Lines kept;
    for (const Line& line : lines) {
        const QString trimmed = line.text.trimmed();
        if (!trimmed.isEmpty())
            kept.push_back({trimmed, line.kind});
    }
    return kept;
}

inline Lines readingOf(const pf::AttributedString* text, NoteNumbers numbers = NoteNumbers::OfficeDefaults)
{
    Lines lines;
    QString line;
    NoteCounts notes;
    appendReading(text, lines, line, notes, numbers);
    return normalised(lines);
}

// The office suite writes a list's label before the item's text ("1. ",
// "• "): the line's kind says which, and the label is taken off.
inline Lines officeReading(const QString& txtPath)
{
    QFile file(txtPath);
    if (!file.open(QIODevice::ReadOnly))
        return {{QStringLiteral("(missing %1)").arg(txtPath), Line::Plain}};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+[.)]\\s+"));
    static const QRegularExpression bulleted(QStringLiteral("^\\s*[\u2022\u25e6\u25aa\u25cf\u2013-]\\s+"));
    Lines lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        Line::Kind kind = Line::Plain;
        if (QRegularExpressionMatch match = numbered.match(line); match.hasMatch()) {
            kind = Line::Numbered;
            line = line.mid(match.capturedLength());
        } else if (QRegularExpressionMatch bullet = bulleted.match(line); bullet.hasMatch()) {
            kind = Line::Bulleted;
            line = line.mid(bullet.capturedLength());
        }
        lines.push_back({line, kind});
    }
    return normalised(lines);
}

inline std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << (line.kind == Line::Numbered ? "[1.] " : line.kind == Line::Bulleted ? "[*] " : "") << line.text.toStdString();
}

} // namespace docxtest
