#pragma once
// The nine kinds of style, in the one order in which they are always listed
// (construction, accessors, environment arrays, context installation), and
// what each kind's class states about itself.

#include <QString>

#include <array>
#include <cstdint>

enum class VXStyleKind : int {
    Character,
    Paragraph,
    List,
    Section,
    Page,
    Note,
    Index,
    Table,
    Autotitle,
};
inline constexpr int VXStyleKindCount = 9;

inline constexpr std::array<VXStyleKind, VXStyleKindCount> VXAllStyleKinds = {
    VXStyleKind::Character, VXStyleKind::Paragraph, VXStyleKind::List,  VXStyleKind::Section,  VXStyleKind::Page,
    VXStyleKind::Note,      VXStyleKind::Index,     VXStyleKind::Table, VXStyleKind::Autotitle,
};

// Class lookups (a style set's array for a class, a lookup by name or ID)
// test the classes in this order.
inline constexpr std::array<VXStyleKind, VXStyleKindCount> VXStyleKindsInClassLookupOrder = {
    VXStyleKind::Character, VXStyleKind::Paragraph, VXStyleKind::Page,  VXStyleKind::List,     VXStyleKind::Section,
    VXStyleKind::Note,      VXStyleKind::Index,     VXStyleKind::Table, VXStyleKind::Autotitle,
};

struct VXStyleKindInfo {
    const char* className;        // "VXCharacterStyle"
    const char* pooledObjectTag;  // "character-style"
    const char* pooledObjectPrefix; // "cs"
    const char* idFormat;         // "VXCS-%@"
    uint64_t pooledLevel;         // where the document archiver registers the kind
    const char* styleSetKey;      // the style set's element: "character-styles"
    const char* containmentNotification;
};

const VXStyleKindInfo& VXStyleKindInfoFor(VXStyleKind kind);
inline int VXStyleKindIndex(VXStyleKind kind) { return static_cast<int>(kind); }

// The element name and reference prefix of a kind's pooled objects, as the
// table above states them; every class, archiver and reader takes them from
// there.
inline QString VXStyleKindPooledObjectTag(VXStyleKind kind)
{
    return QString::fromLatin1(VXStyleKindInfoFor(kind).pooledObjectTag);
}
inline QString VXStyleKindPooledObjectPrefix(VXStyleKind kind)
{
    return QString::fromLatin1(VXStyleKindInfoFor(kind).pooledObjectPrefix);
}
inline const QString VXCharacterStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::Character);
inline const QString VXCharacterStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::Character);
inline const QString VXParagraphStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::Paragraph);
inline const QString VXParagraphStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::Paragraph);
inline const QString VXListStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::List);
inline const QString VXListStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::List);
inline const QString VXSectionStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::Section);
inline const QString VXSectionStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::Section);
inline const QString VXPageStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::Page);
inline const QString VXPageStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::Page);
inline const QString VXNoteStylePooledObjectType = VXStyleKindPooledObjectTag(VXStyleKind::Note);
inline const QString VXNoteStylePooledObjectPrefix = VXStyleKindPooledObjectPrefix(VXStyleKind::Note);
