#include "structures/textmodel/VXOverrideCleanup.h"

#include "structures/shared/VXOperationProgressNotifier.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/colors/VXColor.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/notes/VXNote.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextView.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableCellResolutionCache.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QHash>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "attributes/interface/VXLocalization.h"

namespace {

// The family and size a run without font attributes is taken to have.
const QString kConsolidationDefaultFamily = VXDefaultFontFamily;
constexpr double kConsolidationDefaultSize = 12.0;
// Runs between two progress reports while consolidating.
constexpr int kConsolidationReportInterval = 200;

// The keys a set's style makes redundant in it.
QStringList redundantKeysOfStyle(const pf::Dictionary* attributes, const QString& styleKey)
{
    QStringList names;
    auto* style = pf::as<VXStyle>(attributes->objectForKey(styleKey));
    if (!style)
        return names;
    pf::Ref<pf::Array> keys = style->collectRedundentOverrideKeys(attributes);
    if (!keys)
        return names;
    for (const auto& key : *keys)
        if (auto* name = pf::as<pf::String>(key))
            names << name->value();
    return names;
}

// The answers last worked out for a few sets, by address, each set held so
// that its address names no other while it is kept. The cells of a long
// table bring a few sets between them, each met again in every row, while
// the texts of a hundred thousand notes may each bring sets of their own:
// a few recent answers spare the first their copies and cost the second
// neither memory nor a growing table.
template <class Answer> class RecentSetAnswers {
public:
    // The answer kept for the set under the tag (a style key, known by
    // address), or the one `work` makes, which is kept in place of the
    // oldest.
    template <class Work> const Answer& of(pf::Dictionary* set, const void* tag, const Work& work)
    {
        for (Slot& slot : slots_)
            if (slot.set.get() == set && slot.tag == tag)
                return slot.answer;
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % kSlots;
        slot.answer = work(set);
        slot.set = pf::Ref<pf::Dictionary>(set);
        slot.tag = tag;
        return slot.answer;
    }

private:
    static constexpr size_t kSlots = 16;
    struct Slot {
        pf::Ref<pf::Dictionary> set;
        const void* tag = nullptr;
        Answer answer{};
    };
    Slot slots_[kSlots];
    size_t next_ = 0;
};

// What one cleaning made of the sets it met lately: each without the keys
// its style makes redundant (none: the set itself). Nothing changes a style
// while a text is cleaned, and a text's sets are immutable.
class CleanedSets {
public:
    pf::Dictionary* cleaned(pf::Dictionary* attributes, const QString& styleKey)
    {
        const pf::Ref<pf::Dictionary>& cleaned = answers_.of(attributes, &styleKey, [&](pf::Dictionary* set) {
            const QStringList names = redundantKeysOfStyle(set, styleKey);
            if (names.isEmpty())
                return pf::Ref<pf::Dictionary>();
            pf::Ref<pf::MutableDictionary> updated = set->mutableCopy();
            for (const QString& name : names)
                updated->removeObjectForKey(name);
            return updated->moveToDictionary();
        });
        return cleaned ? cleaned.get() : attributes;
    }

private:
    RecentSetAnswers<pf::Ref<pf::Dictionary>> answers_;
};

void removeRedundantKeysOfStyle(pf::MutableAttributedString* text, const QString& styleKey, pf::Range range,
                                CleanedSets* memo = nullptr)
{
    if (range.length == 0)
        return;
    pf::Range run{};
    pf::Dictionary* attributes = text->attributesAtIndex(range.location, &run);
    // A range within one run (a table cell's paragraph) takes the cleaned
    // set the memo knows; the set of a row group or a note is its own and
    // met once.
    if (memo && pf::maxRange(run) >= pf::maxRange(range) && !pf::as<pf::MutableDictionary>(attributes)
        && !attributes->objectForKey(kInlineTableRowGroupKey) && !attributes->objectForKey(kInlineNoteKey)) {
        pf::Dictionary* cleaned = memo->cleaned(attributes, styleKey);
        if (cleaned != attributes)
            text->setAttributesRange(pf::Ref<pf::Dictionary>(cleaned), range);
        return;
    }
    const QStringList names = redundantKeysOfStyle(attributes, styleKey);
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
    VXTableCellResolutionCache* cacheFor(const VXNewTableRowGroup* group)
    {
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
    const auto changeCell = [&](uint64_t, pf::MutableAttributedString* cell) {
        change(cell);
        return true;
    };
    const pf::Range cells = pf::makeRange(0, rowGroup->cellCount());
    pf::Ref<pf::Object> changed;
    if (auto* group = dynamic_cast<VXNewTableRowGroup*>(rowGroup))
        changed = group->tableRowGroupByModifyingCellContentsInRangeWithBlockCache(cells, changeCell,
                                                                                   resolutions.cacheFor(group));
    else
        changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(cells, changeCell);
    if (changed)
        text->addAttributeValueRange(kInlineTableRowGroupKey, changed, pf::makeRange(offset, 1));
}

void cleanupText(pf::MutableAttributedString* text, bool removeRedundantOverrides, bool clearRenderingCaches,
                 bool digIntoHooters, VXOperationProgressNotifier* notifier, CleanedSets& memo);

void cleanupRunsOfParagraph(pf::MutableAttributedString* text, pf::Range paragraph, bool removeRedundantOverrides,
                            bool clearRenderingCaches, VXOperationProgressNotifier* notifier, double* lastReported,
                            TableResolutions& resolutions, CleanedSets& memo)
{
    const uint64_t end = paragraph.location + paragraph.length;
    for (uint64_t position = paragraph.location; position < end;) {
        pf::Range run{};
        // Held: changing a table's cells replaces the run's dictionary.
        const pf::Ref<pf::Dictionary> attributes(
            text->attributesAtIndexLongestEffectiveRangeInRange(position, &run, pf::makeRange(position, end - position)));
        const double progress = double(run.location) / double(text->length()) * 100.0;
        if (notifier && progress > *lastReported + 5.0) {
            notifier->updatePhaseProgress(progress);
            *lastReported = progress;
        }
        auto cleanNested = [&](pf::MutableAttributedString* nested) {
            cleanupText(nested, removeRedundantOverrides, clearRenderingCaches, false, nullptr, memo);
        };
        if (attributes->objectForKey(kInlineTableRowGroupKey))
            changeEveryCell(text, run.location, cleanNested, resolutions);
        if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey))) {
            if (note->text())
                cleanNested(note->text());
            if (clearRenderingCaches)
                note->flushCaches();
        }
        removeRedundantKeysOfStyle(text, kCharacterStyleKey, run, &memo);
        position = run.location + run.length;
    }
}

void cleanupText(pf::MutableAttributedString* text, bool removeRedundantOverrides, bool clearRenderingCaches,
                 bool digIntoHooters, VXOperationProgressNotifier* notifier, CleanedSets& memo)
{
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
            const uint64_t end = std::max(findPageRangeEnd(view, start), start + 1);
            const pf::Range pageRange = pf::makeRange(start, end - start);
            removeRedundantKeysOfStyle(text, kPageStyleKey, pageRange);
            for (const QString& key : allHooterTextOverrideKeys()) {
                auto* hooter = pf::as<pf::AttributedString>(text->attributeAtIndex(key, start, nullptr));
                if (!hooter)
                    continue;
                auto cleaned = hooter->mutableCopy();
                cleanupText(cleaned.get(), removeRedundantOverrides, clearRenderingCaches, false, nullptr, memo);
                text->addAttributeValueRange(key, cleaned->copy(), pageRange);
            }
            for (uint64_t section = start; section < end;) {
                const uint64_t sectionEnd = std::min(std::max(findSectionEnd(view, section), section + 1), end);
                removeRedundantKeysOfStyle(text, kSectionStyleKey, pf::makeRange(section, sectionEnd - section));
                section = sectionEnd;
            }
            start = end;
        }
    }
    double lastReported = 0;
    TableResolutions resolutions;
    for (uint64_t start = 0; start < length;) {
        uint64_t end = std::max(findParagraphEnd(view, start), start + 1);
        // Paragraphs that lie in one run of attributes (a million empty
        // ones) are cleaned as one: each would lose the same keys.
        pf::Range run{};
        text->attributesAtIndex(start, &run);
        const uint64_t runEnd = run.location + run.length;
        while (end < runEnd) {
            const uint64_t next = std::max(findParagraphEnd(view, end), end + 1);
            if (next > runEnd)
                break;
            end = next;
        }
        const pf::Range paragraph = pf::makeRange(start, end - start);
        removeRedundantKeysOfStyle(text, xml_paragraph_style, paragraph, &memo);
        removeRedundantKeysOfStyle(text, kListStyleKey, paragraph, &memo);
        cleanupRunsOfParagraph(text, paragraph, removeRedundantOverrides, clearRenderingCaches, notifier, &lastReported,
                               resolutions, memo);
        start = end;
    }
    if (notifier)
        notifier->phaseDidFinish();
}

} // namespace

void cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
    pf::MutableAttributedString* text, bool removeRedundantOverrides, bool clearRenderingCaches, bool digIntoHooters,
    VXOperationProgressNotifier* notifier)
{
    CleanedSets memo;
    cleanupText(text, removeRedundantOverrides, clearRenderingCaches, digIntoHooters, notifier, memo);
}

namespace {

// The styles one consolidation made, by family, face and size: runs that
// come out equal (every table cell of an import) share one style instead
// of each registering a copy with its own identifier.
using MadeStyles = QHash<QString, pf::Ref<VXStyle>>;

// What one consolidation made: its styles, and the set each set it met
// lately became (the few sets a long table's cells share between them are
// looked at once, not once a cell; none: the set itself). The style a run
// takes follows from its set alone.
struct Consolidation {
    MadeStyles madeStyles;
    RecentSetAnswers<pf::Ref<pf::Dictionary>> sets;
    // Each family's default face and each size as the key writes it: the
    // sets of a long table's row marks are each met once, with one family
    // and size between them.
    QHash<QString, QString> faces;
    std::unordered_map<uint64_t, QString> sizeTexts;   // by the size's bits
};

pf::Ref<VXStyle> consolidatedStyle(const pf::Dictionary* attributes, VXStyleContext* context, Consolidation& made)
{
    auto* font = pf::as<VXCharacterFont>(attributes->objectForKey(kCharacterMainFontKey));
    const QString family = font && !font->familyName().isEmpty() ? font->familyName() : kConsolidationDefaultFamily;
    auto* size = pf::as<pf::Number>(attributes->objectForKey(kCharacterMainSizeKey));
    auto knownFace = made.faces.find(family);
    if (knownFace == made.faces.end()) {
        pf::Ref<VXCharacterFont> defaultFace = VXCharacterFont::characterFontWithDefaultFaceOfFamily(family);
        knownFace = made.faces.insert(family, defaultFace ? defaultFace->faceName() : QStringLiteral("Regular"));
    }
    const QString face = knownFace.value();
    const double points = size ? size->doubleValue() : kConsolidationDefaultSize;
    uint64_t bits = 0;
    std::memcpy(&bits, &points, sizeof bits);
    auto [sizeText, addedSize] = made.sizeTexts.try_emplace(bits);
    if (addedSize)
        sizeText->second = QString::number(points, 'g', 17);
    const QString key = family + QChar(0x1F) + face + QChar(0x1F) + sizeText->second;
    MadeStyles& madeStyles = made.madeStyles;
    pf::Ref<VXStyle> style = madeStyles.value(key);
    if (!style) {
        pf::Ref<VXCharacterStyle> fresh =
            VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(family, face, points, VXColor::blackColor());
        style = context ? context->matchStyleAndRegisterInContext(fresh.get()) : nullptr;
        if (!style) {
            fresh->setStyleID(VXCharacterStyle::generateUniqueStyleID());
            style = fresh;
        }
        madeStyles.insert(key, style);
    }
    return style;
}

void consolidateToStyles(pf::MutableAttributedString* text, VXStyleContext* context, VXOperationProgressNotifier* notifier,
                         Consolidation& made)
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
        if (runsSinceReport >= kConsolidationReportInterval) {
            if (notifier)
                notifier->updatePhaseProgress(double(run.location) / double(length) * 100.0);
            runsSinceReport = 0;
        } else {
            ++runsSinceReport;
        }
        auto consolidateNested = [&](pf::MutableAttributedString* nested) {
            consolidateToStyles(nested, context, nullptr, made);
        };
        bool alone = false;   // a set of its own: a table's row group or a note
        if (attributes->objectForKey(kInlineTableRowGroupKey)) {
            changeEveryCell(text, run.location, consolidateNested, resolutions);
            alone = true;
        } else if (auto* note = pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey))) {
            if (note->text())
                consolidateNested(note->text());
            alone = true;
        }

        attributes = text->attributesAtIndex(run.location, nullptr);
        if (alone || pf::as<pf::MutableDictionary>(attributes)) {
            text->addAttributeValueRange(kCharacterStyleKey, consolidatedStyle(attributes, context, made), run);
        } else {
            const pf::Ref<pf::Dictionary>& consolidated = made.sets.of(attributes, nullptr, [&](pf::Dictionary* set) {
                pf::Ref<VXStyle> style = consolidatedStyle(set, context, made);
                if (pf::isEqual(set->objectForKey(kCharacterStyleKey), style.get()))
                    return pf::Ref<pf::Dictionary>();
                pf::Ref<pf::MutableDictionary> updated = set->mutableCopy();
                updated->setObjectForKey(style, kCharacterStyleKey);
                return updated->moveToDictionary();
            });
            if (consolidated)
                text->setAttributesRange(consolidated, run);
        }
        position = run.location + run.length;
    }
    if (notifier)
        notifier->phaseDidFinish();
}

} // namespace

void consolidateToStylesWithContextProgressNotifier(pf::MutableAttributedString* text, VXStyleContext* context,
                                                   VXOperationProgressNotifier* notifier)
{
    Consolidation made;
    consolidateToStyles(text, context, notifier, made);
}
