#pragma once
// The bytes of a part without its document type declaration. Parts are
// read without one, yet some writers put one before the root element, with
// an internal subset at times; the parser stops at such a subset. The
// declaration is taken out with the white space after it, and nothing it
// declares is used: an entity it defines stays unknown.

#include <QByteArray>

QByteArray VXDXIDataWithoutDoctype(const QByteArray& data);
