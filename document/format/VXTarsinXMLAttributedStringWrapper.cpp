/*
 * Carries a piece of rich text to pasteboard data and back. Writing wraps the string, encodes it
 * as a "text" element closed by an end-of-text character, archives that as a package and zips the
 * package into one byte array. Reading unzips the bytes, unarchives the root through this class's
 * builder and hands out the string without the added character. Both directions catch standard
 * exceptions and log them, so a caller sees a failure as empty data or a null string.
 */
#include "document/format/VXTarsinXMLAttributedStringWrapper.h"

#include "foundation/logging/VXLog.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/MutableAttributedString.h"

#include <exception>

namespace {
// Used for writing the element, for choosing its builder and as the key the decoder looks up, so
// the three cannot drift apart.
const QString kWrapperTextTag = QStringLiteral("text");
}

VXTarsinXMLAttributedStringWrapper::VXTarsinXMLAttributedStringWrapper(pf::Ref<pf::AttributedString> string,
                                                                       bool doPagesAndSections, bool doParagraphsAndLists)
    : attributedString_(std::move(string)), doPagesAndSections_(doPagesAndSections),
      doParagraphsAndLists_(doParagraphsAndLists)
{
}

void VXTarsinXMLAttributedStringWrapper::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The end character is added to a copy, which leaves attributedString_ unchanged and lets the
    // same wrapper be encoded again.
    auto text = pf::MutableAttributedString::create();
    if (attributedString_)
        text->appendAttributedString(attributedString_.get());
    // An empty string has no last character to take attributes from, so its end character goes out
    // with an empty dictionary.
    pf::Ref<pf::MutableDictionary> endAttributes = pf::MutableDictionary::create();
    if (text->length() > 0) {
        endAttributes = text->attributesAtIndex(text->length() - 1, nullptr)->mutableCopy();
        // An inline object belongs to the one character it sits on. Left in, it would be attached
        // to the end character as well.
        removeInlineAttributes(endAttributes.get(), true);
    }
    // For "abc" the attributes come from index 2 and the text encoded is four characters long,
    // U+0003 being the last.
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003)), endAttributes.get()).get());

    encoder->startChildWithTag(kWrapperTextTag);
    // Both flags must be added while the element is open and before the string's content is
    // written into it.
    encoder->addAttributeBoolValue(VXXMLDoPagesAndSectionsAttribute, doPagesAndSections_);
    encoder->addAttributeBoolValue(VXXMLDoParagraphsAndListsAttribute, doParagraphsAndLists_);
    // These flags repeat the two attributes just written, so content and attributes agree. The
    // end-of-text flag that the decoder is given is not set here, as the character is already in
    // the text.
    const int32_t flags = (doPagesAndSections_ ? VXStringCodingPagesAndSections : 0)
                          | (doParagraphsAndLists_ ? VXStringCodingParagraphsAndLists : 0);
    VXTarsinXMLStringEncoder::encodeStringWithEncoderFlags(text.get(), encoder, flags);
    encoder->endChild();
}

pf::Ref<pf::Object> VXTarsinXMLAttributedStringWrapper::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* read = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kWrapperTextTag));
    auto text = pf::MutableAttributedString::create();
    // The last character is dropped without being looked at, so the decoder has to deliver the end
    // character. Four characters read give the range 0 to 3; a lone end character gives an empty
    // string.
    if (read && read->length() > 0)
        text->appendAttributedString(read->attributedSubstringFromRange(pf::makeRange(0, read->length() - 1)).get());
    bool pages = false;
    bool paragraphs = false;
    // Only the first character is examined, and the flags written in the element are not consulted
    // here. An empty text therefore reads back with both flags false, whatever it was written
    // with.
    if (text->length() > 0) {
        pf::Dictionary* first = text->attributesAtIndex(0, nullptr);
        pages = first->objectForKey(kPageStyleKey) != nullptr;
        paragraphs = first->objectForKey(xml_paragraph_style) != nullptr;
    }
    return pf::make<VXTarsinXMLAttributedStringWrapper>(text, pages, paragraphs);
}

const VXXMLClass* VXTarsinXMLAttributedStringWrapper::xmlClass()
{
    static const VXXMLClass c{"VXTarsinXMLAttributedStringWrapper", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTarsinXMLAttributedStringWrapper::xmlBuilder()
{
    // The text element's own flags decide what the decoder reads.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kWrapperTextTag, VXTarsinXMLStringDecoder::decoderWithFlags(VXStringCodingPagesAndSections
                                                                                  | VXStringCodingParagraphsAndLists
                                                                                  | VXStringCodingTerminateWithEOT)}});
}

QByteArray VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(
    const pf::Ref<pf::AttributedString>& string, bool doPagesAndSections, bool doParagraphsAndLists)
{
    auto wrapper = wrapperWithStringDoPagesAndSectionsDoParagraphsAndLists(string, doPagesAndSections, doParagraphsAndLists);
    try {
        // The plain archiver is used, not the document one, so no style set identifier or
        // autotitle configuration is set for this archive.
        pf::Ref<pf::FileWrapper> package = VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(wrapper.get());
        return fileWrapperByZipping(package.get())->regularFileContents();
    } catch (const std::exception& e) {
        VXLog_imp(1, "%s could not archive the text: %s",
                  "+[VXTarsinXMLAttributedStringWrapper dataWithString:doPagesAndSections:doParagraphsAndLists:]", e.what());
        // Empty data is also what the reading method turns into a null string at once, so a failed
        // copy pastes as nothing.
        return QByteArray();
    }
}

pf::Ref<pf::AttributedString> VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(
    const QByteArray& data, pf::Object* environment, bool wantsUniqueObjects)
{
    if (data.isEmpty())
        return nullptr;
    try {
        pf::Ref<pf::FileWrapper> package = fileWrapperByUnzipping(pf::FileWrapper::regularFileWithContents(data).get());
        // The version difference is received because the call takes a place for it; nothing here
        // acts on it.
        int64_t delta = 0;
        pf::Ref<pf::Object> root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            VXTarsinXMLUnarchiver>(package.get(), xmlBuilder(), environment, &delta, wantsUniqueObjects, nullptr);
        auto* wrapper = pf::as<VXTarsinXMLAttributedStringWrapper>(root);
        // A root of another class gives null. Otherwise the returned reference keeps the string
        // alive after root, and the wrapper with it, is released.
        return wrapper ? wrapper->attributedString_ : nullptr;
    } catch (const std::exception& e) {
        VXLog_imp(1, "%s unreadable pasteboard data: %s",
                  "+[VXTarsinXMLAttributedStringWrapper stringWithData:unarchiverEnvironment:wantsUniqueObjects:]", e.what());
        return nullptr;
    }
}
