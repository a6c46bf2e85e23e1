/*
 * Translates between pasteboard type names and MIME types, and builds the in-memory and
 * MIME-backed pasteboards on that translation. Writing to memory keeps our type names, and
 * toMimeData() turns them into MIME types when the contents leave. Reading foreign MIME data goes
 * the other way, with several MIME names able to fold into one type. The general and find boards
 * are looked up on each call, so a board set by the caller takes effect at once.
 */
#include "pf/ui/Pasteboard.h"

#include "pf/ui/SystemPasteboard.h"

#include <QGuiApplication>
#include <QMimeData>

#include <array>
#include <utility>

namespace pf::ui {
namespace {

const QString OwnPrefix = QStringLiteral("application/x-");

// The common types: ours first, the desktop's MIME name second.
const std::array<std::pair<QString, QString>, 8>& commonTypes()
{
    static const std::array<std::pair<QString, QString>, 8> table{{
        {PasteboardTypeString, QStringLiteral("text/plain;charset=utf-8")},
        {PasteboardTypeRTF, QStringLiteral("text/rtf")},
        {PasteboardTypeHTML, QStringLiteral("text/html")},
        {PasteboardTypePNG, QStringLiteral("image/png")},
        {PasteboardTypeJPEG, QStringLiteral("image/jpeg")},
        {PasteboardTypeTIFF, QStringLiteral("image/tiff")},
        {PasteboardTypePDF, QStringLiteral("application/pdf")},
        {PasteboardTypeURL, QStringLiteral("text/uri-list")},
    }};
    return table;
}

Pasteboard* chosenGeneral = nullptr;
Pasteboard* chosenFind = nullptr;

} // namespace

QString mimeTypeForPasteboardType(const QString& type)
{
    // A type outside the table gets the prefix: "VXTarsinTableCellArrayXML" travels as
    // "application/x-VXTarsinTableCellArrayXML", and pasteboardTypeForMimeType cuts the prefix off
    // again.
    for (const auto& [ours, mime] : commonTypes())
        if (ours == type)
            return mime;
    return OwnPrefix + type;
}

// The table is tried first, then the looser spellings, then our prefix. Several MIME types can
// therefore give one type, which is why MimeDataPasteboard::types() has to drop repeats.
QString pasteboardTypeForMimeType(const QString& mime)
{
    for (const auto& [ours, common] : commonTypes())
        if (common == mime)
            return ours;
    // Plain text without a character set is plain text too.
    if (mime == QLatin1String("text/plain") || mime == QLatin1String("UTF8_STRING"))
        return PasteboardTypeString;
    if (mime == QLatin1String("application/rtf"))
        return PasteboardTypeRTF;
    if (mime.startsWith(OwnPrefix))
        return mime.mid(OwnPrefix.size());
    return mime;
}

QString Pasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    const QStringList present = types();
    // The caller's order of preference decides, not the order in which the types were written.
    for (const QString& type : wanted)
        if (present.contains(type))
            return type;
    return QString();
}

Pasteboard& Pasteboard::general()
{
    if (chosenGeneral)
        return *chosenGeneral;
    // The cast gives null before any application exists and for one without a GUI; both get the
    // memory board. What was written there is not carried over once the system board answers.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        static SystemPasteboard system;
        return system;
    }
    static MemoryPasteboard memory;
    return memory;
}

// The board is borrowed, so it must outlive its use here; null brings back the default.
void Pasteboard::setGeneral(Pasteboard* pasteboard) { chosenGeneral = pasteboard; }

Pasteboard& Pasteboard::find()
{
    if (chosenFind)
        return *chosenFind;
    static MemoryPasteboard memory;
    return memory;
}

void Pasteboard::setFind(Pasteboard* pasteboard) { chosenFind = pasteboard; }

QByteArray MemoryPasteboard::dataForType(const QString& type) const
{
    auto found = data_.find(type);
    // An absent type and one stored with no bytes both read as an empty array; hasType() tells
    // them apart.
    return found == data_.end() ? QByteArray() : found->second;
}

bool MemoryPasteboard::clearContents()
{
    order_.clear();
    data_.clear();
    ++changeCount_;
    return true;
}

bool MemoryPasteboard::setDataForType(const QByteArray& data, const QString& type)
{
    // Checked before data_[type] creates the key. Writing a type again replaces its bytes but
    // keeps its place, so order_ holds no duplicates.
    if (!data_.count(type))
        order_.append(type);
    data_[type] = data;
    return true;
}

QMimeData* MemoryPasteboard::toMimeData() const
{
    // Returned without a parent, so the caller must hand it to an owner or delete it.
    auto* mime = new QMimeData;
    for (const QString& type : order_) {
        mime->setData(mimeTypeForPasteboardType(type), dataForType(type));
        // Programs that ask for plain text without a character set get it too.
        if (type == PasteboardTypeString)
            mime->setData(QStringLiteral("text/plain"), dataForType(type));
    }
    return mime;
}

QStringList MimeDataPasteboard::types() const
{
    QStringList found;
    if (!data_)
        return found;
    for (const QString& mime : data_->formats()) {
        QString type = pasteboardTypeForMimeType(mime);
        // Data offering both "text/plain;charset=utf-8" and "text/plain" lists the string type
        // once, where the first of them stood.
        if (!found.contains(type))
            found.append(type);
    }
    return found;
}

QByteArray MimeDataPasteboard::dataForType(const QString& type) const
{
    if (!data_)
        return QByteArray();
    // Comparing translated names lets data that offers just "text/plain" answer for the string
    // type. The first format that matches wins.
    for (const QString& mime : data_->formats())
        if (pasteboardTypeForMimeType(mime) == type)
            return data_->data(mime);
    return QByteArray();
}

} // namespace pf::ui
