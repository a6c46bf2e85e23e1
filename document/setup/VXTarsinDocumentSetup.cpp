/*
 * Keeps the document-wide settings in one dictionary and moves them between memory, the XML
 * document format and the older archives. The public constructor and the setters store values as
 * given, while the XML and archive routes both end in initWithStoredDictionary, which copies the
 * dictionary and repairs it through verifyDictionary. The getters read the dictionary again on
 * each call, so they hold no state of their own. Beside the dictionary there is just the flag that
 * tells whether the repair had to put in a paper size. For writing and reading XML, a pair of key
 * mappings and a size helper must agree on the same keys.
 */
#include "document/setup/VXTarsinDocumentSetup.h"

#include <algorithm>

#include "foundation/xml/VXXMLValueCoding.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "document/setup/VXDefaultPaperSize.h"
#include "document/setup/VXDocumentSetupTables.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "foundation/logging/VXLog.h"
#include "attributes/legacy/VXAttributeArchiveClasses.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/colors/VXPlatformColor.h"
#include "foundation/records/VXValueBoxing.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLScalarText.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/Value.h"

namespace {

// Encoding, decoding and the XML builder share this tag; a change to it would leave the dictionary
// of saved documents unfound.
const QString kSetupDictionaryTag = QStringLiteral("dictionary");
// The key the keyed form of the older archives keeps the dictionary under.
const QString kSetupArchivedDictionaryKey = QStringLiteral("dict");

// The general conversion matters for the old facing-pages flag, which verifyDictionary does not
// turn into a VXBool as it does the background flag.
bool setupFlagValue(const pf::Object* value)
{
    if (auto* flag = pf::as<VXBool>(value))
        return flag->boolValue();
    return VXXMLObjectBoolValue(value);
}

// A boxed value may hold something other than a size, so the class alone is not enough. A missing
// entry counts as no size too, which verifyDictionary relies on.
bool isSizeValue(const pf::Object* value)
{
    auto* boxed = pf::as<pf::Value>(value);
    return boxed && boxed->holdsSize();
}

} // namespace

// A null direction or colour leaves its key out, whereas the flag and the paper size are stored in
// any case. Nothing is repaired or limited here, and paperSizeWasSynthesized_ stays false whatever
// the size.
VXTarsinDocumentSetup::VXTarsinDocumentSetup(VXParagraphDirection* bindingDirection, bool backgroundColorOn,
                                             VXColor* backgroundColor, pf::Size paperSize)
{
    if (bindingDirection)
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(bindingDirection), kDocumentSetupBindingDirectionKey);
    dictionary_->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(backgroundColorOn ? 1 : 0)),
                                 kDocumentSetupBackgroundColorOnKey);
    if (backgroundColor)
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(backgroundColor), kDocumentSetupBackgroundColorKey);
    dictionary_->setObjectForKey(vx_valueWithCGSize(paperSize), kDocumentSetupPaperSizeKey);
}

pf::Ref<VXTarsinDocumentSetup> VXTarsinDocumentSetup::initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
    VXParagraphDirection* bindingDirection, bool backgroundColorOn, VXColor* backgroundColor, pf::Size paperSize)
{
    return pf::make<VXTarsinDocumentSetup>(bindingDirection, backgroundColorOn, backgroundColor, paperSize);
}

pf::Ref<VXTarsinDocumentSetup> VXTarsinDocumentSetup::create()
{
    return initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(
        VXParagraphDirection::leftToRight(), false, VXColor::whiteColor(), VXDefaultPaperSize());
}

// Goes through the getters, so a direction missing here is written into the copy as left to right.
// The copy is not marked as having a synthesized paper size, even when this setup is.
pf::Ref<pf::Object> VXTarsinDocumentSetup::copy() const
{
    return initWithBindingDirectionBackgroundColorOnBackgroundColorPaperSize(bindingDirection(), backgroundColorOn(),
                                                                            backgroundColor(), paperSize());
}

VXParagraphDirection* VXTarsinDocumentSetup::bindingDirection() const
{
    auto* direction = pf::as<VXParagraphDirection>(dictionary_->objectForKey(kDocumentSetupBindingDirectionKey));
    return direction ? direction : VXParagraphDirection::leftToRight();
}

bool VXTarsinDocumentSetup::backgroundColorOn() const
{
    return setupFlagValue(dictionary_->objectForKey(kDocumentSetupBackgroundColorOnKey));
}

// Null when no colour is stored, as after setBackgroundColor(nullptr). A setup fresh from reading
// has one, since verifyDictionary fills in white.
VXColor* VXTarsinDocumentSetup::backgroundColor() const
{
    return pf::as<VXColor>(dictionary_->objectForKey(kDocumentSetupBackgroundColorKey));
}

// Does not check the kind of the stored value; after reading, verifyDictionary guarantees that a
// boxed size is there.
pf::Size VXTarsinDocumentSetup::paperSize() const
{
    return vx_CGSizeValue(dictionary_->objectForKey(kDocumentSetupPaperSizeKey));
}

// Null removes the entry, after which the getter answers left to right.
void VXTarsinDocumentSetup::setBindingDirection(VXParagraphDirection* direction)
{
    if (direction)
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(direction), kDocumentSetupBindingDirectionKey);
    else
        dictionary_->removeObjectForKey(kDocumentSetupBindingDirectionKey);
}

void VXTarsinDocumentSetup::setBackgroundColorOn(bool on)
{
    dictionary_->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)), kDocumentSetupBackgroundColorOnKey);
}

void VXTarsinDocumentSetup::setBackgroundColor(VXColor* color)
{
    if (color)
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(color), kDocumentSetupBackgroundColorKey);
    else
        dictionary_->removeObjectForKey(kDocumentSetupBackgroundColorKey);
}

// The limits on the sides are applied on reading, not here: 20 by 20 points is kept as it is, but
// becomes A4 once the dictionary passes through verifyDictionary. paperSizeWasSynthesized_ is left
// alone, so it goes on describing what was read rather than the present size.
void VXTarsinDocumentSetup::setPaperSize(pf::Size size)
{
    dictionary_->setObjectForKey(vx_valueWithCGSize(size), kDocumentSetupPaperSizeKey);
}

pf::Ref<VXPageMarginsAndOrientation> VXTarsinDocumentSetup::producePost29MarginsAndOrientation() const
{
    auto margin = [&](const QString& key) { return double(VXXMLObjectFloatValue(dictionary_->objectForKey(key))); };
    // The old setup knew left and right, the new margins know outer and inner: right is passed as
    // outer and left as inner, as on a right-hand page bound at its left edge. The arguments go by
    // position, so swapping two margins would still compile.
    return VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
        setupFlagValue(dictionary_->objectForKey(kDocumentSetupFacingPagesKey)), false, margin(kDocumentSetupTopMarginKey),
        margin(kDocumentSetupBottomMarginKey), margin(kDocumentSetupRightMarginKey), margin(kDocumentSetupLeftMarginKey));
}

// Another class or null compares unequal. The old margins take part because whole dictionaries are
// compared; whether the paper size was synthesized does not.
bool VXTarsinDocumentSetup::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto* setup = pf::as<VXTarsinDocumentSetup>(other);
    return setup && VXObjectsOrNilsDeeplyEqual(dictionary_.get(), setup->dictionary_.get(), ignoreStyleIDs);
}

QString VXTarsinDocumentSetup::description() const
{
    return QStringLiteral("<VXTarsinDocumentSetup: %1>").arg(pf::describe(dictionary_.get()));
}

// Afterwards the flag is a VXBool, the colour a VXColor and the paper size a boxed size with both
// sides from 36 to 14,400 points. The binding direction gets no default here; its getter supplies
// one.
void VXTarsinDocumentSetup::verifyDictionary()
{
    // Must come first: a flag or colour dropped here is then found missing below and gets its
    // default.
    dropValuesThatCannotBeWritten();
    pf::Object* flag = dictionary_->objectForKey(kDocumentSetupBackgroundColorOnKey);
    if (!flag)
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), kDocumentSetupBackgroundColorOnKey);
    else if (!pf::as<VXBool>(flag))
        dictionary_->setObjectForKey(pf::Ref<pf::Object>(VXBool::boolWithValue(VXXMLObjectBoolValue(flag) ? 1 : 0)),
                                     kDocumentSetupBackgroundColorOnKey);

    // This pointer is borrowed from the dictionary, so the conversion and the log line have to use
    // it before the entry is replaced.
    pf::Object* color = dictionary_->objectForKey(kDocumentSetupBackgroundColorKey);
    if (!pf::as<VXColor>(color)) {
        pf::Ref<pf::Object> repaired;
        if (auto* platformColor = dynamic_cast<VXPlatformColor*>(color))
            repaired = VXColor::colorWithPlatformColor(platformColor);
        // Reached with no colour stored, with an object of another kind, or when the conversion
        // gave nothing; a colour that is simply missing is not logged.
        if (!repaired) {
            if (color)
                VXLog_imp(1, "%s background colour of a kind no colour is made from: %s",
                          "-[VXTarsinDocumentSetup verifyDictionary]", color->className());
            repaired = pf::Ref<pf::Object>(VXColor::whiteColor());
        }
        dictionary_->setObjectForKey(repaired, kDocumentSetupBackgroundColorKey);
    }

    // A PDF page is at most 14,400 units a side; a paper smaller than half
    // an inch (none, or negative) holds no text and stands for none.
    if (isSizeValue(dictionary_->objectForKey(kDocumentSetupPaperSizeKey))) {
        const pf::Size read = paperSize();
        // Written as a negated "large enough" so that a NaN side, which fails every comparison, is
        // rejected as well. One short side is enough: 612 by 20 is removed and replaced by A4
        // below.
        if (!(read.width >= VXMinimumPaperSide && read.height >= VXMinimumPaperSide)) {
            VXLog_imp(1, "%s paper of %g by %g points taken for none", "-[VXTarsinDocumentSetup verifyDictionary]",
                      read.width, read.height);
            dictionary_->removeObjectForKey(kDocumentSetupPaperSizeKey);
        } else if (read.width > VXMaximumPaperSide || read.height > VXMaximumPaperSide) {
            // Each side is limited by itself, so the proportions may change: 20,000 by 792 becomes
            // 14,400 by 792. This still counts as a paper size that was read, not a synthesized
            // one.
            dictionary_->setObjectForKey(vx_valueWithCGSize(pf::Size{std::min(read.width, VXMaximumPaperSide),
                                                                     std::min(read.height, VXMaximumPaperSide)}),
                                         kDocumentSetupPaperSizeKey);
        }
    }
    // Looks the entry up again, which covers a size that was missing, one of the wrong kind and
    // one just removed as too small.
    if (!isSizeValue(dictionary_->objectForKey(kDocumentSetupPaperSizeKey))) {
        dictionary_->setObjectForKey(vx_valueWithCGSize(VXA4PaperSize), kDocumentSetupPaperSizeKey);
        paperSizeWasSynthesized_ = true;
    }
}

// A setup read from an older archive may hold values of kinds the document
// format has no form for (data, points): kept, they would stop every later
// save of the document. They are dropped, each with a log line. The paper
// size is a size written by a helper of its own, checked below.
void VXTarsinDocumentSetup::dropValuesThatCannotBeWritten()
{
    // The keys are gathered first because removing entries while walking the dictionary would
    // upset the iteration. Holding references keeps each key alive through its own removal.
    std::vector<pf::Ref<pf::Object>> unwritable;
    for (const auto& entry : *dictionary_)
        if (pf::stringValue(entry.key.get()) != kDocumentSetupPaperSizeKey && !VXXMLCanEncodeObject(entry.value.get()))
            unwritable.push_back(entry.key);
    for (const pf::Ref<pf::Object>& key : unwritable) {
        // Logged before the removal, while the value can still be asked for its class name.
        VXLog_imp(1, "%s drops the setting %@, whose value (%s) cannot be saved", "-[VXTarsinDocumentSetup verifyDictionary]",
                  pf::stringValue(key.get()), dictionary_->objectForKey(key.get())->className());
        dictionary_->removeObjectForKey(key.get());
    }
}

// Repairs a copy, so the caller's dictionary keeps its entries. With null the setup starts empty
// and ends with the background off, white, A4 and paperSizeWasSynthesized_ true.
pf::Ref<VXTarsinDocumentSetup> VXTarsinDocumentSetup::initWithStoredDictionary(const pf::Dictionary* dictionary)
{
    pf::Ref<VXTarsinDocumentSetup> setup(new VXTarsinDocumentSetup());
    if (dictionary)
        setup->dictionary_ = dictionary->mutableCopy();
    setup->verifyDictionary();
    return setup;
}

void VXTarsinDocumentSetup::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Looked up by the internal key, not by the name the key has in XML.
    static const pf::Ref<pf::Dictionary> helpers =
        pf::Dictionary::withStringKeys({{kDocumentSetupPaperSizeKey, VXXMLCGSizeBuilderAndEncoder::builder()}});
    encoder->encodeDictionaryWithTagKeyMappingsEncoderHelpers(dictionary_.get(), kSetupDictionaryTag,
                                                              document_setup_internalToXMLMaping(), helpers.get());
}

// A missing element, or one that is no dictionary, gives a null here and so a setup of defaults
// instead of a failure.
pf::Ref<pf::Object> VXTarsinDocumentSetup::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithStoredDictionary(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kSetupDictionaryTag)));
}

const VXXMLClass* VXTarsinDocumentSetup::xmlClass()
{
    // Takes just the address of xmlBuilder. That function calls xmlClass itself, so calling it
    // here would re-enter the initialization of this static.
    static const VXXMLClass c{"VXTarsinDocumentSetup", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTarsinDocumentSetup::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kSetupDictionaryTag, VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                                               document_setup_attributeXMLBuilders(), document_setup_xmlToInternalMapping())}});
}

pf::Ref<pf::Object> VXTarsinDocumentSetup::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The keyed form finds the dictionary by name; the sequential form takes the next object, so
    // the reading order matters there.
    pf::Ref<pf::Object> stored =
        coder.allowsKeyedCoding() ? coder.decodeObjectForKey(kSetupArchivedDictionaryKey) : coder.decodeObject();
    auto* dictionary = pf::as<pf::Dictionary>(stored);
    // An absent dictionary is accepted and leads to the defaults, but an object of another class
    // is reported as a failure.
    if (stored && !dictionary)
        VXFailArchivedValueOfWrongClass(coder, "setup dictionary", stored.get());
    return initWithStoredDictionary(dictionary);
}

pf::Ref<VXTarsinDocumentSetup> VXTarsinDocumentSetup::setupWithArchivedData(const QByteArray& archive,
                                                                            pf::Ref<pf::Error>* outError)
{
    // The values a setup holds (directions, flags, colours, sizes) and the setup itself, nothing more.
    static const pf::ArchiveClassList classes =
        VXAttributeValueArchiveClasses().add(QStringLiteral("VXTarsinDocumentSetup"), &VXTarsinDocumentSetup::initWithCoder);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> root = pf::isKeyedArchive(archive) ? pf::unarchiveKeyedArchive(archive, classes, &error)
                                                           : pf::unarchiveSequentialArchive(archive, classes, &error);
    // The root may be any of the permitted classes, so a readable archive that holds, say, a lone
    // colour still ends up without a setup.
    auto setup = pf::dynamicCast<VXTarsinDocumentSetup>(root);
    // An error from the reader is kept, being more exact; the type mismatch is made up only when
    // reading itself reported nothing.
    if (!setup && !error)
        error = pf::Error::make(pf::ArchiveErrorDomain, int64_t(pf::ArchiveErrorCode::TypeMismatch),
                                QStringLiteral("the archive holds %1, not a document setup")
                                    .arg(QString::fromLatin1(root ? root->className() : "nothing")));
    // Success clears the caller's error, so a value left from an earlier call cannot be mistaken
    // for a new one. Callers may pass null when they don't need the reason.
    if (outError)
        *outError = setup ? nullptr : error;
    return setup;
}
