#pragma once
// Round trips of objects through a real document package: the object is the
// value of "v" in the root dictionary of an archive written by the document
// format's archiver (with its "Images" folder), the package is written to
// disk and read back, and the value read with the builder under test.

#include "attributes/xml/VXDocumentFormat.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct ObjectsPackageRoundTrip {
    pf::Ref<pf::FileWrapper> package;   // as written
    pf::Ref<pf::FileWrapper> reread;    // as read back from disk
    pf::Ref<pf::Object> value;          // the value read
    pf::Ref<pf::Error> error;

    QByteArray mainXML() const
    {
        auto it = package->fileWrappers().find(QStringLiteral("main.xml"));
        return it == package->fileWrappers().end() ? QByteArray() : it->second->regularFileContents();
    }
    // The files of a side folder: name -> bytes.
    std::map<QString, QByteArray> folder(const QString& name) const
    {
        std::map<QString, QByteArray> files;
        auto it = package->fileWrappers().find(name);
        if (it != package->fileWrappers().end())
            for (const auto& [file, wrapper] : it->second->fileWrappers())
                files[file] = wrapper->regularFileContents();
        return files;
    }
};

inline pf::Ref<pf::Object> objectsReadPackage(const pf::FileWrapper* package, const VXXMLBuilderMap& builders,
                                              pf::Ref<pf::Error>* error)
{
    int64_t delta = 0;
    auto root = pf::dynamicCast<pf::Dictionary>(VXDocumentFormat::shared().unarchivedRootObject(
        package, VXXMLDictionaryBuilder::builderWithElementBuilders(builders), nullptr, &delta, false, error));
    return root;
}

inline ObjectsPackageRoundTrip objectsRoundTrip(const pf::Object* value, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    ObjectsPackageRoundTrip trip;
    auto root = pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(const_cast<pf::Object*>(value))}});
    trip.package = VXDocumentFormatArchivedFileWrapper(root.get());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roundtrip.tarsin"));
    if (!trip.package->writeToPath(path, &trip.error))
        return trip;
    trip.reread = pf::FileWrapper::readFromPath(path, &trip.error);
    if (!trip.reread)
        return trip;
    auto read = pf::dynamicCast<pf::Dictionary>(objectsReadPackage(trip.reread.get(), {{"v", builder}}, &trip.error));
    trip.value = read ? pf::Ref<pf::Object>(read->objectForKey("v")) : nullptr;
    return trip;
}

// The main.xml a package of the value would hold.
inline QByteArray objectsMainXML(const pf::Object* value)
{
    auto root = pf::Dictionary::withStringKeys({{"v", pf::Ref<pf::Object>(const_cast<pf::Object*>(value))}});
    auto package = VXDocumentFormatArchivedFileWrapper(root.get());
    auto it = package->fileWrappers().find(QStringLiteral("main.xml"));
    return it == package->fileWrappers().end() ? QByteArray() : it->second->regularFileContents();
}

// A hand-written package: main.xml with the given root content (and pooled
// objects), and the given side files.
inline pf::Ref<pf::FileWrapper> objectsPackageWithXML(const QString& rootContent, const QString& pooled = QString(),
                                                      const std::map<QString, std::map<QString, QByteArray>>& folders = {})
{
    const QString xml = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' "
                                       "compatibility-version='18'><pooled-objects>%1</pooled-objects><root>%2</root></archive>")
                            .arg(pooled, rootContent);
    std::map<QString, pf::Ref<pf::FileWrapper>> children{
        {QStringLiteral("main.xml"), pf::FileWrapper::regularFileWithContents(xml.toUtf8())}};
    for (const auto& [folder, files] : folders) {
        std::map<QString, pf::Ref<pf::FileWrapper>> entries;
        for (const auto& [name, bytes] : files)
            entries[name] = pf::FileWrapper::regularFileWithContents(bytes);
        children[folder] = pf::FileWrapper::directoryWithFileWrappers(entries);
    }
    return pf::FileWrapper::directoryWithFileWrappers(children);
}

inline pf::Ref<pf::Object> objectsReadXML(const QString& rootContent, const pf::Ref<VXXMLObjectBuilding>& builder,
                                          const QString& pooled = QString(),
                                          const std::map<QString, std::map<QString, QByteArray>>& folders = {},
                                          pf::Ref<pf::Error>* error = nullptr)
{
    auto package = objectsPackageWithXML(rootContent, pooled, folders);
    auto read = pf::dynamicCast<pf::Dictionary>(objectsReadPackage(package.get(), {{"v", builder}}, error));
    return read ? pf::Ref<pf::Object>(read->objectForKey("v")) : nullptr;
}

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/MutableAttributedString.h"

// A text part of paragraphs (separated by "\r") in the default styles,
// ending in the end-of-text character.
inline pf::Ref<pf::MutableAttributedString> objectsParagraphText(const QString& paragraphs)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    return pf::MutableAttributedString::create(paragraphs + eotString(), attributes);
}

// Writes the value again as read and compares main.xml byte for byte.
inline void objectsExpectResavedIdentically(const ObjectsPackageRoundTrip& trip)
{
    ASSERT_TRUE(trip.value);
    EXPECT_EQ(objectsMainXML(trip.value.get()), trip.mainXML());
}
