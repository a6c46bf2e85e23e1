#pragma once
// The event parser: turns the tokenizer's tokens into element events for a
// delegate, checks that elements nest, and lets the delegate change while
// parsing. A reader attaches a sub-reader for a child element by making it
// the delegate; the end of that element then goes back to the reader that
// was the delegate when the element started. The builder-based unarchiver
// and every other XML reader of the system rest on this.

#include "foundation/xml/VXXMLParser.h"
#include "foundation/xml/VXXMLParserErrors.h"
#include "foundation/xml/VXXMLSyntaxParser.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Object.h"
#include "pf/String.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

class VXXMLParserImp : public pf::Object, public VXXMLParser, private VXXMLSyntaxParserDelegate {
public:
    explicit VXXMLParserImp(const QByteArray& data);
    static pf::Ref<VXXMLParserImp> initWithData(const QByteArray& data) { return pf::make<VXXMLParserImp>(data); }
    // Reads the document a piece at a time from the source (see VXXMLSyntaxParser).
    static pf::Ref<VXXMLParserImp> initWithPieceSource(VXXMLPieceSource source);

    void setDelegate(VXEXMParserDelegate* delegate) override { delegate_ = delegate; }
    VXEXMParserDelegate* delegate() const { return delegate_; }
    void setContext(pf::Object* context) { context_ = context; }
    pf::Object* context() const override { return context_; }

    // True when the whole document was consumed. A document that stops inside
    // open elements parses as far as it goes: its reader decides.
    bool parse();
    // The last error set, or none. After a failed parse it is none only for
    // the tokenizer failures that carry no code.
    pf::Error* error() const { return error_.get(); }
    uint64_t lastOffset() const { return syntaxParser_->lastOffset(); }
    // Whether the last parse stopped because its piece source failed to read.
    bool readFailed() const { return syntaxParser_->readFailed(); }
    // Character data keeps its tabs and line feeds (each CR LF read as one
    // LF); line whitespace outside the document element is still dropped.
    void setKeepsLineWhitespace(bool keeps) { syntaxParser_->setKeepsLineWhitespace(keeps); }
    // Refuses every further token; parse answers false with "Delegate aborted".
    void abort();

    static QString errorCodeString(int32_t code);
    static pf::Ref<pf::Error> errorWithCode(int32_t code);
    void setError(const pf::Ref<pf::Error>& error) { error_ = error; }
    void setErrorCode(int32_t code) { error_ = errorWithCode(code); }

    const char* className() const override { return "VXXMLParserImp"; }

private:
    class AttributeValue;
    class AttributeMap;
    using SpareValues = std::vector<pf::Ref<pf::Object>>;   // of AttributeValue
    struct ElementEntry {
        QString name;
        VXEXMParserDelegate* delegate;        // current when the element opened
        pf::Ref<AttributeMap> attributes;     // made at the first attribute; kept while a reader holds it
    };

    struct BoxedName {
        pf::Ref<pf::String> box;
        size_t hash = 0;
    };
    pf::Ref<AttributeMap> makeAttributeMap();
    void recycleAttributeMap(pf::Ref<AttributeMap>& map);
    void watchHeldAttributeMap(pf::Ref<AttributeMap> map);
    void recycleReleasedAttributeMaps();
    const BoxedName& boxedName(const QString& name);

    // Delivers a pending start event (asked at every token: the check is inline).
    bool flushOpenTag() { return !needToFlushOpenTag_ || deliverOpenTag(); }
    bool deliverOpenTag();
    bool popElement(const QString& name);
    bool refuse(int32_t code)
    {
        setErrorCode(code);
        return false;
    }

    bool syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name) override;
    bool syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name) override;
    bool syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString& characters) override;
    bool syntaxParserPushLineWhitespace(VXXMLSyntaxParser*, const QString& characters) override;
    void syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t offset) override;
    bool syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target,
                                                            const QString& content) override;
    bool syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& contents) override;
    bool syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data) override;
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value) override;
    bool syntaxParserTakesAttributeBytes() const override { return true; }
    bool syntaxParserAddAttributeBytes(VXXMLSyntaxParser*, const QString& name, const char* bytes, size_t count) override;
    bool syntaxParserRemembersAttributes() const override { return true; }
    bool syntaxParserAttributesAsBefore(VXXMLSyntaxParser*, const char* bytes, size_t count) override;
    // Keeps the map just read for the bytes it was read from, if asked for them.
    void rememberReadAttributes(const pf::Ref<AttributeMap>& map);
    // The map of the element being opened, made at its first attribute;
    // none (with the error set) when no element is being opened.
    AttributeMap* openedAttributeMap();

    QByteArray xmlData_;
    std::vector<ElementEntry> stack_;
    bool needToFlushOpenTag_ = false;
    pf::Ref<VXXMLSyntaxParser> syntaxParser_;
    VXEXMParserDelegate* delegate_ = nullptr;
    pf::Object* context_ = nullptr;
    pf::Ref<pf::Error> error_;
    bool aborted_ = false;

    // Attribute maps that no reader kept, ready for the next element, and
    // the boxed attribute names of recent elements: most elements of a
    // document repeat a few names.
    std::vector<pf::Ref<AttributeMap>> spareAttributeMaps_;
    // Maps a reader still held when their element ended (a reader that keeps
    // an element's attributes as its value mostly lets go of them a few
    // elements later); refilled once only the parser holds them.
    std::vector<pf::Ref<AttributeMap>> heldAttributeMaps_;
    size_t nextHeldSlot_ = 0;
    SpareValues spareValues_;   // attribute values to refill
    std::vector<BoxedName> boxedNames_;

    // The maps read from recent attribute bytes, by the bytes: most elements
    // of a document repeat the attributes of an element before them, and get
    // its map again (immutable, so sharing it changes nothing a reader sees).
    struct RememberedAttributes {
        uint64_t hash = 0;
        std::string bytes;
        pf::Ref<AttributeMap> map;
    };
    std::vector<RememberedAttributes> remembered_;
    // The slot for the bytes of the element being opened, asked for and not
    // found; filled once its map is read.
    RememberedAttributes* pendingSlot_ = nullptr;
    uint64_t pendingHash_ = 0;
    std::string pendingBytes_;
};
