#pragma once
// The five kinds of attribute-change record. They differ in which attributes
// they keep as originals, in their pooled tag and prefix, and in the XML
// names and readers of those attributes:
//
//   character  "character-attributes-change" "cac"   the character attributes
//   paragraph  "paragraph-attributes-change" "pac"   the paragraph keys and the list level
//   list       "list-attributes-change"      "lac"   the list keys without the level
//   section    "section-attributes-change"   "sac"   the section attributes
//   page       "page-attributes-change"      "pgac"  the page attributes; archives of
//              format version 15 and lower hold them in the older override form
//
// The list level belongs to the paragraph record, not to the list record.

#include "structures/changes/VXAttributesChange.h"

class VXCharacterAttributesChange : public VXAttributesChangeOf<VXCharacterAttributesChange> {
public:
    static constexpr const char* kClassName = "VXCharacterAttributesChange";
    static constexpr const char* kPooledObjectTag = "character-attributes-change";
    static constexpr const char* kPooledObjectPrefix = "cac";
    static const Kind& changeKind();
    VXCharacterAttributesChange(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChangeOf(std::move(author), timeStamp, originals)
    {
    }
};

class VXParagraphAttributesChange : public VXAttributesChangeOf<VXParagraphAttributesChange> {
public:
    static constexpr const char* kClassName = "VXParagraphAttributesChange";
    static constexpr const char* kPooledObjectTag = "paragraph-attributes-change";
    static constexpr const char* kPooledObjectPrefix = "pac";
    static const Kind& changeKind();
    VXParagraphAttributesChange(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChangeOf(std::move(author), timeStamp, originals)
    {
    }
};

class VXListAttributesChange : public VXAttributesChangeOf<VXListAttributesChange> {
public:
    static constexpr const char* kClassName = "VXListAttributesChange";
    static constexpr const char* kPooledObjectTag = "list-attributes-change";
    static constexpr const char* kPooledObjectPrefix = "lac";
    static const Kind& changeKind();
    VXListAttributesChange(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChangeOf(std::move(author), timeStamp, originals)
    {
    }
};

class VXSectionAttributesChange : public VXAttributesChangeOf<VXSectionAttributesChange> {
public:
    static constexpr const char* kClassName = "VXSectionAttributesChange";
    static constexpr const char* kPooledObjectTag = "section-attributes-change";
    static constexpr const char* kPooledObjectPrefix = "sac";
    static const Kind& changeKind();
    VXSectionAttributesChange(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChangeOf(std::move(author), timeStamp, originals)
    {
    }
};

class VXPageAttributesChange : public VXAttributesChangeOf<VXPageAttributesChange> {
public:
    static constexpr const char* kClassName = "VXPageAttributesChange";
    static constexpr const char* kPooledObjectTag = "page-attributes-change";
    static constexpr const char* kPooledObjectPrefix = "pgac";
    static const Kind& changeKind();
    VXPageAttributesChange(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChangeOf(std::move(author), timeStamp, originals)
    {
    }

    // Archives of format version 15 and lower held page overrides in their
    // older form: the originals' page style converts them. Originals
    // without a page style are kept as read.
    static pf::Ref<pf::Dictionary> convertArchivedAttributesFromArchiveFormatVersion(const pf::Dictionary* attributes,
                                                                                    uint64_t formatVersion);
};
