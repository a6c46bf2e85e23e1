// Uses Thing without including Thing.h: compiles only in a batch after
// First.cpp, which the check must refuse.
int usesSize() { return Thing{}.size; }
