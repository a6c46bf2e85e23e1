/*
 * Passes the bytes, path and error slot straight to the whole-file writer and returns its result.
 */
#include "plain-formats/writing/VXExportFileWriting.h"

#include "pf/WholeFileWriter.h"

bool VXWriteExportedData(const QByteArray& data, const QString& path, pf::Ref<pf::Error>* outError)
{
    return pf::WholeFileWriter::writeWhole(path, data, outError);
}
