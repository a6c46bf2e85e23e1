/*
 * Serialises elements into one buffer and hands its bytes to the writer whenever enough have
 * gathered. The calls must run begin, then blocks with each open matched by a close, then end,
 * which writes the closing tags in the reverse order of begin.
 */
#include "docx/export/VXDXEPartStream.h"

#include <utility>

VXDXEStreamedPart::VXDXEStreamedPart(Writer write, uint64_t flushSize) : write_(std::move(write)), flushSize_(flushSize) {}

void VXDXEStreamedPart::begin(const VXXMLWriterElement* root, const VXXMLWriterElement* container)
{
    root_ = pf::Ref<const VXXMLWriterElement>(root);
    container_ = pf::Ref<const VXXMLWriterElement>(container);
    buffer_->addXMLDeclaration();
    root->outputStartToXMLBuffer(buffer_.get());
    if (container)
        container->outputStartToXMLBuffer(buffer_.get());
}

void VXDXEStreamedPart::addElement(const VXXMLWriterElement* element)
{
    if (depth_ == 0)
        ++topLevelBlocks_;
    element->outputToXMLBuffer(buffer_.get());
    flush(false);
}

void VXDXEStreamedPart::openElement(const VXXMLWriterElement* element)
{
    if (depth_ == 0)
        ++topLevelBlocks_;
    ++depth_;
    element->outputStartToXMLBuffer(buffer_.get());
}

void VXDXEStreamedPart::closeElement(const VXXMLWriterElement* element)
{
    // The depth is unsigned, so the test keeps an unmatched close from wrapping it.
    if (depth_ > 0)
        --depth_;
    element->outputEndToXMLBuffer(buffer_.get());
    flush(false);
}

bool VXDXEStreamedPart::end()
{
    if (container_)
        container_->outputEndToXMLBuffer(buffer_.get());
    if (root_)
        root_->outputEndToXMLBuffer(buffer_.get());
    container_ = nullptr;
    root_ = nullptr;
    flush(true);
    return !failed_;
}

void VXDXEStreamedPart::flush(bool all)
{
    // An open start tag stays in the buffer: whether it ends in '>' or
    // '/>' is known only when what follows comes.
    if (buffer_->insideOpenTag() || (!all && buffer_->logicalSize() < flushSize_))
        return;
    // The bytes leave the buffer even after a failure, so the buffer does not go on growing while
    // the remaining blocks arrive.
    const QByteArray bytes = buffer_->detacheData();
    if (!failed_ && !bytes.isEmpty())
        failed_ = !write_(bytes.constData(), bytes.size());
}
