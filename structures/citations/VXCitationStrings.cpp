/*
 * Reduces a citation component to its bare reference text, and collects the numbers that follow
 * "#" in a citation. Each of the two scanners goes through its text once from left to right, looks
 * at one character at a time and keeps its state in local variables, so the calls are independent
 * of each other.
 */
#include "structures/citations/VXCitationStrings.h"

#include "unicode/database/VXUDB.h"

namespace {

// What the canonical scan has just passed. The first four states occur only before any text is
// copied; Copying is the normal state, and the last three leave out a section or page numbers and
// then return to it.
enum CanonicalState { Start = 0, LeadingWhitespace = 1, AfterOption = 2, AfterOptionWhitespace = 3, Copying = 4,
                      InBackslashes = 5, AfterBackslashes = 6, AfterAt = 7 };

bool isCitationWhitespace(char16_t c)
{
    return VXUDBIsWhitespace(c);
}

// Digits of other scripts do not count, so they end a number or a page range.
bool isASCIIDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool isSkippablePrefix(char16_t c)
{
    switch (c) {
    case u'!': case u'$': case u'%': case u'&': case u'*': case u'-': case u'=': case u'[': case u'^': case u'_': case u'~':
        return true;
    default:
        return false;
    }
}

// For " *Smith, 1999 @12-15" the space and "*" are passed over, "Smith, 1999 " is copied, the page
// range is dropped and the last space is trimmed, leaving "Smith, 1999". "\see\Smith" gives
// "Smith".
QString stringByStrippingCitationToCanonical(const QString& s)
{
    QString result;
    result.reserve(s.size());
    int state = Start;
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        switch (state) {
        case Start:
            if (isCitationWhitespace(c))
                state = LeadingWhitespace;
            else if (isSkippablePrefix(c))
                state = AfterOption;
            else if (c == u'\\')
                state = InBackslashes;
            else {
                result += qc;
                state = Copying;
            }
            break;
        case LeadingWhitespace:
            if (isCitationWhitespace(c))
                break;
            if (isSkippablePrefix(c)) {
                state = AfterOption;
            } else {
                result += qc;
                state = Copying;
            }
            break;
        case AfterOption:
        // Just one option character is dropped; the next character that is not white space is
        // copied even if it is another one, so "**Smith" gives "*Smith".
        case AfterOptionWhitespace:
            if (isCitationWhitespace(c)) {
                state = AfterOptionWhitespace;
            } else {
                result += qc;
                state = Copying;
            }
            break;
        case Copying:
            if (c == u'@')
                state = AfterAt;
            else if (c == u'\\')
                state = InBackslashes;
            else
                result += qc;
            break;
        case InBackslashes:
            if (c == u'\\')
                state = AfterBackslashes;
            break;
        case AfterBackslashes:
            result += qc;
            state = Copying;
            break;
        // Digits and hyphens are dropped, and the first other character is kept as copying
        // resumes: "Smith@12, Jones" gives "Smith, Jones".
        case AfterAt:
            if (c != u'-' && !isASCIIDigit(c)) {
                result += qc;
                state = Copying;
            }
            break;
        }
    }
    // White space that stood before a dropped page range can end up last, so trimming waits until
    // the scan is over.
    qsizetype end = result.size();
    while (end > 0 && isCitationWhitespace(result.at(end - 1).unicode()))
        --end;
    result.truncate(end);
    return result;
}

// "Smith, #12; Jones, #7" gives "12" and "7", in the order of the text and with duplicates kept.
QStringList extractBookendsRecordIDs(const QString& s)
{
    QStringList numbers;
    bool inNumber = false;
    QString number;
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (inNumber) {
            if (isASCIIDigit(c)) {
                number += qc;
                continue;
            }
            // The character that ends a number is not looked at again.
            numbers << number;
            number.clear();
            inNumber = false;
            continue;
        }
        if (c == u'#')
            inNumber = true;
    }
    // A number that runs to the end of the text has no character after it to end it, so it is
    // added here.
    if (inNumber && !number.isEmpty())
        numbers << number;
    return numbers;
}
