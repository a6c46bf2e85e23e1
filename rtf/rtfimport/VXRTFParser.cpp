/*
 * Walks the RTF bytes once from front to back and turns them into calls on the sink. `parseRTF`
 * gathers text bytes in `characterBuffer_` and flushes them before each brace or control word, so
 * the sink gets everything in reading order. A `\bin` word only notes the length of its payload in
 * `parsingWhat_` and `binaryCount_`; the next turn of the outer loop takes the bytes. Exceeded
 * bounds and input that ends inside a token raise an exception, while small damage is mended and
 * counted in `repairs_`. Two free functions at the end convert times to and from packed DTTM
 * words.
 */
#include "rtf/rtfimport/VXRTFParser.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/shared/VXOperationProgressNotifier.h"

#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

// 0xFF is also a byte that input may hold, so this value alone does not prove the end; callers
// test `EOI_`.
constexpr int kEndOfInput = 0xFF;

[[noreturn]] void raiseInvalid(const QString& reason) { throw pf::Exception(VXRTFInvalid, reason); }

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Returns -1 for a byte that is no hexadecimal digit, which lets the caller read both digits of an
// escape before judging them.
int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

VXRTFParser::VXRTFParser(const QByteArray& data, VXRTFParserOutput* output, VXOperationProgressNotifier* notifier)
    : progressNotifier_(notifier), output_(output), input_(data), inputLength_(uint64_t(data.size()))
{
    parsingWhatStack_.reserve(256);
    characterBuffer_.reserve(512);
}

pf::Ref<VXRTFParser> VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(const QByteArray& data,
                                                                                 VXRTFParserOutput* output,
                                                                                 VXOperationProgressNotifier* notifier)
{
    return pf::Ref<VXRTFParser>(new VXRTFParser(data, output, notifier));
}

// `EOI_` is set only by an attempt to read past the last byte, not by reading that byte. A binary
// run that ends exactly with the input is therefore still delivered, because the outer loop goes
// round once more.
int VXRTFParser::readCharacter()
{
    if (inputPosition_ >= inputLength_) {
        EOI_ = true;
        return kEndOfInput;
    }
    // Reports progress about once in 20000 bytes, to keep the notifier out of the cost of each
    // byte. The length cannot be zero here, since the position is below it.
    if (progressCount_++ >= 20000) {
        progressCount_ = 0;
        if (progressNotifier_)
            progressNotifier_->updatePhaseProgress(double(inputPosition_) / double(inputLength_) * 100.0);
    }
    // The cast keeps bytes from 0x80 up positive where `char` is signed.
    return uint8_t(input_.constData()[inputPosition_++]);
}

// For places where the input may not end: inside a control word, an escape or a parameter.
int VXRTFParser::readCharacterOrFail()
{
    const int c = readCharacter();
    if (EOI_)
        raiseInvalid(QStringLiteral("unexpected end of file"));
    return c;
}

// Steps back over the byte just read, so it is meant to follow a successful read.
void VXRTFParser::unreadCharacter()
{
    if (inputPosition_ > 0)
        --inputPosition_;
}

// An empty buffer sends nothing, so the sink sees no zero-length runs from here.
void VXRTFParser::flushCharacters()
{
    if (!characterBuffer_.empty())
        output_->pushRTFCharactersLength(characterBuffer_.data(), characterBuffer_.size());
    characterBuffer_.clear();
}

void VXRTFParser::pushRTFState()
{
    // Every group copies the sink's state, so depth is what costs: deeper
    // input is refused rather than followed.
    if (nestingLevel_ >= VXRTFMaxGroupDepth)
        raiseInvalid(QStringLiteral("groups nested deeper than %1").arg(VXRTFMaxGroupDepth));
    // The level and this stack grow and shrink together, which is why `popRTFState` may call
    // `back()` once it has checked the level.
    parsingWhatStack_.push_back(parsingWhat_);
    ++nestingLevel_;
    output_->pushGroup();
}

void VXRTFParser::popRTFState()
{
    // A "}" that closes nothing is dropped, as readers of hand-edited
    // files expect.
    if (nestingLevel_ <= 0) {
        // The sink is not told of a stray brace, so it gets no `popGroup` without an earlier
        // `pushGroup`.
        ++repairs_.strayBraces;
        return;
    }
    --nestingLevel_;
    parsingWhat_ = parsingWhatStack_.back();
    parsingWhatStack_.pop_back();
    output_->popGroup();
}

// Reads one control word or symbol, starting at the byte after the backslash. The end of a word is
// known only from the byte that follows it, so input that stops right after a word raises.
// Example: `\li-360 x` dispatches `li` with -360 and leaves `x` as the next byte.
void VXRTFParser::parseKeyword()
{
    int c = readCharacterOrFail();
    // A symbol is one byte without a parameter, and a space after it stays in the text.
    if (!isLetter(c)) {
        const char symbol[2] = {char(c), 0};
        keywordDispatch(symbol, 0, false);
        return;
    }
    // One byte more than the limit, for the terminating zero.
    char word[VXRTFMaxKeywordLength + 1];
    size_t length = 0;
    while (isLetter(c)) {
        if (length == VXRTFMaxKeywordLength)
            raiseInvalid(QStringLiteral("control word longer than %1 letters").arg(VXRTFMaxKeywordLength));
        word[length++] = char(c);
        c = readCharacterOrFail();
    }
    word[length] = 0;
    bool negative = false;
    if (c == '-') {
        negative = true;
        c = readCharacterOrFail();
    }
    bool parameterUsed = false;
    int64_t value = 0;
    if (isDigit(c)) {
        parameterUsed = true;
        size_t digits = 0;
        while (isDigit(c)) {
            if (digits == VXRTFMaxParameterDigits)
                raiseInvalid(QStringLiteral("parameter longer than %1 digits").arg(VXRTFMaxParameterDigits));
            // Digits past the limit are still consumed, or they would turn up as text. For
            // 99999999999 the value stops growing at 9999999999 and is later clamped to
            // 2147483647.
            ++digits;
            // The parameter is 32 bits: a longer number stays at the limit.
            if (value <= int64_t(std::numeric_limits<int32_t>::max()) + 1)
                value = value * 10 + (c - '0');
            c = readCharacterOrFail();
        }
    }
    if (negative)
        value = -value;
    // One space after a word is its delimiter and is swallowed; any other byte belongs to what
    // follows and is put back.
    if (c != ' ')
        unreadCharacter();
    keywordDispatch(word, value, parameterUsed);
}

void VXRTFParser::keywordDispatch(const char* word, int64_t parameter, bool parameterUsed)
{
    // `bin` is handled here and does not reach the sink as a word. The comparison stops at the
    // first difference, so a shorter word is not read past its zero.
    if (word[0] == 'b' && word[1] == 'i' && word[2] == 'n' && word[3] == 0) {
        // A count of 0 or less carries no bytes. A count beyond the budget
        // is refused before anything is allocated for it, and one beyond
        // what is left of the input cannot be met; either refusal names the
        // run and the bound, at the count as written.
        if (parameter <= 0)
            return;
        if (parameter > VXRTFMaxBinaryLength)
            raiseInvalid(QStringLiteral("\\bin%1: binary data larger than %2 bytes").arg(parameter).arg(VXRTFMaxBinaryLength));
        if (uint64_t(parameter) > inputLength_ - inputPosition_)
            raiseInvalid(QStringLiteral("\\bin%1: unexpected end of file, %2 bytes left for the binary data")
                             .arg(parameter)
                             .arg(inputLength_ - inputPosition_));
        // Takes effect when `parseRTF` leaves its inner loop after this word, before another byte
        // is read as text.
        parsingWhat_ = 1;
        binaryCount_ = parameter;
        return;
    }
    // The parameter is 32 bits: a longer number stays at the limit.
    const int32_t clamped = int32_t(std::clamp<int64_t>(parameter, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    output_->keywordDispatchParameterParameterUsed(word, clamped, parameterUsed);
}

void VXRTFParser::readBinaryRun()
{
    // The run was checked against the input when its word was read.
    const char* start = input_.constData() + inputPosition_;
    // Position and mode are brought up to date before the sink is called. The sink gets a pointer
    // into `input_`, not a copy of the bytes.
    inputPosition_ += uint64_t(binaryCount_);
    // Capped at 20000, which is enough to make the next byte read report progress and keeps the
    // counter small.
    progressCount_ += int32_t(std::min<int64_t>(binaryCount_, 20000));
    const size_t length = size_t(binaryCount_);
    binaryCount_ = 0;
    parsingWhat_ = 0;
    output_->setBinaryBufferLength(start, length);
}

void VXRTFParser::parseRTF()
{
    if (progressNotifier_)
        progressNotifier_->phaseDidStart(VXLocalizedString("Reading RTF..."));
    nestingLevel_ = 0;
    parsingWhat_ = 0;
    binaryCount_ = 0;
    progressCount_ = 0;
    characterBuffer_.clear();
    parsingWhatStack_.clear();
    while (!EOI_) {
        if (parsingWhat_ == 1)
            readBinaryRun();
        for (;;) {
            int c = readCharacter();
            if (EOI_) {
                flushCharacters();
                break;
            }
            // Bare line ends carry no text in RTF and are skipped without a flush, so one run may
            // span several lines.
            if (c == '\n' || c == '\r')
                continue;
            if (c == '\\') {
                c = readCharacterOrFail();
                if (c == '\'') {
                    // Both digits are consumed even when the first is bad. `\'e9` gives 14 * 16 +
                    // 9 = 233, which joins the surrounding run as one byte.
                    const int high = hexValue(readCharacterOrFail());
                    const int low = hexValue(readCharacterOrFail());
                    // A malformed escape stands for no byte; the text
                    // around it is kept.
                    if (high < 0 || low < 0)
                        ++repairs_.badEscapes;
                    else
                        characterBuffer_.push_back(char(high * 16 + low));
                    continue;
                }
                flushCharacters();
                // `parseKeyword` reads the first byte of the word itself, so the one looked at
                // here goes back.
                unreadCharacter();
                parseKeyword();
                break;
            }
            if (c == '{') {
                flushCharacters();
                pushRTFState();
                break;
            }
            if (c == '}') {
                flushCharacters();
                popRTFState();
                break;
            }
            characterBuffer_.push_back(char(c));
        }
    }
    // A file cut off with groups open is closed as if its braces were there.
    repairs_.unclosedGroups = nestingLevel_;
    // Goes through `popRTFState` so that the sink gets a `popGroup` for each group still open
    // before `finishedParsing`.
    while (nestingLevel_ > 0)
        popRTFState();
    if (!repairs().isEmpty())
        VXLog_imp(1, "RTF: %@", repairs());
    output_->finishedParsing();
    if (progressNotifier_)
        progressNotifier_->phaseDidFinish();
}

// With two groups left open and one bad escape the line reads: repaired: closed 2 group(s) left
// open at the end; dropped 1 invalid hex escape(s).
QString VXRTFParser::repairs() const
{
    QStringList parts;
    if (repairs_.unclosedGroups > 0)
        parts << QStringLiteral("closed %1 group(s) left open at the end").arg(repairs_.unclosedGroups);
    if (repairs_.strayBraces > 0)
        parts << QStringLiteral("dropped %1 unmatched \"}\"").arg(repairs_.strayBraces);
    if (repairs_.badEscapes > 0)
        parts << QStringLiteral("dropped %1 invalid hex escape(s)").arg(repairs_.badEscapes);
    return parts.isEmpty() ? QString() : QStringLiteral("repaired: ") + parts.join(QStringLiteral("; "));
}

namespace {

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

} // namespace

// Seconds are dropped, as the word holds nothing finer than minutes. In a zone at GMT, 0 gives
// Monday 1 January 2001: weekday 1, year 101, month 1, day 1, packed as 0x26510800.
VXDTTM VXConvertTimeIntervalToDTTM(double timeInterval)
{
    const QDateTime local = referenceDate().addMSecs(qint64(timeInterval * 1000.0)).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const uint32_t weekday = uint32_t(date.dayOfWeek() % 7);   // Qt: 1 Monday … 7 Sunday; DTTM: 0 Sunday
    return (uint32_t(time.minute()) & 0x3F) | (uint32_t(time.hour()) & 0x1F) << 6 | (uint32_t(date.day()) & 0x1F) << 11
           | (uint32_t(date.month()) & 0xF) << 16 | (uint32_t(date.year() - 1900) & 0x1FF) << 20 | (weekday & 0x7) << 29;
}

// Reads the fields as local time and ignores the weekday bits, since the date already fixes the
// day.
double VXConvertDTTMToTimeInterval(VXDTTM dttm)
{
    const int minute = int(dttm & 0x3F);
    const int hour = int((dttm >> 6) & 0x1F);
    const int day = int((dttm >> 11) & 0x1F);
    const int month = int((dttm >> 16) & 0xF);
    const int year = int((dttm >> 20) & 0x1FF) + 1900;
    const QDateTime local(QDate(year, month, day), QTime(hour, minute), QTimeZone::systemTimeZone());
    // A date that cannot exist, such as the all-zero word with month 0 and day 0, gives 0, the
    // same number as the reference date itself.
    if (!local.isValid())
        return 0;
    return double(referenceDate().msecsTo(local)) / 1000.0;
}
