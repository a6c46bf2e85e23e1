/*
 * Turns a styled document string into plain text, writing list symbols, headings, citations, dates
 * and tables as characters. producePlainTextBuffer runs processString over the main text and then
 * writeNotes. processString walks the attribute runs and offers each to writeInlineObject first,
 * then to copyRun if that declines. Objects with text of their own, such as table cells, come back
 * into processString with a fresh Pass on the same buffer. Notes met on the way are gathered in
 * notes_, so they are written last. The reference resolver and page map are optional and must be
 * set before the text is produced.
 */
#include "plain-formats/plaintext/VXPlainTextExporter.h"

#include "document/flow/VXPageMap.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "foundation/logging/VXLog.h"
#include "layout/lines/VXListStatus.h"
#include "layout/lines/VXListSymbol.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/styles/list/VXListStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableFormula.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "unicode/database/VXUDB.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QDateTime>

#include <algorithm>
#include <mutex>
#include <set>

namespace {

constexpr int kPlainTextListLevelCount = 9;

// The registration runs once even when several threads export. plainTextDefaultParagraphBreak
// calls this before it reads the key, so that "lf" stands in when the user has chosen nothing.
void registerParagraphBreakDefault()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys({{kPlainTextDefaultParagraphBreakKey, pf::String::make(QStringLiteral("lf"))}})
                .get());
    });
}

// Reading and storing the options both pass through here, so the fallbacks are in place before
// either touches the keys: UTF-8, behaviour 2, which puts "?" for a character an 8-bit set lacks,
// and notes switched on.
void registerExportOptionDefaults()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys({{kDefaultExportEncodingKey, pf::Number::withInteger(VXEncodingUTF8)},
                                            {kDefaultExportNoMappingBehaviourKey, pf::Number::withInteger(2)},
                                            {kDefaultPlainTextExportNotesKey, pf::Number::withBool(true)}})
                .get());
    });
}

} // namespace

VXPlainTextExportOptions VXPlainTextExportOptions::fromUserDefaults()
{
    registerExportOptionDefaults();
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    VXPlainTextExportOptions options;
    options.encoding = int32_t(defaults->integerForKey(kDefaultExportEncodingKey));
    options.noMappingBehaviour = int32_t(defaults->integerForKey(kDefaultExportNoMappingBehaviourKey));
    options.exportNotes = defaults->boolForKey(kDefaultPlainTextExportNotesKey);
    return options;
}

void VXPlainTextExportOptions::storeInUserDefaults() const
{
    registerExportOptionDefaults();
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->setIntegerForKey(encoding, kDefaultExportEncodingKey);
    defaults->setIntegerForKey(noMappingBehaviour, kDefaultExportNoMappingBehaviourKey);
    defaults->setBoolForKey(exportNotes, kDefaultPlainTextExportNotesKey);
}

// What one pass over a string keeps as it goes.
struct VXPlainTextExporter::Pass {
    const pf::AttributedString* text = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXAutotitleMap* autotitleMap = nullptr;
    VXPlainTextBuffer* buffer = nullptr;
    bool insideTable = false;
    char16_t tabReplacement = 0x0009;
    int32_t breakType = VXPlainTextBreakLF;
    bool rtl = false;
    // Starts true so that the first run of a text gets its direction and list prefix.
    bool paragraphStart = true;
    // True while the current paragraph carries a list prefix; copyRun then stops at a break inside
    // a run.
    bool listSymbolWritten = false;
    // One past the last character to write. It is one less than the text's length when the last
    // character is cut off.
    uint64_t end = 0;
    pf::Ref<VXListStatus> listStatus = VXListStatus::create();

    void add(const QString& s) const { buffer->addStringIsRTL(s, rtl); }
};

pf::Ref<VXPlainTextExporter> VXPlainTextExporter::initWithDocumentString(
    const pf::AttributedString* documentString, VXAutotitleConfiguration* autotitleConfiguration,
    VXTrackChangesDisplayMode* trackChangesDisplayMode, VXNoteStreamContainer* noteStreamContainer,
    bool doListAttributes, bool includeURLWithHyperlinks, bool expandStoryPointsInline)
{
    auto exporter = pf::make<VXPlainTextExporter>();
    // The cast is needed to hold the text in a Ref; processString takes it as const again. copyRun
    // compares against this pointer to tell the main text from the text of notes, cells and
    // objects.
    exporter->documentString_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(documentString));
    exporter->autotitleConfiguration_ = pf::Ref<VXAutotitleConfiguration>(autotitleConfiguration);
    exporter->trackChangesDisplayMode_ = pf::Ref<VXTrackChangesDisplayMode>(trackChangesDisplayMode);
    exporter->noteStreamContainer_ = pf::Ref<VXNoteStreamContainer>(noteStreamContainer);
    exporter->doListAttributes_ = doListAttributes;
    exporter->includeURLWithHyperlinks_ = includeURLWithHyperlinks;
    exporter->expandStoryPointsInline_ = expandStoryPointsInline;
    exporter->defaultParagraphBreakType_ = plainTextDefaultParagraphBreak();
    // One list per note stream, in the container's order, which lets addNote use a stream's index
    // as its index here. Without a container there are no lists and writeNotes adds nothing.
    if (noteStreamContainer && noteStreamContainer->streams())
        exporter->notes_.resize(noteStreamContainer->streams()->count());
    return exporter;
}

QString VXPlainTextExporter::stringFromPlainTextBufferParagraphBreakType(int32_t type)
{
    switch (type) {
    case VXPlainTextBreakLineSeparator: return QStringLiteral("ls");
    case VXPlainTextBreakCR: return QStringLiteral("cr");
    case VXPlainTextBreakLF: return QStringLiteral("lf");
    case VXPlainTextBreakCRLF: return QStringLiteral("crlf");
    default:
        VXLog_imp(1, "%s can't match paragraph break type (%u)", "stringFromPlainTextBufferParagraphBreakType", unsigned(type));
        return QStringLiteral("lf");
    }
}

int32_t VXPlainTextExporter::plainTextBufferParagraphBreakTypeFromString(const QString& name)
{
    // An empty name gives LF quietly, while an unknown one gives LF and a log entry.
    if (name.isEmpty())
        return VXPlainTextBreakLF;
    // The bound 3 is the last break type, so a new type has to raise it as well as extend the
    // switch above. "crlf" fails to match 0, 1 and 2 and returns 3.
    for (int32_t type = 0; type <= 3; ++type)
        if (name == stringFromPlainTextBufferParagraphBreakType(type))
            return type;
    VXLog_imp(1, "%s can't match string to paragraph break type (%@)", "plainTextBufferParagraphBreakTypeFromString", name);
    return VXPlainTextBreakLF;
}

int32_t VXPlainTextExporter::plainTextDefaultParagraphBreak()
{
    registerParagraphBreakDefault();
    return plainTextBufferParagraphBreakTypeFromString(pf::UserDefaults::standard()->stringForKey(kPlainTextDefaultParagraphBreakKey));
}

QByteArray VXPlainTextExporter::producePlainText(VXTextVariableProvider* variableProvider,
                                                 VXOperationProgressNotifier* progress, int32_t encoding,
                                                 int32_t noMappingBehaviour, bool truncateLastCharacter)
{
    if (progress)
        progress->phaseDidStart(QStringLiteral("Writing Plain Text..."));
    pf::Ref<VXPlainTextBuffer> buffer = producePlainTextBuffer(variableProvider, progress, truncateLastCharacter);
    // Encoding happens before the phase is reported as finished, so the bytes exist by then.
    QByteArray data = buffer->getDataForEncodingNoMappingBehaviour(encoding, noMappingBehaviour);
    if (progress)
        progress->phaseDidFinish();
    return data;
}

pf::Ref<VXPlainTextBuffer> VXPlainTextExporter::producePlainTextBuffer(VXTextVariableProvider* variableProvider,
                                                                      VXOperationProgressNotifier* progress,
                                                                      bool truncateLastCharacter)
{
    pf::Ref<VXPlainTextBuffer> buffer = VXPlainTextBuffer::create();
    pf::Ref<VXAutotitleMap> map = VXAutotitleMap::create();
    // One map serves the whole main text in reading order. It gets its configuration and change
    // display before its pointers are reset and the pass begins.
    map->setAutotitleConfiguration(autotitleConfiguration_.get());
    map->setTrackChangesDisplayMode(trackChangesDisplayMode_.get());
    map->resetPointers();
    processString(documentString_.get(), variableProvider, map.get(), buffer.get(), progress, false, false, false,
                  truncateLastCharacter);
    writeNotes(buffer.get(), variableProvider);
    return buffer;
}

QString VXPlainTextExporter::convertTarsinStringToPlainString(const pf::AttributedString* text,
                                                              VXTextVariableProvider* variableProvider,
                                                              VXAutotitleConfiguration* autotitleConfiguration,
                                                              VXTrackChangesDisplayMode* trackChangesDisplayMode,
                                                              VXNoteStreamContainer* noteStreamContainer,
                                                              bool expandStoryPointsInline)
{
    pf::Ref<VXPlainTextExporter> exporter = initWithDocumentString(
        text, autotitleConfiguration, trackChangesDisplayMode, noteStreamContainer, false, false, expandStoryPointsInline);
    // Without list prefixes, link addresses or progress, and with the last character kept. Notes
    // are still appended when a container is given.
    return exporter->producePlainTextBuffer(variableProvider, nullptr, false)->getString();
}

void VXPlainTextExporter::processString(const pf::AttributedString* text, VXTextVariableProvider* variableProvider,
                                        VXAutotitleMap* autotitleMap, VXPlainTextBuffer* buffer,
                                        VXOperationProgressNotifier* progress, bool isInline, bool containingIsRTL,
                                        bool insideTable, bool truncateLastCharacter)
{
    if (!text)
        return;
    Pass pass;
    pass.text = text;
    pass.variableProvider = variableProvider;
    pass.autotitleMap = autotitleMap;
    pass.buffer = buffer;
    pass.insideTable = insideTable;
    // Within a cell, tabs become spaces and breaks become line separators, so that the tabs and
    // breaks written by writeTableRowGroup remain the marks of columns and rows.
    pass.tabReplacement = insideTable ? u' ' : u'\t';
    pass.breakType = insideTable ? int32_t(VXPlainTextBreakLineSeparator) : defaultParagraphBreakType_;
    // Inline text keeps this direction throughout; other text replaces it at each paragraph start,
    // in writeListPrefix.
    pass.rtl = containingIsRTL;
    pass.end = text->length();
    if (truncateLastCharacter && pass.end > 0)
        --pass.end;
    pass.listStatus->resetStatus();

    uint64_t offset = 0;
    uint64_t runs = 0;
    while (offset < pass.end) {
        pf::Range run;
        pf::Dictionary* attributes =
            text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, pf::makeRange(offset, pass.end - offset));
        // The run is cut at the end of the pass and is at least one character long. With offset
        // 10, a run reaching 40 and an end of 25, its length is 15.
        run = pf::makeRange(offset, std::max<uint64_t>(1, std::min(maxRange(run), pass.end) - offset));
        // Inline text continues a paragraph that has already begun, so it gets no prefix of its
        // own.
        if (pass.paragraphStart && !isInline) {
            writeListPrefix(pass, attributes);
            pass.paragraphStart = false;
        }
        // A result of 0 means that no object was written here, and copyRun then takes the run as
        // characters.
        uint64_t consumed = writeInlineObject(pass, offset, run, attributes);
        if (consumed == 0)
            copyRun(pass, run, attributes, &consumed);
        // Taking at least one character keeps the loop moving whatever was reported, and the upper
        // bound keeps the offset from passing the end.
        offset += std::clamp<uint64_t>(consumed, 1, pass.end - offset);
        // Progress goes out on every eleventh turn as a percentage of the text: offset 500 of 2000
        // gives 25. Nested calls pass no notifier, so it follows the main text.
        if (++runs == 11) {
            runs = 0;
            if (progress && pass.end > 0)
                progress->updatePhaseProgress(double(offset) / double(pass.end) * 100.0);
        }
    }
}

// Without a resolver, references are rendered with null target information.
void VXPlainTextExporter::setReferenceResolver(VXXRefMap* resolver) { referenceResolver_ = pf::Ref<VXXRefMap>(resolver); }

// Without a page map neither the page number nor the page total is written, even when a count was
// given.
void VXPlainTextExporter::setPageMapPageCount(VXPageMap* pageMap, uint64_t pageCount)
{
    pageMap_ = pf::Ref<VXPageMap>(pageMap);
    pageCount_ = pageCount;
}

void VXPlainTextExporter::writeListPrefix(Pass& pass, const pf::Dictionary* attributes)
{
    // Read before the list check, because paragraphs outside lists need their direction too. It
    // holds until the next paragraph start.
    auto* direction = pf::as<VXParagraphDirection>(attributes ? attributes->objectForKey(xml_direction) : nullptr);
    pass.rtl = direction && direction->isRTL();
    pf::Object* levelValue = attributes ? attributes->objectForKey(kListLevel) : nullptr;
    // Outside a list, or with lists switched off, the list status is reset and the flag cleared,
    // which lets copyRun run on through several paragraphs.
    if (!doListAttributes_ || !levelValue) {
        pass.listStatus->resetStatus();
        pass.listSymbolWritten = false;
        return;
    }
    // The level indexes the override and start tables below as level - 1, so it is held to 1 to 9:
    // a stored 0 becomes 1 and a 12 becomes 9.
    const int level = std::clamp(int(VXAttributeEnumValue(levelValue, 1)), 1, kPlainTextListLevelCount);
    // With a list style, level 2 in the main text gives two tabs, the symbol and one more tab.
    for (int i = 0; i < level; ++i)
        pass.buffer->addUnicodeIsRTL(pass.tabReplacement, pass.rtl);
    if (auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey))) {
        pf::Ref<VXListLevelAttributes> levelAttributes;
        // An override on the paragraph is resolved against the style; otherwise the style's own
        // attributes for the level apply.
        if (auto* own = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(allListLevelOverrideKeys()[level - 1])))
            levelAttributes = own->resolveListLevelAttributesWithStyleListLevel(style, level);
        else
            levelAttributes = pf::Ref<VXListLevelAttributes>(style->listLevelAttributesForLevel(level));
        const int64_t startAt = VXAttributeIntegerValue(attributes->objectForKey(allListStartAtKeys()[level - 1]), 1);
        pf::Ref<VXListSymbol> symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
            0, false, levelAttributes.get(), level, startAt);
        symbol->setEnclosingLevels(VXListEnclosingLevelsOfParagraph(attributes, style, level));
        // The symbol is stepped before its text is asked for, so that the text can show this
        // paragraph's place in the list. The status lives in the Pass, which keeps lists in a cell
        // or note apart from those around it.
        pass.listStatus->stepListSymbol(symbol.get());
        if (pf::Ref<pf::AttributedString> shown = symbol->resolvedString()) {
            QString symbolText = shown->string();
            symbolText.chop(1);   // its end-of-text character
            pass.add(symbolText);
        }
        pass.buffer->addUnicodeIsRTL(pass.tabReplacement, pass.rtl);
    } else {
        // With no list style, a plain bullet stands in and no tab follows it.
        pass.buffer->addUnicodeIsRTL(0x2022, pass.rtl);
    }
    pass.listSymbolWritten = true;
}

// Returns how many characters from offset the object took up, or 0 to leave the run to copyRun.
// Most cases return 0 when the attributes lack the object; their codes lie between 0xF300 and
// 0xF8FF, where copyRun writes nothing for them.
uint64_t VXPlainTextExporter::writeInlineObject(Pass& pass, uint64_t offset, pf::Range run, const pf::Dictionary* attributes)
{
    if (!attributes)
        return 0;
    const pf::AttributedString* text = pass.text;
    const uint64_t left = pass.end - offset;
    // Gives the characters from offset to the end of the object's range, within what is left. For
    // a range of 10 to 14 and offset 12 that is 3. An offset outside the range gives 1, so the
    // pass still advances.
    const auto within = [&](pf::Range r) -> uint64_t {
        if (!locationInRange(offset, r))
            return 1;
        return std::clamp<uint64_t>(maxRange(r) - offset, 1, left);
    };
    // An object's text is written as inline text: it takes the paragraph's direction and has no
    // variable provider or heading map of its own. Callers pass true where the text's last
    // character must not reach the output.
    const auto inlineText = [&](const pf::AttributedString* s, bool truncate) {
        processString(s, nullptr, nullptr, pass.buffer, nullptr, true, pass.rtl, pass.insideTable, truncate);
    };
    switch (text->characterAtIndex(offset).unicode()) {
    case 0xF600: {
        auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey));
        if (!note)
            return 0;
        // Without a container the note's character is consumed and no mark is written.
        if (noteStreamContainer_) {
            int64_t stream = -1;
            const int64_t index = addNote(note, &stream);
            if (index >= 0) {
                // The number of stars tells the stream: the second note of the first stream gives
                // "*2*", the first note of the second stream "**1**". writeNotes builds the same
                // label before the note's text, so the two must change together.
                const QString stars(int(stream + 1), QChar(u'*'));
                pass.buffer->addStringIsRTL(stars + QString::number(index + 1) + stars, false);
            }
        }
        return 1;
    }
    case 0xF6FD: {
        auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey));
        if (!autotitle)
            return 0;
        // Without a map, as in notes, cells and inline text, the heading writes nothing, but its
        // characters are still skipped.
        if (pass.autotitleMap) {
            pf::Ref<pf::AttributedString> shown =
                pass.autotitleMap->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
                    autotitle, attributes, offset, pass.variableProvider, nullptr, nullptr, 0x0003);
            inlineText(shown.get(), true);
        }
        // A heading may take several placeholder characters in a row. Those with the same
        // autotitle object count as one, so it is written once, while a different heading right
        // after it is left for the next turn.
        uint64_t extent = 1;
        while (extent < left && text->characterAtIndex(offset + extent).unicode() == 0xF6FD &&
               text->attributeAtIndex(kInlineAutotitleKey, offset + extent, nullptr) == autotitle)
            ++extent;
        return extent;
    }
    case 0xF6FE: {
        auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey));
        if (!citation)
            return 0;
        if (citation->renderAsFinal()) {
            pf::Ref<pf::AttributedString> shown = citation->renderedString();
            // The last character is cut off, so a rendering of fewer than two characters has
            // nothing to write.
            if (shown && shown->length() >= 2)
                inlineText(shown.get(), true);
        } else {
            // A citation not yet final shows its temporary text in braces: "abc" becomes "{abc}",
            // and a missing text "{}".
            const QString temporary = citation->tempCitation() ? citation->tempCitation()->string() : QString();
            pass.add(QStringLiteral("{%1}").arg(temporary));
        }
        return within(getCitationRangeAtOffset(text, offset));
    }
    case 0xF6FA: {
        auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey));
        if (!reference)
            return 0;
        const auto infoOf = [&](const QString& identifier) {
            return pf::as<VXXRefKimboaInfo>(referenceResolver_ ? VXKimboaInfoForTarget(referenceResolver_.get(), identifier)
                                                               : nullptr);
        };
        // A reference without a format writes nothing, yet its range is skipped all the same.
        if (reference->format()) {
            pf::Ref<pf::AttributedString> shown = VXReferenceFormatRenderedString(
                reference->format(), infoOf(reference->xRefTargetID()), infoOf(reference->uniqueID()),
                autotitleConfiguration_.get(), pass.variableProvider, attributes);
            inlineText(shown.get(), false);
        }
        return within(getReferenceRangeAtOffset(text, offset));
    }
    case 0xF702: {
        auto* link = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey));
        if (!link)
            return 0;
        if (link->displayText() && link->displayText()->length() > 0)
            inlineText(link->displayText(), false);
        if (includeURLWithHyperlinks_)
            pass.add(QStringLiteral("(%1)").arg(link->urlString()));
        // The shown text came from the link object and not from the characters of the run, so the
        // whole run is passed over.
        return run.length;
    }
    case 0xF704: {
        auto* point = pf::as<VXStoryPoint>(attributes->objectForKey(kInlineStoryPointKey));
        // The name is written on request only. Unlike the other cases, this one consumes its range
        // even when the object is missing.
        if (point && expandStoryPointsInline_)
            pass.add(point->name());
        return within(getStoryPointRangeAtOffset(text, offset));
    }
    case 0xF705: {
        auto* locator = pf::as<VXLiveLocator>(attributes->objectForKey(xml_live_locator));
        if (!locator)
            return 0;
        pass.add(locator->displayText());
        return within(getLiveLocatorRangeAtOffset(text, offset));
    }
    case 0xF706: {
        auto* formula = pf::as<VXTableFormula>(attributes->objectForKey(xml_table_formula));
        if (!formula)
            return 0;
        pass.add(formula->renderedValue());
        return within(rangeOfTableFormulaAtOffset(text, offset));
    }
    case 0xF700: {
        if (auto* shown = pf::as<pf::String>(attributes->objectForKey(kInlineStringGlyphKey)))
            pass.add(shown->value());
        return run.length;
    }
    case 0xF401: {
        if (!attributes->objectForKey(kInlineTableRowGroupKey))
            return 0;
        const std::vector<pf::Ref<pf::Object>> groups = tableRowsAtOffset(text, offset);
        // Rows end with the break of the surrounding text, so a table within a cell ends its rows
        // with line separators.
        for (const pf::Ref<pf::Object>& group : groups)
            if (auto* rows = pf::as<VXNewTableRowGroup>(group.get()))
                writeTableRowGroup(rows, pass.variableProvider, pass.buffer, pass.rtl, pass.breakType);
        // One character is taken per row group: three groups move the offset by three, and an
        // empty result still moves it by one.
        return std::clamp<uint64_t>(groups.size(), 1, left);
    }
    default:
        return 0;
    }
}

void VXPlainTextExporter::copyRun(Pass& pass, pf::Range run, const pf::Dictionary* attributes, uint64_t* consumed)
{
    VXPlainTextBuffer* buffer = pass.buffer;
    uint64_t i = run.location;
    char16_t last = 0;
    while (i < maxRange(run)) {
        const char16_t c = pass.text->characterAtIndex(i).unicode();
        last = c;
        // Page numbers need an offset in the main text. While other text is copied this value
        // stays at the last main text character copied, and a page number there is looked up from
        // it.
        if (pass.text == documentString_.get())
            lastMainTextOffset_ = i;
        ++i;
        // The order of these tests matters: many of the codes named here, such as 0xF6FC, 0xF500
        // and 0xF504, also lie in the range 0xF300 to 0xF8FF, and would be dropped if that test
        // came first.
        if (c == VXPageNumberVariableCharacter || c == VXTotalPagesVariableCharacter) {
            if (pageMap_)
                pass.add(c == VXPageNumberVariableCharacter ? pageMap_->pageNumberStringForOffset(lastMainTextOffset_)
                                                           : QString::number(pageCount_));
        } else if (c >= 0xF7EC && c <= 0xF7FF) {
            // The codes count downwards: 0xF7FF is variable 0 and 0xF7EC is variable 19.
            if (pass.variableProvider)
                pass.add(pass.variableProvider->getVariableStringWithIndex(0xF7FF - c));
        } else if (c == 0xF6FC) {
            auto* date = pf::as<VXInlineDate>(attributes ? attributes->objectForKey(kInlineDateKey) : nullptr);
            if (date) {
                // Type 0 shows the time of the export, 1 the creation date and 2 the opening date.
                // Without a provider, as in inline text, each type shows the time of the export.
                const int32_t type = date->dateType();
                if (type == 0 || !pass.variableProvider)
                    pass.add(date->getStringForDate(QDateTime::currentDateTime()));
                else if (type == 1)
                    pass.add(date->getStringForDate(pass.variableProvider->creationDate()));
                else if (type == 2)
                    pass.add(date->getStringForDate(pass.variableProvider->openingDate()));
            }
        } else if (c == 0xF6FB || c == 0xF703 || c == 0xF704) {
            // bookmarks, index marks and story points stand for no text
        } else if (c == 0x0009) {
            buffer->addUnicodeIsRTL(pass.tabReplacement, pass.rtl);
        } else if (c == 0x000D || c == 0x000C || (c >= 0xF501 && c <= 0xF503)) {
            // Page, section and column breaks end their paragraph as any
            // other: a form feed alone would run it into the next line.
            buffer->addParagraphBreakOfTypeIsRTL(pass.breakType, pass.rtl);
        } else if (c == 0xF500) {
            buffer->addUnicodeIsRTL(0x0020, pass.rtl);
        } else if (c == 0xF504) {
            buffer->addUnicodeIsRTL(0x00A0, pass.rtl);
        } else if (c >= 0xF300 && c <= 0xF8FF) {
            // The model's own working characters (markers of comments and
            // fields, selection marks, objects without their object) stand
            // for no text; the private characters of symbol fonts lie
            // below them and are kept.
        } else {
            buffer->addUnicodeIsRTL(c, pass.rtl);
        }
        // A break at the very end of the run needs nothing here, since paragraphStart below
        // carries it over. Inside a list run the copy stops early: with a break as the third of
        // ten characters, consumed is 3 and processString returns for the other seven after
        // writing a new prefix.
        if (VXUDBCharacterIsParagraphBreak(c) && i < maxRange(run)) {
            // Each paragraph of a list gets its own prefix.
            if (pass.listSymbolWritten)
                break;
            // Outside a list the following paragraphs of the run share its attributes, so their
            // direction needs no second reading.
            pass.listStatus->resetStatus();
        }
    }
    *consumed = i - run.location;
    // Tells processString whether its next turn begins a paragraph and so needs a prefix.
    pass.paragraphStart = VXUDBCharacterIsParagraphBreak(last);
}

void VXPlainTextExporter::writeTableRowGroup(VXNewTableRowGroup* group, VXTextVariableProvider* variableProvider,
                                             VXPlainTextBuffer* buffer, bool isRTL, int32_t paragraphBreakType)
{
    const VXGridSize size = group->gridSize();
    // A cell that spans several rows is met again in each of them; the set makes sure its text is
    // written once.
    std::set<const VXNewTableCell*> written;
    for (int64_t y = 0; y < size.height; ++y) {
        for (int64_t x = 0; x < size.width;) {
            VXNewTableCell* cell = group->cellAtGridPoint(VXGridPointMake(x, y));
            if (cell && !written.count(cell)) {
                written.insert(cell);
                // The cell's last character is cut off, and with isInline false its paragraphs
                // read their own direction and list prefixes.
                processString(cell->contents(), variableProvider, nullptr, buffer, nullptr, false, false, true, true);
            }
            // Moves past all columns the cell spans, and by one where there is no cell. In a row
            // of three columns whose first cell spans two, x goes 0, 2, 3 and one tab is written,
            // with none after the last cell.
            x += cell ? std::max<int64_t>(cell->gridRect().size.width, 1) : 1;
            if (x < size.width)
                buffer->addUnicodeIsRTL(0x0009, isRTL);
        }
        buffer->addParagraphBreakOfTypeIsRTL(paragraphBreakType, isRTL);
    }
}

int64_t VXPlainTextExporter::addNote(VXNote* note, int64_t* streamIndex)
{
    *streamIndex = -1;
    pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
    pf::Array* streams = noteStreamContainer_ ? noteStreamContainer_->streams() : nullptr;
    if (!stream || !streams)
        return -1;
    // A stream that is not in the container gives an index past its count. The test against notes_
    // covers streams added after the exporter was made, when the lists were sized.
    const uint64_t index = streams->indexOfObjectIdenticalTo(stream.get());
    if (index >= streams->count() || index >= notes_.size())
        return -1;
    *streamIndex = int64_t(index);
    notes_[index].push_back(pf::Ref<VXNote>(note));
    // Counts from 0 within the note's own stream; callers add 1 for the printed number.
    return int64_t(notes_[index].size() - 1);
}

void VXPlainTextExporter::writeNotes(VXPlainTextBuffer* buffer, VXTextVariableProvider* variableProvider)
{
    // Without any notes the text gets no extra break at its end.
    const bool any = std::any_of(notes_.begin(), notes_.end(), [](const auto& list) { return !list.empty(); });
    if (!any)
        return;
    buffer->addParagraphBreakOfTypeIsRTL(defaultParagraphBreakType_, false);
    for (size_t stream = 0; stream < notes_.size(); ++stream) {
        const QString stars(int(stream + 1), QChar(u'*'));
        // The size is read afresh on each turn, and entries are reached by index, because a note
        // mentioned inside a note's text makes addNote append to these lists during the loop.
        for (size_t k = 0; k < notes_[stream].size(); ++k) {
            buffer->addStringIsRTL(stars + QString::number(k + 1) + stars, false);
            // The note's last character is cut off, and the break after it comes from here, so
            // each note ends with the default break whatever its text ends with.
            processString(notes_[stream][k]->text(), variableProvider, nullptr, buffer, nullptr, false, false, false, true);
            buffer->addParagraphBreakOfTypeIsRTL(defaultParagraphBreakType_, false);
        }
    }
}
