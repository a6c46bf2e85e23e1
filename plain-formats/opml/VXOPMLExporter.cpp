/*
 * Writes a document's headings as nested outlines, with the text between them as notes when
 * content is wanted. The headings are first collected as a flat list in text order, from numbered
 * headings or, if there are none, from paragraph styles. That list then drives the output buffer,
 * which does the nesting from the levels alone. Notes, and the titles of styled headings, pass
 * through the plain text exporter, so both follow the same settings for tracked changes, notes and
 * links. Offsets count characters of the document text, and its last character is left out
 * throughout.
 */
#include "plain-formats/opml/VXOPMLExporter.h"

#include "plain-formats/plaintext/VXPlainTextExporter.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/styles/VXStyle.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXTextView.h"

#include <QRegularExpression>

#include <algorithm>

pf::Ref<VXOPMLExporter> VXOPMLExporter::initWithDocumentTitle(const QString& title, const pf::AttributedString* documentText,
                                                              VXAutotitleConfiguration* autotitleConfiguration,
                                                              VXTrackChangesDisplayMode* trackChangesDisplayMode,
                                                              VXNoteStreamContainer* noteStreamContainer,
                                                              VXTextVariableProvider* variableProvider, bool exportContent,
                                                              bool includeURLWithHyperlinks, bool expandStoryPointsInline)
{
    auto exporter = pf::make<VXOPMLExporter>();
    exporter->documentTitle_ = title;
    // The const_cast is there only because the reference holds a non-const object; the text is
    // just read here.
    exporter->documentText_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(documentText));
    exporter->autotitleConfiguration_ = pf::Ref<VXAutotitleConfiguration>(autotitleConfiguration);
    exporter->trackChangesDisplayMode_ = pf::Ref<VXTrackChangesDisplayMode>(trackChangesDisplayMode);
    exporter->noteStreamContainer_ = pf::Ref<VXNoteStreamContainer>(noteStreamContainer);
    // Kept as a bare pointer, so the provider must outlive each call that extracts text.
    exporter->variableProvider_ = variableProvider;
    exporter->exportContent_ = exportContent;
    // Without content the link setting is dropped, which also affects styled titles, since they
    // are extracted with the same flag.
    exporter->includeURLWithHyperlinks_ = exportContent && includeURLWithHyperlinks;
    exporter->expandStoryPointsInline_ = expandStoryPointsInline;
    return exporter;
}

QString VXOPMLExporter::extractPlainTextContentFromLength(uint64_t start, uint64_t length) const
{
    pf::Ref<pf::AttributedString> part = documentText_->attributedSubstringFromRange(pf::makeRange(start, length));
    pf::Ref<VXPlainTextExporter> plain = VXPlainTextExporter::initWithDocumentString(
        part.get(), autotitleConfiguration_.get(), trackChangesDisplayMode_.get(), noteStreamContainer_.get(), true,
        includeURLWithHyperlinks_, expandStoryPointsInline_);
    const QByteArray data = plain->producePlainText(variableProvider_, nullptr, 0, 1, false);
    // The first two bytes are skipped and the rest is read as 16-bit units: 12 bytes give (12 - 2)
    // / 2 = 5 characters.
    QString text = QString(reinterpret_cast<const QChar*>(data.constData() + 2), (data.size() - 2) / 2);
    // The different break characters become one kind, replaced one for one, so the length stays
    // the same and a note has a single line separator to escape.
    for (char16_t c : {u'\r', u'\uF501', u'\u000C', u'\uF502', u'\u2028'})
        text.replace(QChar(c), QChar(u'\n'));
    text.replace(QChar(u'\t'), QChar(u' '));
    return text;
}

std::vector<VXOPMLExporter::Heading> VXOPMLExporter::structureHeadings(VXOperationProgressNotifier* progress) const
{
    std::vector<Heading> headings;
    const pf::AttributedString* text = documentText_.get();
    // Index of the last character, used as an exclusive end: a length of 10 gives 9. On empty text
    // the unsigned subtraction would wrap round, so callers must check the length first.
    const uint64_t end = text->length() - 1;
    const QString characters = text->string();
    uint64_t position = 0;
    while (position < end) {
        // Jumping from marker to marker spares reading the attributes of every character. The
        // marker alone proves nothing; the attribute at its place decides below.
        const qsizetype found = characters.indexOf(QChar(0xF6FD), qsizetype(position));
        if (found < 0 || uint64_t(found) >= end)
            break;
        const uint64_t at = uint64_t(found);
        const pf::Range range = getAutotitleRangeAtOffset(text, at);
        // If the range found does not contain the marker, the heading is taken to be the marker
        // character alone.
        const uint64_t after = locationInRange(at, range) ? maxRange(range) : at + 1;
        auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, at, nullptr));
        VXAutotitleStream* stream = autotitle && autotitleConfiguration_
                                        ? autotitleConfiguration_->streamWithIdentification(autotitle->streamIdentification())
                                        : nullptr;
        if (stream && stream->isStructure()) {
            QString title = autotitle->attributedTitle() ? autotitle->attributedTitle()->string() : QString();
            // The title may carry its own end-of-text character, which XML 1.0 does not allow in a
            // file.
            if (title.endsWith(QChar(0x0003)))
                title.chop(1);
            headings.push_back({at, after, title, stream->level()});
        }
        // Moves on by at least one character even if the range is empty, so the loop always ends.
        // Headings of other streams are passed over in the same way.
        position = std::max(after, at + 1);
        if (progress && end > 0)
            progress->updatePhaseProgress(double(position) / double(end) * 100.0);
    }
    return headings;
}

std::vector<VXOPMLExporter::Heading> VXOPMLExporter::styledHeadings() const
{
    // A document read from another format has its headings as paragraphs
    // of the heading styles ("Heading 1" to "Heading 9"), not numbered
    // headings; they are its outline.
    static const QRegularExpression headingStyle(QStringLiteral("^heading ?([1-9])$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // The level comes from the digit in the style name: "Heading 3" and "heading3" both give 3 - 1
    // = 2. "Heading 10" does not match, as a single digit must end the name.
    std::vector<Heading> headings;
    const pf::AttributedString* text = documentText_.get();
    const uint64_t end = text->length() - 1;
    for (uint64_t start = 0; start < end;) {
        const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text), start, false);
        // A paragraph range that did not reach past start would otherwise hold the loop in place.
        const uint64_t next = std::max(maxRange(paragraph), start + 1);
        auto* style = pf::as<VXStyle>(text->attributeAtIndex(xml_paragraph_style, start, nullptr));
        const QRegularExpressionMatch match = style ? headingStyle.match(style->styleName()) : QRegularExpressionMatch();
        if (match.hasMatch()) {
            QString title = extractPlainTextContentFromLength(start, std::min(next, end) - start).trimmed();
            title.replace(QChar(u'\n'), QChar(u' '));
            // A heading paragraph with nothing but white space makes no outline. It stays part of
            // the text under the heading before it.
            if (!title.isEmpty())
                headings.push_back({start, std::min(next, end), title, match.captured(1).toLongLong() - 1});
        }
        start = next;
    }
    return headings;
}

QByteArray VXOPMLExporter::produceOpmlWithProgressIndicator(VXOperationProgressNotifier* progress)
{
    if (progress)
        progress->phaseDidStart(QStringLiteral("Writing OPML..."));
    output_->startWithDocumentTitle(documentTitle_);
    const pf::AttributedString* text = documentText_.get();
    // A text of one character or none still gives a complete file, with an empty body. This check
    // is also what lets both heading searches subtract one from the length.
    if (text && text->length() > 1) {
        const uint64_t end = text->length() - 1;
        std::vector<Heading> headings = structureHeadings(progress);
        if (headings.empty())
            headings = styledHeadings();
        for (size_t i = 0; i < headings.size(); ++i) {
            const Heading& heading = headings[i];
            output_->addOutlineWithTitleLevel(heading.title, heading.level);
            // The text under a heading runs to the start of the next heading of whatever level, so
            // a parent's note does not repeat its children's text. With headings starting at 0 and
            // 40 and the first one's after at 12, its note covers 12 up to 40.
            const uint64_t contentEnd = i + 1 < headings.size() ? headings[i + 1].start : end;
            if (exportContent_ && contentEnd > heading.after) {
                const QString note = extractPlainTextContentFromLength(heading.after, contentEnd - heading.after);
                // The note has to follow its own outline at once: the buffer accepts it only while
                // that element's tag is still open, and the next outline closes it.
                if (!note.isEmpty())
                    output_->addOutlineNote(note);
            }
        }
    }
    // Closes the outlines still open, so it must come before the data is taken.
    output_->finish();
    if (progress)
        progress->phaseDidFinish();
    return output_->produceData();
}
