#pragma once
// The main text's part written as it is made. A long document's body as one
// tree of elements, and then as one string, cost many times the document;
// here each block (a paragraph, a table row) is written out once it is
// whole and let go, and the bytes go on to the archive a mebibyte at a time.
// The bytes are those the whole tree would have written.

#include "foundation/xml/VXXMLBuffer.h"
#include "foundation/xml/VXXMLWriterElement.h"

#include "pf/Object.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>

// Where block content goes as it is made.
class VXDXEBlockSink {
public:
    virtual ~VXDXEBlockSink() = default;
    // One whole block.
    virtual void addElement(const VXXMLWriterElement* element) = 0;
    // An element whose children come one by one through addElement (a
    // table and its rows): its start, and then its end. The element's own
    // content is not written.
    virtual void openElement(const VXXMLWriterElement* element) = 0;
    virtual void closeElement(const VXXMLWriterElement* element) = 0;
};

class VXDXEStreamedPart final : public VXDXEBlockSink {
public:
    // `write` takes the bytes in order and answers false when they could not
    // be written; after the first false nothing more is handed to it.
    using Writer = std::function<bool(const char* bytes, qsizetype length)>;
    explicit VXDXEStreamedPart(Writer write, uint64_t flushSize = uint64_t(1) << 20);

    // The XML declaration and the start of the part's root and of the
    // element blocks go into (none: the root itself), which end() closes.
    void begin(const VXXMLWriterElement* root, const VXXMLWriterElement* container);
    void addElement(const VXXMLWriterElement* element) override;
    void openElement(const VXXMLWriterElement* element) override;
    void closeElement(const VXXMLWriterElement* element) override;
    // Closes what begin() opened and writes what is left; false when any
    // write failed.
    bool end();

    // The blocks added to the container itself (not those inside an opened
    // element).
    uint64_t topLevelBlocks() const { return topLevelBlocks_; }

private:
    void flush(bool all);

    Writer write_;
    uint64_t flushSize_;
    pf::Ref<VXXMLBuffer> buffer_ = VXXMLBuffer::create();
    pf::Ref<const VXXMLWriterElement> root_, container_;
    uint64_t depth_ = 0;
    uint64_t topLevelBlocks_ = 0;
    bool failed_ = false;
};
