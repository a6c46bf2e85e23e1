/*
 * Keeps a document's authors in one ordered array and gives out their numbers and colours. During
 * a read the list installs itself as the decoding context, so authors coming from the archive are
 * merged into it by name. Numbers and colours taken from the file may clash until
 * validateAuthorsList has run over the finished list.
 */
#include "structures/changes/VXChangeAuthorList.h"

#include "pf/String.h"

#include <algorithm>
#include <vector>

VXChangeAuthorList::VXChangeAuthorList(const pf::Array* authors) : list_(pf::MutableArray::create())
{
    if (!authors)
        return;
    // authorAt casts without checking, so nothing but authors may enter the array. Code that adds
    // through authorsList() has to keep to this as well.
    for (const auto& member : *authors)
        if (pf::as<VXChangeAuthor>(member))
            list_->addObject(member);
}

VXChangeAuthor* VXChangeAuthorList::authorAt(size_t index) const
{
    return static_cast<VXChangeAuthor*>(list_->objectAtIndex(index));
}

VXChangeAuthor* VXChangeAuthorList::matchChangeAuthorAndRegisterInContext(VXChangeAuthor* author)
{
    if (!author)
        return nullptr;
    const QString name = author->name();
    for (size_t i = 0; i < list_->count(); ++i)
        if (authorAt(i)->name() == name)
            return authorAt(i);
    list_->addObject(pf::Ref<pf::Object>(author));
    return nullptr;
}

void VXChangeAuthorList::validateAuthorsList()
{
    // Only colours of earlier authors count as taken. With instances A, B, C and authors coloured
    // A, A, B, the second author moves to B, and the third then finds B taken and moves to C. Once
    // all colours are taken, a clashing author keeps its own.
    std::vector<const VXAuthorColor*> used;
    auto isUsed = [&](const VXAuthorColor* color) { return std::find(used.begin(), used.end(), color) != used.end(); };
    for (size_t i = 0; i < list_->count(); ++i) {
        VXChangeAuthor* author = authorAt(i);
        author->setAuthorID(i + 1);
        if (isUsed(author->color())) {
            const pf::Ref<pf::Array> colors = VXAuthorColor::allInstances();
            for (const auto& instance : *colors) {
                auto* color = static_cast<VXAuthorColor*>(instance.get());
                if (!isUsed(color)) {
                    author->setColor(color);
                    break;
                }
            }
        }
        if (!isUsed(author->color()))
            used.push_back(author->color());
    }
}

void VXChangeAuthorList::unarchiveWrapperStart()
{
    VXChangeAuthor::setContextOverride(this);
}

void VXChangeAuthorList::unarchiveWrapperEnd()
{
    // The slot is emptied, not put back to an earlier context, so reads on one thread must not
    // nest.
    VXChangeAuthor::setContextOverride(nullptr);
}

VXChangeAuthor* VXChangeAuthorList::changeAuthorWithID(uint64_t authorID) const
{
    for (size_t i = 0; i < list_->count(); ++i)
        if (authorAt(i)->authorID() == authorID)
            return authorAt(i);
    return nullptr;
}

bool VXChangeAuthorList::colorIsUsed(const VXAuthorColor* color) const
{
    for (size_t i = 0; i < list_->count(); ++i)
        if (pf::isEqual(authorAt(i)->color(), color))
            return true;
    return false;
}

VXAuthorColor* VXChangeAuthorList::firstUnusedColor() const
{
    const pf::Ref<pf::Array> colors = VXAuthorColor::allInstances();
    for (const auto& instance : *colors) {
        auto* color = static_cast<VXAuthorColor*>(instance.get());
        if (!colorIsUsed(color))
            return color;
    }
    return nullptr;
}

VXChangeAuthor* VXChangeAuthorList::addAuthorWithNameColor(const QString& name, VXAuthorColor* color)
{
    if (!color)
        color = VXAuthorColor::defaultInstance();
    if (colorIsUsed(color))
        if (VXAuthorColor* unused = firstUnusedColor())
            color = unused;
    // Count + 1 is free as long as the authors are numbered 1 to n, as validation leaves them:
    // with three authors the new one becomes 4.
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(name, color, list_->count() + 1, true);
    list_->addObject(author);
    return author.get();
}

void VXChangeAuthorList::setMarkupVisibleForAuthor(const VXChangeAuthor* author)
{
    // Authors match by address, so passing one that is not in the list hides everybody's markup.
    for (size_t i = 0; i < list_->count(); ++i)
        authorAt(i)->setMarkupVisible(!author || authorAt(i) == author);
}
