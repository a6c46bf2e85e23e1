#pragma once
// Helpers shared by the style tests: fonts that resolve, archives written and
// read with the document format, and a few ready-made styles.

#include "attributes/testing/TestCharacterFont.h"
#include "attributes/tests/ConsoleCapture.h"
#include "attributes/tests/TestArchiving.h"
#include "attributes/testing/TestSupport.h"

#include "attributes/styles/VXStyleContext.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

#include <gtest/gtest.h>

// Each style test runs with the test font class registered, so that the
// built-in styles (made once per process, and each test is a process of its
// own) hold real fonts.
class StyleTest : public ::testing::Test {
protected:
    TestFontRegistration fonts_;
};

// main.xml of an archive of the root dictionary written by the document
// format's archiver.
inline QString styleArchiveXML(const pf::Dictionary* root)
{
    auto wrapper = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(root);
    return QString::fromUtf8(wrapper->regularFileContents());
}

// Reads main.xml text with the document format's reader and the builders of
// the root's elements; the environment (or none) is installed while reading.
inline pf::Ref<pf::Dictionary> styleUnarchivedXML(const QString& xml, const VXXMLBuilderMap& builders,
                                                 VXStyleEnvironment* environment = nullptr,
                                                 pf::Ref<pf::Error>* error = nullptr)
{
    auto wrapper = pf::FileWrapper::regularFileWithContents(xml.toUtf8());
    int64_t delta = 0;
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(wrapper.get(), VXXMLDictionaryBuilder::builderWithElementBuilders(builders),
                               dynamic_cast<pf::Object*>(environment), &delta, false, error);
    return pf::dynamicCast<pf::Dictionary>(root);
}

// Writes the value under "v" with the document archiver and reads it back.
inline pf::Ref<pf::Object> styleRoundTrip(const pf::Ref<pf::Object>& value, const pf::Ref<VXXMLObjectBuilding>& builder,
                                          VXStyleEnvironment* environment = nullptr)
{
    auto root = styleUnarchivedXML(styleArchiveXML(pf::Dictionary::withStringKeys({{"v", value}}).get()), {{"v", builder}},
                                   environment);
    return root ? pf::Ref<pf::Object>(root->objectForKey("v")) : nullptr;
}

// The first element that starts with "<" and the pattern (its name, maybe
// followed by attributes), up to its matching end, for checking the shape
// of written XML.
QString elementText(const QString& xml, const QString& startPattern);

// The names of the direct children of an element's text, in order.
QStringList childElementNames(const QString& elementXML);
