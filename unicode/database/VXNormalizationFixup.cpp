#include "unicode/database/VXNormalizationFixup.h"

#include <vector>

namespace {

struct FixupEntry {
    char16_t unit;
    int level;
};

// The marks of one run with their levels; reused from run to run.
struct FixupBuffer {
    std::vector<FixupEntry> entries;
    FixupBuffer() { entries.reserve(4); }
};

void normalization_fixup_butter_append(FixupBuffer& buffer, char16_t unit, int level)
{
    buffer.entries.push_back({unit, level});
}

void normalization_fixup_buffer_clear(FixupBuffer& buffer)
{
    buffer.entries.clear();
}

// A stable sort by level (adjacent exchanges while a later unit has a lower
// level); answers whether anything moved.
bool normalization_fixup_buffer_sort(FixupBuffer& buffer)
{
    auto& e = buffer.entries;
    bool moved = false;
    for (size_t i = 1; i < e.size(); ++i) {
        for (size_t j = i; j > 0 && e[j].level < e[j - 1].level; --j) {
            std::swap(e[j], e[j - 1]);
            moved = true;
        }
    }
    return moved;
}

// Sorts the run that ends before `end` and writes it into the result, which
// becomes a copy of the composed string on the first change.
void normalization_fixup_buffer_sort_and_make_string(FixupBuffer& buffer, qsizetype end, QString& result)
{
    if (buffer.entries.size() < 2 || !normalization_fixup_buffer_sort(buffer))
        return;
    qsizetype start = end - qsizetype(buffer.entries.size());
    QChar* units = result.data();   // detaches from the composed string once
    for (size_t k = 0; k < buffer.entries.size(); ++k)
        units[start + qsizetype(k)] = QChar(buffer.entries[k].unit);
}

}   // namespace

int normalization_fixup_get_level_for_char(char16_t c)
{
    if (c == 0x05C1 || c == 0x05C2)
        return 1;   // shin dot, sin dot
    if (c == 0x05BC)
        return 2;   // dagesh or mapiq
    if (c == 0x05B9 || c == 0x05BA || c == 0x05BF || c == 0x05C4)
        return 3;   // holam, rafe, upper dot
    if ((c >= 0x05B0 && c <= 0x05B8) || c == 0x05BB || c == 0x05C7)
        return 4;   // vowel points, qamats qatan among them
    if ((c >= 0x0591 && c <= 0x05AF) || c == 0x05BD)
        return 5;   // cantillation marks and meteg
    return 0;
}

QString normalization_fixup_doit(const QString& composed)
{
    QString result = composed;   // shares the text until a run has to move
    FixupBuffer buffer;
    const qsizetype length = composed.size();
    for (qsizetype i = 0; i <= length; ++i) {
        int level = i < length ? normalization_fixup_get_level_for_char(composed.at(i).unicode()) : 0;
        if (level > 0) {
            normalization_fixup_butter_append(buffer, composed.at(i).unicode(), level);
            continue;
        }
        normalization_fixup_buffer_sort_and_make_string(buffer, i, result);
        normalization_fixup_buffer_clear(buffer);
    }
    return result;
}

QString precomposedStringWithCanonicalMapping_WithAdditionalFixes(const QString& string)
{
    return normalization_fixup_doit(string.normalized(QString::NormalizationForm_C));
}
