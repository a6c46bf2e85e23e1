#pragma once
// The change authors of one document, in the order of the document file: the
// order in which numbers and colours are given out. While a document is read
// the list is the reader's environment, so every author decoded is matched
// by name against it (and added when new); every record of the text then
// refers to the list's author objects.

#include "structures/changes/VXChangeAuthor.h"
#include "foundation/xml/VXXMLUnarchiverEnvironment.h"

#include "pf/Array.h"

class VXXMLObjectBuilding;

class VXChangeAuthorList : public pf::Object, public VXChangeAuthorContext, public VXXMLUnarchiverEnvironment {
public:
    // A list over a copy of the array (none: empty); members that are not
    // authors are left out.
    explicit VXChangeAuthorList(const pf::Array* authors);
    static pf::Ref<VXChangeAuthorList> initWithAuthorList(const pf::Array* authors)
    {
        return pf::make<VXChangeAuthorList>(authors);
    }
    static pf::Ref<VXChangeAuthorList> changeAuthorsList() { return initWithAuthorList(nullptr); }
    static pf::Ref<VXChangeAuthorList> changeAuthorsListWithList(const pf::Array* authors)
    {
        return initWithAuthorList(authors);
    }

    // The live array of the list, not a copy.
    pf::MutableArray* authorsList() const { return list_.get(); }

    // The list's author of the same name (colour, number and markup flag do
    // not count), or none after appending the author.
    VXChangeAuthor* matchChangeAuthorAndRegisterInContext(VXChangeAuthor* author) override;
    // Numbers the authors 1, 2, 3 … in list order and gives each author whose
    // colour an earlier one uses the first colour nobody has taken yet (while
    // there is one).
    void validateAuthorsList();
    // The list is the decoding context of authors for the time of a read.
    void unarchiveWrapperStart() override;
    void unarchiveWrapperEnd() override;

    // The first author with that number, or none.
    VXChangeAuthor* changeAuthorWithID(uint64_t authorID) const;
    bool colorIsUsed(const VXAuthorColor* color) const;
    // A new author with the colour (none: blue) or, when another author uses
    // it, the first colour nobody uses, numbered count + 1, markup visible;
    // the list owns it.
    VXChangeAuthor* addAuthorWithNameColor(const QString& name, VXAuthorColor* color);
    // None: every author's markup becomes visible; otherwise exactly that
    // author's (the same object) and no one else's.
    void setMarkupVisibleForAuthor(const VXChangeAuthor* author);

    const char* className() const override { return "VXChangeAuthorList"; }

private:
    VXChangeAuthor* authorAt(size_t index) const;
    // The first colour in value order that no author uses, or none.
    VXAuthorColor* firstUnusedColor() const;

    pf::Ref<pf::MutableArray> list_;
};
