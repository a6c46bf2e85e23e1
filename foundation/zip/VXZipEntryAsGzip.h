#pragma once
// A zip entry left deflated, held as a gzip member: the same raw deflate
// stream behind a gzip header, and the entry's CRC-32 and size as the
// trailer. A zipped package's main document is kept so ("main.xml.gz") and
// inflated as it is parsed, where expanding it into the temporary folder
// first wrote it out whole and read it back. The trailer is checked as the
// member inflates, so a damaged entry is found then.
//
// The header carries an extra field of our own that says where the member
// came from: a reader that finds such a member damaged reports a damaged
// zip archive rather than a damaged main document.

#include "foundation/zip/VXZipFunctions.h"

#include <QByteArray>

QByteArray VXGzipMemberOfZipEntry(const VXZipEntryLeftDeflated& entry);
bool VXIsGzipMemberOfZipEntry(const QByteArray& member);
