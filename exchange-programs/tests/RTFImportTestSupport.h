#pragma once
// Reading RTF in the import tests: the builder's text, and a plain reading
// of it as the office suite writes plain text (table cells and notes'
// numbers in place, links as their text).

#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace rtftest {

// A parsed builder; the test fails (and none is answered) when it raises.
std::unique_ptr<VXRTFIDocumentBuilder> builtRTF(const QByteArray& rtf);

// The reason of the exception the import raises; empty when it reads.
QString importFailure(const QByteArray& rtf);

// The text's paragraphs, each with runs of white space made one space and
// trimmed, empty ones left out; table cells are paragraphs of their own,
// links their shown text, notes their number in their stream, pictures
// nothing.
QStringList plainParagraphs(const pf::AttributedString* text);

QByteArray fixture(const QString& name);

} // namespace rtftest
