// Where the programs read documents otherwise than the application: old
// texts whose runs name no known language keep none.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/variants/VXPreviewDocumentFormat.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

// Old main texts of an XML text model (before version 5), converted by the
// application's format and by the programs'.
TEST(PreviewDocumentFormat, OldTextsOfNoKnownLanguageKeepNone)
{
    // The expected language for value 12 is derived through its OpenType language rather than
    // spelled out, so the first row says that a conversion must land where the language manager
    // itself does.
    VXLanguage* english = VXLanguage::languageWithValue(12);
    VXTextLanguage* englishText =
        VXTextLanguageManager_min::sharedManager()->languageForOpenTypeLanguage(english->openTypeLanguage());
    // Each row pairs an old language with what either format must leave behind. The none language
    // is an attribute that is present, while nullptr means that no language attribute is there at
    // all, and the last two rows turn on that difference.
    const struct {
        const char* what;
        pf::Ref<pf::Object> legacy;
        VXTextLanguage* application;
        VXTextLanguage* programs;
    } cases[] = {
        {"a known language", pf::Ref<pf::Object>(english), englishText, englishText},
        {"the language of value 0", pf::Ref<pf::Object>(VXLanguage::languageWithValue(0)), VXTextLanguage::noneLanguage(),
         nullptr},
        {"no old language", nullptr, VXTextLanguage::noneLanguage(), nullptr},
    };
    const VXTarsinDocumentFormat application;
    const VXPreviewDocumentFormat programs;
    for (const auto& c : cases) {
        // Builds a new string at each call, so that nothing the first format does to its mutable
        // text can reach the second.
        const auto oldText = [&c] {
            auto attributes = pf::MutableDictionary::create();
            // With no old language the key is left out altogether, which is a different input from
            // a language of value 0.
            if (c.legacy)
                attributes->setObjectForKey(c.legacy, kCharacterLanguageKey_deprecated);
            auto s = pf::MutableAttributedString::create();
            s->appendAttributedString(pf::AttributedString::create(QStringLiteral("word\u0003"), attributes).get());
            return s;
        };
        // The pair type is written out because the two addresses have different types, which meet
        // only as pointers to the base format.
        for (const auto& [format, expected] : {std::pair<const VXDocumentFormat*, VXTextLanguage*>{&application, c.application},
                                               {&programs, c.programs}}) {
            auto s = oldText();
            pf::Ref<pf::AttributedString> converted =
                format->compatibilityProcessTextForTypeVersionAutotitleConfiguration(s.get(), VXTextTypeTextModelXML, 4, nullptr);
            EXPECT_EQ(converted->attributeAtIndex(kTextLanguageKey, 0, nullptr), expected)
                << c.what << (format == &programs ? " (programs)" : " (application)");
            // The old key must be gone whichever format ran. In the last row it was never set, so
            // there the check only shows that none was added.
            EXPECT_FALSE(converted->attributeAtIndex(kCharacterLanguageKey_deprecated, 0, nullptr)) << c.what;
        }
    }
    // What the programs read goes through their format.
    EXPECT_TRUE(dynamic_cast<const VXPreviewDocumentFormat*>(&VXDocumentFormat::shared()));
}

} // namespace
