/*
 * Answers where a word may be hyphenated by walking compiled state tables read from a
 * property-list file. Opening a dictionary checks the required keys but keeps only the path, name
 * and minimums; the descriptive texts and the tables come from opening the file again on first
 * use. A lookup folds the word into a reused buffer, tries the exception tables and then the
 * patterns, and stops at the first exception table that holds the word. The points it returns lie
 * in a second reused buffer, so a caller has to read them before the next lookup.
 */
#include "typesetting/hyphenation/VXHyphenationDictionary.h"

#include "foundation/services/VXProcessSlot.h"

#include "foundation/logging/VXLog.h"
#include "foundation/plist/VXPropertyList.h"
#include "typesetting/hyphenation/VXHyphenationCaseFolding.h"

#include "pf/Data.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <atomic>

namespace {

// Constant initialization means the slot is ready before any static constructor runs, so a
// registration made that early is not wiped later.
constinit VXProcessSlot<const VXHyphenationDictionaryClass*> gHyphenationConcreteClass{"VXHyphenationDictionary"};

constexpr char16_t kHyphenationSoftHyphen = 0x00AD;
// Stands at both ends of the framed word, so a pattern that begins or ends with it matches only at
// a word's edge.
constexpr char16_t kHyphenationWordFrame = u'.';

pf::Ref<pf::Dictionary> readHyphenationDictionaryFile(const QString& path)
{
    auto root = VXPropertyListFromFile(path, nullptr);
    // The cast turns a null root, or a root of another type, into null, so callers have a single
    // test to make.
    return pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(root.get()));
}

const pf::Number* dictionaryNumberForKey(const pf::Dictionary* file, const QString& key)
{
    // A value of another type counts as a missing key. The number belongs to the file's
    // dictionary, so the caller keeps that alive while using it.
    return dynamic_cast<const pf::Number*>(file->objectForKey(key));
}

enum class HyphenationTableKind { Patterns, Exceptions };

// Reads one stored table and checks it; logs why a table is not used.
bool readHyphenationTable(const QByteArray& data, HyphenationTableKind kind, std::vector<VXUnicharStateNode>* nodes)
{
    // On every failure the nodes are cleared, because the lookups take an empty vector to mean
    // that there is no such table.
    const bool patterns = kind == HyphenationTableKind::Patterns;
    switch (VXReadStateTableData(data, nodes)) {
    case VXStateTableReadResult::Missing:
        VXLog_imp(1, patterns ? "VXHyphenationDictionary: Can't load patterns table"
                              : "VXHyphenationDictionary: damaged exceptions table");
        nodes->clear();
        return false;
    case VXStateTableReadResult::UnknownVersion:
        VXLog_imp(1, patterns ? "VXHyphenationDictionary: unknown version for pattern table"
                              : "VXHyphenationDictionary: unknown version for exceptions table");
        nodes->clear();
        return false;
    case VXStateTableReadResult::Read:
        break;
    }
    int perNode = patterns ? VXPatternValuesPerNode : VXExceptionPositionsPerNode;
    // Lookups later add an output index to the table's start without a bounds test, so a table has
    // to pass this check before it is kept.
    if (!VXStateTableIsSound(nodes->data(), nodes->size(), perNode)) {
        VXLog_imp(1, patterns ? "VXHyphenationDictionary: damaged pattern table"
                              : "VXHyphenationDictionary: damaged exceptions table");
        nodes->clear();
        return false;
    }
    return true;
}

} // namespace

void VXHyphenationDictionary::setConcreteSubclass(const VXHyphenationDictionaryClass* concreteClass)
{
    // Just the pointer is kept, so the structure has to outlive its registration.
    gHyphenationConcreteClass = concreteClass;
}

const VXHyphenationDictionaryClass* VXHyphenationDictionary::concreteSubclass() { return gHyphenationConcreteClass; }

pf::Ref<VXHyphenationDictionary> VXHyphenationDictionary::initWithPath(const QString& path)
{
    // A concrete class must build its object itself here; calling this function again from its own
    // initWithPath would recurse without end.
    if (const VXHyphenationDictionaryClass* concrete = gHyphenationConcreteClass)
        return concrete->initWithPath(path);
    auto dictionary = pf::make<VXHyphenationDictionary>();
    if (!dictionary->initializeWithPath(path))
        return nullptr;
    return dictionary;
}

pf::Ref<VXHyphenationDictionary> VXHyphenationDictionary::hyphenationDictionaryWithName(const QString& name)
{
    const VXHyphenationDictionaryClass* concrete = gHyphenationConcreteClass;
    return concrete ? concrete->hyphenationDictionaryWithName(name) : nullptr;
}

bool VXHyphenationDictionary::initializeWithPath(const QString& path)
{
    auto file = readHyphenationDictionaryFile(path);
    if (!file)
        return false;
    // These texts are only checked here and not stored; loadMetadata reads them again when one is
    // asked for.
    for (const QString& key : {VXHyphenationTitleKey, VXHyphenationVersionKey, VXHyphenationDescriptionKey,
                               VXHyphenationCreditKey}) {
        if (!pf::isString(file->objectForKey(key)))
            return false;
    }
    // Only the type is tested. A damaged pattern table still lets the dictionary open and shows up
    // in loadTables.
    if (!dynamic_cast<const pf::Data*>(file->objectForKey(VXHyphenationPatternsKey)))
        return false;
    const pf::Number* wordLength = dictionaryNumberForKey(file.get(), VXHyphenationWordLengthMinimumKey);
    const pf::Number* before = dictionaryNumberForKey(file.get(), VXHyphenationPreHyphenMinimumKey);
    const pf::Number* after = dictionaryNumberForKey(file.get(), VXHyphenationPostHyphenMinimumKey);
    if (!wordLength || !before || !after)
        return false;

    // Nothing is stored until every required key has passed, so a failed call leaves the members
    // at their defaults.
    path_ = path;
    name_ = pf::stringValue(file->objectForKey(VXHyphenationTitleKey));
    minimumWordLength_ = wordLength->longLongValue();
    minimumBeforeHyphen_ = before->longLongValue();
    minimumAfterHyphen_ = after->longLongValue();
    // The paragraph-end minimums are optional: without a number under the key, the default of 100
    // stays.
    if (const pf::Number* n = dictionaryNumberForKey(file.get(), VXHyphenationParEndPreHyphenMinimumKey))
        minimumBeforeHyphenAtParagraphEnd_ = n->longLongValue();
    if (const pf::Number* n = dictionaryNumberForKey(file.get(), VXHyphenationParEndPostHyphenMinimumKey))
        minimumAfterHyphenAtParagraphEnd_ = n->longLongValue();
    needToCheckUserDictionary_ = true;
    return true;
}

void VXHyphenationDictionary::loadMetadata()
{
    if (loadedMetadata_)
        return;
    // Set before reading, so a file that has since disappeared is tried once and the texts then
    // stay empty.
    loadedMetadata_ = true;
    if (auto file = readHyphenationDictionaryFile(path_)) {
        version_ = pf::stringValue(file->objectForKey(VXHyphenationVersionKey));
        description_ = pf::stringValue(file->objectForKey(VXHyphenationDescriptionKey));
        credit_ = pf::stringValue(file->objectForKey(VXHyphenationCreditKey));
    }
}

QString VXHyphenationDictionary::version()
{
    loadMetadata();
    return version_;
}

QString VXHyphenationDictionary::dictionaryDescription()
{
    loadMetadata();
    return description_;
}

QString VXHyphenationDictionary::credit()
{
    loadMetadata();
    return credit_;
}

void VXHyphenationDictionary::loadTables()
{
    if (loadedTables_)
        return;
    // As with the metadata, one attempt is made; after a failure the tables stay empty and words
    // get no points from them.
    loadedTables_ = true;
    auto file = readHyphenationDictionaryFile(path_);
    const pf::Object* patterns = file ? file->objectForKey(VXHyphenationPatternsKey) : nullptr;
    // The root index is built only from a table that passed its checks.
    if (readHyphenationTable(pf::dataValue(patterns), HyphenationTableKind::Patterns, &patternTable_))
        patternRootIndex_ = VXStateTableRootIndex(patternTable_.data());
    if (const pf::Object* exceptions = file ? file->objectForKey(VXHyphenationExceptionsKey) : nullptr)
        readHyphenationTable(pf::dataValue(exceptions), HyphenationTableKind::Exceptions, &exceptionsTable_);
}

void VXHyphenationDictionary::loadUserDictionary()
{
    setUserDictionary(nullptr);
    // The lookup does not clear this flag itself. An override has to clear it as well, or the
    // user's table is loaded again for every word.
    needToCheckUserDictionary_ = false;
}

void VXHyphenationDictionary::setUserDictionary(const pf::Ref<VXUnicharStateTable>& table)
{
    // This reference keeps the nodes alive for the borrowed pointer below, so the two are set
    // together. An empty table gives a null pointer, which lookups treat as no match.
    userDictionary_ = table;
    userExceptionsTable_ = table && table->stateTableSize() > 0 ? table->stateTable() : nullptr;
}

char16_t* VXHyphenationDictionary::wordBufferWithSize(size_t size)
{
    if (cache_wordBuffer_.size() < size)
        cache_wordBuffer_.resize(size);
    return cache_wordBuffer_.data();
}

uint8_t* VXHyphenationDictionary::breakpointsBufferWithSize(size_t size)
{
    if (cache_breakpoints_.size() < size)
        cache_breakpoints_.resize(size);
    // Only the requested part is cleared; beyond it, values of an earlier, longer word may remain.
    std::fill_n(cache_breakpoints_.begin(), size, uint8_t(0));
    return cache_breakpoints_.data();
}

bool VXHyphenationDictionary::lookupExceptionsWithWordWordLengthTableResult(const char16_t* word, size_t wordLength,
                                                                          const VXUnicharStateNode* table,
                                                                          const uint8_t** result)
{
    uint32_t output = 0;
    if (!table || !VXStateTableFindWord(table, word, wordLength, stateStack_, &output))
        return false;
    // The output index leads to a node whose character field holds the number of positions, not a
    // letter.
    const VXUnicharStateNode* node = table + output;
    // A word listed without positions is still a match: returning true with no points keeps the
    // later tables from hyphenating it.
    if (node->character == 0) {
        *result = nullptr;
        return true;
    }
    uint8_t* points = breakpointsBufferWithSize(wordLength + 3);
    for (uint32_t i = 0; i < node->character; ++i) {
        uint32_t at = VXStateOutputExceptionPosition(node, i);
        // Positions beyond the word are dropped. For "table" the buffer has 8 entries and
        // positions up to 6 are accepted; "ta-ble" sets entry 2.
        if (at <= wordLength + 1)
            points[at] = 1;
    }
    *result = points;
    return true;
}

const uint8_t* VXHyphenationDictionary::hyphenationPointsForWordString(pf::Range word, const QString& string)
{
    loadTables();
    if (needToCheckUserDictionary_)
        loadUserDictionary();
    // The length is compared with what remains after the location, since adding location and
    // length could overflow.
    if (word.location > static_cast<uint64_t>(string.size()) ||
        word.length > static_cast<uint64_t>(string.size()) - word.location)
        return nullptr;

    const size_t length = word.length;
    // Framed as ".word." for the patterns; the exceptions read the letters alone.
    char16_t* framed = wordBufferWithSize(length + 3);
    // The letters start one unit in, leaving room for the leading frame; the three extra units are
    // the two frames and the final zero.
    char16_t* letters = framed + 1;
    const char16_t* source = reinterpret_cast<const char16_t*>(string.constData()) + word.location;
    for (size_t i = 0; i < length; ++i) {
        // A word that already carries a soft hyphen gets no points at all, not even from the
        // user's exceptions.
        if (source[i] == kHyphenationSoftHyphen)
            return nullptr;
        letters[i] = VXHyphenationFoldedUnit(source[i]);
    }
    letters[length] = 0;

    const uint8_t* result = nullptr;
    // Exceptions have to be tried before patternPoints, which overwrites the zero that ends the
    // letters with the closing frame.
    if (lookupExceptionsWithWordWordLengthTableResult(letters, length, userExceptionsTable_, &result))
        return result;
    if (!exceptionsTable_.empty() &&
        lookupExceptionsWithWordWordLengthTableResult(letters, length, exceptionsTable_.data(), &result))
        return result;
    return patternPoints(framed, length);
}

const uint8_t* VXHyphenationDictionary::patternPoints(char16_t* framed, size_t length)
{
    if (patternTable_.empty())
        return nullptr;
    framed[0] = kHyphenationWordFrame;
    framed[length + 1] = kHyphenationWordFrame;
    framed[length + 2] = 0;

    const size_t valueCount = length + 3;
    uint8_t* values = breakpointsBufferWithSize(valueCount);
    VXStateTableLayPatternValues(patternTable_.data(), framed, length, stateStack_, values,
                                 patternRootIndex_.empty() ? nullptr : patternRootIndex_.data());
    // An odd value permits a break and an even one forbids it. The values count from the leading
    // frame, so the result starts one entry later: for ".table." a break after "ta" is values[3],
    // which the caller reads as entry 2.
    bool anyOdd = std::any_of(values, values + valueCount, [](uint8_t v) { return (v & 1) != 0; });
    return anyOdd ? values + 1 : nullptr;
}
