#pragma once
// The fallback fonts found so far for characters that a font lacks, by the
// requesting font's PostScript name and the character's script, so that the
// system's fallback search runs once per font, script and first character
// that needed it. It only grows.

#include "typesetting/fonts/VXFont.h"

#include "pf/Object.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

class VXSubstituteFontRecord : public pf::Object {
public:
    // The first font of the script's list that has the character.
    VXFont* lookupFontForCharacterScript(uint32_t character, int32_t script) const;
    void addFontForScript(pf::Ref<VXFont> font, int32_t script);
    const char* className() const override { return "VXSubstituteFontRecord"; }

private:
    static constexpr int kScriptCount = 15;
    std::array<std::vector<pf::Ref<VXFont>>, kScriptCount> scriptArray_;
};

class VXSubstituteFontCache : public pf::Object {
public:
    VXFont* lookupSubstituteForCharacterScriptForFontWithPostscriptName(uint32_t character, int32_t script,
                                                                        const QString& postscriptName) const;
    void addSubstituteFontForFontWithPostscriptNameAndScript(pf::Ref<VXFont> font, const QString& postscriptName,
                                                             int32_t script);
    const char* className() const override { return "VXSubstituteFontCache"; }

private:
    QHash<QString, pf::Ref<VXSubstituteFontRecord>> substituteFontRecords_;
};
