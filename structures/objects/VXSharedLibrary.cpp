/*
 * Opens a library with dlopen and fills in the caller's function addresses by name, stopping at
 * the first one missing. Each failure writes to error, which must therefore point to a string.
 */
#include "structures/objects/VXSharedLibrary.h"

#include <dlfcn.h>

bool VXLoadSharedLibraryFunctions(const char* name, std::initializer_list<std::pair<const char*, void**>> functions,
                                  QString* error)
{
    // Local: its symbols serve only the functions looked up here.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        *error = QStringLiteral("%1 could not be loaded (%2)")
                     .arg(QString::fromUtf8(name), QString::fromLocal8Bit(reason ? reason : "no reason given"));
        return false;
    }
    // When a later name is missing, the earlier pairs already hold addresses; only a true result
    // means that the set is complete.
    for (const auto& [function, address] : functions) {
        *address = dlsym(handle, function);
        if (!*address) {
            *error = QStringLiteral("%1 lacks %2").arg(QString::fromUtf8(name), QString::fromUtf8(function));
            return false;
        }
    }
    return true;
}
