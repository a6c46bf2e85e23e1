#pragma once
// The engine's face of a platform pasteboard: the general one, a named one
// or one given (a drag's), resolved at every use; several types written as
// one item in one step; and the general pasteboard reduced to character,
// paragraph or list attributes or to plain text, so that pasting those
// takes the ordinary paste path.

#include "text-editing/pasteboard/VXPlatformPasteboard.h"

#include "structures/tables/VXTablePasteboardTypes.h"

#include "pf/Dictionary.h"

class VXDocumentStyleEnvironment;

inline const QString VXTarsinPasteboardType = QStringLiteral("com.vindar.tarsin.pasteboard.tarsin");
inline const QString VXTarsinCharacterAttributesPasteboardType = QStringLiteral("VXTarsinCharacterAttributesXML");
inline const QString VXTarsinParagraphAttributesPasteboardType = QStringLiteral("VXTarsinParagraphAttributesXML");
inline const QString VXTarsinListAttributesPasteboardType = QStringLiteral("VXTarsinListAttributesXML");
inline const QString VXSmartPastePboardType = QStringLiteral("NeXT smart paste pasteboard type");
inline const QString VXTarsinCitationPasteboardType = QStringLiteral("VXTarsinCitationPasteboardType");
inline const QString VXTarsinExternalCitationPasteboardType = QStringLiteral("TarsinExternalCitationPasteboardType");
inline const QString VXReferenceManagerCitationPasteboardType = QStringLiteral("CorePasteboardFlavorType 0x53524345");
inline const QString VXReferenceManagerRecordPasteboardType = QStringLiteral("CorePasteboardFlavorType 0x52454658");
inline const QString VXTarsinImageDataPasteboardType = QStringLiteral("VXTarsinImageDataPasteboardType");
// A link and its title, and the files copied (file URLs, one a line).
inline const QString VXURLPboardType = QStringLiteral("public.url");
inline const QString VXURLNamePboardType = QStringLiteral("public.url-name");
inline const QString VXFileURLPboardType = QStringLiteral("public.file-url");
inline const QString VXTarsinPrivatePasteboardName = QStringLiteral("Tarsin private pasteboard");

// Kinds of conversion.
enum : int32_t {
    VXConvertToCharacterAttributes = 0,
    VXConvertToParagraphAttributes = 1,
    VXConvertToListAttributes = 2,
    VXConvertToPlainText = 3,
};

class VXPasteboard : public pf::Object {
public:
    static pf::Ref<VXPasteboard> initWithPasteboardNamePlatformPasteboard(const QString& name,
                                                                          pf::Ref<VXPlatformPasteboard> platform);
    static pf::Ref<VXPasteboard> pasteboardWithPlatformPasteboard(pf::Ref<VXPlatformPasteboard> platform);
    static pf::Ref<VXPasteboard> generalPasteboard();
    static pf::Ref<VXPasteboard> pasteboardWithName(const QString& name);

    VXPlatformPasteboard* platformPasteboard() const;
    const QString& pasteboardName() const { return name_; }

    // The first type of the list that the pasteboard holds; empty when none.
    QString availableTypeFromArray(const QStringList& types) const;
    std::optional<QByteArray> dataForType(const QString& type) const;
    std::optional<QString> stringForType(const QString& type) const;
    // The plain string, precomposed; none without a string type.
    std::optional<QString> plainString() const;

    void setDataForType(const QByteArray& data, const QString& type);
    void setStringForType(const QString& string, const QString& type);
    void startAdd();
    void addDataForType(const QByteArray& data, const QString& type);
    void addStringForType(const QString& string, const QString& type);
    void endAdd();
    void clear();

    // This pasteboard when it holds the kind's attributes already; the
    // private pasteboard with what was extracted from copied rich text, or
    // with the plain string; none when there is nothing of the kind.
    pf::Ref<VXPasteboard> convertedPasteboardWithTypeStyleEnvironment(int32_t kind,
                                                                     VXDocumentStyleEnvironment* environment);

    const char* className() const override { return "VXPasteboard"; }

private:
    QString name_;
    pf::Ref<VXPlatformPasteboard> platform_;
    pf::Ref<pf::MutableDictionary> currentItem_;   // values: pf::String or pf::Data
    QStringList currentOrder_;
};
