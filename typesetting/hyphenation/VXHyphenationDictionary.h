#pragma once
// One language's hyphenation dictionary: a property-list file with a compiled
// pattern table, optionally a compiled exception table, and the shortest
// fragments that may be hyphenated. It answers where a word may be
// hyphenated: by the user's exceptions first, then its own exceptions, then
// its patterns.
//
// The class is abstract in the sense of a class cluster: the program
// registers a concrete class (the dictionary manager's), which finds
// dictionaries by name and hands each its user exceptions. Made without one,
// a dictionary has no user exceptions.
//
// One dictionary serves one caller at a time: the word and value buffers are
// its own and reused by every call.

#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXHyphenationDictionary;

// The keys of a dictionary file.
inline const QString VXHyphenationTitleKey = QStringLiteral("HLTitle");
inline const QString VXHyphenationVersionKey = QStringLiteral("HLVersion");
inline const QString VXHyphenationDescriptionKey = QStringLiteral("HLDescription");
inline const QString VXHyphenationCreditKey = QStringLiteral("HLCredit");
inline const QString VXHyphenationPatternsKey = QStringLiteral("HLPatterns");
inline const QString VXHyphenationExceptionsKey = QStringLiteral("HLExceptions");
inline const QString VXHyphenationWordLengthMinimumKey = QStringLiteral("HLWordLengthMinimum");
inline const QString VXHyphenationPreHyphenMinimumKey = QStringLiteral("HLPreHyphenMinimum");
inline const QString VXHyphenationPostHyphenMinimumKey = QStringLiteral("HLPostHyphenMinimum");
inline const QString VXHyphenationParEndPreHyphenMinimumKey = QStringLiteral("HLParEndPreHyphenMinimum");
inline const QString VXHyphenationParEndPostHyphenMinimumKey = QStringLiteral("HLParEndPostHyphenMinimum");

// The registered concrete class.
struct VXHyphenationDictionaryClass {
    // A dictionary of the concrete class read from a file, or none.
    pf::Ref<VXHyphenationDictionary> (*initWithPath)(const QString& path);
    // The dictionary of that name, or none.
    pf::Ref<VXHyphenationDictionary> (*hyphenationDictionaryWithName)(const QString& name);
};

class VXHyphenationDictionary : public pf::Object {
public:
    static void setConcreteSubclass(const VXHyphenationDictionaryClass* concreteClass);
    static const VXHyphenationDictionaryClass* concreteSubclass();
    // Reads the file with the registered class, or this one without a
    // registration. None unless the file exists and holds every required key.
    static pf::Ref<VXHyphenationDictionary> initWithPath(const QString& path);
    // None while no class is registered.
    static pf::Ref<VXHyphenationDictionary> hyphenationDictionaryWithName(const QString& name);

    const QString& path() const { return path_; }
    const QString& name() const { return name_; }
    // Read from the file on first use.
    QString version();
    QString dictionaryDescription();
    QString credit();

    int64_t minimumWordLength() const { return minimumWordLength_; }
    int64_t minimumBeforeHyphen() const { return minimumBeforeHyphen_; }
    int64_t minimumAfterHyphen() const { return minimumAfterHyphen_; }
    int64_t minimumBeforeHyphenAtParagraphEnd() const { return minimumBeforeHyphenAtParagraphEnd_; }
    int64_t minimumAfterHyphenAtParagraphEnd() const { return minimumAfterHyphenAtParagraphEnd_; }

    bool loadedTables() const { return loadedTables_; }
    void loadTables();
    bool needToCheckUserDictionary() const { return needToCheckUserDictionary_; }
    // The user's exceptions changed: take them again before the next word.
    void userDictionaryChanged() { needToCheckUserDictionary_ = true; }
    // Installs the user's table; the concrete class knows where it is. Here
    // there is none.
    virtual void loadUserDictionary();
    VXUnicharStateTable* userDictionary() const { return userDictionary_.get(); }

    // One byte per letter position of the word (the range of `string`):
    // entry k is odd when a hyphen may follow the first k letters; entries
    // run to k = length + 1. Owned by the dictionary and valid until its next
    // call. None when the word may not be hyphenated.
    const uint8_t* hyphenationPointsForWordString(pf::Range word, const QString& string);
    // True when the table holds exactly this word (zero-terminated letters).
    // The result is then as above with 1 at every listed position, or none
    // for a word listed without positions.
    bool lookupExceptionsWithWordWordLengthTableResult(const char16_t* word, size_t wordLength,
                                                       const VXUnicharStateNode* table, const uint8_t** result);

    // Reusable buffers that only grow; the breakpoints come zero-filled.
    char16_t* wordBufferWithSize(size_t size);
    uint8_t* breakpointsBufferWithSize(size_t size);

    const char* className() const override { return "VXHyphenationDictionary"; }

    // Use initWithPath; public only for pf::make.
    VXHyphenationDictionary() = default;

protected:
    // Reads the name and the minimums; false when the file is missing or
    // lacks a required key.
    bool initializeWithPath(const QString& path);
    // The user's table (none for no exceptions) and its nodes.
    void setUserDictionary(const pf::Ref<VXUnicharStateTable>& table);
    void setNeedToCheckUserDictionary(bool need) { needToCheckUserDictionary_ = need; }

private:
    void loadMetadata();
    // The word's letters stand in the word buffer from its second unit on.
    const uint8_t* patternPoints(char16_t* framed, size_t length);

    QString path_;
    QString name_;
    QString version_;
    QString description_;
    QString credit_;
    bool loadedMetadata_ = false;
    bool loadedTables_ = false;
    bool needToCheckUserDictionary_ = true;

    pf::Ref<VXUnicharStateTable> userDictionary_;
    const VXUnicharStateNode* userExceptionsTable_ = nullptr;   // the user table's nodes, borrowed
    std::vector<VXUnicharStateNode> exceptionsTable_;
    std::vector<VXUnicharStateNode> patternTable_;
    std::vector<uint32_t> patternRootIndex_;   // the root's cases by letter, for speed
    VXHyphenationStateStackEntry stateStack_[VXHyphenationStateStackSize] = {};

    int64_t minimumWordLength_ = 0;
    int64_t minimumBeforeHyphen_ = 0;
    int64_t minimumAfterHyphen_ = 0;
    int64_t minimumBeforeHyphenAtParagraphEnd_ = 100;
    int64_t minimumAfterHyphenAtParagraphEnd_ = 100;

    std::vector<char16_t> cache_wordBuffer_;
    std::vector<uint8_t> cache_breakpoints_;
};
