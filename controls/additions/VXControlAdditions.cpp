/*
 * Independent helpers for controls that keep no state between calls: each works from its arguments
 * alone. The longest, stringWithFileDataEncoding, chooses its path in a fixed order: a byte-order
 * mark first, then encoding 0 as UTF-16, then the 8-bit conversion, so a mark overrides the
 * encoding the caller names.
 */
#include "controls/additions/VXControlAdditions.h"

#include "foundation/strings/VXStringAdditions.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <QMessageAuthenticationCode>
#include <QUrl>

#include <vector>

int VXTableResizeModeForModifierFlags(uint32_t modifierFlags, bool secondary)
{
    // Shift is tested first, so Shift and Option together give 0, not 2.
    if (modifierFlags & VXShiftKeyMask)
        return 0;
    if (modifierFlags & VXOptionKeyMask)
        return 2;
    return secondary ? 0 : 1;
}

bool containsFilesWithExtensions(const pf::ui::Pasteboard& pasteboard, const QSet<QString>& extensions)
{
    if (!pasteboard.hasType(pf::ui::PasteboardTypeURL))
        return false;
    const QList<QByteArray> lines = pasteboard.dataForType(pf::ui::PasteboardTypeURL).split('\n');
    for (const QByteArray& line : lines) {
        // trimmed() also drops the carriage return of a list with CRLF line ends. A blank line
        // gives an empty URL, which is not a local file and is skipped.
        const QUrl url(QString::fromUtf8(line.trimmed()));
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const int dot = path.lastIndexOf('.');
        const int slash = path.lastIndexOf('/');
        // The dot must come after the last slash, or a folder's dot would count: "/a.b/readme" has
        // its dot at 2 and its slash at 4, so no extension. "/a/notes.TXT" looks up "txt", so the
        // set must hold lower-case entries without the dot.
        if (dot > slash && extensions.contains(path.mid(dot + 1).toLower()))
            return true;
    }
    return false;
}

QByteArray hmacMd5WithDataHmacKey(const QByteArray& data, const QString& key)
{
    QByteArray keyBytes = key.toUtf8();
    const int zero = keyBytes.indexOf('\0');
    if (zero >= 0)
        keyBytes.truncate(zero);
    return QMessageAuthenticationCode::hash(data, keyBytes, QCryptographicHash::Md5);
}

std::unique_ptr<pf::ui::MenuItem> labeledSeparatorItemWithTitle(const QString& title)
{
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->enabled = false;
    return item;
}

QString describePoint(pf::Point point) { return QString::asprintf("x: %.3f, y:%.3f", point.x, point.y); }

QString describeSize(pf::Size size) { return QString::asprintf("width: %.3f, height:%.3f", size.width, size.height); }

QString describeRect(const pf::Rect& rect)
{
    return QStringLiteral("origin: %1, size:%2").arg(describePoint(rect.origin), describeSize(rect.size));
}

QString stringWithFileDataEncoding(const QByteArray& data, uint32_t encoding)
{
    std::vector<uint8_t> bytes(data.begin(), data.end());
    size_t start = 0;
    size_t length = bytes.size();
    auto units16 = [&](size_t from) {
        // The division drops an odd last byte: 7 bytes read from offset 2 give 2 units.
        const size_t count = (length - from) / 2;
        std::vector<uint16_t> units(count);
        for (size_t i = 0; i < count; ++i)
            units[i] = uint16_t(bytes[from + 2 * i] | (bytes[from + 2 * i + 1] << 8));
        return units;
    };
    if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        auto units = units16(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()), qsizetype(units.size()));
    }
    if (length >= 3 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        auto units = units16(2);
        // units16 puts the low byte first, so big-endian text has to be swapped before it is read.
        Buffer16FlipEndianess(units.data(), units.size());
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()), qsizetype(units.size()));
    }
    if (encoding == 0) {
        // UTF-16 without a mark: its first two bytes are passed over.
        start = std::min<size_t>(2, length);
        auto units = units16(start);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()), qsizetype(units.size()));
    }
    // The fixes change the copy in place. The returned length replaces the old one, and the later
    // steps must use it.
    length = VXFix8BitLineEndsForTarsin(bytes.data(), length);
    if (encoding == 4)
        VXFixMacHebrewForTarsin(bytes.data(), length);
    else if (encoding == 16)
        VXFixMacArabicForTarsin(bytes.data(), length);
    std::vector<char16_t> text(length + 1);
    const size_t made = VXConvertFrom8BitToUnicode(encoding, bytes.data(), length, text.data(), text.size());
    return QString::fromUtf16(text.data(), qsizetype(made));
}

double VXKernToFit(double stringWidth, double availableWidth, int characterCount, bool allowPositiveKern)
{
    if (characterCount < 2)
        return 0;
    if (!allowPositiveKern && availableWidth >= stringWidth)
        return 0;
    // The spacing goes into the gaps, one fewer than the characters: 10 characters 100 wide in a
    // space of 91 get -9 / 9 = -1 each.
    return static_cast<float>((availableWidth - stringWidth) / (characterCount - 1));
}
