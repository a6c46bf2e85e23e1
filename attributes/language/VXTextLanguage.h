#pragma once
// The language a run of text is written in, with what the system does
// differently for it: the OpenType language tag used in shaping, the spelling
// checker's language, the keyboard input source to switch to, a display name
// and an icon.
//
// Languages are shared: a process-wide registry holds at most one language
// per identifier, and texts, styles and documents that name a language point
// at the registered object, so equality is identity. The registry keeps a
// language while anything else holds it (a closed document's languages
// leave it as it grows); whoever keeps a language it was answered holds a
// reference to it. Built-in languages are
// identified by a language code, the user's own by "VXTL-" and a UUID.
// Documents write each language once in their pooled objects.

#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXTextLanguageDidChangeRenderingNotification = QStringLiteral("VXTextLanguageDidChangeRendering");
inline const QString VXTextLanguageDidChangeMiscNotification = QStringLiteral("VXTextLanguageDidChangeMisc");

// The tag of languages that have none: "!!!!".
inline constexpr uint32_t VXNoOpenTypeLanguageTag = 0x21212121;

// Whether an identifier is one of a user-defined language.
bool isCustomLanguageID(const QString& identifier);

class VXTextLanguage : public pf::Object, public VXXMLPooledObjectCoding {
public:
    VXTextLanguage(QString name, QString identifier, uint32_t openTypeLanguage, QString spellingLanguage,
                   QString inputMethodID, pf::Ref<VXInterfaceImage> icon);

    static pf::Ref<VXTextLanguage> initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodIDIcon(
        const QString& name, const QString& identifier, uint32_t openTypeLanguage, const QString& spellingLanguage,
        const QString& inputMethodID, const pf::Ref<VXInterfaceImage>& icon);
    // The icon is the interface image "lang_icon_<identifier>", else "lang_icon_custom".
    static pf::Ref<VXTextLanguage> initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        const QString& name, const QString& identifier, uint32_t openTypeLanguage, const QString& spellingLanguage,
        const QString& inputMethodID);

    // "VXTL-" and a new lower-case UUID.
    static QString generateUniqueIdentifier();
    // The registered language of the same identifier, or none after the
    // given language joined the registry.
    static VXTextLanguage* matchAndRegisterInContext(const pf::Ref<VXTextLanguage>& language);
    // The registered language of that identifier; an unknown identifier gets
    // a placeholder with no name and no tag, registered so that it is shared.
    static VXTextLanguage* registeredTextLanguageWithID(const QString& identifier);
    // The language of text that has none: "none", spelled with "any".
    static VXTextLanguage* noneLanguage();

    const QString& identifier() const { return identifier_; }
    const QString& name() const { return name_; }
    uint32_t openTypeLanguage() const { return openTypeLanguage_; }
    // Always "any" for the none language.
    QString spellingLanguage() const;
    // A null string when the language has no input source.
    const QString& inputMethodID() const { return inputMethodID_; }
    VXInterfaceImage* icon() const { return icon_.get(); }

    // Each does nothing when the value is unchanged; otherwise it stores the
    // value and, when asked, announces the change (the tag as a rendering
    // change, the rest as other changes).
    void setNameNotify(const QString& name, bool notify);
    void setSpellingLanguageNotify(const QString& spellingLanguage, bool notify);
    void setInputMethodIDNotify(const QString& inputMethodID, bool notify);
    void setOpenTypeLanguageNotify(uint32_t openTypeLanguage, bool notify);
    void setName(const QString& name) { setNameNotify(name, true); }
    void setSpellingLanguage(const QString& spellingLanguage) { setSpellingLanguageNotify(spellingLanguage, true); }
    void setInputMethodID(const QString& inputMethodID) { setInputMethodIDNotify(inputMethodID, true); }
    void setOpenTypeLanguage(uint32_t openTypeLanguage) { setOpenTypeLanguageNotify(openTypeLanguage, true); }

    bool isNone() const;
    bool isCustomLanguage() const { return isCustomLanguageID(identifier_); }
    // The locale of the identifier as a language code; none for the none
    // language and for identifiers that name no language.
    std::optional<QLocale> locale() const;

    // The form of the user's language library.
    pf::Ref<pf::Dictionary> extractDictionaryRepresentation() const;
    void applyDictionaryRepresentation(const pf::Dictionary* dictionary);

    QString stringDescription() const { return name_; }
    QString description() const override;
    const char* className() const override { return "VXTextLanguage"; }

    // Archives write each language once among their pooled objects.
    static const QString& pooledObjectTag();      // "text-language"
    static const QString& pooledObjectPrefix();   // "tl"
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Reads a reference to the pooled copy.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Reads the pooled element, whose attributes make (or find) the language.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static const VXXMLClass* xmlClass();
    // Reads the library form: its four keys as strings.
    static pf::Ref<VXXMLObjectBuilding> dictionaryRepresentationXmlBuilder();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The identifier, name, tag, spelling language and input source as attributes.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    void post(const QString& notification);

    QString identifier_;
    QString name_;
    uint32_t openTypeLanguage_;
    QString spellingLanguage_;
    QString inputMethodID_;
    pf::Ref<VXInterfaceImage> icon_;
};
