#pragma once
// Start-up and small builders shared by the tests of effective attributes:
// the character database, the real font and hyphenation classes, styles on
// installed fonts (DejaVu Sans and the Noto fonts the setup installs) and
// attribute dictionaries written as lists of key and value.

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/fonts/VXFont.h"
#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace paratest {

inline void startUp()
{
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
    VXHyphenationDictionary::setConcreteSubclass(VXHyphenationDictionaryConcrete::concreteClass());
}

using Entry = std::pair<QString, pf::Ref<pf::Object>>;

inline pf::Ref<pf::Dictionary> dict(std::initializer_list<Entry> entries)
{
    auto d = pf::MutableDictionary::create();
    for (const Entry& e : entries)
        if (e.second)
            d->setObjectForKey(e.second, e.first);
    return d;
}

template <class T> pf::Ref<pf::Object> obj(T* value) { return pf::Ref<pf::Object>(value); }
template <class T> pf::Ref<pf::Object> obj(const pf::Ref<T>& value) { return pf::Ref<pf::Object>(value.get()); }

inline pf::Ref<VXCharacterFont> characterFont(const QString& family, const QString& face)
{
    return VXCharacterFont::characterFontWithFamilyFace(family, face);
}

inline pf::Ref<VXCharacterStyle> dejaVuStyle(double size)
{
    return VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"),
                                                                size, VXColor::colorWithWhite(0).get());
}

inline VXFont* vxFont(const pf::Ref<VXCharacterFont>& font)
{
    pf::Ref<pf::Object> effective = font ? font->effectiveFont() : nullptr;
    return pf::as<VXFont>(effective.get());
}

// Whether a log line holds the text.
inline bool logged(const LogCapture& log, const QString& text)
{
    for (const QString& line : log.lines())
        if (line.contains(text))
            return true;
    return false;
}

} // namespace paratest
