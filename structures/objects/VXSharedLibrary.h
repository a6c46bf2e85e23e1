#pragma once
// Shared libraries opened by the program only when something first needs
// them, so that a process that never does neither maps them nor the
// libraries they bring (Ghostscript and poppler bring dozens, which a cold
// start of the thumbnailer would otherwise read from disk).

#include <QString>

#include <initializer_list>
#include <utility>

// Opens the library `name` (its file name as the loader finds it, the
// soname) and finds each function named, storing it where its pair points.
// False, with what went wrong in `error`, when the library or one of the
// functions is missing. The library stays open for the life of the
// process; a caller loads once and keeps what it found.
bool VXLoadSharedLibraryFunctions(const char* name, std::initializer_list<std::pair<const char*, void**>> functions,
                                  QString* error);

// The address found for a function, as the type its header gives it.
template <typename Function>
Function VXSharedLibraryFunction(void* found)
{
    return reinterpret_cast<Function>(found);
}
