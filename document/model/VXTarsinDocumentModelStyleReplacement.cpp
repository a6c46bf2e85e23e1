// Style replacement across a whole document: collecting every character and
// paragraph combination it keeps, area by area, applying the replacements the
// user chose for them as one undo step, and swapping the whole style set.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"
#include "structure-operations/replace/VXAttributedStringStyleReplacement.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/indexes/VXIndex.h"
#include "foundation/logging/VXLog.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include <utility>
#include <vector>

namespace {

// The private style kinds of a document, in the order they are visited.
std::vector<pf::Ref<pf::Array>> documentStylesForReplacement(VXDocumentStyleEnvironment* environment)
{
    // Without an environment the list is empty, so the loops of the callers visit nothing and need
    // no check of their own.
    if (!environment)
        return {};
    return {environment->privateParagraphStyles(), environment->privateListStyles(),  environment->privatePageStyles(),
            environment->privateNoteStyles(),      environment->privateIndexStyles(), environment->privateTableStyles(),
            environment->privateAutotitleStyles()};
}

// A style with the values it is to take back.
using StyleReplacementValues = std::vector<std::pair<pf::Ref<VXStyle>, pf::Ref<VXStyle>>>;

// Styles are changed in place, which registers no undo of its own: each
// style takes the values given, and the values it had become the inverse.
void applyStyleReplacementValuesWithUndo(VXUndoManager* undoManager, const pf::Object* target,
                                         const StyleReplacementValues& values)
{
    StyleReplacementValues inverse;
    for (const auto& [style, valuesToTake] : values) {
        // The copy must be taken before applyStyle overwrites the style. If a style with size 12
        // takes back 10, the inverse holds 12.
        inverse.emplace_back(style, style->copyStyle(false));
        style->applyStyle(valuesToTake.get());
    }
    // The undo runs this same function with the inverse, which registers the opposite values
    // again, so undo and redo can alternate without end. The closure holds the pairs by value and
    // so keeps the styles and their copies alive.
    undoManager->willChange()->registerUndoWithTarget(target, [undoManager, target, inverse] {
        applyStyleReplacementValuesWithUndo(undoManager, target, inverse);
    });
}

// The values of the styles a replacement pass may change, taken before it,
// so that the pass can register the styles it did change.
class StyleReplacementSnapshot {
public:
    // Null is accepted, because keepAll passes on the result of a cast that fails for members that
    // are not styles.
    void keep(VXStyle* style)
    {
        if (style)
            kept_.emplace_back(pf::Ref<VXStyle>(style), style->copyStyle(false));
    }
    void keepAll(const pf::Array* styles)
    {
        if (styles)
            for (const auto& member : *styles)
                keep(dynamic_cast<VXStyle*>(member.get()));
    }
    // Call this after the pass, since it compares each live style with the copy kept before. Only
    // styles that differ are registered: with 40 kept and 3 changed, the undo carries 3 pairs.
    // Style IDs are left out of the comparison, so a differing ID alone is no change.
    void registerChanges(VXUndoManager* undoManager, const pf::Object* target) const
    {
        StyleReplacementValues changed;
        for (const auto& [style, before] : kept_)
            if (!style->isDeeplyEqualIgnoreStyleIDs(before.get(), false))
                changed.emplace_back(style, before);
        // A pass that changed no style must not leave an entry on the undo stack that would do
        // nothing.
        if (changed.empty() || !undoManager)
            return;
        // The pairs are captured by value because the snapshot is a local object of the pass and
        // is gone when the undo runs.
        undoManager->willChange()->registerUndoWithTarget(target, [undoManager, target, changed] {
            applyStyleReplacementValuesWithUndo(undoManager, target, changed);
        });
    }

private:
    // Each pair has the live style first and its earlier copy second, the order
    // applyStyleReplacementValuesWithUndo expects.
    StyleReplacementValues kept_;
};

} // namespace

// Both operations below that change the document call this before they open their block of
// changes.
void VXTarsinDocumentModel::willPerformEdit() { ensureEditableTrackChangesMode(); }

// Every source adds to the same two arrays, which are handed out at the end. Either result pointer
// may be null when the caller wants only one kind. The area given with an item matters later: the
// replacement uses it to decide which parts of the document to touch.
void VXTarsinDocumentModel::collectAttributeReplaceItemsForCharactersParagraphsProgressIndicator(
    pf::Ref<VXAttributeReplaceItemArray>* characterItems, pf::Ref<VXAttributeReplaceItemArray>* paragraphItems,
    VXOperationProgressNotifier* progress)
{
    auto characters = VXAttributeReplaceItemArray::create();
    auto paragraphs = VXAttributeReplaceItemArray::create();
    // The style set may be null. It is passed on as it is to the other sources, and only its own
    // items are skipped.
    VXStyleSet* set = styleSet();

    // The main text is collected with page ranges and paragraphs and is not limited to document
    // styles, whereas the bibliography setup below is asked for document styles only.
    addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
        mainTextString(), characters.get(), paragraphs.get(), VXAttributeReplaceAreaMainText, set, progress, true, true, false);
    if (VXAutotitleConfiguration* configuration = autotitleConfiguration())
        configuration->addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
            characters.get(), paragraphs.get(), set, progress);
    if (VXNoteStreamContainer* container = noteStreamContainer())
        for (const auto& member : *container->streams())
            if (auto* stream = pf::as<VXNoteStream>(member))
                stream->addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSet(characters.get(), paragraphs.get(), set);
    if (pf::Array* indexes = textModel_->documentIndexes())
        for (const auto& member : *indexes)
            if (auto* index = pf::as<VXIndex>(member))
                index->addCharacterAttributeItemsToArrayParagraphAttributesToArrayStyleSetProgressIndicator(
                    characters.get(), paragraphs.get(), set, progress);
    if (set)
        set->addCharacterAttributeItemsToArrayParagraphAttributesToArray(characters.get(), paragraphs.get());
    // The private styles are visited kind by kind. The cast gives null for a member that is not a
    // style, and that null is passed on to the helper.
    for (const auto& styles : documentStylesForReplacement(styleEnvironment()))
        for (const auto& member : *styles)
            VXAddStyleAttributeReplaceItems(dynamic_cast<VXStyle*>(member.get()), characters.get(), paragraphs.get(),
                                            VXAttributeReplaceAreaDocumentStyles, set, true);
    if (VXBibliographySetup* setup = bibliographySetup())
        setup->addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
            characters.get(), paragraphs.get(), VXAttributeReplaceAreaBibliographySetup, set, true);

    // Sorting comes after the last source has added its items, so the order covers all areas
    // together and not each area by itself.
    characters->sort();
    paragraphs->sort();
    if (characterItems)
        *characterItems = characters;
    if (paragraphItems)
        *paragraphItems = paragraphs;
}

// The areas are handled one after the other, and an area is touched only when one of the two
// arrays holds items for it. Text changes gather on a copy that is set once. The note streams,
// indexes, styles, bibliography setup and autotitle configuration follow after that.
void VXTarsinDocumentModel::replaceCharacterStylesParagraphStylesProgressIndicator(VXAttributeReplaceItemArray* characterItems,
                                                                                 VXAttributeReplaceItemArray* paragraphItems,
                                                                                 VXOperationProgressNotifier* progress)
{
    // Either array may be null. One item in either of them is enough for the area to be handled.
    auto hasItemsOfArea = [&](int32_t area) {
        return (characterItems && characterItems->containsItemsOfArea(area))
               || (paragraphItems && paragraphItems->containsItemsOfArea(area));
    };
    willPerformEdit();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        // The time is taken once and goes with the change author into the replacement, so tracked
        // edits it makes in the main text share one time.
        const double timeStamp = VXTrackedEditTimeStampNow();
        // The main text, autotitle and note stream steps all work on this copy, one on the result
        // of the other. The live text stays as it was until setStringWithUndo takes the finished
        // copy.
        pf::Ref<pf::MutableAttributedString> text = mainTextString()->mutableCopy();

        if (hasItemsOfArea(VXAttributeReplaceAreaMainText))
            replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
                text.get(), characterItems, paragraphItems, VXAttributeReplaceAreaMainText, true, true, progress, changeAuthor(),
                timeStamp);

        // This stays null when the autotitle configuration is not concerned, and the last step of
        // the block tests it.
        pf::Ref<VXAutotitleConfiguration> configuration;
        if (hasItemsOfArea(VXAttributeReplaceAreaAutotitleConfiguration) && autotitleConfiguration()) {
            VXAutotitleConfiguration* old = autotitleConfiguration();
            // The replacement is made in a copy because the old configuration is still needed
            // unchanged: the change description below is built from the old and the new one
            // together.
            configuration = pf::dynamicCast<VXAutotitleConfiguration>(old->copy());
            configuration->replaceCharacterAttributesParagraphAttributesArea(characterItems, paragraphItems,
                                                                             VXAttributeReplaceAreaAutotitleConfiguration);
            // The streams in use are looked up in the working copy, not in the live text. When
            // none is used the text needs no change here, but the new configuration is still set
            // at the end.
            pf::Ref<pf::MutableArray> used = collectUsedAutotitleStreams(text.get());
            if (used && !used->isEmpty()) {
                pf::Ref<pf::Dictionary> changes =
                    VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
                        old, configuration.get(), used.get(), nullptr);
                applyAutotitleChangesLengthChangeClientXRefTargets(text.get(), changes.get(), nullptr, nullptr);
            }
        }

        // The session is made only for items of the note stream area. It lives until after the
        // text is set, because the text model takes its changes then.
        pf::Ref<VXStreamChangeSession> session;
        if (hasItemsOfArea(VXAttributeReplaceAreaNoteStreams)) {
            session = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(noteStreamContainer(), styleEnvironment());
            // The replacement reaches the streams through the proxies of the session. Entries that
            // are no proxy, or a proxy without a stream, are passed over. The working copy is then
            // brought in line with the session before it becomes the document's text.
            for (const auto& entry : *session->streamList())
                if (auto* proxy = pf::as<VXNoteStreamProxy>(entry); proxy && proxy->stream())
                    proxy->stream()->replaceCharacterAttributesParagraphAttributes(characterItems, paragraphItems);
            applyNoteStreamChangeSession(text.get(), session.get());
        }

        // The text is set before the note streams and the configuration are
        // taken: taking them flows the live text afresh, which tidies its
        // attributes without an undo of its own, so the text the undo puts
        // back must be the one from before the pass.
        mainTextWrapper()->setStringWithUndo(text.get());
        // This is the second half of the note stream step: the text already follows the session,
        // and now the text model takes the changed streams from it.
        if (session)
            textModel_->applyStreamChangesFromSession(session.get());

        if (hasItemsOfArea(VXAttributeReplaceAreaDocumentIndexes))
            if (pf::Array* indexes = textModel_->documentIndexes())
                for (const auto& member : *indexes)
                    if (auto* index = pf::as<VXIndex>(member))
                        index->replaceCharacterAttributesParagraphAttributes(characterItems, paragraphItems);

        // Styles change in place; what they were comes back with the undo.
        StyleReplacementSnapshot styles;
        VXStyleSet* set = styleSet();
        const bool setStyles = set && hasItemsOfArea(VXAttributeReplaceAreaStyleSet);
        const bool documentStyles = hasItemsOfArea(VXAttributeReplaceAreaDocumentStyles);
        // The arrays are fetched once, so the snapshot and the replacement below go over the same
        // styles. When the document styles are not concerned the list is empty and both loops do
        // nothing.
        const std::vector<pf::Ref<pf::Array>> privateStyles =
            documentStyles ? documentStylesForReplacement(styleEnvironment()) : std::vector<pf::Ref<pf::Array>>();
        // All styles are kept before the first one is changed. A style kept after its replacement
        // would equal its own copy, and registerChanges would leave it out of the undo.
        if (setStyles)
            for (VXStyleKind kind : {VXStyleKind::Paragraph, VXStyleKind::List, VXStyleKind::Page, VXStyleKind::Note,
                                     VXStyleKind::Index, VXStyleKind::Table, VXStyleKind::Autotitle})
                styles.keepAll(set->styleArrayForKind(kind)->styles());
        for (const auto& kind : privateStyles)
            styles.keepAll(kind.get());
        if (setStyles)
            set->replaceCharacterAttributesParagraphAttributes(characterItems, paragraphItems);
        for (const auto& kind : privateStyles)
            for (const auto& member : *kind)
                VXReplaceStyleAttributes(dynamic_cast<VXStyle*>(member.get()), characterItems, paragraphItems,
                                         VXAttributeReplaceAreaDocumentStyles);
        // This has to follow both replacements, those in the style set and those in the private
        // styles, since it registers the differences found at this moment.
        styles.registerChanges(undoManager_.get(), this);

        // The bibliography setup is not changed in place: the call returns another setup, which
        // goes through the regular setter. A null result leaves the current one.
        if (hasItemsOfArea(VXAttributeReplaceAreaBibliographySetup) && bibliographySetup())
            if (pf::Ref<VXBibliographySetup> setup =
                    bibliographySetup()->bibliographySetupByReplacingCharacterAttributesParagraphAttributesArea(
                        characterItems, paragraphItems, VXAttributeReplaceAreaBibliographySetup))
                setBibliographySetup(setup);

        // The configuration is set last and without a description of changes, since the autotitles
        // in the text already received theirs on the working copy.
        if (configuration)
            setAutotitleConfigurationChanges(configuration.get(), nullptr);
    });
}

void VXTarsinDocumentModel::setStyleSetMatchingMethodAutotitleChanges(pf::Ref<VXStyleSet> styleSet, int32_t matchingMethod,
                                                                      const pf::Dictionary* autotitleChanges)
{
    // Only the descriptions are passed on, and the stream keys of the dictionary are dropped.
    // Without a dictionary the array is empty, not null.
    auto descriptions = pf::MutableArray::create();
    if (autotitleChanges)
        for (const auto& [stream, description] : autotitleChanges->entries())
            descriptions->addObject(description);
    willPerformEdit();
    // The tables of contents list the headings as they read before; they are
    // found by what they list and follow the headings in the same step.
    const TOCListing listing = currentTOCListing();
    // The block sets this flag and the code after it reads it, so the result of the switch
    // survives the block.
    bool switched = false;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        pf::Ref<pf::Error> error;
        // The binding direction comes from the document setup and is null when there is none. The
        // length change client of the block is handed through to the text model.
        switched = textModel_->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
            styleSet, matchingMethod, documentSetup_ ? documentSetup_->bindingDirection() : nullptr, descriptions.get(),
            changeAuthorsList_.get(), client, &error);
        if (!switched)
            VXLog_imp(1, "%s the document keeps its style set: %@", "-[VXTarsinDocumentModel setStyleSet:matchingMethod:autotitleChanges:]",
                      error ? error->localizedDescription() : QStringLiteral("unknown reason"));
    });
    // The tables are rewritten only after a successful switch. When it fails the headings are as
    // before, and so the tables can stay.
    if (switched)
        refreshTOCsListing(listing);
}
