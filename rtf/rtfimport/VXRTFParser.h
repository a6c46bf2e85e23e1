#pragma once
// The one RTF tokenizer: it turns RTF bytes into events for a sink (runs of
// text bytes, group openings and closings, control words with their numeric
// parameters, binary runs, the end of the input) and knows nothing of
// formatting. RTF comes from anyone, so the reader is bounded: group depth,
// the length of a control word and of its parameter, and the size of a
// binary run each have a limit, and input past one fails with
// `VXRTFInvalid` instead of growing without end.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class VXOperationProgressNotifier;

// The names of the exceptions RTF import raises (as `pf::Exception`).
inline const QString VXRTFInvalid = QStringLiteral("VXRTFInvalid");
inline const QString VXRTFUserCaneled = QStringLiteral("VXRTFUserCaneled");

// The reader's bounds.
inline constexpr int64_t VXRTFMaxGroupDepth = 1000;           // nested "{"
inline constexpr size_t VXRTFMaxKeywordLength = 63;           // letters of a control word
inline constexpr size_t VXRTFMaxParameterDigits = 63;         // digits of its parameter
inline constexpr int64_t VXRTFMaxBinaryLength = 64 << 20;     // bytes of one binary or picture run

// What the reader tells the sink, in reading order.
class VXRTFParserOutput {
public:
    virtual ~VXRTFParserOutput() = default;
    // Text bytes in the document's 8-bit encoding, hexadecimal escapes
    // already turned into their byte.
    virtual void pushRTFCharactersLength(const char* bytes, size_t length) = 0;
    virtual void pushGroup() = 0;
    virtual void popGroup() = 0;
    // A control word or control symbol; the parameter is 0 and not used
    // when the word had none.
    virtual void keywordDispatchParameterParameterUsed(const char* word, int32_t parameter, bool parameterUsed) = 0;
    virtual void finishedParsing() = 0;
    // The whole payload of a binary run ("bin").
    virtual void setBinaryBufferLength(const char* bytes, size_t length) = 0;
    // Whether the sink discards what it gets now; the reader does not ask.
    virtual bool ignoringInput() const = 0;
};

class VXRTFParser : public pf::Object {
public:
    // The sink is not owned and must outlive the parse.
    static pf::Ref<VXRTFParser> initWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                                               VXRTFParserOutput* output,
                                                                               VXOperationProgressNotifier* notifier);
    // Runs the whole conversion; failures are raised as `pf::Exception`
    // named `VXRTFInvalid` (or whatever the sink raised).
    void parseRTF();
    // What the reader mended to read the whole input (groups left open at
    // the end, "}" that close nothing, malformed hex escapes), as one line;
    // empty when the input needed nothing.
    QString repairs() const;

    const char* className() const override { return "VXRTFParser"; }

private:
    VXRTFParser(const QByteArray& data, VXRTFParserOutput* output, VXOperationProgressNotifier* notifier);
    int readCharacter();
    int readCharacterOrFail();
    void unreadCharacter();
    void parseKeyword();
    void keywordDispatch(const char* word, int64_t parameter, bool parameterUsed);
    void flushCharacters();
    void pushRTFState();
    void popRTFState();
    void readBinaryRun();

    VXOperationProgressNotifier* progressNotifier_ = nullptr;
    int32_t progressCount_ = 0;
    VXRTFParserOutput* output_ = nullptr;
    QByteArray input_;
    uint64_t inputLength_ = 0;
    uint64_t inputPosition_ = 0;
    bool EOI_ = false;
    int64_t nestingLevel_ = 0;
    int32_t parsingWhat_ = 0;
    int64_t binaryCount_ = 0;
    std::vector<int32_t> parsingWhatStack_;
    std::string characterBuffer_;
    struct Repairs {
        int64_t unclosedGroups = 0;
        int64_t strayBraces = 0;
        int64_t badEscapes = 0;
    } repairs_;
};

// The 32-bit DTTM date-time word of RTF revision and annotation dates:
// minute, hour, day, month, year − 1900 and weekday packed in bits 0-5,
// 6-10, 11-15, 16-19, 20-28 and 29-31.
using VXDTTM = uint32_t;
// Seconds since 1 January 2001 00:00 GMT, in the local time zone.
VXDTTM VXConvertTimeIntervalToDTTM(double timeInterval);
double VXConvertDTTMToTimeInterval(VXDTTM dttm);
