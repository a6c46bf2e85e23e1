/*
 * Keeps an ordered list of styles and notes when its membership or order changes, leaving the
 * announcement to the owner, which reads and clears the flag. The list itself may be absent:
 * count() then answers 0, so the loops here do nothing, and adding a style creates the list
 * through mutableArray(). Membership goes by object identity, while comparison between two arrays
 * goes by content and position.
 */
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include <QStringList>

VXStyleSetStyleArray::VXStyleSetStyleArray(const pf::Array* styles, const QString& containmentNotification)
    : styles_(styles ? styles->mutableCopy() : nullptr), containmentNotification_(containmentNotification)
{
}

pf::MutableArray* VXStyleSetStyleArray::mutableArray()
{
    if (!styles_)
        styles_ = pf::MutableArray::create();
    return styles_.get();
}

void VXStyleSetStyleArray::setStyles(const pf::Array* styles)
{
    // A null argument gives an empty list here, whereas the constructor keeps it absent.
    styles_ = styles ? styles->mutableCopy() : pf::MutableArray::create();
    styleContainmentChanged_ = true;
}

void VXStyleSetStyleArray::addStyle(VXStyle* style)
{
    // Leaving early keeps the flag unmarked, so a repeated add causes no announcement.
    if (!style || containsStyle(style))
        return;
    mutableArray()->addObject(pf::Ref<pf::Object>(style));
    styleContainmentChanged_ = true;
}

void VXStyleSetStyleArray::deleteStyleAtIndex(size_t index)
{
    if (index >= count())
        return;
    styles_->removeObjectAtIndex(index);
    styleContainmentChanged_ = true;
}

size_t VXStyleSetStyleArray::moveStyleFromTo(size_t from, size_t to)
{
    // This reference keeps the style alive between its removal and its insertion. The caller must
    // pass a valid index, since nothing here checks the range.
    pf::Ref<pf::Object> style(styles_->objectAtIndex(from));
    styles_->removeObjectAtIndex(from);
    // Removing the style shifts later ones down by one. In a list of five, moving from 1 to 4
    // inserts at 3, while moving from 3 to 1 inserts at 1.
    const size_t target = from < to ? to - 1 : to;
    styles_->insertObjectAtIndex(style, target);
    styleContainmentChanged_ = true;
    return target;
}

VXStyle* VXStyleSetStyleArray::styleWithName(const QString& name) const
{
    for (size_t i = 0; i < count(); ++i)
        if (styleAtIndex(i)->styleName() == name)
            return styleAtIndex(i);
    return nullptr;
}

bool VXStyleSetStyleArray::containsStyle(const VXStyle* style) const
{
    return styles_ && styles_->indexOfObjectIdenticalTo(style) != pf::NotFound;
}

bool VXStyleSetStyleArray::isDeeplyEqualIgnoreStyleIDs(const VXStyleSetStyleArray* other, bool ignoreStyleIDs) const
{
    // Equal counts let the loop below index both lists with the same i.
    if (!other || other->count() != count())
        return false;
    for (size_t i = 0; i < count(); ++i)
        if (!styleAtIndex(i)->isDeeplyEqualIgnoreStyleIDs(other->styleAtIndex(i), ignoreStyleIDs))
            return false;
    return true;
}

void VXStyleSetStyleArray::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // By index: the set being filled may be this very array's set.
    for (size_t i = 0; i < count(); ++i)
        styleAtIndex(i)->addRelatedStylesToStyleSet(styleSet);
}

void VXStyleSetStyleArray::reloadInternalsWithEnvironment(VXStyleEnvironment* environment) const
{
    for (size_t i = 0; i < count(); ++i)
        styleAtIndex(i)->reloadInternalsWithEnvironment(environment);
}

void VXStyleSetStyleArray::fixDuplicateRefrences()
{
    // Working from the end lets the earliest occurrence keep the original object: in A, B, A the
    // style at index 2 is replaced by a copy. Replacing in place keeps the count and order, so the
    // indexes stay valid. Lists of zero or one style skip the loop.
    for (size_t i = count(); i-- > 1;) {
        VXStyle* style = styleAtIndex(i);
        for (size_t j = i; j-- > 0;) {
            if (styleAtIndex(j) == style) {
                styles_->replaceObjectAtIndexWithObject(i, style->copyStyle(true));
                break;
            }
        }
    }
}

QString VXStyleSetStyleArray::description() const
{
    QStringList names;
    for (size_t i = 0; i < count(); ++i)
        names << styleAtIndex(i)->styleName();
    return names.join(QStringLiteral(", "));
}
