#pragma once
// Read access to the UTF-16 units of a text without copying it: the range
// finders and the editable text part look at a few characters around an
// offset, so they must never take the whole text as one string. A view is
// two words and is passed by value; it is valid while the text it looks at
// stays unchanged.

#include "pf/AttributedString.h"

#include <QString>

#include <cstdint>

class VXTextView {
public:
    VXTextView(const QString& s) : units_(reinterpret_cast<const char16_t*>(s.constData())), length_(uint64_t(s.size())) {}
    explicit VXTextView(const pf::AttributedString& s) : VXTextView(s.string()) {}

    uint64_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // The unit at an index below the length (unchecked).
    char16_t at(uint64_t index) const { return units_[index]; }
    // The last unit; 0 for an empty text.
    char16_t last() const { return length_ ? units_[length_ - 1] : 0; }
    QString substring(uint64_t location, uint64_t length) const
    {
        return QString(reinterpret_cast<const QChar*>(units_ + location), qsizetype(length));
    }

private:
    const char16_t* units_;
    uint64_t length_;
};
