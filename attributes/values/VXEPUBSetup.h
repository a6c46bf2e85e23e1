#pragma once
// How a document is published as an EPUB book, kept in the document: the
// book's metadata, the look of its pages (CSS export options), where each
// note stream's notes go, the reading order of the book's parts (the spine)
// and the cover picture. Setups, spines and their elements are never changed
// in place: editing makes new ones.

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXPXCSSExportOptions.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXImageData;
class VXTextLanguage;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// Where one note stream's notes go in the book, the stream's name and the
// heading of its notes section.
class VXPXNoteStreamOptions : public pf::Object, public VXXMLCoding {
public:
    VXPXNoteStreamOptions(QString streamName, QString noteSectionHeading, VXEPUBNotePlacement* placement);
    static pf::Ref<VXPXNoteStreamOptions> noteStreamOptions(const QString& streamName, const QString& noteSectionHeading,
                                                           VXEPUBNotePlacement* placement)
    {
        return pf::make<VXPXNoteStreamOptions>(streamName, noteSectionHeading, placement);
    }
    const QString& streamName() const { return streamName_; }
    const QString& noteSectionHeading() const { return noteSectionHeading_; }
    VXEPUBNotePlacement* notePlacement() const { return placement_.get(); }
    int32_t placementValue() const;
    pf::Ref<VXPXNoteStreamOptions> streamOptionsBySettingStreamName(const QString& name) const;

    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXPXNoteStreamOptions"; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString streamName_;
    QString noteSectionHeading_;
    pf::Ref<VXEPUBNotePlacement> placement_;
};

// One part of the book's reading order: the cover, the contents, one page
// range of the text (known by the heading that opens it, else by its
// number) or the endnotes of one note stream.
class VXPXSpineElement : public pf::Object, public VXXMLCoding {
public:
    enum Type : int32_t { Cover = 0, TOC = 1, PageRange = 2, EndnotesUnit = 3 };

    VXPXSpineElement(Type type, bool includeInSpine, QString identification, uint64_t index, QString text);
    static pf::Ref<VXPXSpineElement> coverElement();
    static pf::Ref<VXPXSpineElement> tocElement();
    static pf::Ref<VXPXSpineElement> pageRangeElement(const QString& identification, uint64_t index, const QString& excerpt);
    static pf::Ref<VXPXSpineElement> endnotesUnit(const QString& identification, const QString& streamName);

    Type type() const { return type_; }
    bool includeInSpine() const { return includeInSpine_; }
    const QString& identification() const { return identification_; }
    uint64_t index() const { return index_; }
    // A page range's first words; an endnotes unit's stream name.
    const QString& excerpt() const { return text_; }
    const QString& name() const { return text_; }

    // The same thing: the type and, for page ranges and endnotes, the
    // identification agree.
    bool matchesElement(const VXPXSpineElement* other) const;
    // The stored element brought up to date by the fresh one: a page range
    // takes its new index and excerpt, an endnotes unit its new name; the
    // include flag stays.
    pf::Ref<VXPXSpineElement> spineElementByMergingWithElement(const VXPXSpineElement* fresh) const;
    pf::Ref<VXPXSpineElement> spineElementBySettingIncludeInSpine(bool include) const;

    static QString spineElementTypeToString(int32_t type);
    static Type spineElementTypeFromString(const QString& name);

    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXPXSpineElement"; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    Type type_;
    bool includeInSpine_;
    QString identification_;
    uint64_t index_;
    QString text_;
};

class VXPXSpine : public pf::Object, public VXXMLCoding {
public:
    explicit VXPXSpine(std::vector<pf::Ref<VXPXSpineElement>> elements) : elements_(std::move(elements)) {}
    static pf::Ref<VXPXSpine> spineWithElements(std::vector<pf::Ref<VXPXSpineElement>> elements)
    {
        return pf::make<VXPXSpine>(std::move(elements));
    }
    const std::vector<pf::Ref<VXPXSpineElement>>& elements() const { return elements_; }
    VXPXSpineElement* lookupMatchingElement(const VXPXSpineElement* element) const;

    // The stored order and choices kept for what still exists, what no
    // longer exists dropped, new parts put after their neighbour in the
    // fresh spine. A mask (bit t for type t; 0 for all) limits the types
    // brought up to date.
    pf::Ref<VXPXSpine> spineByUpdatingWithSpine(const VXPXSpine* fresh, uint64_t limitMask = 0) const;
    // The elements at the indexes (in their order) moved before the element
    // that stood at the target index (the count for the end); indexes
    // beyond the end are passed over.
    pf::Ref<VXPXSpine> spineByMovingElementsAtIndexesToIndex(const std::vector<uint64_t>& indexes, uint64_t target) const;
    // The element at the index replaced; the same spine for an index beyond the end.
    pf::Ref<VXPXSpine> spineByReplacingElementAtIndex(uint64_t index, pf::Ref<VXPXSpineElement> element) const;

    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXPXSpine"; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    std::vector<pf::Ref<VXPXSpineElement>> elements_;
};

inline uint64_t VXPXSpineElementTypeMask(int32_t type) { return uint64_t(1) << (uint32_t(type) % 64); }
inline bool VXPXSpineElementTypeInMask(int32_t type, uint64_t mask) { return mask == 0 || (mask & VXPXSpineElementTypeMask(type)); }

// One note stream's options, under the stream's identification.
struct VXPXNoteStreamOptionsPair {
    QString streamIdentification;
    pf::Ref<VXPXNoteStreamOptions> options;
};

class VXEPUBSetup : public pf::Object, public VXXMLCoding {
public:
    // Every field may be missing (empty, none); a copy shares the field objects.
    QString documentTitle;
    QString author;
    QString category;
    QString uniqueID;
    QString producer;
    pf::Ref<VXTextLanguage> language;
    pf::Ref<VXPXCSSExportOptions> cssExportOptions;
    std::vector<VXPXNoteStreamOptionsPair> noteStreamOptionsPairs;
    pf::Ref<VXPXSpine> spine;
    pf::Ref<VXImageData> coverImage;

    VXEPUBSetup();
    ~VXEPUBSetup() override;
    pf::Ref<VXEPUBSetup> copySetup() const;
    const VXPXNoteStreamOptions* optionsForStream(const QString& streamIdentification) const;
    // A new lower-case UUID.
    static QString generateUniqueID();

    const char* className() const override { return "VXEPUBSetup"; }
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
};
