/*
 * Works on a copy of the stored setup and fills only the fields that are empty or null, so stored
 * values win over defaults derived from the sources. The note streams' options are rebuilt next
 * and the raw spine after them, because the spine reads the placements just set. The raw spine is
 * then merged into the stored one if there is one. The stored setup itself is not changed, so the
 * caller has to keep the result if generated values such as the unique ID are to last.
 */
#include "web/epub/VXEPUBSetupPreparation.h"

#include "web/epub/VXEPUBExporter.h"

#include "attributes/enums/VXNoteEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/ranges/VXQuantizing.h"

#include "pf/String.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The version the producer names.
const QString kTarsinVersion = QStringLiteral("1.0");

// Used only when the stored setup has no CSS options at all. Stored options are taken whole, so
// the binding direction and the story point setting in the sources then have no effect.
pf::Ref<VXPXCSSExportOptions> defaultCSSOptions(const VXEPUBSetupSources& sources)
{
    VXPXCSSExportOptions::Values values;
    values.documentDirection = pf::Ref<VXParagraphDirection>(sources.bindingDirection ? sources.bindingDirection
                                                                                      : VXParagraphDirection::leftToRight());
    values.exportFontFamilyNames = true;
    values.referenceFontSize = 0;
    values.exportImageFormat = pf::Ref<VXPXCSSExportImageFormatType>(VXPXCSSExportImageFormatType::cssExportImageFormatTypeWithValue(1));
    values.exportImageResolution = VXPXCSSDefaultImageResolution;
    values.placeholderTextForPageNumberReferences = QStringLiteral("[link]");
    values.expandStoryPointsInline = sources.expandStoryPointsInline;
    values.tocHeadingText = QStringLiteral("Table of Contents");
    VXStyleSetStyleArray* paragraphs = sources.styleSet ? sources.styleSet->paragraphStylesArray() : nullptr;
    const QString style = paragraphs && paragraphs->defaultStyle() ? paragraphs->defaultStyle()->styleName() : QString();
    values.tocHeadingParagraphStyle = values.tagFlowHeadingParagraphStyle = values.noteSectionHeadingParagraphStyle = style;
    return VXPXCSSExportOptions::optionsWithValues(std::move(values));
}

// Notes beside their reference become pop-ups, notes gathered at an end
// stay at that end.
VXEPUBNotePlacement* placementForNotePosition(int32_t position)
{
    // The results are the values of VXEPUBNoteExporter::Placement: position 2 goes to the end of
    // the document, 3 and 4 to the end of the unit, and positions not listed here become asides.
    switch (position) {
    case 2: return VXEPUBNotePlacement::epubNotePlacementWithValue(2);
    case 3:
    case 4: return VXEPUBNotePlacement::epubNotePlacementWithValue(1);
    default: return VXEPUBNotePlacement::epubNotePlacementWithValue(0);
    }
}

pf::Ref<VXTextLanguage> bookLanguage(const pf::AttributedString* text)
{
    // The language the text begins in, then the user's, then English.
    if (text && text->length())
        if (auto* language = pf::as<VXTextLanguage>(text->attributeAtIndex(kTextLanguageKey, 0, nullptr)))
            if (!language->isNone())
                return pf::Ref<VXTextLanguage>(language);
    if (VXTextLanguageManager* manager = VXTextLanguageManager::sharedManager())
        if (VXTextLanguage* language = manager->defaultLanguage())
            if (!language->isNone())
                return pf::Ref<VXTextLanguage>(language);
    // QLocale names look like "de_AT"; the part before the underscore, "de", is what gets looked
    // up. A language that is not registered gives null and falls through to English.
    if (VXTextLanguage* language = VXTextLanguage::registeredTextLanguageWithID(QLocale().name().section(QLatin1Char('_'), 0, 0)))
        return pf::Ref<VXTextLanguage>(language);
    return pf::Ref<VXTextLanguage>(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("en")));
}

} // namespace

QString VXEPUBPageRangeID(const pf::AttributedString* text, pf::Range range, uint64_t index)
{
    // The hit counts only when it lies before the range's end. A heading found further on belongs
    // to a later range, and taking its identity would give two spine elements the same ID.
    const uint64_t offset = nextAutotitleFromOffsetBackWards(text, range.location, false);
    if (offset != pf::NotFound && offset < pf::maxRange(range))
        if (auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr)))
            return QStringLiteral("AT-") + autotitle->uniqueIdentification();
    return QStringLiteral("PR-%1").arg(index);
}

QString VXEPUBSpineElementExcerpt(const pf::AttributedString* text, uint64_t offset, uint64_t approximateLength)
{
    const QString string = text->string();
    const qsizetype start = qsizetype(offset);
    // With "Chapter one begins", offset 0 and a length of 9 the cut falls inside "one", so the end
    // moves from 9 to 11 and the excerpt is "Chapter one". An offset past the text's end yields an
    // empty string.
    qsizetype end = std::min<qsizetype>(string.size(), start + qsizetype(approximateLength));
    // To the end of the word there.
    while (end < string.size() && string[end].isLetterOrNumber())
        ++end;
    QString excerpt;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = string[i];
        // Carriage returns and form feeds lie below 0x20, so this test has to come first; the next
        // one would drop them and the words on either side would run together.
        if (c == QLatin1Char('\r') || c == QChar(0x2028) || c == QLatin1Char('\f'))
            excerpt += QLatin1Char(' ');
        else if (c.unicode() >= 0x20 && !(c.unicode() >= 0xF400 && c.unicode() <= 0xF8FF) && c != QChar(0xFFFC))
            excerpt += c;
    }
    return excerpt.simplified();
}

pf::Ref<VXPXSpine> VXRawEPUBSpine(const pf::AttributedString* text, const VXEPUBSetup* setup)
{
    std::vector<pf::Ref<VXPXSpineElement>> elements{VXPXSpineElement::coverElement(), VXPXSpineElement::tocElement()};
    uint64_t index = 0;
    for (const pf::Range range : VXEPUBExporter::pageRangesRanges(text)) {
        elements.push_back(VXPXSpineElement::pageRangeElement(VXEPUBPageRangeID(text, range, index), index,
                                                              VXEPUBSpineElementExcerpt(text, range.location, std::min<uint64_t>(range.length, 20))));
        ++index;
    }
    // Reads the options in the setup, not the streams, so these must already match the document
    // when this is called.
    for (const VXPXNoteStreamOptionsPair& pair : setup->noteStreamOptionsPairs)
        if (pair.options->placementValue() == 2)
            elements.push_back(VXPXSpineElement::endnotesUnit(pair.streamIdentification, pair.options->noteSectionHeading()));
    return VXPXSpine::spineWithElements(std::move(elements));
}

pf::Ref<VXEPUBSetup> VXPreparedEPUBSetup(const VXEPUBSetupSources& sources)
{
    pf::Ref<VXEPUBSetup> setup = sources.stored ? sources.stored->copySetup() : pf::make<VXEPUBSetup>();
    if (setup->documentTitle.isEmpty())
        setup->documentTitle = sources.documentFilePath.isEmpty() ? QStringLiteral("Untitled Book")
                                                                  : QFileInfo(sources.documentFilePath).completeBaseName();
    if (setup->author.isEmpty())
        setup->author = sources.author;
    if (setup->category.isEmpty())
        setup->category = sources.category;
    // An ID already stored is kept, so later exports from that setup identify the same book.
    if (setup->uniqueID.isEmpty())
        setup->uniqueID = VXEPUBSetup::generateUniqueID();
    if (!setup->language)
        setup->language = bookLanguage(sources.documentText);
    if (!setup->cssExportOptions)
        setup->cssExportOptions = defaultCSSOptions(sources);

    // Collected apart from the setup because optionsForStream still has to find the old pairs
    // during the loop. Only streams in the document get a pair, so options of deleted streams drop
    // out, and with no container the list ends up empty.
    std::vector<VXPXNoteStreamOptionsPair> pairs;
    if (sources.noteStreamContainer && sources.noteStreamContainer->streams())
        for (const auto& object : *sources.noteStreamContainer->streams())
            if (auto* stream = pf::as<VXNoteStream>(object.get())) {
                const VXPXNoteStreamOptions* kept = setup->optionsForStream(stream->identification());
                // Kept options take over the stream's current name, so a rename in the document
                // carries through; a new stream gets its placement from its note position.
                pairs.push_back({stream->identification(),
                                 kept ? kept->streamOptionsBySettingStreamName(stream->name())
                                      : VXPXNoteStreamOptions::noteStreamOptions(stream->name(), stream->name(),
                                                                                 placementForNotePosition(stream->notePosition()))});
            }
    setup->noteStreamOptionsPairs = std::move(pairs);

    pf::Ref<VXPXSpine> raw = VXRawEPUBSpine(sources.documentText, setup.get());
    setup->spine = setup->spine ? setup->spine->spineByUpdatingWithSpine(raw.get()) : raw;
    setup->producer = QStringLiteral("Tarsin ") + kTarsinVersion;
    return setup;
}
