/*
 * Keeps distinct objects in a vector with a parallel vector of their hashes, and finds them
 * through a hash index over both. Additions all pass through one routine that drops duplicates,
 * and a removal leaves a hole that walks and lookups skip. Copies carry over only the live
 * members. The bulk operations that shrink a set collect the survivors first, then clear and
 * refill it.
 */
#include "pf/Set.h"

#include "pf/Array.h"

#include <QStringList>

#include <stdexcept>

namespace pf {

Ref<Set> Set::withObjects(std::initializer_list<Ref<Object>> objects)
{
    auto s = make<Set>();
    // Equal objects collapse into the first one given, so the set may end up smaller than the
    // list.
    for (auto& o : objects) {
        if (!o)
            throw std::invalid_argument("Set withObjects: object cannot be nil");
        s->add(o);
    }
    return s;
}

Ref<Set> Set::withArray(const Array* array)
{
    auto s = make<Set>();
    if (array)
        for (auto& o : *array)
            s->add(o);
    return s;
}

// Answers SIZE_MAX when nothing equal is held. The index proposes positions by hash and the lambda
// settles each with isEqual, passing over holes, which hold none.
size_t Set::positionOf(const Object* o) const
{
    if (!o)
        return SIZE_MAX;
    return index_.find(hashes_, o->hash(), [&](size_t i) {
        const Object* m = members_[i].get();
        return m && o->isEqual(m);
    });
}

Object* Set::member(const Object* o) const
{
    size_t i = positionOf(o);
    return i == SIZE_MAX ? nullptr : members_[i].get();
}

void Set::add(const Ref<Object>& o)
{
    if (positionOf(o.get()) != SIZE_MAX)
        return;
    members_.push_back(o);
    hashes_.push_back(o->hash());
    // The index is told last because it is handed hashes_ and the new position, which must already
    // exist.
    index_.appended(hashes_, members_.size() - 1);
}

void Set::removeAt(size_t position)
{
    detail::removeLeavingHole<Ref<Object>, MemberIsRemoved>(members_, hashes_, index_, removed_, position);
}

// The target must be empty, as the freshly made sets of both callers are; holes are left behind,
// so its removed_ rightly stays 0.
void Set::copyMembersInto(Set& other) const
{
    other.members_.reserve(count());
    other.hashes_.reserve(count());
    detail::copyLiveEntries<Ref<Object>, MemberIsRemoved>(members_, hashes_, other.members_, other.hashes_, other.index_);
}

Ref<Array> Set::allObjects() const { return Array::withVector(std::vector<Ref<Object>>(begin(), end())); }

bool Set::isSubsetOfSet(const Set* other) const
{
    if (!other)
        return isEmpty();
    for (auto& m : members())
        if (!other->containsObject(m.get()))
            return false;
    return true;
}

bool Set::intersectsSet(const Set* other) const
{
    if (!other)
        return false;
    for (auto& m : members())
        if (other->containsObject(m.get()))
            return true;
    return false;
}

Ref<Set> Set::immutableCopy() const
{
    auto s = make<Set>();
    copyMembersInto(*s);
    return s;
}

Ref<MutableSet> Set::mutableCopy() const
{
    auto s = make<MutableSet>();
    copyMembersInto(*s);
    return s;
}

bool Set::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    auto s = dynamic_cast<const Set*>(other);
    // Members are distinct, so equal counts and one subset test suffice: {a, b} against {a, b, c}
    // already fails on 2 and 3.
    return s && s->count() == count() && isSubsetOfSet(s);
}

size_t Set::hash() const
{
    // Equal sets may hold their members in different orders, so the members'
    // hashes are summed, each mixed first so that members do not cancel out.
    size_t h = count();
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i])
            h += hashMix(hashes_[i]);
    return h;
}

// Sharing the object is enough for a set without public mutators; MutableSet overrides this with a
// real copy.
Ref<Object> Set::copy() const { return Ref<Object>(const_cast<Set*>(this)); }

QString Set::description() const
{
    QStringList parts;
    for (auto& m : members())
        parts << describe(m.get());
    return QStringLiteral("{(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")}");
}

void MutableSet::addObject(const Ref<Object>& o)
{
    if (!o)
        throw std::invalid_argument("MutableSet addObject: object cannot be nil");
    add(o);
}

void MutableSet::removeObject(const Object* o)
{
    size_t i = positionOf(o);
    if (i != SIZE_MAX)
        removeAt(i);
}

void MutableSet::addObjectsFromArray(const Array* array)
{
    if (array)
        for (auto& o : *array)
            add(o);
}

void MutableSet::unionSet(const Set* other)
{
    if (other && other != this)
        for (auto& o : other->members())
            add(o);
}

void MutableSet::minusSet(const Set* other)
{
    if (!other)
        return;
    if (other == this) {
        removeAllObjects();
        return;
    }
    // The survivors are held here because clearing empties the very list being walked.
    std::vector<Ref<Object>> kept;
    for (auto& m : members())
        if (!other->containsObject(m.get()))
            kept.push_back(m);
    removeAllObjects();
    for (auto& m : kept)
        add(m);
}

void MutableSet::intersectSet(const Set* other)
{
    if (other == this)
        return;
    std::vector<Ref<Object>> kept;
    // Without another set nothing is kept, so intersecting with none empties this one.
    for (auto& m : members())
        if (other && other->containsObject(m.get()))
            kept.push_back(m);
    removeAllObjects();
    for (auto& m : kept)
        add(m);
}

void MutableSet::removeAllObjects()
{
    members_.clear();
    hashes_.clear();
    index_.clear();
    // count() subtracts removed_ from the vector's size, so a leftover 2 over an empty vector
    // would wrap to a huge count.
    removed_ = 0;
}

Ref<Object> MutableSet::copy() const { return immutableCopy(); }

} // namespace pf
