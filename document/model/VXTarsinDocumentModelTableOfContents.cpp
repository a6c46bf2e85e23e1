// Inserting a table of contents: the autotitles of the main text listed
// with the pages the last flow put them on. After the autotitles change as a
// whole (another style set), the tables made before are written anew.

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTableOfContentsPlace.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "document/flow/VXPlannedPage.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "document/maps/VXTOCMap.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/objects/VXInlineDate.h"
#include "foundation/strings/VXStringAdditions.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXTextView.h"
#include "text/editing/VXString.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include <QSet>

#include <algorithm>

namespace {

// This is the form feed. A table that ends in one already begins a new page after it, so a table
// written in its place must end in one too.
constexpr char16_t kTableOfContentsPageBreak = 0x000C;
// This value lies in the block from 0xF500 to 0xF50F that isTableOfContentsParagraphBreak lets
// through to the character database.
constexpr char16_t kTableOfContentsPageStyleBreak = 0xF501;

// Gives every entry the page the last flow put it on.
void learnTableOfContentsPages(VXTOCMap* toc, const pf::Array* plannedPages)
{
    // The iteration has to be started anew each time, because the same map can learn its pages
    // twice, before and after an insertion. The page set in the loop belongs to the entry whose
    // offset was returned last, and NotFound ends the walk.
    toc->startAutotitleItaration();
    for (uint64_t offset = toc->nextAutotitleOffset(); offset != pf::NotFound; offset = toc->nextAutotitleOffset())
        toc->setIteratorPageIndex(planned_page_index_for_offset_with_array(offset, plannedPages));
}

// The table of the autotitles as they stand, pages as the last flow put them.
pf::Ref<pf::AttributedString> tableOfContentsFor(VXAutotitleConfiguration* configuration,
                                                 const VXTextVariableProvider* provider, const pf::AttributedString* text,
                                                 const pf::Dictionary* baseAttributes, const pf::Array* plannedPages,
                                                 bool appendPageBreak)
{
    // The order matters: the map needs its autotitles before it can learn their pages, and the
    // pages before it can write them into the table.
    auto toc = VXTOCMap::initWithAutotitleConfigurationVariableProvider(configuration, provider);
    toc->addAutotitles(collectUsedAutotitles(text).get());
    learnTableOfContentsPages(toc.get(), plannedPages);
    return toc->generateTOCPageMapAppendPageBreak(baseAttributes, plannedPages, appendPageBreak);
}

// One paragraph of a text and the autotitle whose page it shows first (empty
// when it shows none of the autotitles given).
struct TableOfContentsParagraph {
    pf::Range range;
    QString target;
};

bool isTableOfContentsParagraphBreak(char16_t c)
{
    // The range test comes first, so that ordinary characters cost no database lookup. The form
    // feed 0x000C passes as a control character and 0xF501 passes because its upper bits are
    // 0xF500, while the letter A (0x0041) fails both and is no break.
    return (c < 0x20 || (c & 0xFFF0) == 0xF500) && VXUDBCharacterIsParagraphBreak(c);
}

// The paragraph around the offset; empty when the end of the text ends it
// (no table's paragraph does, and the end-of-text character must stay).
pf::Range tableOfContentsParagraphAround(const pf::AttributedString* text, uint64_t offset)
{
    // The walk back stops at the start of the text or just behind a break. With breaks at 2 and 5
    // in a longer text, offset 4 gives start 3 and end 6, so the range includes the closing break.
    uint64_t start = offset;
    while (start > 0 && !isTableOfContentsParagraphBreak(text->characterAtIndex(start - 1).unicode()))
        --start;
    char16_t last = 0;
    const uint64_t end = findParagraphEndLastCharacter(VXTextView(*text), offset, &last);
    if (last == VXEndOfTextCharacter || end >= text->length())
        return pf::makeRange(offset, 0);
    return pf::makeRange(start, end - start);
}

// The autotitle a live locator at the offset shows the page of, when it is
// one of the targets.
QString tableOfContentsTargetAt(const pf::AttributedString* text, uint64_t offset, const QSet<QString>& targets)
{
    // An empty string stands for both a missing locator and one that points to something outside
    // the targets. The callers need only test for empty.
    auto* locator = pf::as<VXLiveLocator>(text->attributeAtIndex(xml_live_locator, offset, nullptr));
    return locator && targets.contains(locator->targetIdentifier()) ? locator->targetIdentifier() : QString();
}

// The paragraphs holding a live locator to one of the targets, in text order.
std::vector<TableOfContentsParagraph> tableOfContentsParagraphs(const pf::AttributedString* text,
                                                                const QSet<QString>& targets)
{
    std::vector<TableOfContentsParagraph> found;
    const QString characters = text->string();
    // The search goes by the locator character, which is quick to find, and reads the attribute
    // only there.
    for (qsizetype at = characters.indexOf(QChar(VXLiveLocatorCharacter)); at >= 0;) {
        const QString target = tableOfContentsTargetAt(text, uint64_t(at), targets);
        // This locator shows none of the targets, for example a reference to something else. The
        // search goes on behind it and may still find a target in the same paragraph.
        if (target.isEmpty()) {
            at = characters.indexOf(QChar(VXLiveLocatorCharacter), at + 1);
            continue;
        }
        const pf::Range paragraph = tableOfContentsParagraphAround(text, uint64_t(at));
        // An empty range means the paragraph reaches the end of the text, so no further paragraph
        // can follow. Going on would also search from the same offset again and never end.
        if (paragraph.length == 0)
            break;
        found.push_back({paragraph, target});
        // The search resumes behind the paragraph, so each one is recorded once, with the first
        // target it shows, even when it holds several locators.
        at = characters.indexOf(QChar(VXLiveLocatorCharacter), qsizetype(pf::maxRange(paragraph)));
    }
    return found;
}

// What each paragraph of a whole table shows the page of.
std::vector<QString> tableOfContentsEntryTargets(const pf::AttributedString* table, const QSet<QString>& targets)
{
    std::vector<QString> entries;
    if (!table)
        return entries;
    const VXTextView view(*table);
    for (uint64_t start = 0; start < table->length();) {
        // The end lies behind the paragraph break, which makes it the start of the next paragraph
        // and moves the loop forward.
        const uint64_t end = findParagraphEnd(view, start);
        QString target;
        for (uint64_t i = start; i < end && target.isEmpty(); ++i)
            if (table->characterAtIndex(i) == QChar(VXLiveLocatorCharacter))
                target = tableOfContentsTargetAt(table, i, targets);
        // A paragraph without a target is recorded too, as an empty string, so the entries stay in
        // step with the paragraphs of the table.
        entries.push_back(target);
        start = end;
    }
    return entries;
}

bool holdsAutotitle(const pf::AttributedString* text, pf::Range range)
{
    bool found = false;
    // The first run with a value ends the enumeration, as one autotitle in the range settles the
    // answer.
    text->enumerateAttributeInRangeOptionsUsingBlock(kInlineAutotitleKey, range, 0,
                                                     [&](pf::Object* value, pf::Range, bool* stop) {
                                                         if (value)
                                                             found = *stop = true;
                                                     });
    return found;
}

// The runs of adjoining paragraphs that are the listed entries, once or more
// times over, none of them holding an autotitle of its own: one range for
// each table.
std::vector<pf::Range> tablesOfContentsListing(const pf::AttributedString* text, const std::vector<QString>& entries,
                                               const QSet<QString>& targets)
{
    std::vector<pf::Range> tables;
    // An empty entry can match nothing, because tableOfContentsParagraphs returns only paragraphs
    // with a target. A listing that has one therefore finds no tables, and neither does an empty
    // listing, which would also divide by zero below.
    if (entries.empty() || std::find(entries.begin(), entries.end(), QString()) != entries.end())
        return tables;
    const std::vector<TableOfContentsParagraph> paragraphs = tableOfContentsParagraphs(text, targets);
    for (size_t first = 0; first < paragraphs.size();) {
        // The run grows while the next paragraph starts exactly where the last one ends.
        // Paragraphs at 10 to 20, 20 to 35 and 50 to 60 give a run of two and then a run of one.
        size_t last = first;
        while (last + 1 < paragraphs.size()
               && paragraphs[last + 1].range.location == pf::maxRange(paragraphs[last].range))
            ++last;
        const size_t count = last - first + 1;
        // The run must be the whole list repeated. With entries A and B, the run A B A B matches
        // as two tables, while A B A has three paragraphs, leaves a remainder of 1 and matches
        // nothing.
        bool same = count % entries.size() == 0;
        for (size_t i = 0; same && i < count; ++i)
            same = paragraphs[first + i].target == entries[i % entries.size()];
        // Each step covers one full list. For a run of four paragraphs and two entries, the tables
        // begin at the first and the third paragraph.
        for (size_t table = first; same && table <= last; table += entries.size()) {
            const pf::Range range = pf::makeRange(paragraphs[table].range.location,
                                                  pf::maxRange(paragraphs[table + entries.size() - 1].range)
                                                      - paragraphs[table].range.location);
            if (!holdsAutotitle(text, range))
                tables.push_back(range);
        }
        // The next run starts behind this one whether it matched or not, so no paragraph is looked
        // at as part of two runs.
        first = last + 1;
    }
    return tables;
}

// What a table made now would list: the autotitle each of its paragraphs
// shows the page of, and every autotitle of the text.
VXTarsinDocumentModel::TOCListing tableOfContentsListingOf(const pf::AttributedString* text,
                                                           VXAutotitleConfiguration* configuration,
                                                           const VXTextVariableProvider* provider,
                                                           const pf::Array* plannedPages)
{
    VXTarsinDocumentModel::TOCListing listing;
    // Without text or configuration the listing stays empty, which the callers take as nothing to
    // look for.
    if (!text || !configuration)
        return listing;
    pf::Ref<VXOffsetMappedArray> used = collectUsedAutotitles(text);
    QSet<QString> targets;
    // The array may be null, and members that are no autotitles are skipped. Identifiers go into
    // the vector, which is handed out, and into the set, which serves the lookup below.
    for (uint64_t i = 0; used && i < used->count(); ++i)
        if (auto* autotitle = pf::as<VXAutotitle>(used->objectAtIndex(i))) {
            listing.autotitles.push_back(autotitle->uniqueIdentification());
            targets.insert(autotitle->uniqueIdentification());
        }
    // This table is made only to read which autotitles its paragraphs show. It is not put into the
    // text, so it needs neither base attributes nor a page break.
    pf::Ref<pf::AttributedString> table =
        tableOfContentsFor(configuration, provider, text, pf::Dictionary::create().get(), plannedPages, false);
    listing.entryTargets = tableOfContentsEntryTargets(table.get(), targets);
    return listing;
}

// The deepest heading level (1 the outermost) among the listed autotitles;
// 1 when none of them is a heading.
int64_t deepestListedHeadingLevel(const pf::AttributedString* text, VXAutotitleConfiguration* configuration,
                                  const std::vector<QString>& entryTargets)
{
    // A set makes the test below cheap and lets an autotitle listed twice count once.
    const QSet<QString> listed(entryTargets.begin(), entryTargets.end());
    pf::Ref<VXOffsetMappedArray> used = collectUsedAutotitles(text);
    int64_t deepest = 0;
    for (uint64_t i = 0; used && i < used->count(); ++i) {
        auto* autotitle = pf::as<VXAutotitle>(used->objectAtIndex(i));
        if (!autotitle || !listed.contains(autotitle->uniqueIdentification()))
            continue;
        VXAutotitleStream* stream = configuration->streamWithIdentification(autotitle->streamIdentification());
        // Streams that are no structure, and autotitles whose stream the configuration does not
        // know, do not count towards the depth.
        if (stream && stream->isStructure())
            deepest = std::max(deepest, stream->level());
    }
    // Stream levels count from 0 and the result from 1. A deepest level of 2 gives 3, and with no
    // heading at all the 0 set at the start gives 1.
    return deepest + 1;
}

} // namespace

// The tables are recognised by content: a listing is made from the text as it stands, and runs of
// paragraphs that show the same autotitles in the same order are taken as tables. Null text or
// configuration leads to an empty result through the empty listing.
std::vector<VXTableOfContentsPlace> VXTablesOfContentsInText(const pf::AttributedString* text,
                                                             VXAutotitleConfiguration* configuration,
                                                             const VXTextVariableProvider* provider,
                                                             const pf::Array* plannedPages)
{
    std::vector<VXTableOfContentsPlace> places;
    const VXTarsinDocumentModel::TOCListing listing = tableOfContentsListingOf(text, configuration, provider, plannedPages);
    if (listing.entryTargets.empty())
        return places;
    const QSet<QString> targets(listing.autotitles.begin(), listing.autotitles.end());
    const std::vector<pf::Range> tables = tablesOfContentsListing(text, listing.entryTargets, targets);
    if (tables.empty())
        return places;
    // One depth serves all tables, since each of them lists the same entries.
    const int64_t deepest = deepestListedHeadingLevel(text, configuration, listing.entryTargets);
    for (const pf::Range& table : tables)
        places.push_back({table, deepest});
    return places;
}

// The result describes the text and pages at the time of the call. For refreshTOCsListing it must
// be taken before the autotitles change, as setStyleSetMatchingMethodAutotitleChanges does.
VXTarsinDocumentModel::TOCListing VXTarsinDocumentModel::currentTOCListing() const
{
    return tableOfContentsListingOf(mainTextString(), textModel_ ? textModel_->autotitleConfiguration() : nullptr, this,
                                    plannedPages_.get());
}

std::vector<VXTableOfContentsPlace> VXTarsinDocumentModel::exportTablesOfContents()
{
    return VXTablesOfContentsInText(mainTextString(), textModel_ ? textModel_->autotitleConfiguration() : nullptr, this,
                                    plannedPages_.get());
}

// The listing is the one from before the change, while the text is the one after it. The old
// tables can still be found because their locators carry the autotitle identifiers, whatever the
// headings now look like.
void VXTarsinDocumentModel::refreshTOCsListing(const TOCListing& listing)
{
    pf::MutableAttributedString* text = mainTextString();
    VXAutotitleConfiguration* configuration = textModel_ ? textModel_->autotitleConfiguration() : nullptr;
    // A listing without entries means no table could have been recognised, so there is nothing to
    // rewrite.
    if (!text || !configuration || listing.entryTargets.empty())
        return;
    const QSet<QString> targets(listing.autotitles.begin(), listing.autotitles.end());
    std::vector<pf::Range> tables = tablesOfContentsListing(text, listing.entryTargets, targets);
    // From the last, so that the ranges before stay where they are.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        // The range includes the closing break, so the table's last character tells whether it
        // ended in a page break. The new table is made to end the same way.
        const bool endsInPageBreak = text->characterAtIndex(pf::maxRange(*table) - 1) == QChar(kTableOfContentsPageBreak);
        // The attributes come from the first character of the old table, without the inline ones,
        // and serve as the base for the new text.
        pf::Ref<pf::Dictionary> baseAttributes =
            dictionaryByRemovingInlineAttributes(text->attributesAtIndex(table->location, nullptr), true);
        pf::Ref<pf::AttributedString> fresh =
            tableOfContentsFor(configuration, this, text, baseAttributes.get(), plannedPages_.get(), endsInPageBreak);
        // Nothing listed any more: the old table stays rather than leave a
        // hole the person did not make.
        if (!fresh || !fresh->length() || fresh->string() == text->substringWithRange(*table))
            continue;
        // The change is reported from a range of length 0 at the start of the table; the
        // difference in length goes along separately.
        auto at = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                 pf::makeRange(table->location, 0));
        wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
            VXString* wrapper = mainTextWrapper();
            wrapper->startModification();
            // The old table is removed first, so the new one goes in at the same offset. Both
            // calls pass no change author, unlike the insertion in insertTOCAtLocation. The
            // modification bracket around them joins the two into one change of the wrapper.
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                wrapper, *table, nullptr, false, false, false);
            insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
                wrapper, fresh.get(), table->location, true, 0, nullptr, false, configuration);
            wrapper->endModification();
            // The delta is new length minus old: a table going from 120 to 150 characters reports
            // 30, and a shorter one reports a negative number. The client may be null.
            if (client)
                client->elementLengthChangedAtTextLocationRangeDelta(at.get(),
                                                                     int64_t(fresh->length()) - int64_t(table->length));
        });
        // The text is fetched again after the edit, for the next table in the loop.
        text = mainTextString();
    }
}

// The table is inserted with the pages known now. If that insertion moves listed headings to other
// pages, the table is made a second time and replaces the first. False means that nothing was
// inserted.
bool VXTarsinDocumentModel::insertTOCAtLocation(const VXDocumentTextRange* location)
{
    // Only a plain insertion point will do: a range with a length is refused rather than replaced.
    if (!location || !location->isPlain() || location->length() != 0 || !textModel_)
        return false;
    pf::MutableAttributedString* text = mainTextString();
    const uint64_t offset = location->locationByIgnoringEdge()->fineOffset();
    // The end-of-text character stays last: nothing goes after it.
    if (!text || offset >= text->length())
        return false;
    // The new table takes its base attributes from the character it is put in front of, without
    // the inline ones.
    pf::Ref<pf::Dictionary> baseAttributes =
        dictionaryByRemovingInlineAttributes(text->attributesAtIndex(offset, nullptr), true);
    // The last character of the text is not looked at and gives 0. In a text of 101 characters,
    // offset 100 therefore gets a page break appended, while offset 40 in front of a form feed
    // gets none.
    const char16_t next = offset + 1 < text->length() ? text->characterAtIndex(offset).unicode() : 0;
    const bool appendPageBreak = next != kTableOfContentsPageBreak && next != kTableOfContentsPageStyleBreak;

    // The map is built here and not through tableOfContentsFor because it is needed again after
    // the insertion, to learn the pages anew and compare them.
    auto toc = VXTOCMap::initWithAutotitleConfigurationVariableProvider(textModel_->autotitleConfiguration(), this);
    toc->addAutotitles(collectUsedAutotitles(text).get());
    learnTableOfContentsPages(toc.get(), plannedPages_.get());
    pf::Ref<pf::AttributedString> table =
        toc->generateTOCPageMapAppendPageBreak(baseAttributes.get(), plannedPages_.get(), appendPageBreak);
    // An empty table, for example when nothing can be listed, ends the operation before the text
    // is touched.
    if (!table || !table->length())
        return false;

    // This insertion point is used for the report of the first insertion and for that of the
    // replacement, as both start at the same offset.
    auto insertedAt = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                     pf::makeRange(offset, 0));
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        // The insertion carries the current change author, so it can be tracked as that person's
        // edit.
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, table.get(), offset, true, 0, changeAuthor(), false, textModel_->autotitleConfiguration());
        wrapper->endModification();
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(insertedAt.get(), int64_t(table->length()));
    });

    // The flow after the insertion may have moved headings to later pages.
    toc->adaptForInsertionAtOffsetLength(offset, table->length());
    // The offsets must have been adapted before this second pass. A heading at 500 stands at 580
    // after a table of 80 characters went in at 10, and looking up 500 would give the page of
    // other text.
    learnTableOfContentsPages(toc.get(), plannedPages_.get());
    // When every entry kept its page, the table already shows the right numbers and stays as
    // inserted.
    if (!toc->pageIndexChangedWhileIterating())
        return true;
    // The base attributes and the page break choice are those of the first table. They must not be
    // read from the text again, since the character at the offset now belongs to the inserted
    // table.
    pf::Ref<pf::AttributedString> regenerated =
        toc->generateTOCPageMapAppendPageBreak(baseAttributes.get(), plannedPages_.get(), appendPageBreak);
    // The first table stays in the text when no second one can be made, and the insertion still
    // counts as done.
    if (!regenerated)
        return true;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        // The range removed has the length of the first table, which is what stands at the offset
        // now. The regenerated one may be longer or shorter.
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            wrapper, pf::makeRange(offset, table->length()), nullptr, false, false, false);
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, regenerated.get(), offset, true, 0, changeAuthor(), false, textModel_->autotitleConfiguration());
        wrapper->endModification();
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(
                insertedAt.get(), int64_t(regenerated->length()) - int64_t(table->length()));
    });
    return true;
}
