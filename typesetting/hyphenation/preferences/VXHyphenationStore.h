#pragma once
// Where the hyphenation manager keeps its files. The application installs
// the user's library (with its lock, folder watch, shared folder and the
// factory installation); without one the manager reads the library's folder
// directly and then the program's factory folder, as the preview programs
// do.

#include "typesetting/hyphenation/VXHyphenationDictionary.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"

#include <vector>

class VXHyphenationStore {
public:
    virtual ~VXHyphenationStore() = default;
    // Every dictionary file of the store, read with
    // VXHyphenationDictionary::initWithPath; files that do not read are
    // logged and left out. In any order: the manager sorts them.
    virtual std::vector<pf::Ref<VXHyphenationDictionary>> readDictionaries() = 0;
    // The user dictionary's file as a property-list dictionary; none when
    // there is no file or it does not read as one.
    virtual pf::Ref<pf::Dictionary> readUserDictionaryFile() = 0;
    // Puts the file in place whole.
    [[nodiscard]] virtual bool writeUserDictionaryFile(const pf::Dictionary* file, pf::Ref<pf::Error>* outError) = 0;
};
