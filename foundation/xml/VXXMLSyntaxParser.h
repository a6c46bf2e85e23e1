#pragma once
// The byte-level XML tokenizer. It walks a UTF-8 buffer once and reports
// tokens (open tag, attribute, close tag, character data, comment, processing
// instruction, CDATA section) to a delegate. It keeps no element stack and
// checks no nesting (VXXMLParserImp does), knows no namespaces and no DTD,
// decodes the five named entities and numeric character references, and
// salvages character data that is not valid UTF-8.
//
// Tabs, line feeds and carriage returns in character data are not reported:
// they cut the data into pieces. Spaces are ordinary characters. Our own
// documents are written for that (they put such characters into attributes
// or elements and indent freely). Formats of other programs, where character
// data keeps them, ask for them with setKeepsLineWhitespace: each run is then
// reported on its own, tabs as they are, every CR LF and lone CR as one LF. A run of
// more than a megabyte is reported in pieces of a megabyte at most, each cut
// before a character.
//
// The bytes are either one buffer held whole or read a piece at a time into
// a window that holds only the token being read and what follows it: a
// large document is then never in memory at once. Both report the same
// tokens, errors and offsets. A start tag that outgrows the window (a
// megabyte) is read attribute by attribute as the window moves on, and a
// comment or processing instruction is decoded as the window moves on, so
// that a value or comment of a hundred megabytes is held decoded but not
// also as its bytes. (A source that fails to read may then stop the parse
// after a long tag's first attributes were reported.)

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class VXXMLSyntaxParser;

// Reads the next bytes into `into`, at most `capacity`: answers how many, 0
// at the end, -1 when reading failed.
using VXXMLPieceReader = std::function<int64_t(char* into, int64_t capacity)>;
// Makes a reader from the first byte on; each parse asks for one.
using VXXMLPieceSource = std::function<VXXMLPieceReader()>;

class VXXMLSyntaxParserDelegate {
public:
    virtual ~VXXMLSyntaxParserDelegate() = default;
    // Each answers true to continue; false stops the tokenizer at once.
    virtual bool syntaxParserOpenTagWithName(VXXMLSyntaxParser* parser, const QString& name) = 0;
    virtual bool syntaxParserCloseTagWithName(VXXMLSyntaxParser* parser, const QString& name) = 0;
    virtual bool syntaxParserPushCharacters(VXXMLSyntaxParser* parser, const QString& characters) = 0;
    // A run of tabs and line feeds when they are kept; dropped unless taken.
    virtual bool syntaxParserPushLineWhitespace(VXXMLSyntaxParser*, const QString& /*characters*/) { return true; }
    // Called once for the error that stops the tokenizer.
    virtual void syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser* parser, int32_t code, uint64_t offset) = 0;
    // `content` is a null QString when its bytes are not UTF-8.
    virtual bool syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser* parser, const QString& target,
                                                                    const QString& content) = 0;
    // `contents` is a null QString when its bytes are not UTF-8.
    virtual bool syntaxParserCommentWithContents(VXXMLSyntaxParser* parser, const QString& contents) = 0;
    virtual bool syntaxParserCdataWithData(VXXMLSyntaxParser* parser, const QByteArray& data) = 0;
    virtual bool syntaxParserAddAttributeValue(VXXMLSyntaxParser* parser, const QString& name, const QString& value) = 0;
    // A delegate that stores attribute values answers true here, and then
    // gets each value without references as its bytes, still UTF-8, to
    // decode straight into its own storage, instead of a decoded value (a
    // value read as the window moves on still comes decoded).
    // Bytes that are not UTF-8 stop the parse without a code: the delegate
    // answers false then and records no error.
    virtual bool syntaxParserTakesAttributeBytes() const { return false; }
    // A delegate that can give an element the attributes it read before from
    // the same bytes answers true here, and is then offered the bytes of each
    // start tag the window holds whole, from its first attribute up to and
    // including its closing '>'. Answering true takes the attributes as
    // before: the tokenizer reports none of them and goes on after the tag
    // (reporting its close when it ends in "/>"). Answering false reads them
    // one by one; a delegate must answer true only for bytes it saw read
    // without error.
    virtual bool syntaxParserRemembersAttributes() const { return false; }
    virtual bool syntaxParserAttributesAsBefore(VXXMLSyntaxParser*, const char* /*bytes*/, size_t /*count*/)
    {
        return false;
    }
    virtual bool syntaxParserAddAttributeBytes(VXXMLSyntaxParser*, const QString& /*name*/, const char* /*bytes*/,
                                               size_t /*count*/)
    {
        return false;
    }
};

class VXXMLSyntaxParser : public pf::Object {
public:
    VXXMLSyntaxParser();
    ~VXXMLSyntaxParser() override;
    static pf::Ref<VXXMLSyntaxParser> create() { return pf::make<VXXMLSyntaxParser>(); }

    void setXMLData(const QByteArray& data) { xmlData_ = data; }
    // Reads from the source instead of the buffer; none goes back to the buffer.
    void setPieceSource(VXXMLPieceSource source) { source_ = std::move(source); }
    const QByteArray& xmlData() const { return xmlData_; }
    void setDelegate(VXXMLSyntaxParserDelegate* delegate) { delegate_ = delegate; }
    VXXMLSyntaxParserDelegate* delegate() const { return delegate_; }

    // True when the whole buffer was consumed without error or refusal. May
    // be called again; it starts over. A source that fails to read stops it
    // without a code.
    bool parse();
    // Whether the last parse stopped because its source failed to read.
    bool readFailed() const { return readFailed_; }
    // Byte offset of the last error or stop; 0 when none.
    uint64_t lastOffset() const { return lastOffset_; }
    // Start tags, comments and processing instructions that grow to this
    // many bytes in the window without ending are read as the window moves
    // on (3 bytes at least for a tag, fewer being read as a tag cut off by
    // the document's end, and 9 for the others). Tests set it low to read
    // short ones so.
    void setLongMarkupLength(uint64_t bytes) { longMarkupLength_ = std::max<uint64_t>(bytes, 3); }
    // Reports runs of line whitespace in character data (see above).
    void setKeepsLineWhitespace(bool keeps) { keepsLineWhitespace_ = keeps; }
    bool keepsLineWhitespace() const { return keepsLineWhitespace_; }

    const char* className() const override { return "VXXMLSyntaxParser"; }

private:
    using Bytes = const uint8_t*;

    // `tagEndAt` is the offset of the tag's '>' when already looked for
    // (length when it does not end within), or 0.
    bool parseTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, uint64_t tagEndAt);
    bool parseOpenElementTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, uint64_t tagEndAt);
    // Reads the attributes at i, up to and including the end of `element`'s tag.
    bool parseAttributesLengthSkipCount(Bytes p, uint64_t length, uint64_t i, const QString& element, uint64_t* skip);
    // The name of the attribute at i, with `valueAt` set past its '=' and
    // the spaces after it; none (reported) when malformed.
    const QString* parseAttributeHead(Bytes p, uint64_t length, uint64_t i, uint64_t* valueAt, QString* scratch);
    // Hands the quoted value at `*i` to the delegate; `*i` moves past it
    // and the spaces after it.
    bool parseAttributeValue(Bytes p, uint64_t length, const QString& attribute, uint64_t* i);
    bool parseCloseElementTagLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    bool parseProcessingInstructionLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    bool parseCommentLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    bool parseCDATALengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    bool parseDoctypeLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    // The name, or none; a name that is not kept by the name cache is decoded into `scratch`.
    const QString* parseNameLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, QString* scratch);
    // The entity's text, or none; valid until the next entity.
    const QString* parseEntityLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip);
    // The same without reporting: none gives the error's code (0 for none)
    // and where it is.
    const QString* decodeEntityLengthSkipCount(Bytes p, uint64_t length, uint64_t* skip, int32_t* code, Bytes* at);
    // Finds the quoted value at p: the offset of its closing quote, and
    // whether it holds references. False (reported) when there is none.
    bool findAttributeValueLengthEnd(Bytes p, uint64_t length, uint64_t* end, bool* references);
    // The value quoted in [p, p + end], or none; valid until the next value.
    const QString* decodeAttributeValueEnd(Bytes p, uint64_t end, bool references);
    QString salvageUndecodableSegmentAtLength(Bytes p, uint64_t length);
    // Records the offset, reports the error and answers false.
    bool parseErrorErrorLocation(int32_t code, Bytes location);
    bool parseErrorAtOffset(int32_t code, uint64_t offset);

    bool pushCharacterRun(Bytes p, uint64_t length);
    bool pushLineWhitespace(Bytes p, uint64_t length);
    uint64_t offsetOf(Bytes location) const { return base_ + uint64_t(location - start_); }

    // The window over a source's bytes.
    struct Window {
        Bytes p = nullptr;
        uint64_t length = 0;
        bool ended = true;   // nothing more to read
    };
    // Keeps the bytes from `i` on, moved to the front, and reads more after
    // them; `i` becomes 0. False once the source is spent (or failed).
    bool readMore(Window& w, uint64_t& i);
    void releaseWindow();

    // The start tag at i, which does not end within the window, read as
    // the window moves on; `i` ends past it. `tagOffset` is where it starts.
    bool readStartTagAsWindowMoves(Window& w, uint64_t& i, uint64_t* tagOffset);
    // The comment at i, which does not end within the window, read as the
    // window moves on; `i` ends past it. `commentOffset` is where it starts.
    bool readCommentAsWindowMoves(Window& w, uint64_t& i, uint64_t* commentOffset);
    // The same of a processing instruction.
    bool readInstructionAsWindowMoves(Window& w, uint64_t& i, uint64_t* instructionOffset);
    // Decodes the bytes from `k` up to `marker` into `text` (null once they
    // prove not UTF-8) as the window moves on, keeping the bytes that may
    // begin the marker; `k` ends past the marker. False when the document
    // ends without it, or a read fails.
    bool decodeUntilAsWindowMoves(Window& w, uint64_t& k, std::string_view marker, QString& text);
    // The quoted value at i, whose closing quote is past the window, decoded
    // into `valueScratch_` as the window moves on; `i` ends past the quote.
    bool readValueAsWindowMoves(Window& w, uint64_t& i);
    // A fault found in a value before its closing quote: reported only
    // once the quote is found, as reading the value whole reports a missing
    // quote first.
    struct ValueFault {
        bool found = false;
        int32_t code = 0;   // 0: bytes that are not UTF-8, which stop without a code
        uint64_t offset = 0;
    };
    // Decodes what of [k, end) the window allows into `value`; answers
    // the first byte not decoded. `valueEnds`: the closing quote is at `end`.
    uint64_t decodeValuePieces(Bytes p, uint64_t k, uint64_t end, bool valueEnds, QString& value, ValueFault& fault);

    QByteArray xmlData_;
    VXXMLPieceSource source_;
    VXXMLPieceReader reader_;
    std::vector<char> window_;
    uint64_t base_ = 0;   // the document offset of the window's first byte
    bool readFailed_ = false;
    VXXMLSyntaxParserDelegate* delegate_ = nullptr;
    uint64_t lastOffset_ = 0;
    Bytes start_ = nullptr;
    uint64_t longMarkupLength_ = uint64_t(1) << 20;
    bool keepsLineWhitespace_ = false;

    class NameCache;
    std::unique_ptr<NameCache> names_;
    // Decoded text, attribute values and numeric references are handed to the
    // delegate from these buffers, whose storage is reused from token to token.
    QString textScratch_;
    QString valueScratch_;
    QString entityScratch_;
};

// True when every byte of the zero-terminated `text` matches the bytes at the
// start of `bytes`, within `length`.
bool matchString(const uint8_t* bytes, uint64_t length, const char* text);
