#pragma once
// What the table editor needs of a pasteboard to copy and paste cells:
// typed data written as one item, and read back by the first type it
// holds of a list. The pasteboard of the text editors answers it through
// a small adapter; tests use one in memory.
#include "structures/tables/VXTablePasteboardTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString VXTarsinTableCellArrayPasteboardType = QStringLiteral("VXTarsinTableCellArrayXML");
inline const QString VXTarsinRichTextPasteboardType = QStringLiteral("com.vindar.tarsin.pasteboard.tarsin");
inline const QString VXRTFPasteboardType = QStringLiteral("public.rtf");
inline const QString VXPlainStringPasteboardType = QStringLiteral("public.utf8-plain-text");
inline const QString VXTableCharacterAttributesPasteboardType = QStringLiteral("VXTarsinCharacterAttributesXML");
inline const QString VXTableParagraphAttributesPasteboardType = QStringLiteral("VXTarsinParagraphAttributesXML");

class VXTableCellPasteboard {
public:
    virtual ~VXTableCellPasteboard() = default;
    // The first type of the list that the pasteboard holds; empty when none.
    virtual QString availableTypeFromArray(const QStringList& types) const = 0;
    virtual std::optional<QByteArray> dataForType(const QString& type) const = 0;
    // The plain string, precomposed; none without a string type.
    virtual std::optional<QString> plainString() const = 0;
    // Between startAdd and endAdd the types written become one item.
    virtual void startAdd() = 0;
    virtual void addDataForType(const QByteArray& data, const QString& type) = 0;
    virtual void addStringForType(const QString& string, const QString& type) = 0;
    virtual void endAdd() = 0;
    virtual void clear() = 0;
    // The data as the pasteboard's only content.
    virtual void setDataForType(const QByteArray& data, const QString& type)
    {
        startAdd();
        addDataForType(data, type);
        endAdd();
    }
};
