#pragma once
// Read access to the UTF-16 units of a text without copying it: the range
// finders and the editable text part look at a few characters around an
// offset, so they must never take the whole text as one string (attributed
// text hands out its whole string only by copying it). A view is a few words
// and is passed by value; it is valid while the text it looks at stays
// unchanged.

#include "pf/AttributedString.h"

#include <QString>

#include <cstdint>

class VXTextView {
public:
    VXTextView(const QString& s) : units_(reinterpret_cast<const char16_t*>(s.constData())), length_(uint64_t(s.size())) {}
    // Attributed text is read unit by unit: its characters need not lie in
    // one block.
    explicit VXTextView(const pf::AttributedString& s) : text_(&s), length_(s.length()) {}

    uint64_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // The unit at an index below the length.
    char16_t at(uint64_t index) const { return text_ ? text_->characterAtIndex(index).unicode() : units_[index]; }
    // The last unit; 0 for an empty text.
    char16_t last() const { return length_ ? at(length_ - 1) : 0; }
    QString substring(uint64_t location, uint64_t length) const
    {
        if (text_)
            return text_->substringWithRange(pf::makeRange(location, length));
        return QString(reinterpret_cast<const QChar*>(units_ + location), qsizetype(length));
    }

private:
    const char16_t* units_ = nullptr;
    const pf::AttributedString* text_ = nullptr;
    uint64_t length_;
};
