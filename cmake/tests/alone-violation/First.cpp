// Includes what it uses: compiles on its own.
#include "Thing.h"

int firstSize() { return Thing{}.size; }
