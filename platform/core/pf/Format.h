#pragma once
// printf-style formatting that also understands %@ (an object's description).
//
// Numeric conversions give exactly what the C library's printf gives for the
// same directive, so numbers written with "%0.17g" read back bit for bit.
// Arguments are carried in FormatArg, which knows its own kind, so a wrong or
// missing argument never reads stray memory: a missing one formats as empty
// text or 0, a number given to a text conversion prints the number, and a
// text given to a numeric conversion counts as 0.
//
// Conversions: %@ %d %i %u %x %X %o %c %C %s %S %f %F %e %E %g %G %a %A %p %%,
// flags "-+ #0", width and precision (both may be "*"), and the length
// modifiers hh h l ll q L z j t. %n is accepted and writes nothing.

#include "pf/Object.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace pf {

class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Floating, Utf8, Utf16, Text, Obj, Pointer };

    FormatArg() = default;
    template <std::integral T> FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
        }
    }
    template <class T> requires std::is_enum_v<T> FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    template <std::floating_point T> FormatArg(T v) : kind_(Kind::Floating), d_(static_cast<double>(v)) {}
    FormatArg(const char* utf8) : kind_(Kind::Utf8), utf8_(utf8) {}
    FormatArg(char* utf8) : kind_(Kind::Utf8), utf8_(utf8) {}
    FormatArg(const std::string& utf8) : kind_(Kind::Utf8), utf8_(utf8.c_str()) {}
    // A zero-terminated UTF-16 string, for %S.
    FormatArg(const char16_t* utf16) : kind_(Kind::Utf16), utf16_(utf16) {}
    FormatArg(const QString& s) : kind_(Kind::Text), text_(&s) {}
    FormatArg(const Object* o) : kind_(Kind::Obj), object_(o) {}
    template <class T> requires std::derived_from<T, Object> FormatArg(const T* o) : FormatArg(static_cast<const Object*>(o)) {}
    template <class T> FormatArg(const Ref<T>& r) : FormatArg(static_cast<const Object*>(r.get())) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Obj) {}
    // Any other pointer, for %p.
    FormatArg(const void* p) : kind_(Kind::Pointer), pointer_(p) {}

    Kind kind() const { return kind_; }
    int64_t signedValue() const;
    uint64_t unsignedValue() const;
    double doubleValue() const;
    // The argument as text for %@, %s and %S.
    QString text() const;
    const void* pointerValue() const;

private:
    Kind kind_ = Kind::None;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
        const char* utf8_;
        const char16_t* utf16_;
        const QString* text_;   // the caller's string lives until the call returns
        const Object* object_;
        const void* pointer_;
    };
};

QString stringWithFormatArgs(const char* format, const std::vector<FormatArg>& args);

template <class... Args> QString stringWithFormat(const char* format, const Args&... args)
{
    return stringWithFormatArgs(format, std::vector<FormatArg>{FormatArg(args)...});
}

// For formats that are themselves text (localised formats).
template <class... Args> QString stringWithFormat(const QString& format, const Args&... args)
{
    return stringWithFormatArgs(format.toUtf8().constData(), std::vector<FormatArg>{FormatArg(args)...});
}

} // namespace pf
