/*
 * Compares two index keys by cutting both into typed slices in step and stopping at the first pair
 * that differs. A scanner first decodes its whole string into code points, resolving escapes on
 * the way, and then runs a small state machine over that buffer, collecting each slice in an
 * output buffer. The comparison first sets the compared types against each other, then, for equal
 * types, the values of numbers or the caller's verdict on words. Because the buffer is built at
 * the first read, string and rules must be set before that.
 */
#include "structures/indexes/VXIndexStringComperator.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/strings/VXUnilongStringIterator.h"
#include "unicode/database/VXUDB.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <limits>

namespace {

// An escaped character keeps its code point below this bit, which makes it
// class as "other" until it is collected.
constexpr uint32_t kIndexEscapedBit = 0x80000000u;
// The solidus is itself one of the ignorable marks below, so "//" yields a single solidus that
// counts.
constexpr uint32_t kIndexEscapeCharacter = 0x002F;

// Serves two purposes: these marks are skipped in a scan, and they are the marks that can be
// escaped. Adding one here changes both.
bool isIndexIgnorablePunctuation(uint32_t c)
{
    switch (c) {
    case 0x0022:
    case 0x0027:
    case 0x002D:
    case 0x002E:
    case 0x002F:
    case 0x003A:
    case 0x003B:
        return true;
    default:
        return false;
    }
}

// The value of a number slice: its leading ASCII digits, read as a decimal
// number that stops growing at the largest 64-bit value.
int64_t indexSliceIntegerValue(const QString& slice)
{
    int64_t value = 0;
    for (QChar c : slice) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int64_t digit = c.unicode() - '0';
        // Tested before the multiplication, since signed overflow is undefined. With
        // 922337203685477580 read so far, a digit 7 still fits and gives the largest value
        // exactly; a digit 8 lowers the limit to 922337203685477579, so the function returns the
        // largest value at once.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return std::numeric_limits<int64_t>::max();
        value = value * 10 + digit;
    }
    return value;
}

// Only words and numbers need a state of their own; the other slices are a single character and
// end straight from the start state.
enum IndexScannerState { kIndexScanStart, kIndexScanWord, kIndexScanNumber };

} // namespace

// Decodes everything up front so that the escape test can look one code point ahead. With escapes
// on, "a/-b" becomes a, 0x8000002D, b and is cut into "a", "-" and "b"; with escapes off both
// marks are ignorable and the result is the one word "ab".
void VXIndexStringComperatorScanner::buildInputBuffer()
{
    inputBuilt_ = true;
    inputBuffer_.reserve(size_t(string_.size()));
    auto iterator = VXUnilongStringIterator::unilongIteratorWithString(string_);
    uint64_t units = 0;
    std::vector<uint32_t> scalars;
    for (unilong c = iterator->nextUnilong(&units); units > 0; c = iterator->nextUnilong(&units))
        scalars.push_back(c);
    for (size_t i = 0; i < scalars.size(); ++i) {
        const uint32_t c = scalars[i];
        // A solidus at the end of the string, or before any other character, is no escape and
        // stays an ordinary ignorable mark.
        if (allowEscapes_ && c == kIndexEscapeCharacter && i + 1 < scalars.size() && isIndexIgnorablePunctuation(scalars[i + 1])) {
            inputBuffer_.push_back(scalars[i + 1] | kIndexEscapedBit);
            // Skips the escaped mark, which has just been stored, in addition to the loop's own
            // step.
            ++i;
            continue;
        }
        inputBuffer_.push_back(c);
    }
}

uint32_t VXIndexStringComperatorScanner::nextUnilong()
{
    // A flag is used because an empty string gives an empty buffer, which would look as if it had
    // not been built yet.
    if (!inputBuilt_)
        buildInputBuffer();
    // Reading at the end doesn't move the position. Callers must therefore not step back after
    // receiving the end.
    if (inputBufferPos_ >= inputBuffer_.size())
        return 0;
    return inputBuffer_[inputBufferPos_++];
}

void VXIndexStringComperatorScanner::stepBack(uint64_t count)
{
    // The position is unsigned, so the check has to come before the subtraction, which would
    // otherwise wrap to a huge value.
    if (count > inputBufferPos_)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("-[VXIndexStringComperatorScanner stepBack:] underflow %1").arg(count));
    inputBufferPos_ -= count;
}

void VXIndexStringComperatorScanner::appendUnilong(uint32_t c)
{
    // Clears the escape bit, so the slice text holds the real character and not the marked one.
    outputBuffer_.push_back(c & ~kIndexEscapedBit);
}

QString VXIndexStringComperatorScanner::flushOutput()
{
    if (outputBuffer_.empty())
        return QString();
    QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(outputBuffer_.data()), qsizetype(outputBuffer_.size()));
    outputBuffer_.clear();
    return text;
}

// The order of tests matters. The escape bit is examined before the character tables, as a marked
// value is no valid code point and must not be taken for the ignorable mark it carries.
int32_t VXIndexStringComperatorScanner::characterTypeForUnilong(uint32_t c) const
{
    if (c == 0)
        return VXIndexCharacterEnd;
    if (c & kIndexEscapedBit)
        return VXIndexCharacterOther;
    if (c == 0x002C)
        return VXIndexCharacterComma;
    if (c == 0x0028 || c == 0x0029)
        return VXIndexCharacterParenthesis;
    if (VXUDBIsWhitespace(c))
        return VXIndexCharacterWhitespace;
    if (isIndexIgnorablePunctuation(c))
        return VXIndexCharacterIgnorable;
    if (VXUDBIsLetter(c))
        return VXIndexCharacterLetter;
    if (VXUDBIsDigit(c))
        return VXIndexCharacterDigit;
    if (VXUDB_ISNonSpacingMark(c))
        return VXIndexCharacterNonSpacingMark;
    return VXIndexCharacterOther;
}

// Word by word, "New York, 12" gives "New", "York", ",", "12" and then the end; letter by letter
// it gives "NewYork", ",", "12" and the end. Every slice but the end consumes at least one code
// point, so repeated calls reach the end, and further calls keep answering it.
QString VXIndexStringComperatorScanner::nextSlice(int32_t* type)
{
    IndexScannerState state = kIndexScanStart;
    int32_t script = VXUDBScriptNone;
    int32_t sliceType = VXIndexSliceEnd;
    bool done = false;
    while (!done) {
        const uint32_t c = nextUnilong();
        const int32_t characterType = characterTypeForUnilong(c);
        switch (state) {
        case kIndexScanStart:
            switch (characterType) {
            case VXIndexCharacterEnd:
                sliceType = VXIndexSliceEnd;
                done = true;
                break;
            case VXIndexCharacterIgnorable:
            case VXIndexCharacterWhitespace:
                break;
            case VXIndexCharacterLetter:
                // The script of the first letter holds for the whole word; a letter of another
                // script starts a new slice.
                script = VXUDBGetCharacterScript(c);
                appendUnilong(c);
                state = kIndexScanWord;
                break;
            case VXIndexCharacterDigit:
                appendUnilong(c);
                state = kIndexScanNumber;
                break;
            case VXIndexCharacterNonSpacingMark:
                appendUnilong(c);
                sliceType = VXIndexSliceLetters;
                done = true;
                break;
            case VXIndexCharacterComma:
                appendUnilong(c);
                sliceType = VXIndexSliceComma;
                done = true;
                break;
            case VXIndexCharacterParenthesis:
                appendUnilong(c);
                sliceType = VXIndexSliceParenthesis;
                done = true;
                break;
            default:
                appendUnilong(c);
                sliceType = VXIndexSliceOther;
                done = true;
                break;
            }
            break;
        case kIndexScanWord:
            // Set on entry because each way out of this state, the end of the string included,
            // yields a word.
            sliceType = VXIndexSliceLetters;
            switch (characterType) {
            case VXIndexCharacterEnd:
                done = true;
                break;
            case VXIndexCharacterIgnorable:
                // A hyphen or an apostrophe inside a word is dropped.
                break;
            case VXIndexCharacterLetter:
                if (VXUDBGetCharacterScript(c) == script) {
                    appendUnilong(c);
                } else {
                    // Puts the letter back so that the next call starts with it: a Latin "ab"
                    // followed directly by a Cyrillic letter gives two slices.
                    stepBack(1);
                    done = true;
                }
                break;
            case VXIndexCharacterNonSpacingMark:
                appendUnilong(c);
                done = !letterByLetter_;
                break;
            case VXIndexCharacterWhitespace:
                // Letter by letter the next word joins this one.
                done = !letterByLetter_;
                break;
            default:
                // The character that ends the word belongs to the next slice and is put back: "A4"
                // gives "A" and then "4". A space needs no such step, as the start state would
                // skip it anyway.
                stepBack(1);
                done = true;
                break;
            }
            break;
        case kIndexScanNumber:
            // Any other character ends the number, ignorable marks included. "1.5" gives 1 and
            // then 5, the full stop being skipped at the start of the second slice.
            if (characterType == VXIndexCharacterDigit) {
                appendUnilong(c);
                break;
            }
            // The end was not consumed, so stepping back here would return to the last digit: "12"
            // would be followed by "2" again and again.
            if (characterType != VXIndexCharacterEnd)
                stepBack(1);
            sliceType = VXIndexSliceNumber;
            done = true;
            break;
        }
    }
    if (type)
        *type = sliceType;
    const QString text = flushOutput();
    // Turns the null string of an empty collection into an empty one, so callers never get a null
    // slice.
    return text.isNull() ? QStringLiteral("") : text;
}

QString VXIndexStringComperatorScanner::sliceTypeString(int32_t type)
{
    switch (type) {
    case VXIndexSliceEnd:
        return QStringLiteral("Null");
    case VXIndexSliceParenthesis:
        return QStringLiteral("Parathesis");
    case VXIndexSliceComma:
        return QStringLiteral("Comma");
    case VXIndexSliceNumber:
    case VXIndexSliceOther:
        return QStringLiteral("Numbers");
    default:
        return QStringLiteral("Letter");
    }
}

int VXIndexStringComperator::compareStringWithStringOptionsComparator(const QString& first, const QString& second,
                                                                     uint32_t options, const Comparator& comparator)
{
    // If both rule bits are set, letter-by-letter wins.
    const bool letterByLetter = options & VXIndexCompareLetterByLetter;
    // The escape bits have no effect on this path: the comparator sees each solidus as it stands.
    if (!letterByLetter && !(options & VXIndexCompareWordByWord))
        return comparator(first, second);

    auto firstScanner = VXIndexStringComperatorScanner::create();
    firstScanner->setString(first);
    firstScanner->setLetterByLetter(letterByLetter);
    firstScanner->setAllowEscapes(options & VXIndexCompareEscapesInFirst);
    auto secondScanner = VXIndexStringComperatorScanner::create();
    secondScanner->setString(second);
    secondScanner->setLetterByLetter(letterByLetter);
    secondScanner->setAllowEscapes(options & VXIndexCompareEscapesInSecond);

    for (;;) {
        int32_t firstType = VXIndexSliceEnd;
        int32_t secondType = VXIndexSliceEnd;
        const QString firstSlice = firstScanner->nextSlice(&firstType);
        const QString secondSlice = secondScanner->nextSlice(&secondType);
        // The enum values are the sort order. "New" against "New York" ties on the first slice,
        // then meets the end (0) against letters (5) and sorts first; "New, A" also sorts before
        // "New York", as a comma (2) precedes letters.
        if (firstType != secondType)
            return firstType < secondType ? -1 : 1;
        switch (firstType) {
        case VXIndexSliceEnd:
            return 0;
        case VXIndexSliceNumber: {
            // Numbers compare by value: "Henry 9" sorts before "Henry 10", and "007" ties with
            // "7", leaving the decision to the slices that follow.
            const int64_t a = indexSliceIntegerValue(firstSlice);
            const int64_t b = indexSliceIntegerValue(secondSlice);
            if (a != b)
                return a < b ? -1 : 1;
            break;
        }
        case VXIndexSliceLetters:
            // The comparator may answer any negative or positive number; it is reduced to -1 or 1.
            // A tie moves on to the next pair.
            if (const int result = comparator(firstSlice, secondSlice); result != 0)
                return result < 0 ? -1 : 1;
            break;
        default:
            // Parentheses, commas and other symbols count by kind only.
            break;
        }
    }
}
