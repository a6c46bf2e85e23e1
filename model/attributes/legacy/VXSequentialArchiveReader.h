#pragma once
// Older binary documents stored attribute values in a sequential archive:
// each class read its values in a fixed order chosen by the class version
// stored under its name, an enumerated value being one 32-bit integer. The
// reader of that format comes with the reader of older binary documents; it
// implements this interface, and each value class then gains its decoder,
//
//     static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& reader);
//
// reading through it in the class's own order. Nothing writes the format.

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXSequentialArchiveReader {
public:
    virtual ~VXSequentialArchiveReader() = default;
    // The version the archive stored for the class, or 0.
    virtual int32_t versionForClassName(const QString& className) = 0;
    // Each answers false when the archive holds no value of that kind next.
    virtual bool decodeInt32(int32_t* value) = 0;           // "i"
    virtual bool decodeUInt32(uint32_t* value) = 0;         // "I"
    virtual bool decodeUInt16(uint16_t* value) = 0;         // "S"
    virtual bool decodeChar(int8_t* value) = 0;             // "c"
    virtual bool decodeFloat(float* value) = 0;             // "f"
    // The next object (values, colours, arrays), or none.
    virtual pf::Ref<pf::Object> decodeObject() = 0;
};
