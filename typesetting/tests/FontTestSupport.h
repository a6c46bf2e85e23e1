// Helpers of the font tests: big-endian table builders, small fonts made by
// fontTools for a test, and the installed fonts the outside-reference tests
// read in place.
#pragma once

#include "typesetting/fonts/VXFontTableSpan.h"
#include "typesetting/fonts/VXPlatformFont.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "unicode/database/VXUDB.h"

#include "platform/testing/TestSupport.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A big-endian byte buffer that tests fill field by field.
struct BigEndian {
    std::vector<uint8_t> bytes;
    BigEndian& u8(uint8_t v) { bytes.push_back(v); return *this; }
    BigEndian& u16(uint16_t v) { bytes.push_back(uint8_t(v >> 8)); bytes.push_back(uint8_t(v)); return *this; }
    BigEndian& u32(uint32_t v) { u16(uint16_t(v >> 16)); return u16(uint16_t(v)); }
    BigEndian& append(const BigEndian& other) { bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end()); return *this; }
    BigEndian& zeros(size_t n) { bytes.insert(bytes.end(), n, 0); return *this; }
    size_t size() const { return bytes.size(); }
    VXFontTableSpan span() const { return VXFontTableSpan(bytes.data(), bytes.size()); }
    QByteArray hex() const { return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(); }
    void setU16(size_t at, uint16_t v) { bytes[at] = uint8_t(v >> 8); bytes[at + 1] = uint8_t(v); }
};

// One segment of a format-4 subtable mapping start..end with a delta.
struct Segment {
    uint16_t start, end, delta;
};

// A format-4 subtable of delta segments (the closing 0xFFFF segment added).
inline BigEndian format4(std::vector<Segment> segments)
{
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const uint16_t segCount = uint16_t(segments.size());
    BigEndian t;
    t.u16(4).u16(uint16_t(16 + 8 * segCount)).u16(0).u16(uint16_t(segCount * 2)).u16(0).u16(0).u16(0);
    for (auto& s : segments) t.u16(s.end);
    t.u16(0);
    for (auto& s : segments) t.u16(s.start);
    for (auto& s : segments) t.u16(s.delta);
    for (size_t i = 0; i < segments.size(); ++i) t.u16(0);
    return t;
}

struct Group {
    uint32_t first, last, glyph;
};

inline BigEndian format12(const std::vector<Group>& groups)
{
    BigEndian t;
    t.u16(12).u16(0).u32(uint32_t(16 + 12 * groups.size())).u32(0).u32(uint32_t(groups.size()));
    for (auto& g : groups) t.u32(g.first).u32(g.last).u32(g.glyph);
    return t;
}

// A format-0 subtable: glyph of each byte (the rest 0).
inline BigEndian format0(const std::map<uint8_t, uint8_t>& glyphs)
{
    BigEndian t;
    t.u16(0).u16(262).u16(0);
    for (int b = 0; b < 256; ++b) {
        auto found = glyphs.find(uint8_t(b));
        t.u8(found == glyphs.end() ? 0 : found->second);
    }
    return t;
}

// A cmap of (platform, encoding, subtable) records in the order given.
inline BigEndian cmapTable(const std::vector<std::tuple<uint16_t, uint16_t, BigEndian>>& subtables)
{
    BigEndian t;
    t.u16(0).u16(uint16_t(subtables.size()));
    uint32_t offset = uint32_t(4 + 8 * subtables.size());
    for (auto& [platform, encoding, body] : subtables) {
        t.u16(platform).u16(encoding).u32(offset);
        offset += uint32_t(body.size());
    }
    for (auto& entry : subtables) t.append(std::get<2>(entry));
    return t;
}

// A font made by fontTools for this test (see make_test_font.py), loaded
// from a temporary folder that lives as long as the object.
class TestFont {
public:
    explicit TestFont(const QJsonObject& spec)
    {
        const QString fontPath = dir_.filePath("test.ttf");
        const QString specPath = dir_.filePath("spec.json");
        QFile specFile(specPath);
        if (!specFile.open(QIODevice::WriteOnly))
            return;
        specFile.write(QJsonDocument(spec).toJson());
        specFile.close();
        const QString script = qEnvironmentVariable("TARSIN_SOURCE_DIR") + "/typesetting/tests/make_test_font.py";
        QProcess process;
        process.start("/usr/bin/python3", {script, fontPath, specPath});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << "make_test_font.py failed: " << process.readAllStandardError().toStdString();
            return;
        }
        platformFont_ = VXPlatformFont::initWithFace(pf::FontFace::open(fontPath.toUtf8(), 0), "TarsinTest-Regular");
    }
    pf::Ref<VXPlatformFont> platformFont() const { return platformFont_; }

private:
    QTemporaryDir dir_;
    pf::Ref<VXPlatformFont> platformFont_;
};

// PostScript names of installed fonts the outside-reference tests read.
inline const std::vector<QString>& referenceFonts()
{
    static const std::vector<QString> names = {
        "DejaVuSans", "DejaVuSerif-Bold", "EzraSIL", "NotoSans-Regular", "NotoSansHebrew-Regular",
        "NotoNaskhArabic-Regular", "NotoSansSyriac-Regular", "NotoSansMandaic-Regular", "NotoSerif-Italic",
    };
    return names;
}

inline const VXSystemFontEntry* installedFont(const QString& postscriptName)
{
    return VXSystemFontCatalog::shared().entryForPostscriptName(postscriptName);
}

// The character database, as the program readies it at start.
inline const bool characterDatabaseReady = (VXUDB_Initialize(), true);

// Runs an outside program of a test (fontconfig's and poppler's tools); its
// standard output, or a test failure.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
