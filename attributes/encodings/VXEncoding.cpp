/*
 * Keeps the user's default encoding for plain text in the standard user defaults, registering the
 * fallback value 1 before each read or write.
 */
#include "attributes/encodings/VXEncoding.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"


namespace {

// Registered before every read: the defaults belong to the user-defaults
// instance of the current configuration folder.
void registerEncodingDefault()
{
    pf::UserDefaults::standard()->registerDefaults(
        pf::Dictionary::withStringKeys({{VXDefaultEncodingForPlainTextOpeningKey, pf::Number::withInteger(1)}}).get());
}

} // namespace

VXEncoding* VXEncoding::defaultForPlainTextOpen()
{
    registerEncodingDefault();
    const int64_t stored = pf::UserDefaults::standard()->integerForKey(VXDefaultEncodingForPlainTextOpeningKey);
    // The stored number has 64 bits. Checking it before the cast keeps a large value from wrapping
    // onto a real encoding: 4294967297 would become 1.
    if (stored < INT32_MIN || stored > INT32_MAX)
        return nullptr;
    return encodingWithValue(static_cast<int32_t>(stored));
}

void VXEncoding::makeDefaultForPlainTextOpen() const
{
    registerEncodingDefault();
    pf::UserDefaults::standard()->setIntegerForKey(value(), VXDefaultEncodingForPlainTextOpeningKey);
}
