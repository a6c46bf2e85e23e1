#include "plain-formats/opml/VXOPMLBuffer.h"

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
    while (level < currentLevel_) {
        buffer_->closeElement("outline");
        --currentLevel_;
    }
    while (currentLevel_ < level) {
        buffer_->openElement("outline");
        ++currentLevel_;
    }
    buffer_->openElement("outline");
    buffer_->addStringAttributeValue(QStringView(u"text"), title);
    ++currentLevel_;
}

void VXOPMLBuffer::addOutlineNote(const QString& note)
{
    // Readers turn a raw line feed in an attribute value into a space, so
    // the note's lines are written as character references; the other
    // escapes are the ones every attribute value gets.
    QString value;
    value.reserve(note.size());
    for (QChar c : note) {
        switch (c.unicode()) {
        case u'&': value += QStringLiteral("&amp;"); break;
        case u'<': value += QStringLiteral("&lt;"); break;
        case u'>': value += QStringLiteral("&gt;"); break;
        case u'"': value += QStringLiteral("&quot;"); break;
        case u'\n': value += QStringLiteral("&#10;"); break;
        case u'\r': value += QStringLiteral("&#13;"); break;
        case u'\t': value += QStringLiteral("&#9;"); break;
        default: value += c.unicode() < 0x20 ? QChar(u' ') : c; break;
        }
    }
    if (!buffer_->insideOpenTag())
        return;   // a note belongs to the outline just opened
    buffer_->pushCString(" _note=\"");
    buffer_->pushCString(value.toUtf8().constData());
    buffer_->pushCString("\"");
}

void VXOPMLBuffer::finish()
{
    for (; currentLevel_ > 0; --currentLevel_)
        buffer_->closeElement("outline");
    buffer_->closeElement("body");
    buffer_->closeElement("opml");
}
