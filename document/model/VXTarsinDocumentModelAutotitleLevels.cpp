// The autotitle palette's outline commands on paragraphs of the main text:
// raising, lowering and resetting headings, making headings, and the indent
// and margin a continuation paragraph may override for its stream.

#include "document/model/VXTarsinDocumentModel.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/editing/VXString.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/vocabulary/VXTextView.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The references to headings whose text changed get their new lengths.
void autotitleLevelsUpdateTargets(VXString* text, const pf::MutableDictionary* targets,
                                  const VXAutotitleConfiguration* configuration,
                                  VXElementLengthChangeNotificationClient* client)
{
    if (targets && targets->count() > 0)
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(text, targets, configuration, client);
}

} // namespace

bool VXTarsinDocumentModel::applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphNewSelection(
    int32_t type, const QString& streamIdentification, pf::Range paragraph, pf::Ref<VXDocumentTextRange>* newSelection)
{
    bool changed = false;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* text = mainTextWrapper();
        pf::Ref<pf::MutableDictionary> targets;
        pf::Range range = paragraph;
        text->startModification();
        changed =
            applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
                text, type, streamIdentification, &range, autotitleConfiguration(), styleSet(), newSelection, &targets,
                client);
        autotitleLevelsUpdateTargets(text, targets.get(), autotitleConfiguration(), client);
        text->endModification();
    });
    return changed;
}

pf::Ref<VXDocumentTextRange> VXTarsinDocumentModel::applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(
    int32_t type, const QString& streamIdentification, pf::Range range)
{
    if (type == VXAutotitleLevelNone)
        return nullptr;
    pf::Ref<VXDocumentTextRange> answer;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* text = mainTextWrapper();
        VXAutotitleConfiguration* configuration = autotitleConfiguration();
        pf::Ref<pf::MutableDictionary> targets;
        text->startModification();
        const pf::Range first = text->getParagraphRangeAtOffset(range.location);
        if (pf::maxRange(range) > pf::maxRange(first)) {
            pf::Range whole = extendRangeToParagraphBounderiesIncludeEOT(VXTextView(*text->attributedString()), range, true);
            bool anyChanged = false;
            uint64_t offset = whole.location;
            while (offset < pf::maxRange(whole)) {
                pf::Range paragraph = text->getParagraphRangeAtOffset(offset);
                // The end-of-text character belongs to the last paragraph,
                // which was done already.
                if (pf::maxRange(paragraph) <= offset)
                    break;
                const uint64_t before = paragraph.length;
                anyChanged |=
                    applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
                        text, type, streamIdentification, &paragraph, configuration, styleSet(), nullptr, &targets, client);
                whole.length = uint64_t(int64_t(whole.length) + int64_t(paragraph.length) - int64_t(before));
                offset = std::max(pf::maxRange(paragraph), offset + 1);
            }
            if (anyChanged) {
                uint64_t length = whole.length;
                // The end-of-text character is never selected.
                if (length > 0 && pf::maxRange(whole) >= text->length())
                    length = text->length() - 1 - whole.location;
                answer = VXDocumentTextRange::plainRange(pf::makeRange(whole.location, length));
            }
        } else {
            int32_t effectiveType = type;
            QString effectiveStream = streamIdentification;
            bool applies = true;
            QString continuedStream;
            if (isAutotitleLevelContinuationParagraphAtRangeStreamIdentification(text->attributedString(), range,
                                                                                 &continuedStream)) {
                // A continuation paragraph moves within its stream's tree.
                VXAutotitleStream* stream = configuration->streamWithIdentification(continuedStream);
                switch (type) {
                case VXAutotitleLevelIncrease:
                    applies = !stream->childStreamIdentification().isEmpty();
                    effectiveType = VXAutotitleLevelMakeHeading;
                    effectiveStream = stream->childStreamIdentification();
                    break;
                case VXAutotitleLevelDecrease:
                    if (stream->parentStreamIdentification().isEmpty()) {
                        effectiveType = VXAutotitleLevelReset;
                    } else {
                        effectiveType = VXAutotitleLevelMakeHeading;
                        effectiveStream = stream->parentStreamIdentification();
                    }
                    break;
                case VXAutotitleLevelConvert:
                    effectiveType = VXAutotitleLevelMakeHeading;
                    break;
                default:
                    break;
                }
            }
            pf::Range paragraph = first;
            pf::Ref<VXDocumentTextRange> selection;
            if (applies &&
                applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
                    text, effectiveType, effectiveStream, &paragraph, configuration, styleSet(), &selection, &targets,
                    client))
                answer = selection;
        }
        autotitleLevelsUpdateTargets(text, targets.get(), configuration, client);
        text->endModification();
    });
    return answer;
}

void VXTarsinDocumentModel::applyContinuationOverridesOnSetupWithDocumentMainRange(pf::Range range)
{
    const pf::AttributedString* text = documentAttributedString();
    if (!text || range.location >= text->length())
        return;
    pf::Dictionary* attributes = text->attributesAtIndex(range.location, nullptr);
    const QString identification = pf::stringValue(attributes->objectForKey(xml_continuation_stream));
    if (identification.isEmpty())
        return;
    VXAutotitleConfiguration* configuration = autotitleConfiguration();
    if (!configuration->hasStreamWithIdentification(identification)) {
        VXInterfaceServices::shared().beep();
        return;
    }
    VXAutotitleStream* stream = configuration->streamWithIdentification(identification);
    pf::Object* indentOverride = attributes->objectForKey(xml_continuation_indent);
    pf::Object* marginOverride = attributes->objectForKey(xml_continuation_margin);
    const double indent = indentOverride ? pf::doubleValue(indentOverride) : stream->continuationParagraphIndent();
    const double margin = marginOverride ? pf::doubleValue(marginOverride) : stream->continuationParagraphMargin();
    if (indent == stream->continuationParagraphIndent() && margin == stream->continuationParagraphMargin())
        return;

    pf::Ref<VXAutotitleConfiguration> changed = pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy());
    const uint64_t index = changed->streamIndexForStreamIdentification(identification);
    changed->setStreamAttributeForKeyInStreamIndex(pf::numDouble(indent), VXAutotitleContinuationParagraphIndent, index);
    changed->setStreamAttributeForKeyInStreamIndex(pf::numDouble(margin), VXAutotitleContinuationParagraphMargin, index);
    removeContinuationOverridesOnDocumentMainRange(range);
    pf::Ref<pf::Dictionary> changes = VXAutotitleStreamChangeDescription::
        changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
            configuration, changed.get(), collectUsedAutotitleStreams(documentAttributedString()).get(), nullptr);
    setAutotitleConfigurationChanges(changed.get(), changes.get());
}

void VXTarsinDocumentModel::removeContinuationOverridesOnDocumentMainRange(pf::Range range)
{
    VXString* text = mainTextWrapper();
    const pf::Range paragraph = rangeOfParagraphAtOffset(text->attributedString(), range.location);
    if (paragraph.location == pf::NotFound || paragraph.length == 0)
        return;
    auto copy = pf::MutableAttributedString::create();
    copy->appendAttributedString(text->attributedSubstringFromRange(paragraph).get());
    copy->removeAttributeRange(xml_continuation_indent, pf::makeRange(0, copy->length()));
    copy->removeAttributeRange(xml_continuation_margin, pf::makeRange(0, copy->length()));
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        text->startModification();
        rawInsertAttributedCharactersRange(text, copy.get(), paragraph);
        text->endModification();
    });
}
