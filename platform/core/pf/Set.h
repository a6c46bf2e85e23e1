#pragma once
// Unordered collections of distinct objects. Members are kept in the order
// they were added (the set's member list), so walks are repeatable.

#include "pf/Object.h"
#include "pf/OrderedHashIndex.h"

#include <initializer_list>
#include <vector>

namespace pf {

class Array;
class MutableSet;

class Set : public Object {
public:
    struct MemberIsRemoved {
        bool operator()(const Ref<Object>& m) const { return !m; }
    };
    using Members = detail::LiveRange<Ref<Object>, MemberIsRemoved>;

    Set() = default;
    static Ref<Set> create() { return make<Set>(); }
    static Ref<Set> withObjects(std::initializer_list<Ref<Object>> objects);
    static Ref<Set> withArray(const Array* array);

    size_t count() const { return members_.size() - removed_; }
    bool isEmpty() const { return count() == 0; }
    // The member equal to the object, or none.
    Object* member(const Object* o) const;
    bool containsObject(const Object* o) const { return member(o) != nullptr; }
    Object* anyObject() const { return isEmpty() ? nullptr : begin()->get(); }
    // The members in the order they were added.
    Members members() const { return Members(members_, count()); }
    Members::iterator begin() const { return members().begin(); }
    Members::iterator end() const { return members().end(); }
    Ref<Array> allObjects() const;
    bool isSubsetOfSet(const Set* other) const;
    bool intersectsSet(const Set* other) const;
    Ref<MutableSet> mutableCopy() const;

    bool isEqual(const Object* other) const override;   // the same members
    size_t hash() const override;
    Ref<Object> copy() const override;
    const char* className() const override { return "Set"; }
    QString description() const override;

protected:
    Ref<Set> immutableCopy() const;
    size_t positionOf(const Object* o) const;
    void add(const Ref<Object>& o);
    void removeAt(size_t position);
    void copyMembersInto(Set& other) const;

    // Removed members stay as holes (none) until they outnumber the live
    // ones; see OrderedHashIndex.h.
    std::vector<Ref<Object>> members_;
    std::vector<size_t> hashes_;
    detail::OrderedHashIndex index_;
    size_t removed_ = 0;
};

class MutableSet : public Set {
public:
    static Ref<MutableSet> create() { return make<MutableSet>(); }

    void addObject(const Ref<Object>& o);   // std::invalid_argument for none
    void removeObject(const Object* o);
    void addObjectsFromArray(const Array* array);
    void unionSet(const Set* other);
    void minusSet(const Set* other);
    void intersectSet(const Set* other);
    void removeAllObjects();

    Ref<Object> copy() const override;   // an immutable Set
    const char* className() const override { return "MutableSet"; }
};

} // namespace pf
