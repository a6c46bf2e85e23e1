#pragma once
// Where a drag over the pages may land. What the drag carries decides which
// places take it: a picture may fall onto a picture (it replaces it) but
// into no other inline object, a text box or a picture never into a text
// box's text, a table never into itself. The location under the pointer is
// then moved out of the inline objects that hold no dropped text: before or
// after a cross-reference (whichever half the pointer is over), after a note
// mark, out of a bookmark, index mark or story point, and a dragged table
// before or after the inline or table it is over.

#include "text/locations/VXDocumentTextRange.h"
#include "pf/Object.h"

#include <QStringList>

#include <cstdint>

class VXExternalCitation;
class VXTarsinDocumentModel;

// What a drag carries, as the pages judge it.
enum : int32_t {
    kVXDragContentAcceptable = 0x01,
    kVXDragContentCitation = 0x02,
    kVXDragContentOutsideImage = 0x04, // a picture from outside the program
    kVXDragContentTextBox = 0x08,
    kVXDragContentImage = 0x10, // any picture, ours or another program's
    kVXDragContentTableObject = 0x20,
};

// The flags of a drag that offers these pasteboard types. `pictureFile`: a
// local file the drag names begins as a picture.
int32_t VXDragContentFlagsOfTypes(const QStringList& types, bool pictureFile);

// What the rules ask of the document under the drag.
class VXDropSpotDocument {
public:
    virtual ~VXDropSpotDocument() = default;
    // The run, in the enclosing text, of the variable-length inline the
    // location lies in; none outside one.
    virtual pf::Ref<VXDocumentTextRange> rangeOfTextInlineAtLocation(const VXDocumentTextRange* location) = 0;
    // The table around a location in one of its cells, in the enclosing
    // text (one character a row group).
    virtual pf::Ref<VXDocumentTextRange> rangeOfTableAtLocation(const VXDocumentTextRange* location) = 0;
    // An inline picture, or a floating element that shows a picture.
    virtual bool locationIsImage(const VXDocumentTextRange* location) = 0;
    virtual pf::Ref<VXExternalCitation> citationAtLocation(const VXDocumentTextRange* location) = 0;
};

// The document model's answers.
class VXDropSpotModelDocument final : public VXDropSpotDocument {
public:
    explicit VXDropSpotModelDocument(VXTarsinDocumentModel* model) : model_(model) {}
    pf::Ref<VXDocumentTextRange> rangeOfTextInlineAtLocation(const VXDocumentTextRange* location) override;
    pf::Ref<VXDocumentTextRange> rangeOfTableAtLocation(const VXDocumentTextRange* location) override;
    bool locationIsImage(const VXDocumentTextRange* location) override;
    pf::Ref<VXExternalCitation> citationAtLocation(const VXDocumentTextRange* location) override;

private:
    VXTarsinDocumentModel* model_;
};

struct VXDropSpotDrag {
    int32_t contentFlags = 0;
    bool sourceIsSelf = false;           // dragged out of the same view
    const VXDocumentTextRange* selection = nullptr; // the pane's selection
};

// Where a drag over `location` lands; none when it may not be dropped there.
pf::Ref<VXDocumentTextRange> VXDropSpotForLocation(const VXDocumentTextRange* location, const VXDropSpotDrag& drag,
                                                   VXDropSpotDocument& document);
