// The layout of the oldest documents: where each page began when the text is
// poured into fixed frames, with footnotes taking room at a frame's foot,
// end notes held to the end, page breaks, and frames of no size. The page
// counts are worked out by hand from the measured height of a main line and
// note lines of exactly 10 points.

#include "layout/legacy/VXOldPageLayout.h"
#include "layout/legacy/VX_Old_LayoutManager.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/notes/VXNoteStreamDivider.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/NoteLayoutTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/testing/OldTextModelFixtures.h"
#include "foundation/testing/LogCapture.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

// Named, so that its helpers do not meet those of other test files
// compiled in the same batch.
namespace oldlayouttest {
namespace {

using notelayouttest::exactLine;

constexpr double kNoteLine = 10;
constexpr double kWidth = 400;
constexpr double kSlack = 0.5;   // less than any line

// Note texts laid out four rendered characters to a line of exactly 10 points.
VXNoteChunkLayout fourCharacterLines(const VXNoteChunkLayoutRequest& request)
{
    auto chunks = pf::MutableArray::create();
    const uint64_t length = request.renderedText->length();
    for (uint64_t at = 0; at < length; at += 4)
        chunks->addObject(exactLine({.length = std::min<uint64_t>(4, length - at), .pitch = kNoteLine, .offset = at}));
    return {chunks, kNoteLine, kNoteLine, kNoteLine * double(chunks->count())};
}

// Frames handed out in order (the last one again), and what each handed
// page held.
class RecordingFrames : public VXFrameProvider {
public:
    explicit RecordingFrames(std::vector<pf::Size> sizes) : sizes_(std::move(sizes)) {}

    struct Page {
        uint64_t start = 0;
        bool hasMainText = false;
        size_t footnoteFrames = 0;
        size_t endnoteFrames = 0;
        uint64_t noteLines = 0;
    };
    std::vector<Page> pages;
    uint64_t framesTaken = 0;

    void frameProviderStart() override { pages.clear(); }
    void frameProviderEnd() override {}
    pf::Rect getNextFrame() override
    {
        ++framesTaken;
        return pf::Rect{{0, 0}, sizes_[std::min<size_t>(framesTaken - 1, sizes_.size() - 1)]};
    }
    void setFrameStrike(std::optional<MainStrike> main, const std::vector<VXOldNoteFrame>& footnotes,
                        const std::vector<VXOldNoteFrame>& bottomNotes, const std::vector<VXOldNoteFrame>& endnotes,
                        uint64_t) override
    {
        Page page{main ? main->logicalOffset : next_, bool(main), footnotes.size(), endnotes.size(), 0};
        for (const auto* frames : {&footnotes, &bottomNotes, &endnotes})
            for (const VXOldNoteFrame& frame : *frames)
                page.noteLines += frame.lineCount;
        next_ = main ? main->logicalOffset + main->logicalLength : next_;
        pages.push_back(page);
    }
    bool canBreakOverPages() const override { return true; }
    void loadPageModelForOffset(uint64_t) override {}
    QString pageNumberString() const override { return QStringLiteral("##"); }

    std::vector<uint64_t> starts() const
    {
        std::vector<uint64_t> out;
        for (const Page& page : pages)
            out.push_back(page.start);
        return out;
    }

private:
    std::vector<pf::Size> sizes_;
    uint64_t next_ = 0;
};

class OldLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        VXNoteLayoutImp::setChunkLayouter(&fourCharacterLines);
        footnotes_ = notelayouttest::noteStream(QStringLiteral("Footnotes"), 0);
        endnotes_ = notelayouttest::noteStream(QStringLiteral("Endnotes"), 2);
        streams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
            pf::Array::withObjects({footnotes_, endnotes_}).get(), VXFloat::floatWithNumber(100).get(), VXBool::no(),
            VXBool::no(), nullptr, nullptr);
    }
    void TearDown() override { VXNoteLayoutImp::setChunkLayouter(nullptr); }

    // One-line paragraphs "Line N"; a note reference (U+F600) after the
    // words of the lines given, a page break in place of the paragraph end
    // of the lines given.
    struct TextSpec {
        int lines = 0;
        std::vector<int> footnoteAt{}, endnoteAt{}, pageBreakAfter{};
    };
    pf::Ref<pf::MutableAttributedString> makeText(const TextSpec& spec)
    {
        const pf::Ref<pf::Dictionary> plain = linetest::paragraphAttributes({});
        auto text = pf::MutableAttributedString::create(QString(), plain);
        lineStarts_.clear();
        const auto has = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
        for (int i = 0; i < spec.lines; ++i) {
            lineStarts_.push_back(text->length());
            text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Line %1").arg(i), plain).get());
            for (VXNoteStream* stream : {has(spec.footnoteAt, i) ? footnotes_.get() : nullptr,
                                         has(spec.endnoteAt, i) ? endnotes_.get() : nullptr}) {
                if (!stream)
                    continue;
                notes_.push_back(notelayouttest::layoutNote(stream, noteText_));
                auto withNote = plain->mutableCopy();
                withNote->setObjectForKey(pf::Ref<pf::Object>(notes_.back()), kInlineNoteKey);
                text->appendAttributedString(
                    pf::AttributedString::create(QString(QChar(0xF600)), pf::dynamicCast<pf::Dictionary>(withNote->copy())).get());
            }
            const QChar end = has(spec.pageBreakAfter, i) ? QChar(VXPageBreakCharacter) : QChar(u'\r');
            text->appendAttributedString(pf::AttributedString::create(QString(end), plain).get());
        }
        return text;
    }

    // The heights of a main line set first in a frame and after another.
    void measureLines(const pf::AttributedString* text)
    {
        VXLineProviderParameters parameters;
        parameters.text = text;
        parameters.useOldStyleLineSpacing = true;
        auto provider = VXLineProviderImp::initWithParameters(parameters);
        provider->lineProviderStart();
        provider->setColumnWidth(kWidth);
        uint32_t flags = 0;
        auto line = provider->lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
            0, nullptr, nullptr, nullptr, nullptr, false, &flags);
        first_ = line->calcLineHeight(true, 0, true);
        following_ = line->calcLineHeight(false, 0, true);
        ASSERT_GT(following_, kSlack);
    }
    // The height of a frame that holds `lines` main lines and `more` points.
    double framesOf(int lines, double more = 0) const { return first_ + following_ * (lines - 1) + more + kSlack; }
    double noteHeight() const
    {
        double total = 0, first = 0, paragraph = 0;
        notes_.front()->generateChunksForIndexFrameWidth(
            VXNoteChunksAtWidth{.frameWidth = kWidth,
                                .totalHeight = &total,
                                .firstChunkHeight = &first,
                                .firstParagraphHeight = &paragraph,
                                .oldStyleLineSpacing = true});
        return total;
    }
    double divider(VXNoteStream* stream) const { return generateDividerForFrameWidth(stream, kWidth)->height(); }

    // What a layout reported of its progress.
    struct Progress : VXOldLayoutProgress {
        QStringList events;
        void phaseDidStart(const QString& title) override { events << title; }
        void updatePhaseProgress(double percent) override { events << QString::number(percent); }
        void phaseDidFinish() override { events << QStringLiteral("finished"); }
    };

    bool layOut(const pf::AttributedString* text, RecordingFrames* frames, Progress* progress = nullptr)
    {
        auto manager =
            VX_Old_LayoutManager::initWithTextNotesVariableProviderFrameProviderLayoutOwnerAutotitleMapDoAutotitlesInTables(
                text, streams_.get(), nullptr, frames, nullptr, nullptr, false);
        return manager->layout(progress);
    }

    pf::Ref<VXNoteStream> footnotes_, endnotes_;
    pf::Ref<VXNoteStreamContainer> streams_;
    std::vector<pf::Ref<VXNoteLayoutImp>> notes_;
    std::vector<uint64_t> lineStarts_;
    QString noteText_ = QStringLiteral("Note\x03");   // two note lines with its symbol
    double first_ = 0, following_ = 0;
};

TEST_F(OldLayoutTest, pagesBeginWhereTheHandCountOfLinesPerFrameSays)
{
    struct Case {
        const char* name;
        TextSpec text;
        // The frame: main lines it holds, and room beside them for one
        // note of the stream given, its divider included (none: no room).
        int framesLines;
        int roomForNoteAt;   // -1, 0 footnotes, 2 end notes
        std::vector<int> pageFirstLines;   // -1: a page without main text
        size_t notePages;                  // pages that hold note lines
    };
    const Case cases[] = {
        {"plain text, three lines a frame", {.lines = 7}, 3, -1, {0, 3, 6}, 0},
        {"a page break ends the page early", {.lines = 7, .pageBreakAfter = {1}}, 3, -1, {0, 2, 5}, 0},
        // The footnote and its divider take the room of the fourth line.
        // The next frame, without a note, holds a fourth line in that room.
        {"a footnote takes room at the foot", {.lines = 7, .footnoteAt = {1}}, 3, 0, {0, 3}, 1},
        // The end note waits for the last main line: the first page takes a
        // fourth line in the note's room, the note goes to a page of its own.
        {"an end note is held to the end", {.lines = 4, .endnoteAt = {0}}, 3, 2, {0, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes_.clear();
        pf::Ref<pf::MutableAttributedString> text = makeText(c.text);
        measureLines(text.get());
        double room = 0;
        if (c.roomForNoteAt >= 0) {
            VXNoteStream* stream = c.roomForNoteAt == 0 ? footnotes_.get() : endnotes_.get();
            pf::Ref<VXNoteLayoutImp> probe = notelayouttest::layoutNote(stream, noteText_);
            notes_.insert(notes_.begin(), probe);
            room = noteHeight() + divider(stream);
            notes_.erase(notes_.begin());
            // The hand count needs the note to take at least a main line.
            ASSERT_GE(room, following_);
        }
        RecordingFrames frames({pf::Size{kWidth, framesOf(c.framesLines, room)}});
        Progress progress;
        ASSERT_TRUE(layOut(text.get(), &frames, &progress));
        EXPECT_EQ(progress.events, (QStringList{QStringLiteral("Converting layout from old format..."), QStringLiteral("0"),
                                                QStringLiteral("finished")}));
        std::vector<uint64_t> expected;
        for (int line : c.pageFirstLines)
            expected.push_back(line < 0 ? text->length() : lineStarts_[line]);
        EXPECT_EQ(frames.starts(), expected);
        size_t notePages = 0;
        for (const auto& page : frames.pages)
            notePages += page.noteLines > 0;
        EXPECT_EQ(notePages, c.notePages);
        if (!c.text.endnoteAt.empty()) {
            EXPECT_FALSE(frames.pages.back().hasMainText);
            EXPECT_EQ(frames.pages.back().endnoteFrames, 1u);
        }
    }
}

TEST_F(OldLayoutTest, footnotesBeyondTheHeightLimitWaitForTheNextFrame)
{
    // The frame has room for the note, but notes may take only a tenth of
    // it: what does not fit goes on in the following frames.
    noteText_ = QStringLiteral("A note of some lines\x03");
    pf::Ref<pf::MutableAttributedString> text = makeText({.lines = 2, .footnoteAt = {0}});
    measureLines(text.get());
    const double noteLines = noteHeight() / kNoteLine;
    ASSERT_GE(noteLines, 3);
    const double height = framesOf(2, noteHeight() + divider(footnotes_.get()));
    streams_->setHeightLimitWithUndo(VXFloat::floatWithNumber(100 * (kNoteLine + divider(footnotes_.get()) + kSlack) / height).get());
    RecordingFrames frames({pf::Size{kWidth, height}});
    ASSERT_TRUE(layOut(text.get(), &frames));
    // The line with the reference needs only its note's first line beside it.
    ASSERT_GE(frames.pages.size(), 2u);
    EXPECT_EQ(frames.pages[0].start, 0u);
    EXPECT_EQ(frames.pages[0].noteLines, 1u);
    uint64_t placed = 0;
    for (const auto& page : frames.pages)
        placed += page.noteLines;
    EXPECT_EQ(placed, uint64_t(noteLines));
}

TEST_F(OldLayoutTest, framesOfNoSizeEndTheLayoutWithALogLine)
{
    const struct {
        const char* name;
        std::vector<pf::Size> frames;
    } cases[] = {
        {"no size at all", {{0, 0}}},
        {"negative height", {{kWidth, -20}}},
        {"zero width", {{0, 500}}},
        {"a later page of no size", {{kWidth, 1}, {kWidth, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        pf::Ref<pf::MutableAttributedString> text = makeText({.lines = 4, .footnoteAt = {1}});
        RecordingFrames frames(c.frames);
        Progress progress;
        EXPECT_FALSE(layOut(text.get(), &frames, &progress));
        // The phase ends even when the layout does not.
        EXPECT_EQ(progress.events.value(progress.events.size() - 1), QStringLiteral("finished"));
        EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("frame of no size"))) << log.lines().join('\n').toStdString();
        EXPECT_LE(frames.framesTaken, 3u);
    }
}

// ---- old documents opened with the registered layout

using namespace oldtextmodelfixture;

LD pageModel(int index, bool restartsCount)
{
    return LD::object({{"VXPageModel", 1}},
                      {{LD::rect(0, 0, 612, 792)}, {LD::rect(72, 72, 468, 648)}, {LD::scalar('i', index)}, {LD::scalar('c', 0)},
                       {LD::array({LD::object({{"VXColumnModel", 0}}, {{LD::rect(72, 90, 468, 600)}})})},
                       {LD::dictionary({})}, {LD::scalar('c', restartsCount ? 1 : 0)}, {LD::scalar('i', restartsCount ? 5 : 0)}});
}

class OldDocumentLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXTarsinDocumentFormat::registerShared();
    }
    void SetUp() override
    {
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXRegisterOldPageLayout();
    }
    void TearDown() override
    {
        VXSetOldPageLayoutFunction(nullptr);
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }
    structurestest::TextModelEditDelegate delegate_;
    static VXTextModel* converted(const pf::Dictionary* dictionary)
    {
        return dictionary ? pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey)) : nullptr;
    }
};

TEST_F(OldDocumentLayoutTest, oldPagesBecomePageStyleBreaksWherePageModelsChange)
{
    // Two old pages, the second restarting its numbering: the page break
    // that began it becomes a page-style break.
    const QString string = QStringLiteral("First page\fSecond page\u0003");
    const LD text = LD::attributed(string, {LD::dictionary({})}, {{uint64_t(string.size()), 0}});
    const LD model = oldTextModel(2, text, LD::array({pageModel(0, false), pageModel(1, true)}));
    pf::Ref<pf::Error> error;
    auto dictionary = VXDocumentDictionaryWithOldData(oldDocumentBytes({}, 2, pf::Size{612, 792}, model), &error);
    ASSERT_TRUE(dictionary) << (error ? error->localizedDescription().toStdString() : std::string());
    VXTextModel* textModel = converted(dictionary.get());
    ASSERT_TRUE(textModel);
    EXPECT_EQ(textModel->text()->string(), QStringLiteral("First page") + QChar(VXPageStyleBreakCharacter) +
                                               QStringLiteral("Second page\u0003"));
    EXPECT_FALSE(textModel->text()->attributeAtIndex(kPageNumberingRestartOn, 0, nullptr));
    EXPECT_TRUE(textModel->text()->attributeAtIndex(kPageNumberingRestartOn, 11, nullptr));
}

TEST_F(OldDocumentLayoutTest, documentsWithoutPageModelsAreLeftAlone)
{
    pf::Ref<pf::Error> error;
    auto dictionary = VXDocumentDictionaryWithOldData(oldDocumentBytes({}, 5), &error);
    VXTextModel* textModel = converted(dictionary.get());
    ASSERT_TRUE(textModel);
    EXPECT_EQ(textModel->text()->string(), QStringLiteral("Old text\u0003"));
    EXPECT_FALSE(textModel->oldPageModels());
}

} // namespace
} // namespace oldlayouttest
