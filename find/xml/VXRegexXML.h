#pragma once
// An expression as an XML document of its own (a saved expression, the
// editor's pasteboard): written through the archive writer, read back from
// the first "regex" element of the document.

#include "find/expressions/VXRegexGroup.h"

#include "pf/Error.h"

#include <QByteArray>

QByteArray VXRegexXMLDataWithRegex(const VXRegex* regex);
// The expression, or none with the reason in `outError` (malformed XML, no
// expression, or an expression the reader refuses).
pf::Ref<VXRegexGroup> VXRegexWithXMLData(const QByteArray& data, pf::Ref<pf::Error>* outError);
