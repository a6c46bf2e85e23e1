#pragma once
// Helpers of the document tests: fonts that resolve (the built-in styles
// hold them), and archives written and read with the document format's
// archiver and reader, as packages or as main.xml text.

#include "attributes/testing/TestCharacterFont.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <QString>

#include <gtest/gtest.h>

class DocumentTest : public ::testing::Test {
protected:
    TestFontRegistration fonts_;
};

// A package of the root dictionary, each value under its key.
inline pf::Ref<pf::FileWrapper> documentPackage(const pf::Dictionary* root)
{
    return VXTarsinXMLArchiver::archivedFileWrapperWithRootObject(root);
}

inline QString documentMainXML(const pf::FileWrapper* package)
{
    auto it = package->fileWrappers().find(QStringLiteral("main.xml"));
    return it == package->fileWrappers().end() ? QString() : QString::fromUtf8(it->second->regularFileContents());
}

// Reads a package with the builders of the root's elements.
inline pf::Ref<pf::Dictionary> documentRead(const pf::FileWrapper* package, const VXXMLBuilderMap& builders,
                                            pf::Ref<pf::Error>* error = nullptr)
{
    int64_t delta = 0;
    return pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            VXTarsinXMLUnarchiver>(package, VXXMLDictionaryBuilder::builderWithElementBuilders(builders), nullptr, &delta,
                                   false, error));
}

// Reads main.xml text (hand-written or written here) the same way.
inline pf::Ref<pf::Dictionary> documentReadXML(const QString& xml, const VXXMLBuilderMap& builders,
                                               pf::Ref<pf::Error>* error = nullptr)
{
    return documentRead(pf::FileWrapper::regularFileWithContents(xml.toUtf8()).get(), builders, error);
}

// A hand-written archive of the current versions.
inline QString documentArchiveXML(const QString& rootContent, const QString& pooledContent = QString())
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive creator='com.vindar.tarsin' writer-version='24' "
                          "compatibility-version='18'><pooled-objects>%1</pooled-objects><root>%2</root></archive>")
        .arg(pooledContent, rootContent);
}
