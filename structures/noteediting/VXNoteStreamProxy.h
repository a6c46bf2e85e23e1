#pragma once
// One note stream of a note-stream editing session: the document's stream
// (or, for a stream added in the session, the new stream itself) and the
// working copy the session changes.

#include "pf/Object.h"

class VXNoteStream;

class VXNoteStreamProxy : public pf::Object {
public:
    explicit VXNoteStreamProxy(VXNoteStream* originalStream);
    // The working copy keeps the original's identification.
    static pf::Ref<VXNoteStreamProxy> initWithOriginalStream(VXNoteStream* originalStream);

    VXNoteStream* originalStream() const { return originalStream_.get(); }
    VXNoteStream* stream() const { return stream_.get(); }

    const char* className() const override { return "VXNoteStreamProxy"; }

private:
    pf::Ref<VXNoteStream> originalStream_;
    pf::Ref<VXNoteStream> stream_;
};
