#pragma once
// The autotitle setup of older documents: ten levels, each a list of flows;
// the first flow of a level became a structure stream, the others caption
// streams of that level, and a flow was addressed by its level and its index
// in the level. Documents without a configuration convert their setup into
// one; every document also writes a setup made from its configuration, so
// that older readers keep their autotitles.

#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// One flow (stream) of the older model. Immutable.
class VXAutotitleFlow_legacy : public pf::Object, public VXXMLCoding {
public:
    struct Values {
        QString name;
        pf::Ref<VXAutotitleFormat> regularFormat;
        pf::Ref<VXAutotitleFormat> mentionFormat;    // none: the regular format
        pf::Ref<VXAutotitleFormat> tocFormat;
        pf::Ref<VXAutotitleFormat> outlineFormat;
        pf::Ref<VXAutotitleFormat> xRefFormat;
        bool shouldAskForTitle = false;
        bool shouldIncludeInTOC = false;
        bool listSeparatelyInTOC = false;
        pf::Ref<VXNumericNotationType> numberingNotation;
        int64_t firstIndex = 0;
        int64_t indexIncrementation = 0;
        bool resetNumberingForParentLevel = false;
        pf::Ref<VXAutotitleInsertionPrefixType> insertionPrefixType;
        double continuationParagraphIndent = 0;
        double continuationParagraphMargin = 0;
    };

    explicit VXAutotitleFlow_legacy(Values values) : values_(std::move(values)) {}
    static pf::Ref<VXAutotitleFlow_legacy> initWithValues(Values values)
    {
        return pf::make<VXAutotitleFlow_legacy>(std::move(values));
    }
    // A flow from stream attributes (none acts as empty).
    static pf::Ref<VXAutotitleFlow_legacy> initWithStreamAttributes(const pf::Dictionary* attributes);

    const Values& values() const { return values_; }
    // The twelve settings, and the formats the flow has.
    pf::Ref<pf::Dictionary> streamAttributes() const;

    const char* className() const override { return "VXAutotitleFlow_legacy"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    Values values_;
};

class VXAutotitleSetup_legacy : public pf::Object, public VXXMLCoding {
public:
    // Ten levels of one placeholder each, the localized name, auto-indent off.
    VXAutotitleSetup_legacy();
    static pf::Ref<VXAutotitleSetup_legacy> create() { return pf::make<VXAutotitleSetup_legacy>(); }
    static pf::Ref<VXAutotitleSetup_legacy> initWithLevelsNameAutoIndent(const pf::Array* levels, const QString& name,
                                                                        bool autoIndent);
    // What older readers need of the configuration: its streams at the
    // levels and indexes they expect; where two streams meet one place, the
    // first is written.
    static pf::Ref<VXAutotitleSetup_legacy> initAsLegacyWithConfiguration(const VXAutotitleConfiguration* configuration);

    const QString& name() const { return name_; }
    bool autoIndent() const { return autoIndent_; }
    // The level arrays; entries not yet filled are the null object.
    pf::Array* levels() const { return levels_.get(); }
    bool hasFlowForSpec(VXAutotitleFlowSpecs spec) const;
    // Pads the level with placeholders up to the index.
    void setFlowForSpec(VXAutotitleFlow_legacy* flow, VXAutotitleFlowSpecs spec);
    // A new configuration whose style holds the setup's streams: every level's
    // streams in flow order, level after level.
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration() const;

    // The level and index older readers know a stream by, each at most 9.
    static VXAutotitleFlowSpecs legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(
        const QString& identification, const VXAutotitleConfiguration* configuration);
    static int64_t continuationLevelForAutotitleStreamIdentificationInConfiguration(
        const QString& identification, const VXAutotitleConfiguration* configuration);

    const char* className() const override { return "VXAutotitleSetup_legacy"; }

    // "auto-indent", "name", then "levels" with ten "level" elements of "flow"s.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // None without "name".
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::MutableArray* levelArray(int64_t level) const;

    QString name_;
    pf::Ref<pf::MutableArray> levels_;   // of mutable arrays
    bool autoIndent_ = false;
};

// The archiver's context for a document: the older level and index of each
// stream of the document's configuration.
class VXAutotitleLegacySupportForConfiguration : public pf::Object, public VXAutotitleXMLEncoderLegacySupport {
public:
    explicit VXAutotitleLegacySupportForConfiguration(pf::Ref<VXAutotitleConfiguration> configuration)
        : configuration_(std::move(configuration))
    {
    }
    VXAutotitleFlowSpecs mappedAutotitleFlowSpecForAutotitleStreamIdentification(const QString& identification) const override;
    int64_t mappedContinuationLevelForAutotitleStreamIdentification(const QString& identification) const override;
    const char* className() const override { return "VXAutotitleLegacySupportForConfiguration"; }

private:
    pf::Ref<VXAutotitleConfiguration> configuration_;
};

// The setup and flows of the oldest binary documents, under their names
// there; reading one answers a setup (flow) of the classes above. Nothing
// writes them.
struct VXAutonumFlowStructure {
    // The level arrays and the name; auto-indent off.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
struct VXAutonumFlow {
    // Name and formats, the title prompt, the notation, first index and
    // increment, and (from class version 1) the table-of-contents flag; the
    // settings that came later take the values those documents implied.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
};
