#pragma once
// The numbers an autotitle received: component k is the number of its
// ancestor at stream level k, the last one its own. A path is shared by
// reference between the map entry that owns it and every rendering made
// from it; it is freed when the last holder releases it.

#include <QString>

#include <cstdint>
#include <vector>

struct VXAutotitleStatesPath {
    uint64_t retainCount = 1;
    uint64_t componentCount = 0;
    std::vector<int64_t> components;
};

// A new path with count 1 and n zero components.
VXAutotitleStatesPath* asp_init_with_component_count(uint64_t n);
// A null path is allowed and answered as it is.
VXAutotitleStatesPath* asp_retain(VXAutotitleStatesPath* path);
// Null is ignored; frees the path when the last holder lets go. Releasing a
// path nobody holds raises an internal inconsistency.
void asp_release(VXAutotitleStatesPath* path);
// An index at or past the count raises an internal inconsistency (the
// getter answers 0 if the raise is caught); a null path is ignored.
void asp_set_component_at_index(VXAutotitleStatesPath* path, int64_t value, uint64_t index);
int64_t asp_component_at_index(const VXAutotitleStatesPath* path, uint64_t index);
uint64_t asp_component_count(const VXAutotitleStatesPath* path);
// 0 for null or empty.
int64_t asp_last_component(const VXAutotitleStatesPath* path);
// The same record (two nulls included), or equal counts and components.
bool asp_compare(const VXAutotitleStatesPath* a, const VXAutotitleStatesPath* b);
// "1,2," for the path (1, 2); empty for null.
QString asp_description(const VXAutotitleStatesPath* path);

// Holds one reference to a path for a scope: paths cross exceptions
// (rendering can raise), so the holders that live on the stack use this.
class VXStatesPathHolder {
public:
    // Takes over the reference the caller had.
    explicit VXStatesPathHolder(VXAutotitleStatesPath* path = nullptr) : path_(path) {}
    VXStatesPathHolder(const VXStatesPathHolder&) = delete;
    VXStatesPathHolder& operator=(const VXStatesPathHolder&) = delete;
    ~VXStatesPathHolder() { asp_release(path_); }
    VXAutotitleStatesPath* get() const { return path_; }

private:
    VXAutotitleStatesPath* path_;
};
