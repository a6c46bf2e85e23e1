#pragma once
// A document's content below its root: the main text, the note streams, the
// autotitle configuration, the style set, the bibliography setup, the soup
// (story elements, index records), the document's indexes and its story.
// This is the stored form: a plain holder that is written to and read from
// the document's XML element. The live form of an open document is
// VXEditableTextModel.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>

class VXAutotitleConfiguration;
class VXAutotitleSetup_legacy;
class VXBibliographySetup;
class VXNoteStreamContainer;
class VXSoup;
class VXStory;
class VXStyleSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The element names and version of the text model's XML form.
inline const QString kTextModelVersionAttribute = QStringLiteral("version");
inline const QString kTextModelDocumentText = QStringLiteral("document-text");
inline const QString kTextModelNoteStreams = QStringLiteral("note-streams");
inline const QString kTextModelAutotitleSetup = QStringLiteral("auto-title-setup");
inline const QString kTextModelAutotitleConfiguration = QStringLiteral("auto-title-configuration");
inline const QString kTextModelSoup = QStringLiteral("soup");
inline const QString kTextModelStyleSet = QStringLiteral("style-set");
inline const QString kTextModelBibliographySetup = QStringLiteral("bibliography-setup");
inline const QString kTextModelDocumentIndexes = QStringLiteral("document-indexes");
inline const QString kTextModelStory = QStringLiteral("story");

class VXTextModel : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // The version written today, and the class version of the older
    // sequential archives.
    static constexpr uint64_t kCurrentVersion = 7;
    static constexpr int32_t kSequentialArchiveVersion = 7;
    // How the main text is written and read.
    static constexpr int32_t kDocumentTextEncodingFlags = 3;
    static constexpr int32_t kDocumentTextDecodingFlags = 11;

    // Keeps a mutable copy of the text and a copy of the index array; a
    // version of 0 is taken as the current one.
    VXTextModel(const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXStyleSet> styleSet,
                pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
                pf::Ref<VXStory> story, uint64_t encodedVersion);
    ~VXTextModel() override;
    static pf::Ref<VXTextModel>
    initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXStyleSet> styleSet,
        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
        pf::Ref<VXStory> story, uint64_t encodedVersion);

    // What an older binary document held, after its sequential archive was
    // read (the reader of those archives decodes the objects and hands them
    // here). `version` is the stored class version; `paragraphDirection` is
    // the integer versions 0 and 1 stored, `legacySetup` the autotitle setup
    // of versions 4 and up, `styleSet` that of versions 6 and up.
    static pf::Ref<VXTextModel> initWithSequentialArchiveContents(int32_t version, const pf::AttributedString* text,
                                                                  const pf::Array* oldPageModels,
                                                                  int64_t paragraphDirection,
                                                                  pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                                                                  const VXAutotitleSetup_legacy* legacySetup,
                                                                  pf::Ref<VXStyleSet> styleSet);
    // Reads the older sequential archive of a text model (both archive
    // forms): the objects of the stored class version, handed to
    // initWithSequentialArchiveContents. The old page models must be of the
    // class "VXPageModel", which the caller's class list makes. The model is
    // never written that way.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

    pf::MutableAttributedString* text() const { return text_.get(); }
    // The main text itself, for changes in place.
    pf::MutableAttributedString* skankyGetMutableAttributedString() const { return text_.get(); }
    VXNoteStreamContainer* noteStreamContainer() const { return noteStreamContainer_.get(); }
    VXAutotitleConfiguration* autotitleConfiguration() const { return autotitleConfiguration_.get(); }
    virtual VXStyleSet* styleSet() const { return styleSet_.get(); }
    VXBibliographySetup* bibliographySetup() const { return bibliographySetup_.get(); }
    VXSoup* soup() const { return soup_.get(); }
    pf::Array* documentIndexes() const { return documentIndexes_.get(); }
    VXStory* story() const { return story_.get(); }
    uint64_t encodedVersion() const { return encodedVersion_; }
    pf::Array* oldPageModels() const { return oldPageModels_.get(); }
    bool needToConvertFrom19() const { return needToConvertFrom19_; }
    // Finishing a model read from an older binary document, once the whole
    // document has been read: a model that stored no style set takes the
    // application's default one (the edit delegate must be installed), and
    // the page models, once turned into page attributes or given up, are let go.
    void takeDefaultStyleSetIfMissing();
    void dropOldPageModels();

    // Deep equality of the texts (pages and sections compared), the note
    // stream containers, the autotitle configurations (two missing ones are
    // equal), the style sets, the bibliography setups and the index arrays.
    // The soup and the story are not compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // Needs the document format registered: the main text is read by its
    // text decoder.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    const char* className() const override { return "VXTextModel"; }

protected:
    pf::Ref<pf::MutableAttributedString> text_;
    pf::Ref<VXNoteStreamContainer> noteStreamContainer_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    pf::Ref<VXStyleSet> styleSet_;
    pf::Ref<VXBibliographySetup> bibliographySetup_;
    pf::Ref<VXSoup> soup_;
    pf::Ref<pf::Array> documentIndexes_;
    pf::Ref<VXStory> story_;
    uint64_t encodedVersion_;
    pf::Ref<pf::Array> oldPageModels_;
    bool needToConvertFrom19_ = false;
};
