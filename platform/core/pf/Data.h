/*
 * Wraps a byte array as an object that can be compared, hashed and stored in containers; its
 * methods offer no way to change the bytes afterwards.
 */
#pragma once
// Boxed bytes.

#include "pf/Object.h"

#include <QByteArray>

namespace pf {

class Data : public Object {
public:
    explicit Data(QByteArray bytes) : bytes_(std::move(bytes)) {}
    static Ref<Data> make(const QByteArray& bytes) { return pf::make<Data>(bytes); }

    // Refers into this object, so it must not be used after the box is gone.
    const QByteArray& bytes() const { return bytes_; }
    qsizetype length() const { return bytes_.size(); }

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "Data"; }
    QString description() const override;

private:
    QByteArray bytes_;
};

inline Ref<Data> data(const QByteArray& bytes) { return Data::make(bytes); }
// The bytes of boxed data; empty for anything else.
QByteArray dataValue(const Object* o);

} // namespace pf
