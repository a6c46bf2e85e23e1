#pragma once
// What a document model saves, as one byte string: every file of its
// package under its path, in order. Two saves compare equal byte for byte
// exactly when the documents saved the same thing. The panes' selections
// are left out: they follow the editors, not the document.

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/format/VXTarsinXMLArchiver.h"

#include "pf/FileWrapper.h"

#include <QByteArray>
#include <QString>

#include <functional>

inline QByteArray documentPackageBytes(VXTarsinDocumentModel* model)
{
    pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
    document->removeObjectForKey(kDocumentAspectSelectionsKey);
    pf::Ref<pf::FileWrapper> package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document.get());
    QByteArray bytes;
    std::function<void(const pf::FileWrapper*, const QString&)> collect = [&](const pf::FileWrapper* wrapper,
                                                                             const QString& path) {
        if (wrapper->isRegularFile()) {
            bytes += path.toUtf8() + '\n' + wrapper->regularFileContents() + '\n';
            return;
        }
        for (const auto& [name, child] : wrapper->fileWrappers())
            collect(child.get(), path + QLatin1Char('/') + name);
    };
    if (package)
        collect(package.get(), QString());
    return bytes;
}
