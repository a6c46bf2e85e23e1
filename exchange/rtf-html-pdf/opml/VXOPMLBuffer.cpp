/*
 * Writes an OPML outline from titles given in document order with their levels. Calls go
 * startWithDocumentTitle, then the outlines and their notes, then finish; currentLevel_ counts the
 * outline elements still open.
 */
#include "exchange/rtf-html-pdf/opml/VXOPMLBuffer.h"

void VXOPMLBuffer::startWithDocumentTitle(const QString& title)
{
    buffer_ = VXXMLBuffer::create();
    currentLevel_ = 0;
    buffer_->addXMLDeclaration();
    buffer_->openElement("opml");
    buffer_->addStringAttributeValue("version", "1.0");
    buffer_->openElement("head");
    buffer_->openElement("title");
    buffer_->pushString(title);
    buffer_->closeElement("title");
    buffer_->closeElement("head");
    buffer_->openElement("body");
}

void VXOPMLBuffer::addOutlineWithTitleLevel(const QString& title, int64_t level)
{
    // After a title at level 2 three outlines are open; one at level 1 closes two, leaving its
    // parent open.
    while (level < currentLevel_) {
        buffer_->closeElement("outline");
        --currentLevel_;
    }
    // Skipped levels get outline elements without text.
    while (currentLevel_ < level) {
        buffer_->openElement("outline");
        ++currentLevel_;
    }
    buffer_->openElement("outline");
    buffer_->addStringAttributeValue(QStringView(u"text"), title);
    ++currentLevel_;
}

// Must directly follow its outline, whose start tag is still open for attributes.
void VXOPMLBuffer::addOutlineNote(const QString& note) { buffer_->addStringAttributeValue(QStringView(u"_note"), note); }

void VXOPMLBuffer::finish()
{
    for (; currentLevel_ > 0; --currentLevel_)
        buffer_->closeElement("outline");
    buffer_->closeElement("body");
    buffer_->closeElement("opml");
}
