#pragma once
// One stream of a document's autotitles as the rest of the system reads it:
// the stream's place in the tree and its settings resolved from the
// autotitle style, the document's overrides and the defaults. Made only by
// the configuration and never changed; a change of the configuration makes
// new streams.

#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/numbering/VXNumberSystems.h"

#include "pf/Dictionary.h"

// The keys of stream attributes.
inline const QString VXAutotitleStreamName = QStringLiteral("name");
inline const QString VXAutotitleMainFormat = QStringLiteral("main-format");
inline const QString VXAutotitleMentionFormat = QStringLiteral("mention-format");
inline const QString VXAutotitleTOCFormat = QStringLiteral("toc-format");
inline const QString VXAutotitleOutlineFormat = QStringLiteral("outline-format");
inline const QString VXAutotitleReferenceFormat = QStringLiteral("reference-format");
inline const QString VXAutotitlePromptForTitle = QStringLiteral("prompt-for-title");
inline const QString VXAutotitleNumberType = QStringLiteral("number-type");
inline const QString VXAutotitleNumberStartAt = QStringLiteral("number-start-at");
inline const QString VXAutotitleNumberIncrement = QStringLiteral("number-increment");
inline const QString VXAutotitleResetNumberingForParentLevel = QStringLiteral("reset-numbering-for-parent-level");
inline const QString VXAutotitleIncludeInTOC = QStringLiteral("include-in-toc");
inline const QString VXAutotitleListSeparatelyInTOC = QStringLiteral("xml-list-separately-in-toc");
inline const QString VXAutotitleInsertionPrefix = QStringLiteral("autotitle-insertion-prefix");
inline const QString VXAutotitleContinuationParagraphIndent = QStringLiteral("continuation-paragraph-indent");
inline const QString VXAutotitleContinuationParagraphMargin = QStringLiteral("continuation-paragraph-margin");

class VXAutotitleStream : public pf::Object {
public:
    // The settings from the attributes; a missing optional format is the
    // main format. `parent` and `child` are null QStrings when there is none.
    VXAutotitleStream(const QString& identification, int64_t level, bool isStructure, const pf::Dictionary* attributes,
                      const QString& parent, const QString& child);

    const QString& name() const { return name_; }
    const QString& identification() const { return identification_; }
    const QString& parentStreamIdentification() const { return parentStreamIdentification_; }
    const QString& childStreamIdentification() const { return childStreamIdentification_; }
    bool isStructure() const { return isStructure_; }
    int64_t level() const { return level_; }
    VXAutotitleFormat* mainFormat() const { return mainFormat_.get(); }
    VXAutotitleFormat* mentionFormat() const { return mentionFormat_.get(); }
    VXAutotitleFormat* tocFormat() const { return tocFormat_.get(); }
    VXAutotitleFormat* outlineFormat() const { return outlineFormat_.get(); }
    VXAutotitleFormat* referenceFormat() const { return referenceFormat_.get(); }
    bool promptForTitle() const { return promptForTitle_; }
    bool includeInTOC() const { return includeInTOC_; }
    bool listSeparatelyInTOC() const { return listSeparatelyInTOC_; }
    bool resetNumberingForParentLevel() const { return resetNumberingForParentLevel_; }
    VXNumericNotationType* numberNotationType() const { return numberNotationType_.get(); }
    int64_t firstIndex() const { return firstIndex_; }
    int64_t indexIncrementation() const { return indexIncrementation_; }
    VXAutotitleInsertionPrefixType* insertionPrefix() const { return insertionPrefix_.get(); }
    double continuationParagraphIndent() const { return continuationParagraphIndent_; }
    double continuationParagraphMargin() const { return continuationParagraphMargin_; }
    int32_t mainFormatTitleVariation() const { return mainFormatTitleVariation_; }

    // The main format without tabs, made once.
    VXAutotitleFormat* effectiveOutlineEditFormat() const;
    // The outline format (the main format without one) without tabs, made once.
    VXAutotitleFormat* effectiveOutlineFormat() const;
    // The break put before an inserted autotitle; 0 for none.
    char16_t effectivePrefixCharacter() const;

    const char* className() const override { return "VXAutotitleStream"; }
    QString description() const override { return identification_; }

private:
    mutable pf::Ref<VXAutotitleFormat> effectiveOutlineEditFormat_;
    mutable pf::Ref<VXAutotitleFormat> effectiveOutlineFormat_;
    bool isStructure_;
    bool promptForTitle_;
    bool includeInTOC_;
    bool listSeparatelyInTOC_;
    bool resetNumberingForParentLevel_;
    int32_t mainFormatTitleVariation_ = 0;
    QString name_;
    QString identification_;
    QString parentStreamIdentification_;
    QString childStreamIdentification_;
    int64_t level_;
    pf::Ref<VXAutotitleFormat> mainFormat_;
    pf::Ref<VXAutotitleFormat> mentionFormat_;
    pf::Ref<VXAutotitleFormat> tocFormat_;
    pf::Ref<VXAutotitleFormat> outlineFormat_;
    pf::Ref<VXAutotitleFormat> referenceFormat_;
    pf::Ref<VXNumericNotationType> numberNotationType_;
    int64_t firstIndex_;
    int64_t indexIncrementation_;
    pf::Ref<VXAutotitleInsertionPrefixType> insertionPrefix_;
    double continuationParagraphIndent_;
    double continuationParagraphMargin_;
};
