/*
 * Keeps a document's variables, keywords, category, comments and template description in one
 * dictionary, with the template image held beside it. The constructor repairs that dictionary
 * before anything reads it, and the accessors rely on the entries this puts there. Reading from
 * XML starts with an info full of defaults and overwrites what the decoder finds; reading from an
 * archive passes the stored dictionary through the same repair. In XML the image and the template
 * description are stored as named binaries apart from the elements.
 */
#include "document/setup/VXTarsinDocumentInfo.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "foundation/logging/VXLog.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Data.h"
#include "pf/String.h"

namespace {

// The encoder, the decoder and xmlBuilder share these tags, so a changed tag also stops existing
// documents from being read back.
const QString kInfoVariablesTag = QStringLiteral("variables");
const QString kInfoVariableTag = QStringLiteral("variable");
const QString kInfoKeywordsTag = QStringLiteral("keywords");
const QString kInfoCategoryTag = QStringLiteral("category");
const QString kInfoCommentsTag = QStringLiteral("comments");
// Base names of the two side files: the encoder appends an extension, while the decoder looks them
// up without one.
const QString kTemplateImageName = QStringLiteral("template-image");
const QString kTemplateDescriptionName = QStringLiteral("template-description");

// Exactly twenty variables as strings: the given ones first, the defaults
// after them where the list is shorter.
pf::Ref<pf::MutableArray> twentyVariables(const pf::Array* given)
{
    const QStringList defaults = VXTarsinDocumentInfo::defaultDocumentVariableValues();
    auto variables = pf::MutableArray::withCapacity(VXDocumentVariableCount);
    for (uint64_t index = 0; index < VXDocumentVariableCount; ++index) {
        // Past the end of a shorter list the value is null, and null or a value that is no string
        // gets the default of its own position. Entries from the twenty-first on are dropped.
        pf::Object* value = given && index < given->count() ? given->objectAtIndex(index) : nullptr;
        variables->addObject(pf::str(pf::as<pf::String>(value) ? pf::stringValue(value) : defaults[int(index)]));
    }
    return variables;
}

pf::Ref<pf::Array> arrayOfStrings(const QStringList& strings)
{
    auto array = pf::MutableArray::withCapacity(size_t(strings.size()));
    for (const QString& s : strings)
        array->addObject(pf::str(s));
    return array;
}

} // namespace

// A null dictionary gives an info made of defaults only. The change count starts from the object's
// own address, so two infos that exist at the same time start at different counts.
VXTarsinDocumentInfo::VXTarsinDocumentInfo(const pf::Dictionary* dictionary)
    : dictionary_(dictionary ? dictionary->mutableCopy() : pf::MutableDictionary::create()),
      changeCount_(uint64_t(reinterpret_cast<uintptr_t>(this)))
{
    fixDictionary();
}

pf::Ref<pf::Object> VXTarsinDocumentInfo::copy() const
{
    return initWithDictionary(dictionary_.get());
}

QStringList VXTarsinDocumentInfo::defaultDocumentVariableValues()
{
    QStringList values = {VXLocalizedString("<title>"), VXLocalizedString("<subject>"), VXLocalizedString("<author>")};
    // Numbering goes on from the three named variables, so index 3 is "<variable#4>" and index 19
    // is "<variable#20>". twentyVariables indexes this list directly and needs all twenty entries.
    for (int n = 4; n <= int(VXDocumentVariableCount); ++n)
        values << VXLocalizedString(QStringLiteral("<variable#%1>").arg(n));
    return values;
}

void VXTarsinDocumentInfo::fixDictionary()
{
    const std::pair<const QString&, const char*> placeholders[] = {{kDocumentInfoKeywordsKey, "<keywords>"},
                                                                  {kDocumentInfoCategoryKey, "<category>"},
                                                                  {kDocumentInfoCommentsKey, "<comments>"}};
    // Only a missing entry gets its placeholder; an empty string counts as present and stays
    // empty.
    for (const auto& [key, placeholder] : placeholders)
        if (!dictionary_->objectForKey(key))
            dictionary_->setObjectForKey(pf::str(VXLocalizedString(placeholder)), key);
    // The description starts empty and not as a placeholder, because the encoder writes a side
    // file for a description that is not empty.
    if (!dictionary_->objectForKey(kDocumentInfoTemplateDescriptionKey))
        dictionary_->setObjectForKey(pf::str(QString()), kDocumentInfoTemplateDescriptionKey);

    // The info keeps a list of its own, of exactly twenty: a list shared with
    // the dictionary it was made from would change that one too, and a
    // shorter list (from a damaged file) would leave variables that cannot
    // be read.
    auto variables = twentyVariables(pf::as<pf::Array>(dictionary_->objectForKey(kDocumentInfoVariablesKey)));
    // Older dictionaries keep title, subject and author under keys of their own. They belong in
    // variables 0, 1 and 2, the order of the default list, and win over what the list holds there:
    // with the list "A", "B" and an old title "T", the result begins "T", "B", "<author>".
    const std::pair<const QString&, uint64_t> older[] = {{kDocumentInfoTitleKey_deprecated, 0},
                                                        {kDocumentInfoSubjectKey_deprecated, 1},
                                                        {kDocumentInfoAuthorKey_deprecated, 2}};
    for (const auto& [key, index] : older) {
        if (auto* value = pf::as<pf::String>(dictionary_->objectForKey(key)))
            variables->replaceObjectAtIndexWithObject(index, pf::str(value->value()));
        // The old key has to go once its value is moved. Left in place, it would overwrite
        // variable 0, 1 or 2 again whenever another info is made from this dictionary, undoing
        // later edits.
        dictionary_->removeObjectForKey(key);
    }
    dictionary_->setObjectForKey(variables, kDocumentInfoVariablesKey);
}

pf::MutableArray* VXTarsinDocumentInfo::variables() const
{
    // The cast succeeds because fixDictionary, and the XML decoder after it, store a mutable list
    // under this key. Callers use the result without a null check, so any new code that sets this
    // key must store one too.
    return pf::as<pf::MutableArray>(dictionary_->objectForKey(kDocumentInfoVariablesKey));
}

QString VXTarsinDocumentInfo::variableWithIndex(uint64_t index) const
{
    // Valid indexes are 0 to 19. Anything above is logged and answered with an empty string, and
    // the list is not touched.
    if (index >= VXDocumentVariableCount) {
        VXLog_imp(1, "VXTarsinDocumentInfo:variableWithIndex:ilegal variable index");
        return QString(QLatin1String(""));
    }
    return pf::stringValue(variables()->objectAtIndex(index));
}

void VXTarsinDocumentInfo::setVariableWithIndex(const QString& value, uint64_t index)
{
    if (index >= VXDocumentVariableCount) {
        VXLog_imp(1, "VXTarsinDocumentInfo:setVariable:withIndex:ilegal variable index");
        return;
    }
    variables()->replaceObjectAtIndexWithObject(index, pf::str(value));
    countChange();
}

QStringList VXTarsinDocumentInfo::variablesArray() const
{
    QStringList values;
    for (const auto& value : *variables())
        values << pf::stringValue(value);
    return values;
}

// Replaces the whole set and not just the given part: with three values, indexes 3 to 19 go back
// to their defaults, and with twenty-five the last five are dropped.
void VXTarsinDocumentInfo::setVariablesArray(const QStringList& values)
{
    auto replacement = twentyVariables(arrayOfStrings(values).get());
    // The contents are exchanged inside the existing list, so a pointer obtained earlier from
    // variables() still refers to the info's current list.
    variables()->mutableObjects() = replacement->objects();
    countChange();
}

QString VXTarsinDocumentInfo::stringForKey(const QString& key) const
{
    return pf::stringValue(dictionary_->objectForKey(key));
}

// For an info nobody has filled in, the first three of these return the localized placeholders, so
// a caller cannot take text that is not empty as a sign of user input.
QString VXTarsinDocumentInfo::keywords() const { return stringForKey(kDocumentInfoKeywordsKey); }
QString VXTarsinDocumentInfo::category() const { return stringForKey(kDocumentInfoCategoryKey); }
QString VXTarsinDocumentInfo::comments() const { return stringForKey(kDocumentInfoCommentsKey); }
QString VXTarsinDocumentInfo::templateDescription() const { return stringForKey(kDocumentInfoTemplateDescriptionKey); }

void VXTarsinDocumentInfo::setKeywords(const QString& keywords)
{
    dictionary_->setObjectForKey(pf::str(keywords), kDocumentInfoKeywordsKey);
    countChange();
}

void VXTarsinDocumentInfo::setCategory(const QString& category)
{
    dictionary_->setObjectForKey(pf::str(category), kDocumentInfoCategoryKey);
    countChange();
}

void VXTarsinDocumentInfo::setComments(const QString& comments)
{
    dictionary_->setObjectForKey(pf::str(comments), kDocumentInfoCommentsKey);
    countChange();
}

void VXTarsinDocumentInfo::setTemplateDescription(const QString& description)
{
    dictionary_->setObjectForKey(pf::str(description), kDocumentInfoTemplateDescriptionKey);
}

// With the image gone and the description empty, the encoder writes neither template side file.
void VXTarsinDocumentInfo::clearTemplateInfo()
{
    templateImage_ = nullptr;
    setTemplateDescription(QString(QLatin1String("")));
}

// An empty result means there is no image, and the extension is then left as the caller set it.
// Callers that do not need the extension may pass null.
QByteArray VXTarsinDocumentInfo::getBestImageData(QString* extension) const
{
    if (!templateImage_ || templateImage_->data().isEmpty())
        return QByteArray();
    if (extension)
        *extension = templateImage_->extension();
    return templateImage_->data();
}

bool VXTarsinDocumentInfo::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    auto* info = pf::as<VXTarsinDocumentInfo>(other);
    if (!info)
        return false;
    // Two infos without an image pass on the pointer comparison alone; one with and one without
    // differ. Separate image objects are compared by content.
    if (templateImage_ != info->templateImage_
        && (!templateImage_ || !info->templateImage_ || !templateImage_->isEqual(info->templateImage_.get())))
        return false;
    // The dictionary comparison covers the variables and the template description too. The change
    // count plays no part in equality.
    return dictionary_->isEqual(info->dictionary_.get());
}

void VXTarsinDocumentInfo::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    QString extension;
    // The extension becomes part of the file name, so an image with the extension "png" is stored
    // as "template-image.png".
    const QByteArray image = getBestImageData(&extension);
    if (!image.isEmpty())
        encoder->encodeNamedBinaryNameFolder(image, QStringLiteral("%1.%2").arg(kTemplateImageName, extension),
                                             VXXMLTemplateInfoFolder);
    const QString description = templateDescription();
    if (!description.isEmpty())
        encoder->encodeNamedBinaryNameFolder(description.toUtf8(),
                                             QStringLiteral("%1.%2").arg(kTemplateDescriptionName, QStringLiteral("txt")),
                                             VXXMLTemplateInfoFolder);
    // The variables are written without their indexes, so their order in the list is what
    // identifies them when they are read back.
    encoder->encodeArrayWithTagElementTags(variables(), kInfoVariablesTag, kInfoVariableTag);
    encoder->encodeStringWithTag(keywords(), kInfoKeywordsTag);
    encoder->encodeStringWithTag(category(), kInfoCategoryTag);
    encoder->encodeStringWithTag(comments(), kInfoCommentsTag);
}

pf::Ref<pf::Object> VXTarsinDocumentInfo::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Starting from a complete info means that an element missing from the document leaves its
    // default in place.
    auto info = create();
    // Side files that are absent (no template) are no damage.
    if (auto* image = decoder->decodeOptionalBinaryObjectForReference(kTemplateImageName)) {
        const QByteArray bytes = pf::dataValue(image->objectForKey(VXXMLBinaryObjectDictObjectKey));
        // Bytes of no image format are no image.
        const QString format = pf::ArchivedImage::extensionForImageBytes(bytes);
        if (!format.isEmpty())
            info->templateImage_ = pf::make<pf::ArchivedImage>(bytes, format);
        else
            VXLog_imp(1, "%s template image of an unknown format", "-[VXTarsinDocumentInfo initWithVXXMLCoder:attributes:]");
    }
    if (auto* description = decoder->decodeOptionalBinaryObjectForReference(kTemplateDescriptionName))
        info->setTemplateDescription(QString::fromUtf8(pf::dataValue(description->objectForKey(VXXMLBinaryObjectDictObjectKey))));
    // Passing the decoded list through twentyVariables fills it up to twenty and makes it mutable,
    // as variables() requires.
    if (auto* variables = pf::as<pf::Array>(decoder->decodeObjectForKey(kInfoVariablesTag)))
        info->dictionary_->setObjectForKey(twentyVariables(variables), kDocumentInfoVariablesKey);
    const std::pair<const QString&, const QString&> strings[] = {{kInfoKeywordsTag, kDocumentInfoKeywordsKey},
                                                                {kInfoCategoryTag, kDocumentInfoCategoryKey},
                                                                {kInfoCommentsTag, kDocumentInfoCommentsKey}};
    // The values go straight into the dictionary and not through the setters, so loading them does
    // not call countChange. A value that is no string is passed over.
    for (const auto& [tag, key] : strings)
        if (auto* value = pf::as<pf::String>(decoder->decodeObjectForKey(tag)))
            info->dictionary_->setObjectForKey(pf::str(value->value()), key);
    return info;
}

const VXXMLClass* VXTarsinDocumentInfo::xmlClass()
{
    // Only the address of xmlBuilder is stored here. That matters because xmlBuilder calls
    // xmlClass in turn, and calling it during this initialization would re-enter the static before
    // it is ready.
    static const VXXMLClass c{"VXTarsinDocumentInfo", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTarsinDocumentInfo::xmlBuilder()
{
    // Only the elements need builders; the image and the description are fetched by name from the
    // decoder's binary objects.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kInfoVariablesTag, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                                             VXXMLNSStringBuilder::builder(), kInfoVariableTag)},
                     {kInfoKeywordsTag, VXXMLNSStringBuilder::builder()},
                     {kInfoCategoryTag, VXXMLNSStringBuilder::builder()},
                     {kInfoCommentsTag, VXXMLNSStringBuilder::builder()}});
}

// The archive is sequential, so the reads must follow the stored order: the class version, the
// image where there is one, then the dictionary.
pf::Ref<pf::Object> VXTarsinDocumentInfo::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXTarsinDocumentInfo", kSequentialArchiveVersion);
    pf::Ref<pf::ArchivedImage> image;
    // Version 0 has no image entry. Decoding one there would consume the dictionary in its place.
    if (version != 0) {
        pf::Ref<pf::Object> stored = coder.decodeObject();
        // The image may be stored as an image object or as plain bytes, whose format is then
        // worked out from the bytes themselves. Null means no image, and any other class is
        // reported as a failure.
        if (auto* archivedImage = pf::as<pf::ArchivedImage>(stored)) {
            image = pf::Ref<pf::ArchivedImage>(archivedImage);
        } else if (auto* bytes = pf::as<pf::Data>(stored)) {
            const QString format = pf::ArchivedImage::extensionForImageBytes(bytes->bytes());
            if (!format.isEmpty())
                image = pf::make<pf::ArchivedImage>(bytes->bytes(), format);
            else
                VXLog_imp(1, "%s template image of an unknown format", "-[VXTarsinDocumentInfo initWithCoder:]");
        } else if (stored && !pf::isNull(stored.get())) {
            VXFailArchivedValueOfWrongClass(coder, "template image", stored.get());
        }
    }
    pf::Ref<pf::Dictionary> dictionary = VXDecodeObjectOfClass<pf::Dictionary>(coder, "info dictionary");
    // A dictionary from an older archive may still hold the separate title, subject and author,
    // which move into the variables here.
    auto info = initWithDictionary(dictionary.get());
    // An image without bytes is left out, so that the info compares equal to one that has no
    // image.
    if (image && !image->data().isEmpty())
        info->templateImage_ = image;
    return info;
}
