#include "app/startup/VXStandardInputText.h"

#include "document/package/VXShowingBounds.h"

namespace {

QString tooLong(const QString& clause)
{
    return QStringLiteral("The text is too long for one document (%1).").arg(clause);
}

} // namespace

qsizetype VXStandardInputText::maximumBytes()
{
    return qsizetype(4 * VXShowingMaximumTextLength);
}

std::optional<QString> VXStandardInputText::textFromBytes(const QByteArray& bytes, QString* reason)
{
    if (bytes.size() > maximumBytes()) {
        *reason = tooLong(VXTextLengthBeyondShowingBounds());
        return std::nullopt;
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QString text = QString::fromUtf8(body);
    // Bytes that are not UTF-8 would come out as replacement characters.
    if (body.contains('\0') || text.toUtf8() != body) {
        *reason = QStringLiteral("The text read is not UTF-8 text.");
        return std::nullopt;
    }
    // Line ends become paragraph ends when the text is pasted.
    QString paragraphs = text;
    paragraphs.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QString beyond = VXTextBeyondShowingBounds(paragraphs);
    if (!beyond.isEmpty()) {
        *reason = tooLong(beyond);
        return std::nullopt;
    }
    return text;
}

std::optional<QString> VXStandardInputText::read(std::FILE* stream, QString* reason)
{
    QByteArray bytes;
    char buffer[65536];
    // One byte past the bound tells a text that is too long.
    while (bytes.size() <= maximumBytes()) {
        const size_t count = std::fread(buffer, 1, sizeof buffer, stream);
        if (count == 0)
            break;
        bytes.append(buffer, qsizetype(count));
    }
    if (std::ferror(stream)) {
        *reason = QStringLiteral("The text could not be read.");
        return std::nullopt;
    }
    return textFromBytes(bytes, reason);
}
