#pragma once
// The editors that show a document's text register with the document model
// to hear of every edit made under them, whoever made it.

#include <cstdint>

#include "pf/Object.h"

class VXDocumentEditor;
class VXDocumentTextRange;

class VXDocumentEditorClient {
public:
    virtual ~VXDocumentEditorClient() = default;
    // `delta` is the change of length of the edited range.
    virtual void documentEditorChangedInRangeDelta(VXDocumentEditor* editor, VXDocumentTextRange* range,
                                                   int64_t delta) = 0;
    // The text under the editor was replaced as a whole.
    virtual void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor* editor, bool changed) = 0;
};

class VXDocumentEditor {
public:
    virtual ~VXDocumentEditor() = default;
    // Clients are not retained: a client resigns before it goes away.
    virtual void registerDocumentEditorClient(VXDocumentEditorClient* client) = 0;
    virtual void resignDocumentEditorClient(VXDocumentEditorClient* client) = 0;
    // The range, in the enclosing text, of the text inline (autotitle,
    // citation, hyperlink, comment) a location lies in; none outside one.
    virtual pf::Ref<VXDocumentTextRange> rangeOfTextInlineAtLocation(const VXDocumentTextRange* range) = 0;
};
