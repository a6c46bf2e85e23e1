/*
 * Expands a printf-style UTF-8 format into a QString, taking arguments from a vector of tagged
 * values instead of C varargs. One Formatter makes a single pass: literal runs are copied, and
 * each directive is parsed into a Directive, which convert() dispatches. Numbers are narrowed and
 * handed to snprintf through a rebuilt C directive, while text, characters and pointers are padded
 * here. Since an argument carries its own kind, one that does not suit the conversion is converted
 * or replaced by a fallback.
 */
#include "pf/Format.h"

#include "pf/CNumericLocale.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace pf {

namespace {

// Widths and precisions are clamped here: a wrong argument taken by "*" must
// not ask for gigabytes of padding.
constexpr int MaxFieldSize = 100000;

// Casting a double outside the target range is undefined behaviour, so NaN gives 0 and the rest
// saturates.
int64_t truncateToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // The literal rounds to 2^63 as a double, one past the largest int64_t, hence ">=". The next
    // double below it is 2^63 - 1024, which fits.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

enum class Length { Default, Char, Short, Long, Size };

// Left justification is recorded twice, and the two must agree: cDirective() passes on `flags`,
// while pad() looks only at `leftJustify`.
struct Directive {
    std::string flags;        // the C flags that were given, in order
    bool leftJustify = false;
    int width = -1;           // -1: none
    int precision = -1;       // -1: none
    Length length = Length::Default;
    char conversion = 0;
};

class Formatter {
public:
    Formatter(const char* format, const std::vector<FormatArg>& args) : p_(format), args_(args) {}

    QString run()
    {
        while (*p_) {
            const char* literal = p_;
            // Stopping only at "%" keeps UTF-8 sequences whole, as that byte never occurs inside a
            // multibyte character.
            while (*p_ && *p_ != '%')
                ++p_;
            if (p_ > literal)
                out_ += QString::fromUtf8(literal, p_ - literal);
            if (*p_ == '%')
                directive();
        }
        return out_;
    }

private:
    // Once the arguments run out, every further request gets the same default-built value and
    // next_ stays put, so a format asking for too many never reads past the vector.
    const FormatArg& nextArg()
    {
        static const FormatArg missing{};
        return next_ < args_.size() ? args_[next_++] : missing;
    }

    // Bounds only the top; callers deal with negative values first.
    static int clampField(int64_t v) { return static_cast<int>(std::min<int64_t>(v, MaxFieldSize)); }

    int parseNumber()
    {
        int64_t v = 0;
        while (*p_ >= '0' && *p_ <= '9') {
            // Clamping at every digit keeps v * 10 from overflowing however long the number is:
            // "999999" reaches 99999, then stops at 100000. With no digits the result is 0, so
            // "%.f" means precision 0, as in C.
            v = std::min<int64_t>(v * 10 + (*p_ - '0'), MaxFieldSize);
            ++p_;
        }
        return static_cast<int>(v);
    }

    // Arguments are consumed in C order: "*" width, "*" precision, then the value.
    void directive()
    {
        const char* start = p_++;
        Directive d;
        // The test for the end comes first because strchr also finds the terminating NUL, which
        // would carry the loop past the format.
        while (*p_ && std::strchr("-+ #0", *p_)) {
            if (*p_ == '-')
                d.leftJustify = true;
            d.flags += *p_++;
        }
        if (*p_ == '*') {
            ++p_;
            int64_t w = nextArg().signedValue();
            if (w < 0) {
                d.leftJustify = true;
                d.flags += '-';
                // The smallest int64_t has no positive counterpart, so it cannot be negated and
                // goes straight to the limit.
                w = w == std::numeric_limits<int64_t>::min() ? MaxFieldSize : -w;
            }
            d.width = clampField(w);
        } else if (*p_ >= '0' && *p_ <= '9') {
            d.width = parseNumber();
        }
        if (*p_ == '.') {
            ++p_;
            if (*p_ == '*') {
                ++p_;
                int64_t prec = nextArg().signedValue();
                d.precision = prec < 0 ? -1 : clampField(prec);   // a negative precision counts as none
            } else {
                d.precision = parseNumber();
            }
        }
        parseLength(d);
        d.conversion = *p_;
        if (!d.conversion) {
            // A directive cut off by the end of the format stays as written.
            out_ += QString::fromUtf8(start);
            return;
        }
        ++p_;
        // An unknown conversion takes no value argument, so the next directive gets it; arguments
        // already taken by "*" stay consumed.
        if (!convert(d))
            out_ += QString::fromUtf8(start, p_ - start);
    }

    // "l" and "ll" come out the same, since integers travel as 64 bits and only the shorter
    // lengths need narrowing.
    void parseLength(Directive& d)
    {
        switch (*p_) {
        case 'h':
            ++p_;
            d.length = Length::Short;
            if (*p_ == 'h') {
                ++p_;
                d.length = Length::Char;
            }
            break;
        case 'l':
            ++p_;
            d.length = Length::Long;
            if (*p_ == 'l')
                ++p_;
            break;
        case 'q':
        case 'L':
        case 'j':
            ++p_;
            d.length = Length::Long;
            break;
        case 'z':
        case 't':
            ++p_;
            d.length = Length::Size;
            break;
        default:
            break;
        }
    }

    // Answers false for a conversion it does not know, which is then copied as text.
    bool convert(const Directive& d)
    {
        switch (d.conversion) {
        case '%':
            out_ += QLatin1Char('%');
            return true;
        case 'd':
        case 'i':
            formatSigned(d, nextArg().signedValue());
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            formatUnsigned(d, nextArg().unsignedValue());
            return true;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            formatDouble(d, nextArg().doubleValue());
            return true;
        case '@':
        case 's':
        case 'S':
            pad(d, truncated(nextArg().text(), d.precision));
            return true;
        case 'c':
        case 'C':
            pad(d, character(nextArg(), d.conversion == 'c'));
            return true;
        case 'p':
            formatPointer(d, reinterpret_cast<uintptr_t>(nextArg().pointerValue()));
            return true;
        case 'n':
            // The argument is still consumed, so that those after it stay matched to their
            // directives.
            nextArg();   // never writes through an argument
            return true;
        default:
            return false;
        }
    }

    // The C directive with the given length modifier and conversion.
    static std::string cDirective(const Directive& d, const char* lengthAndConversion)
    {
        // A "*" has already been resolved, so its number is written out: flags "-", width 8,
        // precision 3 and "lld" give "%-8.3lld".
        std::string spec(1, '%');
        spec += d.flags;
        if (d.width >= 0)
            spec += std::to_string(d.width);
        if (d.precision >= 0) {
            spec += '.';
            spec += std::to_string(d.precision);
        }
        spec += lengthAndConversion;
        return spec;
    }

    // T must be exactly the type the spec names, because snprintf cannot check it; the callers
    // cast to long long or unsigned long long, or pass a double.
    template <class T> void appendC(const std::string& spec, T value)
    {
        // snprintf takes its decimal point from the current locale, so this object has to live
        // across both calls.
        CNumericLocaleScope cNumbers;
        char small[256];
        int n = std::snprintf(small, sizeof small, spec.c_str(), value);
        if (n < 0)
            return;
        // n is the full length without the NUL, so 255 still fits and 256 does not. "%300d"
        // reports 300 and is formatted again into 301 bytes.
        if (n < static_cast<int>(sizeof small)) {
            out_ += QString::fromUtf8(small, n);
            return;
        }
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), spec.c_str(), value);
        out_ += QString::fromUtf8(big.data(), n);
    }

    // Narrows as C would for the directive's length, so "%d" of a 64-bit value
    // prints what the C library prints for the same int.
    void formatSigned(const Directive& d, int64_t v)
    {
        switch (d.length) {
        case Length::Char: v = static_cast<signed char>(v); break;
        case Length::Short: v = static_cast<short>(v); break;
        case Length::Default: v = static_cast<int>(v); break;
        default: break;
        }
        appendC(cDirective(d, "lld"), static_cast<long long>(v));
    }

    // A signed -1 arrives as 2^64 - 1, so "%x" narrows it to ffffffff, while "%lx" keeps all
    // sixteen digits.
    void formatUnsigned(const Directive& d, uint64_t v)
    {
        switch (d.length) {
        case Length::Char: v = static_cast<unsigned char>(v); break;
        case Length::Short: v = static_cast<unsigned short>(v); break;
        case Length::Default: v = static_cast<unsigned int>(v); break;
        default: break;
        }
        const char conversion[] = {'l', 'l', d.conversion, 0};
        appendC(cDirective(d, conversion), static_cast<unsigned long long>(v));
    }

    void formatDouble(const Directive& d, double v)
    {
        // The length modifier is dropped: the value is passed as a double, and "%Lf" would make
        // snprintf expect a long double.
        const char conversion[] = {d.conversion, 0};
        appendC(cDirective(d, conversion), v);
    }

    // Built without cDirective(), so only width and left justification count; a null pointer gives
    // "0x0".
    void formatPointer(const Directive& d, uintptr_t v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
        pad(d, QString::fromLatin1(text));
    }

    // %c takes an 8-bit character (Latin-1), %C a UTF-16 unit or a whole code
    // point. A zero or a non-numeric argument gives nothing rather than a NUL.
    static QString character(const FormatArg& arg, bool eightBit)
    {
        if (arg.kind() != FormatArg::Kind::Signed && arg.kind() != FormatArg::Kind::Unsigned)
            return {};
        uint64_t code = arg.unsignedValue();
        // Undoes the sign extension of a negative char: -23 becomes 0xE9, "é". A value such as 256
        // masks to 0 and so gives nothing.
        if (eightBit)
            code &= 0xFF;
        if (code == 0)
            return {};
        if (code > 0xFFFF && code <= 0x10FFFF) {
            char32_t c = static_cast<char32_t>(code);
            return QString::fromUcs4(&c, 1);
        }
        return QString(QChar(static_cast<char16_t>(code)));
    }

    // At most `precision` UTF-16 units, never splitting a surrogate pair.
    static QString truncated(const QString& s, int precision)
    {
        if (precision < 0 || s.size() <= precision)
            return s;
        qsizetype n = precision;
        // With precision 2, "a" followed by an emoji would end on half of its pair, so only "a" is
        // kept.
        if (n > 0 && s.at(n - 1).isHighSurrogate())
            --n;
        return s.left(n);
    }

    // Width counts UTF-16 units, so an emoji takes two. Padding is always spaces, even with the
    // "0" flag, and the -1 of an absent width adds none.
    void pad(const Directive& d, const QString& s)
    {
        qsizetype fill = d.width > s.size() ? d.width - s.size() : 0;
        if (!d.leftJustify)
            out_ += QString(fill, QLatin1Char(' '));
        out_ += s;
        if (d.leftJustify)
            out_ += QString(fill, QLatin1Char(' '));
    }

    const char* p_;
    // A reference, so the vector must outlive the formatter.
    const std::vector<FormatArg>& args_;
    size_t next_ = 0;
    QString out_;
};

} // namespace

int64_t FormatArg::signedValue() const
{
    switch (kind_) {
    case Kind::Signed: return i_;
    case Kind::Unsigned: return static_cast<int64_t>(u_);
    case Kind::Floating: return truncateToInt64(d_);
    default: return 0;
    }
}

uint64_t FormatArg::unsignedValue() const
{
    switch (kind_) {
    case Kind::Signed: return static_cast<uint64_t>(i_);
    case Kind::Unsigned: return u_;
    case Kind::Floating:
        // Negative values go through the signed conversion and wrap, -1.0 giving 2^64 - 1; casting
        // them directly to unsigned would be undefined.
        return d_ >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max()
                                            : static_cast<uint64_t>(truncateToInt64(d_));
    default: return 0;
    }
}

double FormatArg::doubleValue() const
{
    switch (kind_) {
    case Kind::Signed: return static_cast<double>(i_);
    case Kind::Unsigned: return static_cast<double>(u_);
    case Kind::Floating: return d_;
    default: return 0;
    }
}

QString FormatArg::text() const
{
    switch (kind_) {
    case Kind::None: return {};
    case Kind::Signed: return QString::number(i_);
    case Kind::Unsigned: return QString::number(u_);
    // The shortest digits that read back as the same double: 0.1 gives "0.1".
    case Kind::Floating: return QString::number(d_, 'g', QLocale::FloatingPointShortest);
    case Kind::Utf8: return utf8_ ? QString::fromUtf8(utf8_) : QStringLiteral("(null)");
    case Kind::Utf16: return utf16_ ? QString::fromUtf16(utf16_) : QStringLiteral("(null)");
    case Kind::Text: return *text_;
    case Kind::Obj: return describe(object_);
    case Kind::Pointer: return QStringLiteral("0x%1").arg(reinterpret_cast<uintptr_t>(pointer_), 0, 16);
    }
    return {};
}

const void* FormatArg::pointerValue() const
{
    switch (kind_) {
    case Kind::Utf8: return utf8_;
    case Kind::Utf16: return utf16_;
    case Kind::Text: return text_;
    case Kind::Obj: return object_;
    case Kind::Pointer: return pointer_;
    case Kind::Signed:
    // A number is taken as the address itself, so "%p" of 255 prints 0xff.
    case Kind::Unsigned: return reinterpret_cast<const void*>(static_cast<uintptr_t>(unsignedValue()));
    default: return nullptr;
    }
}

QString stringWithFormatArgs(const char* format, const std::vector<FormatArg>& args)
{
    // run() dereferences the format at once, so null has to be caught here.
    if (!format)
        return {};
    return Formatter(format, args).run();
}

} // namespace pf
