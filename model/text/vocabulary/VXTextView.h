#pragma once
// Read access to the UTF-16 units of a text without copying it: the range
// finders and the editable text part look at a few characters around an
// offset, so they must never take the whole text as one string. A view is
// a few words and is passed by value; it is valid while the text it looks at
// stays unchanged.
//
// Attributed text is read unit by unit where its storage offers that
// (characterAtIndex), since its characters need not lie in one block.

#include "pf/AttributedString.h"

#include <QString>

#include <concepts>
#include <cstdint>

template <class Text>
concept VXReadsCharactersByIndex = requires(const Text& text) { text.characterAtIndex(uint64_t(0)); };

template <class Text>
    requires VXReadsCharactersByIndex<Text>
char16_t VXUnitOfText(const Text& text, uint64_t index)
{
    return text.characterAtIndex(index).unicode();
}

template <class Text>
    requires(!VXReadsCharactersByIndex<Text>)
char16_t VXUnitOfText(const Text& text, uint64_t index)
{
    return text.string().at(qsizetype(index)).unicode();
}

// The units in one block, where the storage keeps them so; none otherwise.
template <class Text>
const char16_t* VXContiguousUnitsOfText(const Text& text)
{
    if constexpr (requires { { text.string() } -> std::same_as<const QString&>; })
        return reinterpret_cast<const char16_t*>(text.string().constData());
    return nullptr;
}

class VXTextView {
public:
    VXTextView(const QString& s) : units_(reinterpret_cast<const char16_t*>(s.constData())), length_(uint64_t(s.size())) {}
    explicit VXTextView(const pf::AttributedString& s)
        : units_(VXContiguousUnitsOfText(s)), text_(units_ ? nullptr : &s), length_(s.length())
    {
    }

    uint64_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    // The unit at an index below the length.
    char16_t at(uint64_t index) const
    {
        return text_ ? VXUnitOfText(*text_, index) : units_[index];
    }
    // The last unit; 0 for an empty text.
    char16_t last() const { return length_ ? at(length_ - 1) : 0; }
    QString substring(uint64_t location, uint64_t length) const
    {
        QString s(qsizetype(length), Qt::Uninitialized);
        for (uint64_t i = 0; i < length; ++i)
            s[qsizetype(i)] = QChar(at(location + i));
        return s;
    }

private:
    const char16_t* units_ = nullptr;
    const pf::AttributedString* text_ = nullptr;
    uint64_t length_;
};
