#pragma once
// A document's descriptive data: twenty document variables (headers,
// footers and autotitle formats show them through variable placeholders;
// the first three serve as title, subject and author), keywords, category
// and comments; and for templates a description and a preview image, stored
// as named side files of the package's "Template info" folder.
//
// The change count starts at a value unique to the object and grows with
// every change of the variables, keywords, category or comments, so that an
// info put in place of another never looks unchanged to those that compare
// counts.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/ArchivedObjects.h"
#include "pf/Array.h"
#include "pf/Dictionary.h"

#include <QString>
#include <QStringList>

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString kDocumentInfoVariablesKey = QStringLiteral("diDocumentVariables");
inline const QString kDocumentInfoKeywordsKey = QStringLiteral("diKeywords");
inline const QString kDocumentInfoCategoryKey = QStringLiteral("diCategory");
inline const QString kDocumentInfoCommentsKey = QStringLiteral("diComments");
inline const QString kDocumentInfoTemplateDescriptionKey = QStringLiteral("templateDescription");
// Keys of older documents, moved into the first three variables.
inline const QString kDocumentInfoTitleKey_deprecated = QStringLiteral("diTitle");
inline const QString kDocumentInfoSubjectKey_deprecated = QStringLiteral("diSubject");
inline const QString kDocumentInfoAuthorKey_deprecated = QStringLiteral("diAuthor");

inline constexpr uint64_t VXDocumentVariableCount = 20;

class VXTarsinDocumentInfo : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // A copy of the dictionary, repaired by fixDictionary.
    explicit VXTarsinDocumentInfo(const pf::Dictionary* dictionary);
    static pf::Ref<VXTarsinDocumentInfo> initWithDictionary(const pf::Dictionary* dictionary)
    {
        return pf::make<VXTarsinDocumentInfo>(dictionary);
    }
    static pf::Ref<VXTarsinDocumentInfo> create() { return initWithDictionary(nullptr); }
    // A new info of the same values (the variables its own); no template image.
    pf::Ref<pf::Object> copy() const override;

    // "<title>", "<subject>", "<author>", "<variable#4>" … "<variable#20>",
    // each translated where a translation exists.
    static QStringList defaultDocumentVariableValues();

    // Indexes from 0 to 19; another index is logged and answers "" (changes
    // nothing when setting).
    QString variableWithIndex(uint64_t index) const;
    void setVariableWithIndex(const QString& value, uint64_t index);
    QStringList variablesArray() const;
    // Missing variables (a shorter list) keep their default values.
    void setVariablesArray(const QStringList& variables);

    QString keywords() const;
    void setKeywords(const QString& keywords);
    QString category() const;
    void setCategory(const QString& category);
    QString comments() const;
    void setComments(const QString& comments);
    QString templateDescription() const;
    void setTemplateDescription(const QString& description);
    pf::ArchivedImage* templateImage() const { return templateImage_.get(); }
    void setTemplateImage(const pf::Ref<pf::ArchivedImage>& image) { templateImage_ = image; }
    void clearTemplateInfo();

    uint64_t changeCount() const { return changeCount_; }
    const pf::Dictionary* dictionary() const { return dictionary_.get(); }

    // The bytes of the template image with their file extension; empty
    // bytes without an image.
    QByteArray getBestImageData(QString* extension) const;

    // Equal template images (the same bytes) or none on either side, and
    // equal dictionaries.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXTarsinDocumentInfo"; }

    // The template image and description as side files of "Template info"
    // ("template-image.png", "template-description.txt"), then the
    // variables, keywords, category and comments.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // Starts from the defaults; what was read replaces them.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // The info of older documents, from either form of the older archives.
    // Version 0 stored the dictionary alone (title, subject and author under
    // keys of their own); version 1 the template image (the null object for
    // none, an image or the bytes of one), then the dictionary. Both
    // dictionaries are repaired as fixDictionary does: the variables must be
    // twenty strings whatever the file holds.
    static constexpr int64_t kSequentialArchiveVersion = 1;
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

    // Fills in what is missing with the placeholders and the default
    // variables, moves the title, subject and author of older documents into
    // the first three variables, and keeps exactly twenty variables.
    void fixDictionary();

private:
    void countChange() { ++changeCount_; }
    pf::MutableArray* variables() const;
    QString stringForKey(const QString& key) const;

    pf::Ref<pf::MutableDictionary> dictionary_;
    uint64_t changeCount_;
    pf::Ref<pf::ArchivedImage> templateImage_;
};
