/*
 * Turns one value into literal text and parses such text back. Writing recurses over the value's
 * class and appends to a single string; reading is a recursive descent in which one index moves
 * forward through the text and the first character picks the parser. Writing reports failure by
 * throwing, whereas each parser answers none and its callers pass that up, so a partly read
 * collection is never returned.
 */
#include "pf/SettingsText.h"

#include "pf/CNumericLocale.h"

#include "pf/Array.h"
#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace pf {

namespace {

// Deeper nesting than this is refused when reading, so a damaged or hostile
// file cannot exhaust the stack; writing refuses it too, so nothing is stored
// that could not be read back (and a collection that holds itself is refused
// instead of recursing forever).
constexpr int MaxNesting = 64;

// Quotes, backslashes and control characters are escaped so that the reader finds the right
// closing quote and the text stays on one line. Everything else is copied as it is.
void writeString(QString& out, const QString& s)
{
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

void writeNumber(QString& out, const Number& n)
{
    switch (n.kind()) {
    case Number::Kind::Bool:
        out += n.boolValue() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case Number::Kind::UnsignedLongLong:
        out += QString::number(n.unsignedLongLongValue());
        return;
    case Number::Kind::Float:
    // A Float is written through its double value and so comes back as a Double.
    case Number::Kind::Double: {
        char text[40];
        {
            // The decimal point of snprintf follows the numeric locale, while the check below and
            // the reader both expect a dot.
            CNumericLocaleScope cNumbers;
            // Seventeen significant digits are enough to give back the identical double.
            std::snprintf(text, sizeof text, "%.17g", n.doubleValue());
        }
        QString s = QString::fromLatin1(text);
        // "%.17g" prints 3.0 as "3", which would read back as an integer, so it becomes "3.0".
        // Text such as "1e+300" is already distinct, and the n covers both "nan" and "inf".
        if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('n')))
            s += QStringLiteral(".0");
        out += s;
        return;
    }
    default:
        out += QString::number(n.longLongValue());
    }
}

void write(QString& out, const Object* value, int depth)
{
    // The outermost value has depth 0 and depth 64 is still accepted; Reader::value applies the
    // same bound, so the two must change together.
    if (depth > MaxNesting)
        throw std::invalid_argument("UserDefaults: a value nested more than 64 levels deep cannot be stored");
    if (auto s = dynamic_cast<const String*>(value)) {
        writeString(out, s->value());
    } else if (auto n = dynamic_cast<const Number*>(value)) {
        writeNumber(out, *n);
    } else if (auto d = dynamic_cast<const Data*>(value)) {
        out += QLatin1Char('<') + QString::fromLatin1(d->bytes().toHex()) + QLatin1Char('>');
    } else if (auto a = dynamic_cast<const Array*>(value)) {
        out += QLatin1Char('(');
        for (size_t i = 0; i < a->count(); ++i) {
            if (i)
                out += QStringLiteral(", ");
            write(out, a->objectAtIndex(i), depth + 1);
        }
        out += QLatin1Char(')');
    } else if (auto dict = dynamic_cast<const Dictionary*>(value)) {
        out += QLatin1Char('{');
        for (const auto& entry : *dict) {
            auto key = dynamic_cast<const String*>(entry.key.get());
            if (!key)
                throw std::invalid_argument("UserDefaults: dictionary keys must be strings");
            writeString(out, key->value());
            out += QStringLiteral(" = ");
            write(out, entry.value.get(), depth + 1);
            // The semicolon follows the last entry too, because the reader demands one after each
            // value.
            out += QStringLiteral("; ");
        }
        out += QLatin1Char('}');
    } else {
        // A null value fails all the casts above and ends up here as "(null)".
        throw std::invalid_argument(std::string("UserDefaults: a value of class ") +
                                    (value ? value->className() : "(null)") + " cannot be stored");
    }
}

// Parses one literal. Each parser starts with i_ on its first character and, when it succeeds,
// leaves i_ just past its last one. The text is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(const QString& text) : s_(text) {}

    Ref<Object> readAll()
    {
        Ref<Object> v = value(0);
        skipSpace();
        // Anything but space after the value makes the whole text invalid: "1 2" yields none, not
        // 1.
        return v && i_ == s_.size() ? v : nullptr;
    }

private:
    void skipSpace()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }
    // Consumes the character only if it comes next after any space. On a mismatch just the space
    // is skipped, so callers can go on to try something else.
    bool take(char c)
    {
        skipSpace();
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char(c)) {
            ++i_;
            return true;
        }
        return false;
    }

    Ref<Object> value(int depth)
    {
        if (depth > MaxNesting)
            return nullptr;
        skipSpace();
        if (i_ >= s_.size())
            return nullptr;
        switch (s_.at(i_).unicode()) {
        case '"': return string();
        case '<': return data();
        case '(': return array(depth);
        case '{': return dictionary(depth);
        default: return scalar();
        }
    }

    Ref<String> string()
    {
        // Steps over the opening quote, which both callers have already seen.
        ++i_;
        QString out;
        while (i_ < s_.size()) {
            QChar c = s_.at(i_++);
            if (c == QLatin1Char('"'))
                return str(out);
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                return nullptr;
            QChar e = s_.at(i_++);
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                bool ok = false;
                ushort code = s_.mid(i_, 4).toUShort(&ok, 16);
                // mid() returns fewer than four characters near the end of the text, and those
                // could still parse as a number, so the length is checked as well.
                if (!ok || i_ + 4 > s_.size())
                    return nullptr;
                out += QChar(code);
                i_ += 4;
                break;
            }
            // Covers the escaped quote and backslash; any other escaped character stands for
            // itself.
            default: out += e;
            }
        }
        return nullptr;   // no closing quote
    }

    Ref<Data> data()
    {
        qsizetype end = s_.indexOf(QLatin1Char('>'), i_);
        if (end < 0)
            return nullptr;
        // For <00ff10> starting at 0, end is 7 and the six characters from 1 are taken. An empty
        // pair of brackets gives empty data.
        QByteArray hex = s_.mid(i_ + 1, end - i_ - 1).toLatin1();
        i_ = end + 1;
        // fromHex skips characters that are not hexadecimal instead of failing, so damaged data
        // has to be refused beforehand. The cast matters because isxdigit is undefined for
        // negative values.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return nullptr;
        // Two digits make a byte, so an odd number means that one was lost.
        if (hex.size() % 2)
            return nullptr;
        return Data::make(QByteArray::fromHex(hex));
    }

    Ref<Array> array(int depth)
    {
        ++i_;
        auto out = MutableArray::create();
        // The empty array is settled first, since the loop below insists on a value. For the same
        // reason "(1, )" is refused: after the comma, scalar() finds no token.
        if (take(')'))
            return Array::create();
        do {
            Ref<Object> v = value(depth + 1);
            if (!v)
                return nullptr;
            out->addObject(v);
        } while (take(','));
        return take(')') ? Array::withVector(out->objects()) : nullptr;
    }

    Ref<Dictionary> dictionary(int depth)
    {
        ++i_;
        auto out = MutableDictionary::create();
        while (!take('}')) {
            skipSpace();
            // string() steps over its first character without looking at it, so the quote must be
            // confirmed here.
            if (i_ >= s_.size() || s_.at(i_) != QLatin1Char('"'))
                return nullptr;
            Ref<String> key = string();
            if (!key || !take('='))
                return nullptr;
            Ref<Object> v = value(depth + 1);
            if (!v || !take(';'))
                return nullptr;
            out->setObjectForKey(v, key);
        }
        return dynamicCast<Dictionary>(out->copy());
    }

    // true, false, an integer or a double: a run of letters, digits and signs.
    Ref<Number> scalar()
    {
        qsizetype start = i_;
        while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == QLatin1Char('-') ||
                                  s_.at(i_) == QLatin1Char('+') || s_.at(i_) == QLatin1Char('.')))
            ++i_;
        // An unexpected character such as ')' or '#' leaves the token empty; it then fails every
        // conversion and gives none.
        QString token = s_.mid(start, i_ - start);
        if (token == QLatin1String("true"))
            return Number::withBool(true);
        if (token == QLatin1String("false"))
            return Number::withBool(false);
        bool ok = false;
        // The marks tested are those writeNumber guarantees in a double, so "5" becomes an integer
        // and "5.0" a double.
        if (!token.contains(QLatin1Char('.')) && !token.contains(QLatin1Char('e')) && !token.contains(QLatin1Char('n'))) {
            qlonglong i = token.toLongLong(&ok);
            if (ok)
                return Number::withLongLong(i);
            // Reached when the signed range is exceeded: 18446744073709551615 fails as a qlonglong
            // but fits here. A number too large for both is refused, not rounded to a double.
            qulonglong u = token.toULongLong(&ok);
            return ok ? Number::withUnsignedLongLong(u) : nullptr;
        }
        double d = token.toDouble(&ok);
        if (ok)
            return Number::withDouble(d);
        if (token == QLatin1String("nan") || token == QLatin1String("-nan"))
            return Number::withDouble(std::nan(""));
        if (token == QLatin1String("inf"))
            return Number::withDouble(HUGE_VAL);
        if (token == QLatin1String("-inf"))
            return Number::withDouble(-HUGE_VAL);
        return nullptr;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

} // namespace

QString settingsTextFromObject(const Object* value)
{
    QString out;
    write(out, value, 0);
    return out;
}

Ref<Object> objectFromSettingsText(const QString& text) { return Reader(text).readAll(); }

} // namespace pf
