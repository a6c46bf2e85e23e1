/*
 * Carries a change in an element's length to objects that hold positions in the text, through
 * wrappers that are clients themselves. The wrappers all deliver through VXTellLengthChangeClient,
 * which casts from pf::Object, so they can be nested in one another, and an object that is no
 * client is passed over.
 */
#include "VXLengthChangeClients.h"

#include "VXDocumentTextRange.h"

void VXTellLengthChangeClient(pf::Object* client, const VXDocumentTextRange* range, int64_t delta)
{
    if (auto* lengthChangeClient = pf::as<VXElementLengthChangeNotificationClient>(client))
        lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(range, delta);
}

VXLengthChangeRelay::VXLengthChangeRelay(pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange)
    : client_(std::move(client)), range_(std::move(documentTextRange))
{
}

pf::Ref<VXLengthChangeRelay> VXLengthChangeRelay::initWithLengthChangeClientDocumentTextRange(
    pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange)
{
    return pf::make<VXLengthChangeRelay>(std::move(client), std::move(documentTextRange));
}

void VXLengthChangeRelay::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    // Without a stored range there is no context to translate into, so the change is dropped and
    // the client hears nothing.
    if (!range || !range_)
        return;
    // Only the fine range is taken from the incoming range; the rest of the place comes from
    // range_. The delta needs no translation.
    const pf::Ref<VXDocumentTextRange> inContext = range_->documentTextRangeBySettingFineRange(range->fineRange());
    VXTellLengthChangeClient(client_.get(), inContext.get(), delta);
}

VXAtomicElementLengthChangeNotificationClientImp::VXAtomicElementLengthChangeNotificationClientImp(
    pf::Ref<pf::Object> client, ApplicationBlock block)
    : client_(std::move(client)), block_(std::move(block))
{
}

pf::Ref<VXAtomicElementLengthChangeNotificationClientImp>
VXAtomicElementLengthChangeNotificationClientImp::atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(
    pf::Ref<pf::Object> client, ApplicationBlock block)
{
    return pf::make<VXAtomicElementLengthChangeNotificationClientImp>(std::move(client), std::move(block));
}

void VXAtomicElementLengthChangeNotificationClientImp::elementLengthChangedAtTextLocationRangeDelta(
    const VXDocumentTextRange* range, int64_t delta)
{
    VXTellLengthChangeClient(client_.get(), range, delta);
}

void VXAtomicElementLengthChangeNotificationClientImp::applyAtomicLengthChange()
{
    // The changes themselves have already been passed on one by one, so only the block runs here.
    // Calling an empty std::function would throw, hence the test.
    if (block_)
        block_(client_.get());
}

void VXLengthChangeClientArray::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range,
                                                                            int64_t delta)
{
    if (!clients_)
        return;
    for (size_t i = 0; i < clients_->count(); ++i)
        VXTellLengthChangeClient(clients_->objectAtIndex(i), range, delta);
}
