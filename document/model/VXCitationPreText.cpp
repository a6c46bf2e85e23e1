/*
 * Extracts the plain text that leads up to an offset, to show what a citation follows. The entry
 * function picks the part of the paragraph before the offset, or the previous paragraph when the
 * offset starts one, and copies that stretch out. PreTextPlainWriter then walks its attribute
 * runs, writing objects through writeObjectRun and other characters through writeCharacter, and
 * calls itself for texts nested in cells, links and citations. Notes are collected on the way and
 * written afterwards, so writeNotes must follow writeText. The result is finally cut to its last
 * units.
 */
#include "document/model/VXCitationPreText.h"

#include "document/flow/VXTextVariableProvider.h"

#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "attributes/interface/VXLocalization.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/Array.h"
#include "pf/String.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace {

// Placeholders whose run stands for an object.
constexpr char16_t kPreTextStringGlyph = 0xF700;
// Characters that stand for something else in plain text.
constexpr char16_t kPreTextNoBreakSpace = 0xF504;

// The plain text of a stretch of a document text, written as the plain-text
// export writes it without list symbols and link addresses: objects give
// the text they show, paragraph breaks become line feeds (line separators in
// cells, whose tabs and breaks separate cells and rows), and notes become
// numbered marks whose texts follow the whole stretch. Autotitles and
// cross-references show nothing here: their texts exist only once layout
// numbered and resolved them.
class PreTextPlainWriter {
public:
    PreTextPlainWriter(VXNoteStreamContainer* noteStreams, bool expandStoryPointsInline)
        : noteStreams_(noteStreams), expandStoryPointsInline_(expandStoryPointsInline)
    {
        // One list for each note stream, in container order. Without streams there are no lists,
        // and addNote then drops the notes it is given.
        if (noteStreams_ && noteStreams_->streams())
            notes_.resize(noteStreams_->streams()->count());
    }

    void writeText(const pf::AttributedString* text, VXTextVariableProvider* provider, bool insideTable, bool truncate)
    {
        if (!text)
            return;
        // truncate leaves off the last unit, as is done for cells, note texts and rendered
        // citations. The length test keeps the unsigned subtraction from wrapping on an empty
        // text.
        const uint64_t length = truncate && text->length() > 0 ? text->length() - 1 : text->length();
        const QString paragraphBreak = insideTable ? QString(QChar(0x2028)) : QStringLiteral("\n");
        const QChar tab = insideTable ? QChar(u' ') : QChar(u'\t');
        uint64_t offset = 0;
        while (offset < length) {
            pf::Range run;
            // The run starts at offset and is clipped to the part to be written. Only its first
            // character is tested for an object, which relies on a placeholder's attribute
            // starting a run of its own.
            pf::Dictionary* attributes =
                text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, length - offset));
            const uint64_t extent = writeObjectRun(text, offset, run, attributes, insideTable, paragraphBreak);
            if (extent > 0) {
                // An object's range is looked up in the whole text and may pass the truncated end:
                // with length 10, offset 8 and extent 5, the step is cut to 2.
                offset += std::min(extent, length - offset);
                continue;
            }
            for (uint64_t at = run.location; at < pf::maxRange(run); ++at)
                writeCharacter(text->characterAtIndex(at).unicode(), attributes, provider, tab, paragraphBreak);
            offset = pf::maxRange(run);
        }
    }

    // The notes met, stream by stream, after the text that holds them.
    void writeNotes(VXTextVariableProvider* provider)
    {
        bool any = false;
        for (const auto& stream : notes_)
            any = any || !stream.empty();
        // With no notes the text gets no extra line feed.
        if (!any)
            return;
        out_ += u'\n';
        // Sizes are read afresh on each round because writing a note text can add further notes;
        // those of the current or a later stream are still reached.
        for (size_t stream = 0; stream < notes_.size(); ++stream)
            for (size_t number = 0; number < notes_[stream].size(); ++number) {
                out_ += noteMark(stream, number);
                // The note's last unit is left off, since the line feed below ends it.
                writeText(notes_[stream][number]->text(), provider, false, true);
                out_ += u'\n';
            }
    }

    const QString& text() const { return out_; }

private:
    static QString noteMark(size_t stream, size_t number)
    {
        // The number of stars tells the stream and the figure counts from one: stream 0, number 0
        // gives *1*, and stream 1, number 2 gives **3**.
        const QString stars(qsizetype(stream + 1), QChar(u'*'));
        return stars + QString::number(number + 1) + stars;
    }

    // Writes the object a run's placeholder stands for and answers how far it
    // reaches; 0 when the run is copied as characters.
    uint64_t writeObjectRun(const pf::AttributedString* text, uint64_t offset, pf::Range run,
                            pf::Dictionary* attributes, bool insideTable, const QString& paragraphBreak)
    {
        const char16_t first = text->characterAtIndex(offset).unicode();
        auto object = [&](const QString& key) { return attributes ? attributes->objectForKey(key) : nullptr; };
        // A placeholder whose object is missing or of another type mostly answers 0, so the caller
        // copies the run through writeCharacter. Story points and string glyphs are consumed in
        // either case.
        switch (first) {
        case VXNoteCharacter:
            if (auto* note = pf::as<VXNote>(object(kInlineNoteKey))) {
                addNote(note);
                return 1;
            }
            return 0;
        case VXAutotitleCharacter:
            if (pf::Object* autotitle = object(kInlineAutotitleKey)) {
                // Steps over the neighbouring placeholders that carry the very same autotitle
                // object and writes nothing; a different autotitle right behind it ends the range.
                uint64_t end = offset + 1;
                while (end < text->length() && text->characterAtIndex(end).unicode() == VXAutotitleCharacter &&
                       text->attributeAtIndex(kInlineAutotitleKey, end, nullptr) == autotitle)
                    ++end;
                return end - offset;
            }
            return 0;
        case VXReferenceCharacter:
            // The range can begin before offset, so only the rest counts: a range from 20 to 26
            // met at 22 gives 4. Taking at least offset + 1 keeps the answer above 0, which would
            // mean that the run is to be copied as characters.
            if (object(kInlineReferenceKey))
                return std::max<uint64_t>(pf::maxRange(getReferenceRangeAtOffset(text, offset)), offset + 1) - offset;
            return 0;
        case VXCitationCharacter:
            if (auto* citation = pf::as<VXExternalCitation>(object(kInlineExternalCitationKey))) {
                pf::Ref<pf::AttributedString> rendered = citation->renderAsFinal() ? citation->renderedString() : nullptr;
                // The last unit is left off when writing, so a rendering of fewer than two units
                // would show nothing. The temporary citation in braces is written instead, as it
                // is for a citation not rendered as final.
                if (rendered && rendered->length() >= 2)
                    writeText(rendered.get(), nullptr, insideTable, true);
                else
                    out_ += QStringLiteral("{") + (citation->tempCitation() ? citation->tempCitation()->string() : QString()) +
                            QStringLiteral("}");
                return std::max<uint64_t>(pf::maxRange(getCitationRangeAtOffset(text, offset)), offset + 1) - offset;
            }
            return 0;
        case VXHyperlinkCharacter:
            if (auto* link = pf::as<VXHyperlink>(object(kHyperlinkKey))) {
                // The display text is written whole, and the null provider means that custom
                // variables in it leave no text.
                writeText(link->displayText(), nullptr, insideTable, false);
                return run.length;
            }
            return 0;
        case VXStoryPointCharacter: {
            auto* pair = pf::as<VXStoryPointAndMarkerPair>(object(kInlineStoryPointKey));
            // The name appears only on request, but the placeholder's range is skipped either way.
            if (pair && pair->storyPoint() && expandStoryPointsInline_)
                out_ += pair->storyPoint()->name();
            return std::max<uint64_t>(pf::maxRange(getStoryPointRangeAtOffset(text, offset)), offset + 1) - offset;
        }
        case VXLiveLocatorCharacter:
            if (auto* locator = pf::as<VXLiveLocator>(object(xml_live_locator))) {
                out_ += locator->displayText();
                return std::max<uint64_t>(pf::maxRange(getLiveLocatorRangeAtOffset(text, offset)), offset + 1) - offset;
            }
            return 0;
        case VXTableFormulaCharacter:
            if (auto* formula = pf::as<VXTableFormula>(object(xml_table_formula))) {
                out_ += formula->renderedValue();
                return std::max<uint64_t>(pf::maxRange(rangeOfTableFormulaAtOffset(text, offset)), offset + 1) - offset;
            }
            return 0;
        case kPreTextStringGlyph:
            if (auto* glyph = pf::as<pf::String>(object(kInlineStringGlyphKey)))
                out_ += glyph->value();
            // The glyph text is written once for the run, however long it is; without a glyph
            // object the run leaves nothing.
            return run.length;
        case VXTableRowGroupCharacter:
            if (object(kInlineTableRowGroupKey)) {
                const std::vector<pf::Ref<pf::Object>> rowGroups = tableRowsAtOffset(text, offset);
                for (const pf::Ref<pf::Object>& rowGroup : rowGroups)
                    if (auto* group = pf::as<VXNewTableRowGroup>(rowGroup))
                        writeTableRowGroup(group, paragraphBreak);
                // Each row group takes one unit of the text, so their count is the distance
                // covered. An empty answer still advances by one.
                return std::max<uint64_t>(rowGroups.size(), 1);
            }
            return 0;
        default:
            return 0;
        }
    }

    void writeCharacter(char16_t c, pf::Dictionary* attributes, VXTextVariableProvider* provider, QChar tab,
                        const QString& paragraphBreak)
    {
        // Custom variables are numbered downwards from the highest code:
        // VXFirstCustomVariableCharacter gives index 0 and the code three below it gives 3.
        // Without a provider the character is dropped.
        if (c >= VXLastCustomVariableCharacter && c <= VXFirstCustomVariableCharacter) {
            if (provider)
                out_ += provider->getVariableStringWithIndex(VXFirstCustomVariableCharacter - c);
            return;
        }
        switch (c) {
        case VXDateCharacter:
            writeDate(attributes ? pf::as<VXInlineDate>(attributes->objectForKey(kInlineDateKey)) : nullptr, provider);
            return;
        // Marks with no text of their own; dropping them keeps their placeholder codes out of the
        // result.
        case VXBookmarkCharacter:
        case VXIndexMarkCharacter:
        case VXStoryPointCharacter:
            return;
        case u'\t':
            out_ += tab;
            return;
        case u'\r':
        case VXColumnBreakCharacter:
            out_ += paragraphBreak;
            return;
        case VXDirectionBreakingSpaceCharacter:
            out_ += u' ';
            return;
        case VXPageStyleBreakCharacter:
            out_ += u'\f';
            return;
        case kPreTextNoBreakSpace:
            out_ += QChar(0x00A0);
            return;
        default:
            out_ += QChar(c);
        }
    }

    void writeDate(const VXInlineDate* date, VXTextVariableProvider* provider)
    {
        if (!date)
            return;
        QDateTime when;
        // Type 0 shows the current time, 1 the creation date and 2 the opening date. Without a
        // provider, as in cells and links, all types use the current time.
        if (date->dateType() == 0 || !provider)
            when = QDateTime::currentDateTime();
        else if (date->dateType() == 1)
            when = provider->creationDate();
        else if (date->dateType() == 2)
            when = provider->openingDate();
        else
            return;
        out_ += date->getStringForDate(when);
    }

    // Cells left to right with tabs between them, each row closed by a
    // paragraph break; a cell spanning several grid points is written once.
    void writeTableRowGroup(const VXNewTableRowGroup* group, const QString& paragraphBreak)
    {
        const VXGridSize size = group->gridSize();
        // Kept across all rows of the group, so a cell that spans several rows is written in its
        // first row only; later rows keep its place empty.
        std::vector<const VXNewTableCell*> written;
        for (int64_t y = 0; y < size.height; ++y) {
            int64_t x = 0;
            while (x < size.width) {
                const VXNewTableCell* cell = group->cellAtGridPoint(VXGridPointMake(x, y));
                if (cell && std::find(written.begin(), written.end(), cell) == written.end()) {
                    written.push_back(cell);
                    writeText(cell->contents(), nullptr, true, true);
                }
                // Jumps over the full width of the cell, and by at least 1 so that the loop ends.
                // In a row of width 3 with a cell two wide and a cell one wide, x goes 0, 2, 3 and
                // one tab is written.
                x += cell ? std::max<int64_t>(cell->gridRect().size.width, 1) : 1;
                if (x < size.width)
                    out_ += u'\t';
            }
            // This is the break of the enclosing text, so rows of a table nested in a cell end in
            // line separators.
            out_ += paragraphBreak;
        }
    }

    void addNote(VXNote* note)
    {
        if (!noteStreams_)
            return;
        pf::Ref<VXNoteStream> stream = note->stream();
        const uint64_t index = noteStreams_->streams() ? noteStreams_->streams()->indexOfObject(stream.get()) : pf::NotFound;
        // One test covers both a stream outside the container and an index beyond the lists made
        // in the constructor. Such a note leaves neither a mark nor a text.
        if (index >= notes_.size())
            return;
        // Added before its mark is written, so size() - 1 is this note's own number.
        notes_[index].push_back(pf::Ref<VXNote>(note));
        out_ += noteMark(index, notes_[index].size() - 1);
    }

    // Borrowed, so the container must outlive the writer.
    VXNoteStreamContainer* noteStreams_;
    bool expandStoryPointsInline_;
    std::vector<std::vector<pf::Ref<VXNote>>> notes_;
    QString out_;
};

// The last units of the text; one fewer where the cut would split a
// surrogate pair.
QString preTextTail(const QString& plain)
{
    const qsizetype limit = qsizetype(VXCitationPreTextMaximumLength);
    if (plain.size() <= limit)
        return plain;
    qsizetype start = plain.size() - limit;
    // With five units too many the cut falls at unit 5; if that is the second half of a pair, the
    // text starts at unit 6 instead.
    if (plain.at(start).isLowSurrogate())
        ++start;
    return plain.mid(start);
}

} // namespace

std::optional<QString> extractPreTextAtOffsetVariableProviderAutotitleConfigurationNoteStreamContainertReferenceResolverExpandStoryPointsInline(
    const pf::AttributedString* text, uint64_t offset, VXTextVariableProvider* variableProvider,
    [[maybe_unused]] const VXAutotitleConfiguration* autotitleConfiguration, VXNoteStreamContainer* noteStreamContainer,
    [[maybe_unused]] VXXRefMap* referenceResolver, bool expandStoryPointsInline)
{
    // An offset equal to the length is allowed and stands for a citation at the very end. No value
    // means unusable input, whereas having nothing in front gives the localized phrase below.
    if (!text || offset > text->length())
        return std::nullopt;
    const VXTextView view(*text);
    const pf::Range paragraph = extendRangeToParagraphBounderiesIncludeEOT(view, pf::makeRange(offset, 0), true);
    pf::Range stretch;
    if (paragraph.location < offset) {
        // Covers the paragraph only up to the offset: a paragraph starting at 40 with the offset
        // at 52 gives 12 units.
        stretch = pf::makeRange(paragraph.location, offset - paragraph.location);
    } else if (paragraph.location == 0) {
        return VXLocalizedString(VXCitationAtBeginningOfTextPreText);
    } else {
        // The citation starts its paragraph: the paragraph before it, without
        // its break, tells what it follows.
        const pf::Range previous = extendRangeToParagraphBounderiesIncludeEOT(view, pf::makeRange(paragraph.location - 1, 0), true);
        // Unit paragraph.location - 1 is the break of the previous paragraph. If the citation's
        // paragraph starts at 40 and the previous one at 25, the stretch is 14 units, 25 to 38.
        stretch = pf::makeRange(previous.location, paragraph.location - 1 - previous.location);
    }
    // Reached when the previous paragraph holds nothing but its break; the search goes no further
    // back.
    if (stretch.length == 0)
        return VXLocalizedString(VXCitationAtBeginningOfTextPreText);

    PreTextPlainWriter writer(noteStreamContainer, expandStoryPointsInline);
    // Working on a copy of the stretch keeps the object range lookups from reaching past the
    // offset.
    pf::Ref<pf::AttributedString> part = text->attributedSubstringFromRange(stretch);
    writer.writeText(part.get(), variableProvider, false, false);
    writer.writeNotes(variableProvider);
    // The limit applies after the notes are appended, so long note texts take up room that the
    // paragraph would otherwise have.
    return preTextTail(writer.text());
}
