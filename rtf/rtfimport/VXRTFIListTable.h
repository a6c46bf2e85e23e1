#pragma once
// The list table of an RTF file ("listtable", "listoverridetable") and the
// numbers its paragraphs have reached: a paragraph that names a list ("ls")
// but carries no label text of its own gets its label from here, as the
// office suite numbers it.

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class VXRTFIListTable {
public:
    // ---- reading the tables
    void beginList();
    void beginLevel();
    void setLevelNumberFormat(int32_t format);
    void setLevelStart(int32_t start);
    void setLevelFollow(int32_t follow);
    // The level's text: its first character counts the ones that follow,
    // among which characters below U+0009 stand for the numbers of those
    // levels.
    void setLevelText(const QString& text);
    void setListID(int32_t id);
    void endList();
    void beginOverride();
    void setOverrideListID(int32_t id);
    void setOverrideNumber(int32_t ls);

    // ---- numbering
    // The label of the next paragraph of list override `ls` at `level`
    // (counted on from the paragraphs before it), or empty when the file
    // defines no such list.
    QString nextLabel(int32_t ls, int32_t level);

private:
    struct Level {
        int32_t format = 0;
        int32_t start = 1;
        int32_t follow = 0;   // 0 tab, 1 space, 2 nothing
        QString text;
    };
    static QString formatted(int32_t number, int32_t format);

    std::map<int32_t, std::vector<Level>> lists_;   // by list id
    std::vector<Level> building_;
    int32_t buildingID_ = 0;
    bool inList_ = false;
    std::map<int32_t, int32_t> overrides_;   // ls → list id
    int32_t overrideListID_ = 0;
    std::map<int32_t, std::map<int32_t, int32_t>> counts_;   // ls → level → number
};
