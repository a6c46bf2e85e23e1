/*
 * Reads OPML data and drives a document builder with the headings and notes found in it. The XML
 * parser calls back at each element's start and end, and parseState_ tells where the reading
 * stands: 0 outside opml, 1 inside it, 2 inside body, 3 inside an outline, with level_ as the
 * depth there. The builder is started and ended on every path through parseOPML, so it holds a
 * closed document even after a failure.
 */
#include "exchange/rtf-html-pdf/opml/VXOPMLParser.h"

#include "pf/String.h"

namespace {

// A missing attribute, or one that is not a string, reads as empty text.
QString stringAttribute(const pf::Dictionary* attributes, const QString& key)
{
    auto* value = pf::as<pf::String>(attributes ? attributes->objectForKey(key) : nullptr);
    return value ? value->value() : QString();
}

} // namespace

pf::Ref<VXOPMLParser> VXOPMLParser::initWithOPMLDataDocumentBuilder(const QByteArray& data, VXOPMLDocumentBuilder* builder)
{
    auto parser = pf::make<VXOPMLParser>();
    parser->opmlData_ = data;
    parser->documentBuilder_ = pf::Ref<VXOPMLDocumentBuilder>(builder);
    return parser;
}

bool VXOPMLParser::parseOPML()
{
    // State from an earlier parse is cleared, so the method can run again on the same object.
    error_ = nullptr;
    parseState_ = 0;
    level_ = 0;
    if (opmlData_.size() > kOPMLMaximumBytes) {
        error_ = pf::Error::make(VXOPMLErrorDomain, 2,
                                 QStringLiteral("The outline is larger than %1 MB.").arg(kOPMLMaximumBytes / (1024 * 1024)));
        documentBuilder_->startBuilding();
        documentBuilder_->endBuilding();
        return false;
    }
    pf::Ref<VXXMLParserImp> parser = VXXMLParserImp::initWithData(opmlData_);
    parser->setDelegate(this);
    // Points at the local parser and is valid only while parse runs, so it is cleared straight
    // after.
    running_ = parser.get();
    documentBuilder_->startBuilding();
    const bool parsed = parser->parse();
    running_ = nullptr;
    // An error set by a callback, such as too deep nesting, is more exact than the parser's own
    // and is kept.
    if (!error_)
        error_ = pf::Ref<pf::Error>(parser->error());
    // A file that stops inside its elements, or has no "opml" root, is not
    // an outline read whole.
    const bool whole = parsed && parseState_ == 0;
    if (!whole && !error_)
        error_ = pf::Error::make(VXOPMLErrorDomain, 1, QStringLiteral("The file is not a complete OPML outline."));
    documentBuilder_->endBuilding();
    return whole;
}

void VXOPMLParser::insertOutline(const pf::Dictionary* attributes)
{
    documentBuilder_->insertAutotitleWithLevelTitle(int64_t(level_), stringAttribute(attributes, QStringLiteral("text")));
    QString note = stringAttribute(attributes, QStringLiteral("_note"));
    if (!note.isEmpty()) {
        // The builder ends paragraphs with 0x000D, so each line of a note becomes a paragraph.
        note.replace(QChar(0x000A), QChar(0x000D));
        documentBuilder_->insertText(note);
    }
}

bool VXOPMLParser::parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes)
{
    if (parseState_ == 0 && name == QStringLiteral("opml")) {
        parseState_ = 1;
    } else if (parseState_ == 1 && name == QStringLiteral("body")) {
        parseState_ = 2;
    } else if ((parseState_ == 1 || parseState_ == 2) && name == QStringLiteral("outline")) {
        parseState_ = 3;
        level_ = 0;
        insertOutline(attributes);
    } else if (parseState_ == 3 && name == QStringLiteral("outline")) {
        // Levels count from 0, so with a limit of 3 the levels 0, 1 and 2 are accepted and a
        // fourth outline inside them stops the parse.
        if (level_ + 1 >= kOPMLMaximumDepth) {
            error_ = pf::Error::make(VXOPMLErrorDomain, 3,
                                     QStringLiteral("The outline is nested deeper than %1 levels.").arg(kOPMLMaximumDepth));
            return false;
        }
        ++level_;
        insertOutline(attributes);
    }
    return true;
}

bool VXOPMLParser::parserDidEndElement(VXXMLParser*, const QString& name)
{
    switch (parseState_) {
    // An element ending while no opml is open means that the root was something else; returning
    // false refuses the file.
    case 0: return false;
    case 1:
        if (name == QStringLiteral("opml"))
            parseState_ = 0;
        break;
    case 2:
        if (name == QStringLiteral("body"))
            parseState_ = 1;
        break;
    case 3:
        // Closing a nested outline goes up one level; closing one at level 0 goes back to the
        // body, where the next outline starts at level 0 again.
        if (name == QStringLiteral("outline")) {
            if (level_ > 0)
                --level_;
            else
                parseState_ = 2;
        }
        break;
    default: break;
    }
    return true;
}
