/*
 * Two passes over a styled text, both of which also reach the texts nested in table cells and
 * notes. The cleanup drops override keys that the style in force already makes redundant, going
 * from pages and sections down to paragraphs and runs, and can flush the caches of notes. The
 * consolidation gives each run a character style made from its font family and size. Both change
 * attributes only and never the characters of the text they walk, so positions and lengths read
 * earlier stay good. Table cells are changed through copies of their row group, which then replace
 * the old one, while note texts are changed in place.
 */
#include "model/structures/textmodel/VXOverrideCleanup.h"

#include "model/structures/shared/VXOperationProgressNotifier.h"

#include "model/attributes/fonts/VXCharacterFont.h"
#include "model/attributes/styles/character/VXCharacterStyle.h"
#include "model/attributes/colors/VXColor.h"
#include "model/text/vocabulary/VXInlineObjectInterfaces.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "model/structures/notes/VXNote.h"
#include "model/attributes/styles/VXStyle.h"
#include "model/attributes/styles/VXStyleContext.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/text/vocabulary/VXTextView.h"
#include "model/structures/tables/VXNewTableRowGroup.h"
#include "model/structures/tables/VXTableCellResolutionCache.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>

#include <memory>

#include "model/attributes/interface/VXLocalization.h"

namespace {

// The family and size a run without font attributes is taken to have.
const QString kConsolidationDefaultFamily = QStringLiteral("Helvetica Neue");
constexpr double kConsolidationDefaultSize = 12.0;
// Runs between two progress reports while consolidating.
constexpr int kConsolidationReportInterval = 200;

// Only the first character of the range is examined, and the keys found there are removed from the
// whole range. Callers therefore pass a range over which the style named by the key is meant to be
// uniform, such as a page for the page style or a run for the character style.
void removeRedundantKeysOfStyle(pf::MutableAttributedString* text, const QString& styleKey, pf::Range range)
{
    if (range.length == 0)
        return;
    pf::Dictionary* attributes = text->attributesAtIndex(range.location, nullptr);
    auto* style = pf::as<VXStyle>(attributes->objectForKey(styleKey));
    if (!style)
        return;
    pf::Ref<pf::Array> keys = style->collectRedundentOverrideKeys(attributes);
    if (!keys)
        return;
    // The names are copied out before the text is touched, because the removal can replace the
    // dictionary they were found with.
    QStringList names;
    for (const auto& key : *keys)
        if (auto* name = pf::as<pf::String>(key))
            names << name->value();
    if (!names.isEmpty())
        text->removeAttributesRange(names, range);
}

// The resolutions of the cells of one table, kept while a pass meets its
// row groups one after another: a table of 20,000 rows is 20,000 row
// groups whose cells stand in a few kinds of place. A row group of another
// definition starts a new cache; the pass changes only the cells' texts,
// never what their resolutions read.
class TableResolutions {
public:
    // The returned cache belongs to this object and lasts until a row group with another
    // definition is asked for.
    VXTableCellResolutionCache* cacheFor(const VXNewTableRowGroup* group)
    {
        // Definitions are compared by address and not by content, so an equal copy also starts a
        // new cache.
        if (!cache_ || definition_.get() != group->tableDefinition()) {
            definition_ = pf::Ref<VXNewTableDefinition>(group->tableDefinition());
            cache_ = std::make_unique<VXTableCellResolutionCache>(definition_.get());
        }
        return cache_.get();
    }

private:
    pf::Ref<VXNewTableDefinition> definition_;   // held, so that its address names it
    std::unique_ptr<VXTableCellResolutionCache> cache_;
};

// Runs the block over a copy of every cell of the row group at the offset
// and puts the changed row group in place.
void changeEveryCell(pf::MutableAttributedString* text, uint64_t offset,
                     const std::function<void(pf::MutableAttributedString*)>& change, TableResolutions& resolutions)
{
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    if (!rowGroup)
        return;
    // The cell's index does not matter here: each cell gets the same change.
    const auto changeCell = [&](uint64_t, pf::MutableAttributedString* cell) {
        change(cell);
        return true;
    };
    const pf::Range cells = pf::makeRange(0, rowGroup->cellCount());
    pf::Ref<pf::Object> changed;
    // Only this kind of row group can use the resolution cache; others go through the plain
    // interface and give the same kind of result.
    if (auto* group = dynamic_cast<VXNewTableRowGroup*>(rowGroup))
        changed = group->tableRowGroupByModifyingCellContentsInRangeWithBlockCache(cells, changeCell,
                                                                                   resolutions.cacheFor(group));
    else
        changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(cells, changeCell);
    // A row group sits on a single character, so the new one is set over a length of 1. A null
    // result leaves the old one in place.
    if (changed)
        text->addAttributeValueRange(kInlineTableRowGroupKey, changed, pf::makeRange(offset, 1));
}

// Goes through the runs of one paragraph, or of several taken together, cleaning nested texts
// first and the run's own character overrides last. The last reported progress is the caller's, so
// that the reporting steps carry on from one paragraph to the next.
void cleanupRunsOfParagraph(pf::MutableAttributedString* text, pf::Range paragraph, bool removeRedundantOverrides,
                            bool clearRenderingCaches, VXOperationProgressNotifier* notifier, double* lastReported,
                            TableResolutions& resolutions)
{
    const uint64_t end = paragraph.location + paragraph.length;
    for (uint64_t position = paragraph.location; position < end;) {
        pf::Range run{};
        // Held: changing a table's cells replaces the run's dictionary.
        const pf::Ref<pf::Dictionary> attributes(
            text->attributesAtIndexLongestEffectiveRangeInRange(position, &run, pf::makeRange(position, end - position)));
        const double progress = double(run.location) / double(text->length()) * 100.0;
        // Reports only after more than 5 points of progress. In a text of 1000 characters a run at
        // 50 stands at 5.0 and is passed over, one at 60 reports 6.0, and the next report needs
        // more than 11.0.
        if (notifier && progress > *lastReported + 5.0) {
            notifier->updatePhaseProgress(progress);
            *lastReported = progress;
        }
        // Nested texts get no notifier, since their positions say nothing about the progress of
        // the outer text.
        auto cleanNested = [&](pf::MutableAttributedString* nested) {
            cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
                nested, removeRedundantOverrides, clearRenderingCaches, false, nullptr);
        };
        if (attributes->objectForKey(kInlineTableRowGroupKey))
            changeEveryCell(text, run.location, cleanNested, resolutions);
        // The note stays the same object and its text is edited where it is, so nothing has to be
        // put back into the outer text.
        if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey))) {
            if (note->text())
                cleanNested(note->text());
            // Flushed after the note's text is cleaned, so that nothing cached from the old
            // attributes outlasts the change; a note without text is flushed too.
            if (clearRenderingCaches)
                note->flushCaches();
        }
        removeRedundantKeysOfStyle(text, kCharacterStyleKey, run);
        position = run.location + run.length;
    }
}

} // namespace

void cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
    pf::MutableAttributedString* text, bool removeRedundantOverrides, bool clearRenderingCaches, bool digIntoHooters,
    VXOperationProgressNotifier* notifier)
{
    // Returning before the phase starts keeps phaseDidStart and phaseDidFinish in pairs.
    if (!text || (!removeRedundantOverrides && !clearRenderingCaches))
        return;
    if (notifier) {
        notifier->phaseDidStart(VXLocalizedString("Removing redundant overrides..."));
        notifier->updatePhaseProgress(0);
    }
    const uint64_t length = text->length();
    VXTextView view(*text);
    if (digIntoHooters) {
        for (uint64_t start = 0; start < length;) {
            // The end is at least one past the start, so the loop moves on even if the search
            // returns the start itself.
            const uint64_t end = std::max(findPageRangeEnd(view, start), start + 1);
            const pf::Range pageRange = pf::makeRange(start, end - start);
            removeRedundantKeysOfStyle(text, kPageStyleKey, pageRange);
            for (const QString& key : allHooterTextOverrideKeys()) {
                auto* hooter = pf::as<pf::AttributedString>(text->attributeAtIndex(key, start, nullptr));
                if (!hooter)
                    continue;
                // The stored text may be shared, so a mutable copy is cleaned and an immutable
                // copy of that is set over the whole page range.
                auto cleaned = hooter->mutableCopy();
                cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
                    cleaned.get(), removeRedundantOverrides, clearRenderingCaches, false, nullptr);
                text->addAttributeValueRange(key, cleaned->copy(), pageRange);
            }
            for (uint64_t section = start; section < end;) {
                // A section is cut off at the end of its page range: with a page range ending at
                // 100, a section that would run to 120 is handled up to 100 here and the rest with
                // the next page range.
                const uint64_t sectionEnd = std::min(std::max(findSectionEnd(view, section), section + 1), end);
                removeRedundantKeysOfStyle(text, kSectionStyleKey, pf::makeRange(section, sectionEnd - section));
                section = sectionEnd;
            }
            start = end;
        }
    }
    double lastReported = 0;
    // One for the whole pass, so that row groups in successive paragraphs find the cache of the
    // one before.
    TableResolutions resolutions;
    for (uint64_t start = 0; start < length;) {
        uint64_t end = std::max(findParagraphEnd(view, start), start + 1);
        // Paragraphs that lie in one run of attributes (a million empty
        // ones) are cleaned as one: each would lose the same keys.
        pf::Range run{};
        text->attributesAtIndex(start, &run);
        const uint64_t runEnd = run.location + run.length;
        // Takes in following paragraphs while they end within the run. With a run from 0 to 10 and
        // paragraphs ending at 3, 6 and 12, the range grows from 3 to 6 and stops; the next round
        // starts at 6.
        while (end < runEnd) {
            const uint64_t next = std::max(findParagraphEnd(view, end), end + 1);
            if (next > runEnd)
                break;
            end = next;
        }
        const pf::Range paragraph = pf::makeRange(start, end - start);
        // Each call reads the attributes afresh, so the list style is checked against what the
        // paragraph style's cleanup has left.
        removeRedundantKeysOfStyle(text, xml_paragraph_style, paragraph);
        removeRedundantKeysOfStyle(text, kListStyleKey, paragraph);
        cleanupRunsOfParagraph(text, paragraph, removeRedundantOverrides, clearRenderingCaches, notifier, &lastReported,
                               resolutions);
        start = end;
    }
    if (notifier)
        notifier->phaseDidFinish();
}

namespace {

// The styles one consolidation made, by family, face and size: runs that
// come out equal (every table cell of an import) share one style instead
// of each registering a copy with its own identifier.
using MadeStyles = QHash<QString, pf::Ref<VXStyle>>;

// Calls itself for the texts of cells and notes, handing down the same made styles, so that equal
// runs share a style at whatever depth they stand.
void consolidateToStyles(pf::MutableAttributedString* text, VXStyleContext* context, VXOperationProgressNotifier* notifier,
                         MadeStyles& madeStyles)
{
    if (!text)
        return;
    if (notifier)
        notifier->phaseDidStart(VXLocalizedString("Consolidating styles..."));
    const uint64_t length = text->length();
    int runsSinceReport = 0;
    TableResolutions resolutions;
    for (uint64_t position = 0; position < length;) {
        pf::Range run{};
        pf::Dictionary* attributes = text->attributesAtIndex(position, &run);
        // The first 200 runs only count up; run 201 reports and sets the count back to 0.
        if (runsSinceReport >= kConsolidationReportInterval) {
            if (notifier)
                notifier->updatePhaseProgress(double(run.location) / double(length) * 100.0);
            runsSinceReport = 0;
        } else {
            ++runsSinceReport;
        }
        auto consolidateNested = [&](pf::MutableAttributedString* nested) {
            consolidateToStyles(nested, context, nullptr, madeStyles);
        };
        if (attributes->objectForKey(kInlineTableRowGroupKey))
            changeEveryCell(text, run.location, consolidateNested, resolutions);
        else if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)); note && note->text())
            consolidateNested(note->text());

        // Read again because changing the cells above replaces the run's dictionary, which leaves
        // the earlier pointer unusable.
        attributes = text->attributesAtIndex(run.location, nullptr);
        auto* font = pf::as<VXCharacterFont>(attributes->objectForKey(kCharacterMainFontKey));
        const QString family = font && !font->familyName().isEmpty() ? font->familyName() : kConsolidationDefaultFamily;
        auto* size = pf::as<pf::Number>(attributes->objectForKey(kCharacterMainSizeKey));
        // The face comes from the family's default and not from the run's font, so runs that
        // differ only in face end up with the same style.
        pf::Ref<VXCharacterFont> defaultFace = VXCharacterFont::characterFontWithDefaultFaceOfFamily(family);
        const QString face = defaultFace ? defaultFace->faceName() : QStringLiteral("Regular");
        const double points = size ? size->doubleValue() : kConsolidationDefaultSize;
        // The unit separator keeps the three parts from running into each other, and 17 digits
        // tell any two different sizes apart. A run without font attributes whose family has no
        // default face gives Helvetica Neue, Regular and 12.
        const QString key = family + QChar(0x1F) + face + QChar(0x1F) + QString::number(points, 'g', 17);
        pf::Ref<VXStyle> style = madeStyles.value(key);
        if (!style) {
            pf::Ref<VXCharacterStyle> made =
                VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(family, face, points, VXColor::blackColor());
            // The context may answer with a style it already has. Without a context, or when it
            // gives none, the new style is used as made and needs an identifier of its own.
            style = context ? context->matchStyleAndRegisterInContext(made.get()) : nullptr;
            if (!style) {
                made->setStyleID(VXCharacterStyle::generateUniqueStyleID());
                style = made;
            }
            // Styles matched by the context are kept as well, so it is asked once for each key.
            madeStyles.insert(key, style);
        }
        // Only the character style is set; the run's font and size attributes stay on the text.
        text->addAttributeValueRange(kCharacterStyleKey, style, run);
        position = run.location + run.length;
    }
    if (notifier)
        notifier->phaseDidFinish();
}

} // namespace

void consolidateToStylesWithContextProgressNotifier(pf::MutableAttributedString* text, VXStyleContext* context,
                                                   VXOperationProgressNotifier* notifier)
{
    // Made anew for each call, so styles are not carried over from one consolidated text to
    // another except through the context.
    MadeStyles madeStyles;
    consolidateToStyles(text, context, notifier, madeStyles);
}
