#pragma once
// The author of tracked changes and comments. Every insertion, deletion and
// attribute-change record (and every comment) refers to one author object of
// its document's author list; authors are matched by name when a document is
// read, so that all records of a document share the list's objects.
//
// An author is written once among the archive's pooled objects ("change-author",
// references "cnga-<n>") and referred to everywhere else.

#include "attributes/enums/VXSettingsEnums.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <mutex>

class VXChangeAuthor;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// What decoding an author consults: the author already known by that name,
// or none after taking the new author in.
class VXChangeAuthorContext {
public:
    virtual ~VXChangeAuthorContext() = default;
    virtual VXChangeAuthor* matchChangeAuthorAndRegisterInContext(VXChangeAuthor* author) = 0;
};

class VXChangeAuthor : public pf::Object, public VXXMLPooledObjectCoding {
public:
    VXChangeAuthor(const QString& name, VXAuthorColor* color, uint64_t authorID, bool markupVisible);
    static pf::Ref<VXChangeAuthor> initWithNameColorAuthorIDMarkupVisible(const QString& name, VXAuthorColor* color,
                                                                         uint64_t authorID, bool markupVisible)
    {
        return pf::make<VXChangeAuthor>(name, color, authorID, markupVisible);
    }

    // Whether this author's changes are marked in the text and listed in the
    // annotations pane.
    bool markupVisible() const { return markupVisible_; }
    void setMarkupVisible(bool visible) { markupVisible_ = visible; }
    QString name() const;
    void setName(const QString& name);
    // The author's number in its document (1 to n once the list is validated).
    uint64_t authorID() const { return authorID_; }
    void setAuthorID(uint64_t authorID) { authorID_ = authorID; }
    VXAuthorColor* color() const;
    void setColor(VXAuthorColor* color);

    // Equal names, colours, numbers and markup flags.
    bool isEqualToChangeAuthor(const VXChangeAuthor* other) const;
    // The same object, or an author (exactly this class) equal by the above.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXChangeAuthor"; }
    QString description() const override;

    // The slot that decoding consults: set by an author list for the time of
    // one read (through its unarchiver-environment calls), none otherwise.
    // The slot belongs to the calling thread, so that documents read on two
    // threads at once never merge their authors into each other's list.
    static void setContextOverride(VXChangeAuthorContext* context);
    static VXChangeAuthorContext* contextOverride();

    // Archiving.
    static const QString& pooledObjectTag();      // "change-author"
    static const QString& pooledObjectPrefix();   // "cnga"
    // Reads a reference to the pooled author.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Reads the pooled element: its "name" child.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    // The author read from its element; with a context set, the context's
    // author of that name when it has one.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // The reference only.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // "markup-visible", "author-id" and "color", then the child "name".
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    bool markupVisible_;
    uint64_t authorID_;
    mutable std::mutex mutex_;   // name and colour may be read while another thread sets them
    QString name_;
    pf::Ref<VXAuthorColor> color_;
};
