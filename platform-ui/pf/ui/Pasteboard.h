#pragma once
// The pasteboard: typed data that copy, cut, paste and drag and drop carry
// between views and programs. Types are named as the editing code names
// them ("public.utf8-plain-text", our own "com.vindar.tarsin.pasteboard.tarsin",
// "VXTarsinTableCellArrayXML"); on the desktop's clipboard they travel as
// MIME types: the common ones as the desktop names them, ours as
// "application/x-" followed by the type.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

class QMimeData;

namespace pf::ui {

inline const QString PasteboardTypeString = QStringLiteral("public.utf8-plain-text");
inline const QString PasteboardTypeRTF = QStringLiteral("public.rtf");
inline const QString PasteboardTypeHTML = QStringLiteral("public.html");
inline const QString PasteboardTypePNG = QStringLiteral("public.png");
inline const QString PasteboardTypeJPEG = QStringLiteral("public.jpeg");
inline const QString PasteboardTypeTIFF = QStringLiteral("public.tiff");
inline const QString PasteboardTypePDF = QStringLiteral("com.adobe.pdf");
inline const QString PasteboardTypeURL = QStringLiteral("public.url");

QString mimeTypeForPasteboardType(const QString& type);
// The pasteboard type of a MIME type; the MIME type itself when it is none
// of ours or of the common ones.
QString pasteboardTypeForMimeType(const QString& mime);

class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // The types present, in the order they were written.
    virtual QStringList types() const = 0;
    virtual QByteArray dataForType(const QString& type) const = 0;
    bool hasType(const QString& type) const { return types().contains(type); }
    // The first of the types that is present; empty when none is.
    QString availableTypeFromArray(const QStringList& wanted) const;
    QString stringForType(const QString& type) const { return QString::fromUtf8(dataForType(type)); }

    // Writing: clear, then set each type. Answers false when the pasteboard
    // takes no writing (a drag's contents).
    virtual bool clearContents() = 0;
    virtual bool setDataForType(const QByteArray& data, const QString& type) = 0;
    bool setStringForType(const QString& text, const QString& type) { return setDataForType(text.toUtf8(), type); }

    // Grows by one with every clearContents, here or (for the desktop's
    // clipboard) by another program.
    virtual int changeCount() const = 0;

    // The general pasteboard: the desktop's clipboard once an application
    // exists; a memory pasteboard before (headless code and tests), or the
    // one set here.
    static Pasteboard& general();
    static void setGeneral(Pasteboard* pasteboard);

    // The find pasteboard: the last search made, which every window adopts
    // when it comes to the front. The desktop has no such board, so it is
    // one memory pasteboard of the program, or the one set here.
    static Pasteboard& find();
    static void setFind(Pasteboard* pasteboard);
};

// A pasteboard in memory, for tests and for headless use.
class MemoryPasteboard : public Pasteboard {
public:
    QStringList types() const override { return order_; }
    QByteArray dataForType(const QString& type) const override;
    bool clearContents() override;
    bool setDataForType(const QByteArray& data, const QString& type) override;
    int changeCount() const override { return changeCount_; }

    // The contents as MIME data, for the clipboard and for drags.
    QMimeData* toMimeData() const;

private:
    QStringList order_;
    std::map<QString, QByteArray> data_;
    int changeCount_ = 0;
};

// What MIME data offers (a drop, the clipboard), read as a pasteboard.
class MimeDataPasteboard : public Pasteboard {
public:
    explicit MimeDataPasteboard(const QMimeData* data) : data_(data) {}
    QStringList types() const override;
    QByteArray dataForType(const QString& type) const override;
    bool clearContents() override { return false; }
    bool setDataForType(const QByteArray&, const QString&) override { return false; }
    int changeCount() const override { return 0; }

private:
    const QMimeData* data_;
};

} // namespace pf::ui
