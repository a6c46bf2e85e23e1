// Cross-references: each element of the reference's format as the text it
// renders from what the last flow learnt of the target (and of the
// reference, for page phrases that depend on where both lie); the page
// number itself as a page reference field to the target's bookmark whose
// result is the number our pages show, so a reader that shows the stored
// result without laying out again reads what we do.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include "pf/Dictionary.h"
#include "pf/String.h"

namespace {

VXXRefKimboaInfo* kimboaInfoOf(VXXRefMap* resolver, const QString& identifier)
{
    return pf::as<VXXRefKimboaInfo>(resolver ? VXKimboaInfoForTarget(resolver, identifier) : nullptr);
}

// The result is the target's page as the last flow numbered it, or "?"
// when no flow has placed the target.
void writePageReferenceField(const QString& targetID, const VXXRefKimboaInfo* targetInfo, VXRTFBuffer* buffer)
{
    const QString page = targetInfo && !targetInfo->pageNumberString().isEmpty() ? targetInfo->pageNumberString()
                                                                               : QStringLiteral("?");
    buffer->openGroup();
    buffer->writeTag("field");
    buffer->openGroup();
    buffer->writeTag("*");
    buffer->writeTag("fldinst");
    buffer->openGroup();
    buffer->writeUnicodeString(QStringLiteral(" PAGEREF ") + stringByConveringToLegalWordBookmarkName(targetID));
    buffer->closeGroup();
    buffer->closeGroup();
    buffer->openGroup();
    buffer->writeTag("fldrslt");
    buffer->openGroup();
    buffer->writeUnicodeString(page);
    buffer->closeGroup();
    buffer->closeGroup();
    buffer->closeGroup();
}

} // namespace

void VXRTFExporter::setReferenceResolver(VXXRefMap* resolver) { referenceResolver_ = pf::Ref<VXXRefMap>(resolver); }

void VXRTFExporter::writeCrossReference(const VXReference* reference, const pf::Dictionary* attributes,
                                        const VXRTFBodyCall& call)
{
    const VXReferenceFormat* format = reference->format();
    if (!format)
        return;
    VXXRefKimboaInfo* targetInfo = kimboaInfoOf(call.referenceResolver, reference->xRefTargetID());
    VXXRefKimboaInfo* referenceInfo = kimboaInfoOf(call.referenceResolver, reference->uniqueID());
    bool scratch = false;
    const auto writeRendered = [&](const pf::AttributedString* rendered) {
        VXRTFBodyCall nested = call;
        nested.referenceResolver = nullptr;
        writeNestedText(rendered, nested, call.insideTable, true, &scratch, &scratch);
    };
    for (const pf::Ref<VXReferenceFormatElement>& element : format->elements()) {
        if (element->type() != VXReferenceFormatElement::PageNumber) {
            writeRendered(VXReferenceFormatElementRenderedString(element.get(), targetInfo, referenceInfo,
                                                                 autotitleConfiguration_.get(), call.variableProvider,
                                                                 attributes)
                              .get());
            continue;
        }
        const QStringList pieces =
            VXReferenceFormatElementPageNumberFormatString(element.get(), targetInfo, referenceInfo).split(QLatin1Char('#'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].isEmpty()) {
                auto piece = VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
                    VXReferenceFormatElement::FreeText,
                    pf::Dictionary::withStringKeys({{VXReferenceContentsDefault, pf::str(pieces[i])}}).get(),
                    element->characterAttributes());
                writeRendered(
                    VXReferenceFormatElementRenderedString(piece.get(), nullptr, nullptr, nullptr, nullptr, attributes).get());
            }
            if (i + 1 < pieces.size())
                writePageReferenceField(reference->xRefTargetID(), targetInfo, call.buffer);
        }
    }
}
