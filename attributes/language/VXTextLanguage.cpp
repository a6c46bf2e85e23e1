/*
 * Keeps one shared object per language identifier and carries languages in and out of two stored
 * forms, the pooled XML element and the dictionary of the user's library. Decoding builds a fresh
 * language from the attributes and then offers it to the registry, which either takes it in or
 * answers the object it already has. A lookup by identifier ends in the same table, with a
 * placeholder made on a miss. Changes go through setters that compare, store and then optionally
 * notify. The registry's lock guards its table, not the fields of the languages in it.
 */
#include "attributes/language/VXTextLanguage.h"

#include "attributes/language/VXFourCharCode.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/Format.h"
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

const QString kNoneIdentifier = QStringLiteral("none");
// generateUniqueIdentifier spells the same prefix in its format string. The two must agree, or new
// identifiers would not count as custom and their names would be left out of the library form.
const QString kCustomPrefix = QStringLiteral("VXTL-");

// Built through the plain factory, not through a registry lookup: this runs inside the Registry
// constructor, while the shared registry is still being initialised.
pf::Ref<VXTextLanguage> makeNoneLanguage()
{
    return VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QStringLiteral("None"), kNoneIdentifier, VXNoOpenTypeLanguageTag, QStringLiteral("any"), QString());
}

// The registered languages by identifier. Documents bring their own
// languages, thousands of them at times, and each is looked up as it is
// read, so the registry is indexed. A language that only the registry still
// holds (its document was closed) is let go when the registry has doubled
// since it was last tidied, unless it was answered by a lookup since then:
// a caller holding the answer by a plain pointer has that long to take a
// reference. The none language always stays.
class Registry {
public:
    Registry()
    {
        pf::Ref<VXTextLanguage> none = makeNoneLanguage();
        none_ = none.get();
        entries_.insert(kNoneIdentifier, {none, false});
    }

    // Held by the caller around each use of the methods below, so that a lookup and the insertion
    // that follows a miss form one step. The methods do not lock for themselves.
    std::mutex lock;

    VXTextLanguage* answerLocked(const QString& identifier)
    {
        auto it = entries_.find(identifier);
        if (it == entries_.end())
            return nullptr;
        // Protects an answer handed out as a plain pointer: the next tidying spares this entry
        // even if no one has taken a reference yet.
        it->answeredSinceTidying = true;
        return it->language.get();
    }

    // Called only after answerLocked has missed under the same lock. QHash::insert replaces the
    // value of an existing key, which would break the one object per identifier. Pass answered as
    // true when the caller gets a plain pointer and no reference of its own outlives the call.
    void addLocked(const pf::Ref<VXTextLanguage>& language, bool answered)
    {
        // Tidying comes before the insertion, so the new entry cannot be dropped by the call that
        // adds it.
        if (size_t(entries_.size()) >= tidyAtSize_)
            tidyLocked();
        entries_.insert(language->identifier(), {language, answered});
    }

    VXTextLanguage* none() const { return none_; }

private:
    struct Entry {
        pf::Ref<VXTextLanguage> language;
        // Set by a lookup and cleared by the tidying that spares the entry. A language held only
        // here thus survives one tidying after its last answer and goes at the next.
        bool answeredSinceTidying;
    };

    // Tidying at each doubling keeps registering linear overall.
    static constexpr size_t kFirstTidyingSize = 1024;

    void tidyLocked()
    {
        for (auto it = entries_.begin(); it != entries_.end();) {
            // A count of one is the entry's own reference. With the lock held, no lookup can hand
            // the language out between this test and the erasure.
            const bool onlyHere = it->language->retainCount() == 1;
            if (onlyHere && !it->answeredSinceTidying && it->language.get() != none_) {
                // erase returns the following entry, so the loop must not advance again.
                it = entries_.erase(it);
                continue;
            }
            it->answeredSinceTidying = false;
            ++it;
        }
        // The next threshold follows from what survived. With 900 entries left it is 1800; with
        // 300 left it stays at 1024, since 600 is below the minimum.
        tidyAtSize_ = std::max(kFirstTidyingSize, 2 * size_t(entries_.size()));
    }

    QHash<QString, Entry> entries_;
    // A plain pointer into the table. It stays valid because tidying skips this language and its
    // identifier is never inserted a second time.
    VXTextLanguage* none_ = nullptr;
    size_t tidyAtSize_ = kFirstTidyingSize;
};

Registry& registry()
{
    // Allocated once on first use, with the thread-safe initialisation of a local static, and
    // never destroyed, so registered languages remain usable while other statics are torn down at
    // exit.
    static Registry& shared = *new Registry;
    return shared;
}

// The four bytes of a tag as the characters of its text, most significant
// first, the way the user's language library stores it.
QString tagText(uint32_t tag)
{
    return stringWithFourCharCode(tag);
}

// Reads the first four characters, keeping the low byte of each, and fills a short text with zero
// bytes at the end. "DEU " gives 0x44455520, "DEU" gives 0x44455500. Unlike
// vxxml_FourCharCodeValue it accepts any length and logs nothing.
uint32_t tagFromText(const QString& text)
{
    uint32_t tag = 0;
    for (qsizetype i = 0; i < 4; ++i)
        tag = (tag << 8) | (i < text.size() ? (text[i].unicode() & 0xFF) : 0);
    return tag;
}

} // namespace

bool isCustomLanguageID(const QString& identifier)
{
    return identifier.startsWith(kCustomPrefix);
}

// Construction does not touch the registry. A language made directly or by the factories is shared
// only once matchAndRegisterInContext has taken it in.
VXTextLanguage::VXTextLanguage(QString name, QString identifier, uint32_t openTypeLanguage, QString spellingLanguage,
                               QString inputMethodID, pf::Ref<VXInterfaceImage> icon)
    : identifier_(std::move(identifier)), name_(std::move(name)), openTypeLanguage_(openTypeLanguage),
      spellingLanguage_(std::move(spellingLanguage)), inputMethodID_(std::move(inputMethodID)), icon_(std::move(icon))
{
}

pf::Ref<VXTextLanguage> VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodIDIcon(
    const QString& name, const QString& identifier, uint32_t openTypeLanguage, const QString& spellingLanguage,
    const QString& inputMethodID, const pf::Ref<VXInterfaceImage>& icon)
{
    return pf::make<VXTextLanguage>(name, identifier, openTypeLanguage, spellingLanguage, inputMethodID, icon);
}

pf::Ref<VXTextLanguage> VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
    const QString& name, const QString& identifier, uint32_t openTypeLanguage, const QString& spellingLanguage,
    const QString& inputMethodID)
{
    auto& images = VXInterfaceServices::shared();
    // The icon is looked up once, here, from the identifier; later changes of name or tag leave it
    // as it is.
    pf::Ref<VXInterfaceImage> icon = images.imageNamed(pf::stringWithFormat("lang_icon_%@", identifier));
    if (!icon)
        icon = images.imageNamed(QStringLiteral("lang_icon_custom"));
    return initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodIDIcon(name, identifier, openTypeLanguage,
                                                                                   spellingLanguage, inputMethodID, icon);
}

QString VXTextLanguage::generateUniqueIdentifier()
{
    return generateUUIDWithFormat("VXTL-%@");
}

// A null answer means that the caller's own object is now the registered one, or that null was
// passed in. Search and insertion share one lock, so of two threads offering the same identifier
// only one registers its object and the other is answered that one.
VXTextLanguage* VXTextLanguage::matchAndRegisterInContext(const pf::Ref<VXTextLanguage>& language)
{
    if (!language)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (VXTextLanguage* known = r.answerLocked(language->identifier()))
        return known;
    // Not marked as answered: the caller still holds its own reference, which keeps the count
    // above one for as long as it is needed.
    r.addLocked(language, false);
    return nullptr;
}

VXTextLanguage* VXTextLanguage::registeredTextLanguageWithID(const QString& identifier)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (VXTextLanguage* known = r.answerLocked(identifier))
        return known;
    // Made with the lock held. std::mutex is not recursive, so nothing reached from the factory,
    // the icon lookup included, may call back into the registry.
    auto placeholder = initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        QString(QLatin1String("")), identifier, VXNoOpenTypeLanguageTag, QString(QLatin1String("")), QString());
    // Marked as answered because the local reference ends with this function, leaving the registry
    // as the only holder until the caller takes its own.
    r.addLocked(placeholder, true);
    return placeholder.get();
}

VXTextLanguage* VXTextLanguage::noneLanguage()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.none();
}

QString VXTextLanguage::spellingLanguage() const
{
    return isNone() ? QStringLiteral("any") : spellingLanguage_;
}

void VXTextLanguage::post(const QString& notification)
{
    pf::NotificationCenter::defaultCenter().postNotification(notification, this);
}

void VXTextLanguage::setNameNotify(const QString& name, bool notify)
{
    if (name == name_)
        return;
    // Stored before posting, so an observer that reads the language sees the new value. The other
    // setters keep this order.
    name_ = name;
    if (notify)
        post(VXTextLanguageDidChangeMiscNotification);
}

void VXTextLanguage::setSpellingLanguageNotify(const QString& spellingLanguage, bool notify)
{
    // QString's == treats null and empty as equal, so nullness is compared as well. Going from a
    // null string to "" is therefore a change that is stored and announced.
    if (spellingLanguage == spellingLanguage_ && spellingLanguage.isNull() == spellingLanguage_.isNull())
        return;
    spellingLanguage_ = spellingLanguage;
    if (notify)
        post(VXTextLanguageDidChangeMiscNotification);
}

void VXTextLanguage::setInputMethodIDNotify(const QString& inputMethodID, bool notify)
{
    // Nullness counts here because null stands for no input source, and the XML encoder leaves the
    // attribute out only for null.
    if (inputMethodID == inputMethodID_ && inputMethodID.isNull() == inputMethodID_.isNull())
        return;
    inputMethodID_ = inputMethodID;
    if (notify)
        post(VXTextLanguageDidChangeMiscNotification);
}

void VXTextLanguage::setOpenTypeLanguageNotify(uint32_t openTypeLanguage, bool notify)
{
    if (openTypeLanguage == openTypeLanguage_)
        return;
    openTypeLanguage_ = openTypeLanguage;
    if (notify)
        post(VXTextLanguageDidChangeRenderingNotification);
}

bool VXTextLanguage::isNone() const
{
    return identifier_ == kNoneIdentifier;
}

std::optional<QLocale> VXTextLanguage::locale() const
{
    if (isNone())
        return std::nullopt;
    // QLocale falls back to the C locale for a name it cannot interpret, so that result is taken
    // as no locale instead of being passed on as a real language.
    QLocale locale(identifier_);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return std::nullopt;
    return locale;
}

// The identifier is not among the keys, so whoever stores the dictionary must keep it alongside.
// The name is written for custom languages only.
pf::Ref<pf::Dictionary> VXTextLanguage::extractDictionaryRepresentation() const
{
    auto dictionary = pf::MutableDictionary::create();
    if (isCustomLanguage())
        dictionary->setObjectForKey(pf::str(name_), "name");
    dictionary->setObjectForKey(pf::str(spellingLanguage()), "spelling-language");
    dictionary->setObjectForKey(pf::str(tagText(openTypeLanguage_)), "open-type-language-tag");
    dictionary->setObjectForKey(pf::str(inputMethodID_.isNull() ? QString(QLatin1String("")) : inputMethodID_),
                                "input-method-id");
    return dictionary;
}

// Changes the language in place without notifications. A missing name or tag keeps the present
// value, while a missing spelling language resets it to null. The name is taken only by custom
// languages, matching what extractDictionaryRepresentation writes.
void VXTextLanguage::applyDictionaryRepresentation(const pf::Dictionary* dictionary)
{
    if (!dictionary)
        return;
    if (isCustomLanguage()) {
        if (const pf::Object* name = dictionary->objectForKey("name"))
            setNameNotify(pf::stringValue(name), false);
    }
    const pf::Object* spelling = dictionary->objectForKey("spelling-language");
    setSpellingLanguageNotify(spelling ? pf::stringValue(spelling) : QString(), false);
    if (const pf::Object* tag = dictionary->objectForKey("open-type-language-tag"))
        setOpenTypeLanguageNotify(tagFromText(pf::stringValue(tag)), false);
    const QString inputMethod = pf::stringValue(dictionary->objectForKey("input-method-id"));
    // The library form writes a missing input source as "", so empty text is turned back into null
    // here.
    setInputMethodIDNotify(inputMethod.isEmpty() ? QString() : inputMethod, false);
}

pf::Ref<pf::Object> VXTextLanguage::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    // The encoder omits this attribute when there is no input source; empty text is read as null
    // to restore that state.
    const QString inputMethod = VXXMLAttributeText(attributes, QStringLiteral("input-method-id"));
    auto read = initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        VXXMLAttributeText(attributes, QStringLiteral("name")), VXXMLAttributeText(attributes, QStringLiteral("unique-id")),
        vxxml_FourCharCodeValue(VXXMLAttributeText(attributes, QStringLiteral("open-type-language-tag"))),
        VXXMLAttributeText(attributes, QStringLiteral("spelling-language")), inputMethod.isEmpty() ? QString() : inputMethod);
    // A language the process already knows keeps its own name, tag and
    // spelling language: the document's copy is dropped.
    if (VXTextLanguage* known = matchAndRegisterInContext(read))
        return pf::Ref<pf::Object>(known);
    return read;
}

pf::Ref<VXXMLObjectBuilding> VXTextLanguage::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXTextLanguage::pooledObjectXMLBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

const VXXMLClass* VXTextLanguage::xmlClass()
{
    // The last two strings repeat pooledObjectTag and pooledObjectPrefix. Encoding uses the tag
    // from there, so the values must stay equal for references and pooled elements to match.
    static const VXXMLClass xmlClass{"VXTextLanguage", &VXTextLanguage::initWithVXXMLCoderAttributes,
                                     &VXTextLanguage::xmlBuilder, &VXTextLanguage::pooledObjectXMLBuilder,
                                     "text-language", "tl"};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXTextLanguage::dictionaryRepresentationXmlBuilder()
{
    VXXMLBuilderMap builders;
    // These are the keys that extractDictionaryRepresentation writes and
    // applyDictionaryRepresentation reads; a new key has to be added in all three places.
    for (const char* key : {"name", "spelling-language", "open-type-language-tag", "input-method-id"})
        builders.insert(QString::fromLatin1(key), VXXMLNSStringBuilder::builder());
    return VXXMLDictionaryBuilder::builderWithElementBuilders(builders);
}

const QString& VXTextLanguage::pooledObjectTag()
{
    static const QString tag = QStringLiteral("text-language");
    return tag;
}

const QString& VXTextLanguage::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("tl");
    return prefix;
}

void VXTextLanguage::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Writes only a reference at the place of use; the attributes go into the pooled element
    // through encodeAsPooledObjectWithVXXMLCoder.
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXTextLanguage::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(QStringLiteral("unique-id"), identifier_);
    encoder->addAttributeStringValue(QStringLiteral("name"), name_);
    encoder->addAttributeFourCharCodeValue(QStringLiteral("open-type-language-tag"), openTypeLanguage_);
    // Goes through the accessor, not the field, so the none language is written with "any"
    // whatever has been stored in it.
    encoder->addAttributeStringValue(QStringLiteral("spelling-language"), spellingLanguage());
    if (!inputMethodID_.isNull())
        encoder->addAttributeStringValue(QStringLiteral("input-method-id"), inputMethodID_);
}

QString VXTextLanguage::description() const
{
    return pf::stringWithFormat("%@: identification=%@", pf::Object::description(), identifier_);
}
