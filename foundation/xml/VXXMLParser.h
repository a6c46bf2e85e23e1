#pragma once
// What readers see of the event parser: the parser they are handed, and the
// delegate they are while an element of theirs is read. A reader attaches a
// sub-reader for a child element by making it the delegate; the end of that
// element then goes back to the reader that was the delegate when the
// element started.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXEXMParserDelegate;

// What readers see of the parser.
class VXXMLParser {
public:
    virtual ~VXXMLParser() = default;
    // Makes the delegate current (none is allowed: the next event then fails).
    virtual void setDelegate(VXEXMParserDelegate* delegate) = 0;
    // The opaque context object of the read (the unarchiver puts itself here).
    virtual pf::Object* context() const = 0;
};

// Every reader. Each answers true to continue; false stops parsing with
// "Delegate aborted" unless the reader has set a more specific error.
class VXEXMParserDelegate {
public:
    virtual ~VXEXMParserDelegate() = default;
    // `attributes` is none when the element has no attributes. The map is
    // valid during the call; a reader that keeps it takes a Ref or a copy.
    virtual bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) = 0;
    virtual bool parserDidEndElement(VXXMLParser* parser, const QString& name) = 0;
    virtual bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) = 0;
    // Most readers ignore these.
    virtual bool parserFoundCDATA(VXXMLParser* parser, const QByteArray& data);
    virtual bool parserFoundComment(VXXMLParser* parser, const QString& comment);
    virtual bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser* parser, const QString& target,
                                                                  const QString& content);
};
