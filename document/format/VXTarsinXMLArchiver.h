#pragma once
// The archiver of the document format. Documents, style-set files and the
// small archives through which styles re-bind what they refer to are all
// written with it, so it registers the format's pooled types (each with the
// level that orders the pooled section), its binary folders, its versions
// and its creator.
//
// Only the pooled types whose classes exist so far are registered; the rest
// of the document model's types join the table as their classes come.

#include "structures/autotitles/VXAutotitle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXTableStyleResolutions.h"
#include "document/format/VXTarsinXMLEncodingMemo.h"

#include <unordered_set>

class VXAutotitleConfiguration;

inline constexpr uint64_t VXTarsinXMLWriterVersion = 24;
inline constexpr uint64_t VXTarsinXMLCompatibilityVersion = 18;
inline const QString VXTarsinXMLCreator = QStringLiteral("com.vindar.tarsin");

class VXTarsinXMLArchiver : public VXXMLArchiver {
public:
    VXTarsinXMLArchiver();
    static pf::Ref<VXTarsinXMLArchiver> create() { return pf::make<VXTarsinXMLArchiver>(); }
    // A package holding the archive of the root object, pooled objects included.
    static pf::Ref<pf::FileWrapper> archivedFileWrapperWithRootObject(const pf::Object* root)
    {
        return VXXMLArchiver::archivedFileWrapperWithRootObject<VXTarsinXMLArchiver>(root);
    }
    const char* className() const override { return "VXTarsinXMLArchiver"; }

    // Tables carry a number unique within one archive: true when the number
    // was still free here (and is now taken).
    bool claimTableIdentification(uint64_t identification) { return writtenTableIdentifications_.insert(identification).second; }
    // The style-only resolutions the archive's tables share.
    VXTableStyleResolutions& tableResolutions() { return tableResolutions_; }
    // What the archive's texts made of the attribute sets they met.
    VXTarsinXMLEncodingMemo& encodingMemo() { return encodingMemo_; }
    // The references to the cell attribute sets the archive's tables wrote.
    VXCellAttributeSetPool& cellAttributeSets() { return cellAttributeSets_; }

private:
    std::unordered_set<uint64_t> writtenTableIdentifications_;
    VXTableStyleResolutions tableResolutions_;
    VXTarsinXMLEncodingMemo encodingMemo_;
    VXCellAttributeSetPool cellAttributeSets_;
};

// The pooled types of the format, in registration order.
struct VXTarsinPooledType {
    QString tag;
    QString prefix;
    uint64_t level;
};
const std::vector<VXTarsinPooledType>& VXTarsinXMLPooledTypes();

// Writes documents: the "archive" element names the document's style set so
// that a reader can match the document's styles against it. The archiver is
// also the encoders' context: autotitles and paragraph continuations ask it
// for the level and index by which readers of older versions know a stream,
// taken from the document's autotitle configuration.
class VXTarsinDocumentXMLArchiver : public VXTarsinXMLArchiver, public VXAutotitleXMLEncoderLegacySupport {
public:
    VXTarsinDocumentXMLArchiver();
    ~VXTarsinDocumentXMLArchiver() override;
    static pf::Ref<VXTarsinDocumentXMLArchiver> create() { return pf::make<VXTarsinDocumentXMLArchiver>(); }
    // The package folder of a document dictionary: the style set and the
    // autotitle configuration come from its "text-model".
    static pf::Ref<pf::FileWrapper> archivedFileWrapperWithDocumentDictionary(const pf::Dictionary* documentDictionary);

    void setStyleSetID(const QString& styleSetID) { styleSetID_ = styleSetID; }
    const QString& styleSetID() const { return styleSetID_; }
    VXAutotitleConfiguration* autotitleConfiguration() const { return autotitleConfiguration_.get(); }
    void setAutotitleConfiguration(pf::Ref<VXAutotitleConfiguration> configuration);
    // {"style-set-id": the identifier}, or none without one.
    pf::Ref<pf::Dictionary> customArchiveAttributes() override;
    pf::Object* encoderContext() override { return this; }
    VXAutotitleFlowSpecs mappedAutotitleFlowSpecForAutotitleStreamIdentification(const QString& identification) const override;
    int64_t mappedContinuationLevelForAutotitleStreamIdentification(const QString& identification) const override;
    const char* className() const override { return "VXTarsinDocumentXMLArchiver"; }

private:
    QString styleSetID_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
};

inline const QString VXXMLStyleSetIDAttribute = QStringLiteral("style-set-id");
