#pragma once
// The document format as the styles reach it. Styles, style-set files and the
// texts that styles hold (header and footer texts, cell texts of table
// templates, index headings) are stored in the document format, whose
// archiver, reader and text coder stand above the styles: they know notes,
// autotitles, tables and the rest of a document's text. The document layer
// registers its implementation at start-up (every program, and every test
// program that stores styles, does so before it reads or writes one).

#include "foundation/xml/VXXMLCoding.h"

#include "pf/ArchiveDecoder.h"
#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <QString>

#include <functional>

class VXXMLObjectBuilding;

// Binary side folders of a package and the prefixes of their file names.
inline const QString VXXMLImagesFolder = QStringLiteral("Images");
inline const QString VXXMLImagesPrefix = QStringLiteral("IMG");
inline const QString VXXMLCitationsFolder = QStringLiteral("Bibliographic References");
inline const QString VXXMLCitationsPrefix = QStringLiteral("Reference");
inline const QString VXXMLTemplateInfoFolder = QStringLiteral("Template info");

// The pooled type of table cell attribute sets, and its reference prefix.
inline const QString VXTableCellAttributesPooledTag = QStringLiteral("cell-attributes");
inline const QString VXTableCellAttributesPooledPrefix = QStringLiteral("ca");

// How a text is written and read. 1 page ranges and sections; 2 paragraphs
// and lists; 4 no style references; 8 (reading) end the text with the
// end-of-text character; 16 write every variation, and do not supply the
// base variation when reading.
enum VXTarsinXMLStringFlags : int32_t {
    VXStringCodingPagesAndSections = 1,
    VXStringCodingParagraphsAndLists = 2,
    VXStringCodingNoStyles = 4,
    VXStringCodingTerminateWithEOT = 8,
    VXStringCodingExplicitVariations = 16,
};

// The kinds of stored text that older files wrote differently.
// Each kind passes the version of the record it was read from.
enum VXCompatibilityTextType : int32_t {
    VXTextTypeTextModelXML = 0,       // main text of a text model element
    VXTextTypeTextModelLegacy = 1,    // main text of a binary text model
    VXTextTypeLegacyNote = 2,         // a note's text in a binary document
    VXTextTypePageModel = 3,          // header and footer texts of an old page model
    VXTextTypeSpreadPartLegacy = 4,
    VXTextTypeSpreadPartXML = 5,
    VXTextTypeLegacyTableCell = 6,    // a cell's text of a binary legacy table
};

class VXDocumentFormat {
public:
    virtual ~VXDocumentFormat() = default;

    // The registered format; throws "VXDocumentFormatNotRegistered" when the
    // program registered none, since nothing could be stored without it.
    static const VXDocumentFormat& shared();
    // Installs the format for the whole process (not owned; it lives as long).
    static void registerShared(const VXDocumentFormat* format);
    static bool isRegistered();

    // An archive of the root object, pooled objects included: a package, or
    // with singleFile one file holding main.xml.
    virtual pf::Ref<pf::FileWrapper> archivedFileWrapperWithRootObject(const pf::Object* root,
                                                                       bool singleFile) const = 0;
    // Reads an archive of the format; the environment (or none) is told when
    // the read starts and ends. The root object, or none with the reason.
    virtual pf::Ref<pf::Object> unarchivedRootObject(const pf::FileWrapper* fileWrapper,
                                                     const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                     pf::Object* environment, int64_t* formatVersionDelta,
                                                     bool wantsUniqueObjects, pf::Ref<pf::Error>* outError) const = 0;

    // Writes a text's XML form into the encoder's current element.
    virtual void encodeText(const pf::AttributedString* text, VXXMLEncoder* encoder, int32_t flags) const = 0;
    // The set each run of a text is written with in place of its own: the
    // set itself where it stays; a set given lives as long as the writing.
    using RunRendering = std::function<pf::Dictionary*(pf::Dictionary*)>;
    // Writes what encodeText writes of the text whose runs take the sets
    // `rendering` gives them, without making that text where it can.
    virtual void encodeTextWithRenderedRuns(const pf::AttributedString* text, VXXMLEncoder* encoder, int32_t flags,
                                            const RunRendering& rendering) const = 0;
    // A builder that reads one text's XML form into a mutable attributed text.
    virtual pf::Ref<VXXMLObjectBuilding> textDecoderWithFlags(int32_t flags) const = 0;
    // The pooled object in whose form the format writes a table cell's
    // attribute set (pooled type VXTableCellAttributesPooledTag), so that
    // equal sets are written once.
    virtual pf::Ref<pf::Object> pooledTableCellAttributes(const pf::Dictionary* attributes) const = 0;
    // The text brought up to the current model, or the text itself. A text
    // model's main text styles its autotitles by the model's autotitle
    // configuration (a VXAutotitleConfiguration, which this layer does not
    // know; none for the other texts).
    virtual pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersionAutotitleConfiguration(
        pf::AttributedString* text, int32_t type, int64_t version, const pf::Object* autotitleConfiguration) const = 0;
    pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersion(pf::AttributedString* text, int32_t type,
                                                                         int64_t version) const
    {
        return compatibilityProcessTextForTypeVersionAutotitleConfiguration(text, type, version, nullptr);
    }
};

// The archive forms styles use most.
inline pf::Ref<pf::FileWrapper> VXDocumentFormatArchivedFileWrapper(const pf::Object* root)
{
    return VXDocumentFormat::shared().archivedFileWrapperWithRootObject(root, false);
}
inline pf::Ref<pf::Object> VXDocumentFormatUnarchivedRootObject(const pf::FileWrapper* fileWrapper,
                                                                const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                                pf::Object* environment)
{
    int64_t delta = 0;
    return VXDocumentFormat::shared().unarchivedRootObject(fileWrapper, rootBuilder, environment, &delta, false,
                                                           nullptr);
}

// Data written by older versions: a sequential archive whose root is a
// package, read as an archive of the format, or an object of one of the
// given classes, answered as it was decoded. None when the data holds
// neither (the reason in the error).
pf::Ref<pf::Object> VXDocumentFormatUnarchivedRootObjectWithLegacyOrFileWrapperData(
    const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
    const pf::ArchiveClassList& legacyClasses, pf::Ref<pf::Error>* outError = nullptr);

// The XML coding of attributed texts held as values: written with flags 2,
// read with flags 10 (the text ends with the end-of-text character).
void VXEncodeAttributedStringValue(const pf::AttributedString* string, VXXMLEncoder* encoder);
pf::Ref<VXXMLObjectBuilding> VXAttributedStringXMLBuilder();

// An attributed text to be written with particular flags.
class VXAttributedStringEncodingWrapper : public pf::Object, public VXXMLCoding {
public:
    VXAttributedStringEncodingWrapper(pf::Ref<pf::AttributedString> string, int32_t flags)
        : attributedString_(std::move(string)), encodingFlags_(flags)
    {
    }
    static pf::Ref<VXAttributedStringEncodingWrapper> wrapperWithStringEncodingFlags(
        const pf::Ref<pf::AttributedString>& string, int32_t flags)
    {
        return pf::make<VXAttributedStringEncodingWrapper>(string, flags);
    }
    pf::AttributedString* attributedString() const { return attributedString_.get(); }
    int32_t encodingFlags() const { return encodingFlags_; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override
    {
        VXDocumentFormat::shared().encodeText(attributedString_.get(), encoder, encodingFlags_);
    }
    // Reads back a plain attributed text (flags 10), not a wrapper: a text
    // written with other flags needs a reader made with matching ones.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    const char* className() const override { return "VXAttributedStringEncodingWrapper"; }

private:
    pf::Ref<pf::AttributedString> attributedString_;
    int32_t encodingFlags_;
};
