#pragma once
// What the decoders of older archives share: class versions, objects of an
// expected class, strings and the platform colours those archives stored.
//
// A decoder reads straight on; a value of another class than the one it
// reads fails the whole read through the decoder (a clear error, never a
// half-made object). A missing value (nil, or a key a keyed archive lacks)
// takes the value the class gives a missing one.

#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXPlatformColor.h"

#include "pf/ArchiveDecoder.h"
#include "pf/ArchivedObjects.h"
#include "pf/Null.h"
#include "pf/String.h"

#include <QString>

// The version the archive stored for the class. Keyed archives store none:
// they were written by the class as it is, so its current version stands.
int64_t VXArchivedClassVersion(VXSequentialArchiveReader& coder, const char* className, int64_t currentVersion);

// Fails the read: the value of `what` is an object of the wrong class.
[[noreturn]] void VXFailArchivedValueOfWrongClass(VXSequentialArchiveReader& coder, const char* what, const pf::Object* found);

// The next object, which must be of class T, or none when the archive holds
// nil (or the null object, where `nullIsNone`).
template <class T>
pf::Ref<T> VXDecodeObjectOfClass(VXSequentialArchiveReader& coder, const char* what, bool nullIsNone = false)
{
    pf::Ref<pf::Object> object = coder.decodeObject();
    if (!object || (nullIsNone && pf::isNull(object.get())))
        return nullptr;
    auto typed = pf::dynamicCast<T>(object);
    if (!typed)
        VXFailArchivedValueOfWrongClass(coder, what, object.get());
    return typed;
}

// The next object as T, or `fallback` when the archive holds none.
template <class T>
pf::Ref<T> VXDecodeObjectOfClassOr(VXSequentialArchiveReader& coder, const char* what, const pf::Ref<T>& fallback)
{
    pf::Ref<T> decoded = VXDecodeObjectOfClass<T>(coder, what);
    return decoded ? decoded : fallback;
}

// The next object as a string; none and the null object give an empty string.
QString VXDecodeStringObject(VXSequentialArchiveReader& coder, const char* what);

// A colour stored as a platform colour, converted to a document colour
// (colorWithPlatformColor: a colour that has no components becomes gray);
// `fallback` when the archive holds none.
pf::Ref<VXColor> VXDecodePlatformColor(VXSequentialArchiveReader& coder, const char* what, VXColor* fallback);

// The platform colour an archived colour stands for: calibrated RGB and white
// in the generic spaces, device RGB in sRGB, device white in gray gamma 2.2,
// CMYK in generic CMYK; a named colour by the colour it stood for when it was
// written (without one it has no components).
pf::Ref<VXPlatformColor> VXPlatformColorWithArchivedColor(const pf::ArchivedColor* color);

// The reading of the archives' colour class ("NSColor") for the attribute
// values: a platform colour, which is stored as a document colour when written.
pf::Ref<pf::Object> VXDecodeArchivedPlatformColor(VXSequentialArchiveReader& coder);
