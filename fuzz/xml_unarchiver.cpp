// Reads arbitrary bytes as the main document of an archive package (or, when
// they start like gzip data, as its compressed form) with a reader that
// knows pooled types on three levels, arrays, dictionaries, data and side
// files. Every run must give a document or an error, never both or neither.

#include "foundation/testing/XmlArchiveFixtures.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool gzipped = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    std::map<QString, pf::Ref<pf::FileWrapper>> children;
    children[gzipped ? "main.xml.gz" : "main.xml"] = pf::FileWrapper::regularFileWithContents(bytes);
    children["Images"] = pf::FileWrapper::directoryWithFileWrappers(
        {{"IMG-0.png", pf::FileWrapper::regularFileWithContents("png")}});
    children["Bibliography"] = pf::FileWrapper::directoryWithFileWrappers(
        {{"refs.bib", pf::FileWrapper::regularFileWithContents("@book{}")}});
    auto package = pf::FileWrapper::directoryWithFileWrappers(children);

    pf::Ref<pf::Error> error;
    auto document = xmlfixtures::readDocument(package.get(), &error);
    if (bool(document) == bool(error))
        std::abort();
    return 0;
}
