#pragma once
// A writer of both older archive forms, for the readers' tests only: the
// product reads these archives and never writes them. A fixture is a small
// tree of values; the writer turns it into a typed stream or a keyed archive
// (binary property list), and the same tree gives what the outside readers
// (node-typedstream, Python's plistlib) and our readers must read back.

#include "pf/ArchiveDecoder.h"
#include "pf/FileWrapper.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <vector>

struct ArchiveFixtureValue {
    enum class Kind { String, Int, Float, Bool, Data, Array, Dictionary, AttributedString, Color, Font, Null, Object, Scalar, Nil };
    Kind kind = Kind::Null;
    QString text;                       // String, AttributedString's text, Font's name
    int64_t integer = 0;                // Int, Bool; Color's model
    double real = 0;                    // Float; Font's size
    QByteArray data;                    // Data
    std::vector<ArchiveFixtureValue> items;   // Array members; Dictionary keys and values alternating;
                                              // AttributedString's attribute dictionaries
    std::vector<std::pair<int, int>> runs;    // AttributedString: (length, index into items)
    std::vector<double> components;           // Color
    int sharedId = 0;                   // non-zero: written once, later as a reference to the first
    // Object: an object of a class of our own, its class chain (leaf first,
    // "NSObject" added at the root) and its values in groups as the class
    // writes them; a Scalar member is a plain value of `scalarType` (in
    // `integer` or `real`), Nil a nil object, anything else an object ("@").
    // The keyed form stores the values under "$0", "$1", … in order.
    std::vector<std::pair<QByteArray, int>> classChain;
    std::vector<std::vector<ArchiveFixtureValue>> groups;
    char scalarType = 0;

    static ArchiveFixtureValue string(const QString& s, int sharedId = 0);
    static ArchiveFixtureValue number(int64_t v);
    static ArchiveFixtureValue real32(double v);
    static ArchiveFixtureValue boolean(bool v);
    static ArchiveFixtureValue bytes(const QByteArray& d);
    static ArchiveFixtureValue array(std::vector<ArchiveFixtureValue> members);
    static ArchiveFixtureValue dictionary(std::vector<ArchiveFixtureValue> keysAndValues);
    static ArchiveFixtureValue attributed(const QString& s, std::vector<ArchiveFixtureValue> dictionaries,
                                          std::vector<std::pair<int, int>> runs);
    static ArchiveFixtureValue color(int model, std::vector<double> components);
    static ArchiveFixtureValue font(const QString& name, double size);
    static ArchiveFixtureValue object(std::vector<std::pair<QByteArray, int>> classChain,
                                      std::vector<std::vector<ArchiveFixtureValue>> groups, int sharedId = 0);
    static ArchiveFixtureValue scalar(char type, double value);
    // A geometry rectangle as a plain value (scalar type 'R', origin and
    // size in `components`): four floats in a typed stream, "{{x, y}, {w, h}}"
    // in a keyed archive.
    static ArchiveFixtureValue rect(double x, double y, double width, double height);
    static ArchiveFixtureValue nil();
    // The groups of an object whose class writes each value by itself.
    static std::vector<std::vector<ArchiveFixtureValue>> groupsOfOne(std::vector<ArchiveFixtureValue> values);
    static ArchiveFixtureValue null() { return ArchiveFixtureValue{}; }
};

// A file wrapper tree as the platform keeps one in either form (see
// pf/KeyedArchiveWriter.h): a preferred name (none here), a folder flag, then
// the file's bytes or the folder's children by name.
ArchiveFixtureValue fileWrapperFixture(const pf::FileWrapper* wrapper);

// The typed stream of one root object ("streamtyped" little-endian, or
// "typedstream" big-endian).
QByteArray writeTypedStreamFixture(const ArchiveFixtureValue& root, bool bigEndian = false);
// The keyed archive of one root object; `wideCounts` writes every count and
// integer in eight bytes.
QByteArray writeKeyedArchiveFixture(const ArchiveFixtureValue& root, bool wideCounts = false);

// What the outside readers' scripts print for the fixture (see
// typedstream_oracle.js and plist_oracle.py).
QJsonValue typedStreamOracleView(const ArchiveFixtureValue& value);
QJsonValue keyedArchiveOracleView(const ArchiveFixtureValue& root);

// Whether node-typedstream reads the fixture's typed stream as written: it
// reads four-byte integers through a two-byte window, swaps the bytes of
// doubles, reads structures (geometry) its own way, and the view of an
// attributed string's runs knows strings and numbers only.
bool typedStreamOracleCanRead(const ArchiveFixtureValue& value);

// Reads either archive form (keyed when the bytes are a binary property
// list) with the classes given.
pf::Ref<pf::Object> unarchiveEitherArchiveForm(const QByteArray& bytes, const pf::ArchiveClassList& classes,
                                               pf::Ref<pf::Error>* error);

// What our readers must make of the fixture.
pf::Ref<pf::Object> expectedArchivedObject(const ArchiveFixtureValue& value);

// --- Lower-level writers for hand-assembled corners -------------------------

// Bytes of a typed stream, value by value.
class TypedStreamFixtureWriter {
public:
    explicit TypedStreamFixtureWriter(bool bigEndian = false);
    QByteArray bytes() const { return out_; }

    void integer(int64_t v);                  // the tagged integer form
    void wideInteger(int64_t v);              // always the eight-byte form
    void real(double v, bool isDouble);
    void rawByte(uint8_t b) { out_.append(char(b)); }
    void unsharedString(const QByteArray& s);
    void sharedString(const QByteArray& s);
    void group(const QByteArray& types) { sharedString(types); }
    void nil();
    void endObject();
    // Starts an object: its table entry, then the class chain (leaf first;
    // classes written before are referred to). Answers the object's entry.
    int beginObject(const std::vector<std::pair<QByteArray, int>>& classChain);
    void reference(int entry);                // a reference to an earlier object
    int cString(const QByteArray& s);         // a new C string entry

private:
    void fixed(uint64_t v, int byteCount);
    bool bigEndian_;
    QByteArray out_;
    std::vector<QByteArray> sharedStrings_;
    int entries_ = 0;
    std::vector<std::pair<QByteArray, int>> classEntries_;
};

// Binary property lists from a tree of plist values.
struct PlistFixtureNode {
    enum class Kind { Dict, Array, String, Int, Real, Bool, Data, UID };
    Kind kind = Kind::String;
    QString text;
    int64_t integer = 0;
    double real = 0;
    QByteArray data;
    std::vector<PlistFixtureNode> items;   // Array members; Dict keys (strings) and values alternating
};
PlistFixtureNode plistFixtureString(const QString& s);
PlistFixtureNode plistFixtureInt(int64_t v);
PlistFixtureNode plistFixtureUID(int64_t v);
PlistFixtureNode plistFixtureData(const QByteArray& d);
PlistFixtureNode plistFixtureArray(std::vector<PlistFixtureNode> items);
PlistFixtureNode plistFixtureDict(std::vector<std::pair<QString, PlistFixtureNode>> entries);
QByteArray writeBinaryPlistFixture(const PlistFixtureNode& root, bool wideCounts = false);
QJsonValue plistOracleView(const PlistFixtureNode& node);
