/*
 * Splits a hyphenated exception word into its letters and break positions.
 */
#include "typesetting/hyphenation/VXHyphenationException.h"

// The upper limit keeps break positions within a byte: at most 254 letters can precede a hyphen.
bool VerifyExceptionString(const QString& word) { return word.size() >= 2 && word.size() <= 255; }

pf::Ref<VXHyphenationException> VXHyphenationException::initWithString(const QString& word)
{
    auto exception = pf::make<VXHyphenationException>();
    exception->letters_.reserve(static_cast<size_t>(word.size()));
    for (QChar unit : word) {
        // For "ta-ble" two letters are stored when the hyphen comes, so position 2 is recorded.
        if (unit == QLatin1Char('-'))
            exception->breakpoints_.push_back(static_cast<uint8_t>(exception->letters_.size()));
        else
            exception->letters_.push_back(unit.unicode());
    }
    return exception;
}

int VXHyphenationException::compareWithException(const VXHyphenationException* other) const
{
    int order = letters_.compare(other->letters_);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
