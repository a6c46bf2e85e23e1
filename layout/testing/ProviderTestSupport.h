#pragma once
// Texts of many paragraphs for the line provider, cache and single-frame
// tests, the lines of a whole flow, and a comparable summary of a line
// strike (its length, flags, margins and every glyph of every run).

#include "layout/lines/VXLineProviderImp.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/lines/VXStringGlyphGlypher.h"

#include "pf/MutableAttributedString.h"

#include <QString>

#include <vector>

namespace providertest {

using Lines = std::vector<pf::Ref<VXLineStrike>>;

// The paragraphs joined by paragraph breaks, all in one paragraph style.
inline pf::Ref<pf::AttributedString> makeText(const std::vector<QString>& paragraphs, const linetest::ParagraphSpec& spec = {})
{
    QString text;
    for (const QString& p : paragraphs)
        text += p + QChar(u'\r');
    return pf::AttributedString::create(text, linetest::paragraphAttributes(spec));
}

inline pf::Ref<VXLineProviderImp> makeProvider(const pf::AttributedString* text, VXLineCache* cache, double width)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.lineCache = cache;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    provider->setColumnWidth(width);
    return provider;
}

// Every line of the text, in order, as an engine asks for them.
inline Lines flow(VXLineProviderImp* provider)
{
    Lines lines;
    for (uint64_t offset = 0; offset < provider->textLength();) {
        uint32_t flags = 0;
        lines.push_back(provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            offset, nullptr, lines.empty() ? nullptr : lines.back().get(), nullptr, nullptr, false, &flags));
        if (lines.back()->logicalLength() == 0)
            break;   // a line that takes nothing would never end the flow; the caller sees the shortfall
        offset += lines.back()->logicalLength();
    }
    return lines;
}

inline uint64_t charactersOfLines(const Lines& lines)
{
    uint64_t n = 0;
    for (const auto& line : lines)
        n += line->logicalLength();
    return n;
}

// What a line shows and how it is set, independent of where it stands.
// With shownTexts, a run drawn by a string glyph (a page number, the page
// count, a note's symbol) shows the line the glyph was shaped into, in
// braces.
inline QString summaryOf(const VXLineStrike* line, bool shownTexts = false)
{
    QString s = QStringLiteral("len %1 flags %2 sec %3 slop %4 start %5 next %6 idx %7 |")
                    .arg(line->logicalLength())
                    .arg(line->layoutLineFlags(), 0, 16)
                    .arg(line->secondaryOffset())
                    .arg(line->slop(), 0, 'f', 3)
                    .arg(line->startMargin(), 0, 'f', 3)
                    .arg(line->nextStartMargin(), 0, 'f', 3)
                    .arg(line->layoutLineIndexInParagraph());
    for (const pf::Ref<VXStrike>& word : line->strikes()) {
        auto* run = dynamic_cast<const VXCGStrike*>(word.get());
        if (!run)
            continue;
        s += QStringLiteral(" [%1+%2").arg(run->logicalOffset()).arg(run->logicalLength());
        for (const VXStrikeGlyph& g : run->glyphs())
            s += QStringLiteral(" %1@%2").arg(g.glyphID).arg(g.x, 0, 'f', 3);
        if (auto* shown = shownTexts ? dynamic_cast<const VXStringGlyphGlypher*>(run->glypher()) : nullptr;
            shown && shown->strike())
            s += QStringLiteral(" {") + summaryOf(shown->strike(), true) + QStringLiteral("}");
        s += ']';
    }
    return s;
}

} // namespace providertest
