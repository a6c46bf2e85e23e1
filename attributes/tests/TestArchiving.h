#pragma once
// Archives of attribute values for the tests. The document format's archiver
// and unarchiver register the pooled types; these stand-ins register the
// three pooled value types (level 1) the same way, so values can be written
// and read back exactly as documents hold them.

#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "attributes/language/VXTextLanguage.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLUnarchiver.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <QString>

class ValueArchiver : public VXXMLArchiver {
public:
    ValueArchiver()
    {
        addPooledTypeLevelPrefix(VXTextLanguage::pooledObjectTag(), 1, VXTextLanguage::pooledObjectPrefix());
        addPooledTypeLevelPrefix(VXMetadataComment::pooledObjectTag(), 1, VXMetadataComment::pooledObjectPrefix());
        addPooledTypeLevelPrefix(VXTagSet::pooledObjectTag(), 1, VXTagSet::pooledObjectPrefix());
        setWriterVersion(24);
        setCompatibilityVersion(18);
    }
};

class ValueUnarchiver : public VXXMLUnarchiver {
protected:
    void registerBuildersAndFolders() override
    {
        registerPooledBuilderForTag(VXTextLanguage::pooledObjectXMLBuilder(), VXTextLanguage::pooledObjectTag());
        registerPooledBuilderForTag(VXMetadataComment::pooledObjectXMLBuilder(), VXMetadataComment::pooledObjectTag());
        registerPooledBuilderForTag(VXTagSet::pooledObjectXMLBuilder(), VXTagSet::pooledObjectTag());
    }
    uint64_t writerVersion() const override { return 24; }
};

// The root of a test archive is a dictionary: each value is the element named
// by its key.
inline QString archivedXML(const pf::Dictionary* root)
{
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<ValueArchiver>(root);
    return QString::fromUtf8(wrapper->regularFileContents());
}

// Reads main.xml text with the builders of the root's elements; none (and
// the reason) when it cannot be read.
inline pf::Ref<pf::Dictionary> unarchivedXML(const QString& xml, const VXXMLBuilderMap& builders,
                                            pf::Ref<pf::Error>* error = nullptr)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml.toUtf8());
    int64_t delta = 0;
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        ValueUnarchiver>(wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders(builders), nullptr, &delta,
                         false, error);
    return pf::dynamicCast<pf::Dictionary>(root);
}

// Writes the value under "v" and reads it back with the builder.
inline pf::Ref<pf::Object> roundTrip(const pf::Ref<pf::Object>& value, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    auto root = unarchivedXML(archivedXML(pf::Dictionary::withStringKeys({{"v", value}}).get()), {{"v", builder}});
    return root ? pf::Ref<pf::Object>(root->objectForKey("v")) : nullptr;
}

// A hand-written archive holding the given elements in its root.
inline QString archiveWithRoot(const QString& rootContent, const QString& pooledContent = QString())
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' compatibility-version='18'>"
                          "<pooled-objects>%1</pooled-objects><root>%2</root></archive>")
        .arg(pooledContent, rootContent);
}
