#pragma once
// Records of older binary documents, written by the tests' archive writer:
// the text, page models, note streams, autotitle setup and style set that
// each stored class version of a text model held, boxed sizes, print
// settings and whole documents.

#include "platform/testing/ArchiveFixtureWriter.h"

#include "structures/textmodel/VXTextModel.h"

#include "pf/Geometry.h"

#include <optional>
#include <vector>

namespace oldtextmodelfixture {

using LD = ArchiveFixtureValue;

inline LD oldDocumentEnum(const char* className, int value) { return LD::object({{className, 0}}, {{LD::scalar('i', value)}}); }

inline std::vector<std::vector<LD>> oldDocumentGroups(std::vector<LD> values) { return LD::groupsOfOne(std::move(values)); }

// An old main text: its space above under the older key, which the
// conversion renames (a plain number, so node-typedstream reads it too).
inline LD oldMainText()
{
    return LD::attributed(QStringLiteral("Old text\u0003"),
                          {LD::dictionary({LD::string("paragraphSpaceBeforeOverride"), LD::real32(6)})}, {{9, 0}});
}

inline LD oldPageModel()
{
    return LD::object({{"VXPageModel", 0}},
                      {{LD::rect(0, 0, 612, 792)}, {LD::rect(72, 72, 468, 648)}, {LD::scalar('i', 0)}, {LD::scalar('c', 1)},
                       {LD::array({LD::object({{"VXColumnModel", 0}}, {{LD::rect(72, 90, 468, 600)}})})}});
}

inline LD oldNoteStreamContainer()
{
    const LD stream = LD::object({{"VXNoteStream", 1}},
                                 oldDocumentGroups({LD::string("Footnotes"), LD::string("NS-1"), LD::dictionary({}),
                                                    LD::string("f"), LD::scalar('i', 1)}));
    return LD::object({{"VXNoteStreamContainer", 1}},
                      oldDocumentGroups({LD::array({stream}), LD::object({{"VXFloat", 0}}, {{LD::scalar('f', 80)}}),
                                         oldDocumentEnum("VXBool", 1), oldDocumentEnum("VXBool", 0)}));
}

inline LD oldAutotitleSetup() { return LD::object({{"VXAutonumFlowStructure", 0}}, oldDocumentGroups({LD::array({}), LD::string("Book")})); }

inline LD oldStyleSet()
{
    return LD::object({{"VXStyleSet", 0}},
                      oldDocumentGroups({LD::string("Classic"), LD::string("VXSS-classic"), LD::scalar('i', 1), LD::array({}),
                                         LD::array({}), LD::array({}), LD::array({}), LD::array({})}));
}

// What a text model of the version stored, in order.
inline LD oldTextModel(int version, LD text, LD pageModels, int direction = 1)
{
    std::vector<LD> values = {std::move(text)};
    if (version <= 4)
        values.push_back(std::move(pageModels));
    if (version <= 1) {
        values.push_back(LD::scalar('i', 12));
        values.push_back(LD::scalar('i', direction));
    }
    if (version >= 3)
        values.push_back(oldNoteStreamContainer());
    if (version >= 4)
        values.push_back(oldAutotitleSetup());
    if (version >= 6)
        values.push_back(oldStyleSet());
    return LD::object({{"VXTextModel", version}}, oldDocumentGroups(std::move(values)));
}

// One dictionary entry whose value is a boxed size, as the typed stream
// keeps it: the key, then the value's type encoding and its two floats.
inline void writeOldSizeEntry(TypedStreamFixtureWriter& w, const QByteArray& key, double width, double height)
{
    w.group("@");
    w.beginObject({{"NSString", 1}, {"NSObject", 0}});
    w.group("+");
    w.unsharedString(key);
    w.endObject();
    w.group("@");
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.group("*");
    w.cString("{_NSSize=ff}");
    w.group("{_NSSize=ff}");
    w.real(width, false);
    w.real(height, false);
    w.endObject();
}

// Print settings whose attributes keep the paper size as a size value, or
// keep none.
inline QByteArray oldPrintInfoBytes(std::optional<pf::Size> paperSize)
{
    TypedStreamFixtureWriter w;
    w.group("@");
    w.beginObject({{"NSPrintInfo", 1}, {"NSObject", 0}});
    w.group("@");
    w.beginObject({{"NSMutableDictionary", 0}, {"NSDictionary", 0}, {"NSObject", 0}});
    w.group("i");
    w.integer(paperSize ? 1 : 0);
    if (paperSize) {
        writeOldSizeEntry(w, "NSPaperSize", paperSize->width, paperSize->height);
    }
    w.endObject();
    w.endObject();
    return w.bytes();
}

inline LD oldDocumentTextModel(int version)
{
    return LD::bytes(writeTypedStreamFixture(oldTextModel(version, oldMainText(), LD::array({oldPageModel()}))));
}

// The root dictionary: the text model and print settings every old
// document held, then the optional entries given.
inline QByteArray oldDocumentBytes(std::vector<LD> optionalEntries, int textModelVersion = 5,
                            std::optional<pf::Size> paperSize = pf::Size{612, 1008},
                            std::optional<LD> textModel = std::nullopt)
{
    std::vector<LD> entries = {LD::string("textModel"), textModel ? LD::bytes(writeTypedStreamFixture(*textModel))
                                                                  : oldDocumentTextModel(textModelVersion),
                               LD::string("printInfo"),
                               LD::bytes(oldPrintInfoBytes(paperSize))};
    for (auto& entry : optionalEntries)
        entries.push_back(std::move(entry));
    return writeTypedStreamFixture(LD::dictionary(std::move(entries)));
}

} // namespace oldtextmodelfixture
