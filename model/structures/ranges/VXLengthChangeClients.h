#pragma once
// Held positions follow the text under them: whoever changes the length of an
// element (typed text, a re-rendered inline, a table) reports the element's
// old extent and the change in its length to a length-change client.
// Document ranges, relays, arrays of clients, editors and the navigation
// history are such clients.

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <functional>

class VXDocumentTextRange;

class VXElementLengthChangeNotificationClient {
public:
    virtual ~VXElementLengthChangeNotificationClient() = default;
    // `range` is the element's extent before the change; `delta` its new
    // length less its old one.
    virtual void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) = 0;
};

// A client that collects a multi-step change and applies it once at the end.
class VXAtomicElementLengthChangeNotificationClient : public VXElementLengthChangeNotificationClient {
public:
    virtual void applyAtomicLengthChange() = 0;
};

// Passes changes on to a client re-expressed in the context of a stored range.
// An editor working on a copy of a text (a header's text, a comment's
// content) reports changes in the copy's coordinates; the relay turns them
// into changes of the document part and location that the stored range names.
class VXLengthChangeRelay : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    VXLengthChangeRelay(pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange);
    // `client` must implement VXElementLengthChangeNotificationClient; one
    // that does not is told nothing.
    static pf::Ref<VXLengthChangeRelay> initWithLengthChangeClientDocumentTextRange(
        pf::Ref<pf::Object> client, pf::Ref<VXDocumentTextRange> documentTextRange);

    pf::Object* client() const { return client_.get(); }
    void setClient(pf::Ref<pf::Object> client) { client_ = std::move(client); }
    VXDocumentTextRange* documenTextRange() const { return range_.get(); }
    void setDocumenTextRange(pf::Ref<VXDocumentTextRange> range) { range_ = std::move(range); }

    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    const char* className() const override { return "VXLengthChangeRelay"; }

private:
    pf::Ref<pf::Object> client_;
    pf::Ref<VXDocumentTextRange> range_;
};

// Passes every change on to its client at once, and runs its application
// block with the client when the whole wrapped change is done (the document
// model writes the adjusted editor states back there).
class VXAtomicElementLengthChangeNotificationClientImp : public pf::Object,
                                                         public VXAtomicElementLengthChangeNotificationClient {
public:
    using ApplicationBlock = std::function<void(pf::Object* client)>;

    VXAtomicElementLengthChangeNotificationClientImp(pf::Ref<pf::Object> client, ApplicationBlock block);
    static pf::Ref<VXAtomicElementLengthChangeNotificationClientImp>
    atomicElementLengthChangeNotificationClientImpWithClientApplicationBlock(pf::Ref<pf::Object> client,
                                                                              ApplicationBlock block);

    pf::Object* client() const { return client_.get(); }
    void setClient(pf::Ref<pf::Object> client) { client_ = std::move(client); }
    const ApplicationBlock& applicationBlock() const { return block_; }
    void setApplicationBlock(ApplicationBlock block) { block_ = std::move(block); }

    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    void applyAtomicLengthChange() override;
    const char* className() const override { return "VXAtomicElementLengthChangeNotificationClientImp"; }

private:
    pf::Ref<pf::Object> client_;
    ApplicationBlock block_;
};

// An array of clients is itself a client: each element is told in array
// order; elements that are no client are passed over. The array must not
// change while it passes a change on.
class VXLengthChangeClientArray : public pf::Object, public VXElementLengthChangeNotificationClient {
public:
    explicit VXLengthChangeClientArray(pf::Ref<pf::Array> clients) : clients_(std::move(clients)) {}
    static pf::Ref<VXLengthChangeClientArray> withClients(pf::Ref<pf::Array> clients)
    {
        return pf::make<VXLengthChangeClientArray>(std::move(clients));
    }
    pf::Array* clients() const { return clients_.get(); }

    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;
    const char* className() const override { return "VXLengthChangeClientArray"; }

private:
    pf::Ref<pf::Array> clients_;
};

// Tells `client` of the change when it is a length-change client.
void VXTellLengthChangeClient(pf::Object* client, const VXDocumentTextRange* range, int64_t delta);
