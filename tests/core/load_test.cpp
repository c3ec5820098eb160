// Loading a data file: the format, the failures and hostile input.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/Rounds.h"
#include "tests/support/TempFile.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows RowsOf(const CDiagram& d) {
    Rows rows;
    for (const auto& row : d.m_aRows) {
        std::vector<std::string> cells;
        for (const CString& c : *row)
            cells.emplace_back(c.data(), c.size());
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> Names(const CDiagram& d) {
    std::vector<std::string> names;
    for (const SeriesStyle& s : d.m_aStyles)
        names.emplace_back(s.szName);
    return names;
}

std::string Quoted(const char* format, const std::string& path) {
    CString s;
    s.Format(format, path.c_str());
    return std::string(s.view());
}

struct Loaded {
    bool ok;
    std::vector<std::string> messages;
};

Loaded LoadBytes(CDiagram& d, const std::string& bytes) {
    TempFile file(bytes);
    CapturedMessages messages;
    bool ok = d.Load(CString(file.path().c_str()));
    return {ok, messages.texts()};
}

}  // namespace

TEST(LoadTest, TitleHeaderAndDataLinesBecomeStylesRowsAndValues) {
    CDiagram d(nullptr);
    Loaded r = LoadBytes(d,
                         "Engine test, bench 4\n"
                         "Time; Speed; Load\n"
                         "10:00; 1200; 35\n"
                         "10:05; 1450; 40; 7\n"
                         ";;\n"
                         "10:10; 1500\n");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(d.m_strTitle.view(), "Engine test, bench 4");
    EXPECT_EQ(d.m_nColumns, 3);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"Time", "Speed", "Load"}));
    ASSERT_EQ(d.m_aStyles.GetSize(), 3);
    EXPECT_EQ(d.m_aStyles[0].crColor, RGB(0, 0, 0));
    EXPECT_EQ(d.m_aStyles[1].crColor, RGB(0, 0, 255));
    EXPECT_EQ(d.m_aStyles[2].crColor, RGB(255, 0, 0));
    for (const SeriesStyle& s : d.m_aStyles)
        EXPECT_EQ(s.nMarkSize, 5);
    EXPECT_EQ(RowsOf(d),
              (Rows{{"10:00", "1200", "35"}, {"10:05", "1450", "40"}, {"10:10", "1500", ""}}));
    EXPECT_TRUE(d.m_bShowLegend);
    // The values agree with the texts; the empty cell counts as 0 but not as a value.
    const CRowTable& v = d.Values();
    EXPECT_EQ(v.Value(1, 1), 1450.0);
    EXPECT_EQ(v.Value(2, 2), 0.0);
    EXPECT_EQ(v.ColumnExtremes(2).min, 35.0);
    EXPECT_EQ(v.ColumnExtremes(2).max, 40.0);
}

TEST(LoadTest, FileShapes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string title;
        int columns;
        Rows rows;
        bool legendAfter;  // the legend starts switched on
    };
    const std::vector<Case> cases = {
        {"empty file", "", "", 0, {}, false},
        {"blank lines only", "\n ;\n\t\n", "", 0, {}, false},
        {"title only", "Just a title\n", "Just a title", 0, {}, false},
        {"title keeps separators", " A;\tB, c \nx;y\n", " A;\tB, c ", 2, {}, false},
        {"blank lines everywhere",
         "\n\nT\n\n;;\nX;Y;Z\n\n1;2;3\n ,\n4;5;6\n\n",
         "T",
         3,
         {{"1", "2", "3"}, {"4", "5", "6"}},
         true},
        {"two header fields: one curve, no legend", "T\nX;Y\n1;2\n", "T", 2, {{"1", "2"}}, false},
        {"no title line: the header is taken as title",
         "X;Y;Z\n1;2;3\n4;5;6\n",
         "X;Y;Z",
         3,
         {{"4", "5", "6"}},
         true},
        {"CR line ends: one long title", "T\rX;Y\r1;2\r", "T\rX;Y\r1;2\r", 0, {}, false},
        {"CR LF line ends", "T\r\nX;Y;Z\r\n1;2;3\r\n", "T", 3, {{"1", "2", "3"}}, true},
        {"0x1A ends the file",
         std::string("T\nX;Y;Z\n1;2;3\n\x1A"
                     "4;5;6\n"),
         "T",
         3,
         {{"1", "2", "3"}},
         true},
        {"surplus fields dropped", "T\nX;Y;Z\n1;2;3;4;5\n", "T", 3, {{"1", "2", "3"}}, true},
        {"one field short: empty last cell", "T\nX;Y;Z\n1;2\n", "T", 3, {{"1", "2", ""}}, true},
        {"several fields short: padded",
         "T\nA;B;C;D;E\n1;2\nlabel\n",
         "T",
         5,
         {{"1", "2", "", "", ""}, {"label", "", "", "", ""}},
         true},
        {"header only", "T\nX;Y;Z\n", "T", 3, {}, true},
    };
    for (const Case& c : cases) {
        CDiagram d(nullptr);
        Loaded r = LoadBytes(d, c.bytes);
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_TRUE(r.messages.empty()) << c.name;
        EXPECT_EQ(d.m_strTitle.view(), c.title) << c.name;
        EXPECT_EQ(d.m_nColumns, c.columns) << c.name;
        EXPECT_EQ(d.m_aStyles.GetSize(), c.columns) << c.name;
        EXPECT_EQ(RowsOf(d), c.rows) << c.name;
        EXPECT_EQ(d.m_bShowLegend, c.legendAfter) << c.name;
    }
}

TEST(LoadTest, HeaderNamesLoseSpacesAndAreCutTo71Characters) {
    std::string longName(80, 'n');
    std::string cyrillic;
    for (int i = 0; i < 75; ++i)
        cyrillic += "\xd0\x96";
    CDiagram d(nullptr);
    ASSERT_TRUE(LoadBytes(d, "T\nEngine speed;" + longName + ";" + cyrillic + "\n").ok);
    std::string cut;
    for (int i = 0; i < 71; ++i)
        cut += "\xd0\x96";
    EXPECT_EQ(Names(d), (std::vector<std::string>{"Enginespeed", std::string(71, 'n'), cut}));
}

TEST(LoadTest, ColumnsFromTheEighthOnGetComputedColours) {
    CDiagram d(nullptr);
    ASSERT_TRUE(LoadBytes(d, "T\nc0;c1;c2;c3;c4;c5;c6;c7;c8;c9;c10;c11\n").ok);
    ASSERT_EQ(d.m_aStyles.GetSize(), 12);
    EXPECT_EQ(d.m_aStyles[7].crColor, RGB(0, 0, 0));
    EXPECT_EQ(d.m_aStyles[8].crColor, RGB(144, 111, 28));
    EXPECT_EQ(d.m_aStyles[9].crColor, RGB(194, 61, 25));
    EXPECT_EQ(d.m_aStyles[10].crColor, RGB(244, 11, 23));
    EXPECT_EQ(d.m_aStyles[11].crColor, RGB(38, 217, 21));
}

TEST(LoadTest, OneFieldHeaderFailsWithTheFormatMessage) {
    CDiagram d(nullptr);
    TempFile file("Title\nOnly\n1\n");
    CapturedMessages messages;
    EXPECT_FALSE(d.Load(CString(file.path().c_str())));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{Quoted(
                                    "The File \"%s\" has an incorrect format.", file.path())});
    EXPECT_TRUE(d.m_strTitle.IsEmpty());
    EXPECT_EQ(d.m_aStyles.GetSize(), 0);
    EXPECT_EQ(d.m_aRows.GetSize(), 0);
}

TEST(LoadTest, FailedOpenLeavesTheObjectExactlyAsBefore) {
    TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> paths = {(dir.path() / "missing.csv").string(),
                                            dir.path().string(), fifo, "/dev/null"};
    for (const std::string& path : paths) {
        CDiagram d(nullptr);
        ASSERT_TRUE(LoadBytes(d, "Before\nX;Y;Z\n1;2;3\n").ok);
        d.m_bShowMarks = true;
        CapturedMessages messages;
        EXPECT_FALSE(d.Load(CString(path.c_str()))) << path;
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{Quoted("Can not open a file \"%s\".", path)});
        EXPECT_EQ(d.m_strTitle.view(), "Before");
        EXPECT_EQ(d.m_nColumns, 3);
        EXPECT_EQ(Names(d), (std::vector<std::string>{"X", "Y", "Z"}));
        EXPECT_EQ(RowsOf(d), (Rows{{"1", "2", "3"}}));
        EXPECT_TRUE(d.m_bShowMarks);
    }
}

TEST(LoadTest, ALoadReplacesThePreviousDataButNotTheSettings) {
    CDiagram d(nullptr);
    ASSERT_TRUE(LoadBytes(d, "First\nA;B;C\n1;2;3\n4;5;6\n").ok);
    d.m_nLineWidth = 4;
    ASSERT_TRUE(LoadBytes(d, "Second\nP;Q;R\n7;8;9\n").ok);
    EXPECT_EQ(d.m_strTitle.view(), "Second");
    EXPECT_EQ(RowsOf(d), (Rows{{"7", "8", "9"}}));
    EXPECT_EQ(d.m_nLineWidth, 4);
    EXPECT_EQ(d.Values().Rows(), 1u);
}

TEST(LoadTest, HostileFilesEndInAnOutcomeAndLeaveTheFileUntouched) {
    std::string binary;
    for (int i = 0; i < 65536; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    std::string wideHeader = "T\n";
    for (int i = 0; i < 100000; ++i) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "c" + std::to_string(i).
        wideHeader += 'c';
        wideHeader += std::to_string(i);
        wideHeader += ';';
    }
    wideHeader += "\n1;2\n";
    const std::string hugeLine = "T\nX;Y\n" + std::string(10 * 1024 * 1024, '7') + ";1\n";
    const std::string nuls = std::string("T\nX;Y\na\0b;1\0", 13) + "2\n";

    struct Case {
        const char* name;
        const std::string& bytes;
    };
    for (const Case& c : {Case{"binary", binary}, Case{"100,000 header fields", wideHeader},
                          Case{"a 10 MB line", hugeLine}, Case{"NUL bytes", nuls}}) {
        TempFile file(c.bytes);
        struct stat before {};
        ASSERT_EQ(stat(file.path().c_str(), &before), 0);
        CDiagram d(nullptr);
        CapturedMessages messages;
        const bool ok = d.Load(CString(file.path().c_str()));
        // Either loaded consistently, or refused with exactly one message.
        if (ok) {
            EXPECT_TRUE(messages.texts().empty()) << c.name;
            for (const auto& row : d.m_aRows)
                EXPECT_EQ(row->GetSize(), d.m_nColumns);
            EXPECT_EQ(d.m_aStyles.GetSize(), d.m_nColumns) << c.name;
        } else {
            EXPECT_EQ(messages.texts().size(), 1u) << c.name;
        }
        struct stat after {};
        ASSERT_EQ(stat(file.path().c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size) << c.name;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.name;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << c.name;
    }
    // The wide header really is read whole.
    CDiagram d(nullptr);
    ASSERT_TRUE(LoadBytes(d, wideHeader).ok);
    EXPECT_EQ(d.m_nColumns, 100000);
    EXPECT_EQ(d.m_aRows.GetSize(), 1);
    EXPECT_EQ(d.m_aRows[0]->GetAt(99999).view(), "");
}

TEST(LoadTest, AReadErrorInMidFileIsReportedAndLeavesNoData) {
    // Reading this process's own memory at offset 0 fails with an I/O error after the open
    // succeeds: a file that opens but cannot be read.
    const std::string path = "/proc/self/mem";
    CDiagram d(nullptr);
    CapturedMessages messages;
    EXPECT_FALSE(d.Load(CString(path.c_str())));
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{Quoted("Can not read a file \"%s\".", path)});
    EXPECT_TRUE(d.m_strTitle.IsEmpty());
    EXPECT_EQ(d.m_nColumns, 0);
    EXPECT_EQ(d.m_aStyles.GetSize(), 0);
    EXPECT_EQ(d.m_aRows.GetSize(), 0);
}

TEST(LoadTest, TheHeaderArrayEndsWithTheLastLinesFieldsWhereverTheReadBufferEnds) {
    // The file is read in blocks of 1 MiB; the last line may start a block, straddle two, be
    // longer than one, or fill one that the read of 0x1A then overwrites.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const auto fileWith = [](const std::string& last, std::size_t offset) {
        std::string bytes = "T\nX;Y;Z\n";
        const std::size_t pad = offset - bytes.size() - 4 * ((offset - bytes.size()) / 4 - 1);
        bytes += "f;" + std::string(pad - 3, 'x') + "\n";
        while (bytes.size() < offset)
            bytes += "1;2\n";
        EXPECT_EQ(bytes.size(), offset);
        return bytes + last;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
    };
    const std::string longField(kBlock * 5 / 2, 'z');
    const std::vector<Case> cases = {
        {"starts a block", fileWith("a;b;c\n", kBlock), {"a", "b", "c", ""}},
        {"straddles two blocks", fileWith("a;b;c\n", kBlock - 2), {"a", "b", "c", ""}},
        {"without a line end", fileWith("a;b;c", kBlock - 3), {"a", "b", "c", ""}},
        {"longer than a block", fileWith("big;" + longField + "\n", 100), {"big", longField, ""}},
        {"fills a block, then 0x1A starts the next",
         fileWith("p;" + std::string(kBlock - 3, 'q') + "\n\x1Ar;s\n", kBlock),
         {"p", std::string(kBlock - 3, 'q'), ""}},
        {"then a blank line", fileWith("p;q\n;;\n", kBlock - 4), {""}},
    };
    for (const Case& c : cases) {
        CDiagram d(nullptr);
        ASSERT_TRUE(LoadBytes(d, c.bytes).ok) << c.name;
        std::vector<std::string> entries;
        for (const CString& s : d.m_aHeader)
            entries.emplace_back(s.view());
        EXPECT_EQ(entries, c.entries) << c.name;
    }
}

TEST(LoadTest, ANumberKeepsItsValueWhereverTheLineOrTheReadBufferEnds) {
    // Numbers are scanned several bytes at a time, past the end of their line: what lies there
    // (the next line, the end of the data read, or nothing but the padding of a line longer than
    // the buffer) must not change them.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const auto fileEndingAt = [](std::size_t offset, const std::string& last) {
        std::string bytes = "T\nX;Y;Z\n";
        while (bytes.size() + 8 <= offset)
            bytes += "a;1;2.5\n";
        bytes += std::string(offset - bytes.size(), '\n');
        return bytes + last;
    };
    const std::string longLabel(kBlock * 3 / 2, 'w');
    struct Case {
        const char* name;
        std::string bytes;
        double y, z;
    };
    const std::vector<Case> cases = {
        {"file ends without a line end", fileEndingAt(100, "r;-12.5;7"), -12.5, 7},
        {"file ends in the bytes of an earlier read", fileEndingAt(kBlock + 3, "r;1.5;2"), 1.5, 2},
        {"line ends the read buffer", fileEndingAt(kBlock - 10, "r;31.25;8\n"), 31.25, 8},
        {"number straddles the read buffer", fileEndingAt(kBlock - 4, "r;31.25;8\n"), 31.25, 8},
        {"file ends the read buffer", fileEndingAt(kBlock - 9, "r;31.25;8"), 31.25, 8},
        {"line longer than the buffer", fileEndingAt(100, longLabel + ";-0.125;99999999"), -0.125,
         99999999},
    };
    for (const Case& c : cases) {
        CDiagram d(nullptr);
        ASSERT_TRUE(LoadBytes(d, c.bytes).ok) << c.name;
        const CRowTable& rows = d.m_aRows;
        ASSERT_GE(rows.Rows(), 1U) << c.name;
        const std::size_t r = rows.Rows() - 1;
        const std::string_view label = rows[static_cast<INT_PTR>(r)]->Label();
        EXPECT_TRUE(label == "r" || label == longLabel) << c.name;
        EXPECT_EQ(rows.Value(1, r), c.y) << c.name;
        EXPECT_EQ(rows.Value(2, r), c.z) << c.name;
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Loads a small file, then the big one with only `headroom` MB of address space more than the
// process holds; returns 0 when that threw std::bad_alloc and left no data and no message.
int LoadWithLittleMemory(const std::string& small, const std::string& big, long headroom = 600) {
    CDiagram d(nullptr);
    CapturedMessages messages;
    if (!d.Load(CString(small.c_str())) || d.m_aRows.GetSize() != 1)
        return 2;
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (headroom << 20);
    const rlimit rl{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0)
        return 3;
    try {
        d.Load(CString(big.c_str()));
        return 4;  // it fitted after all
    } catch (const std::bad_alloc&) {
    }
    const bool empty = d.m_nColumns == 0 && d.m_aRows.IsEmpty() && d.m_aStyles.IsEmpty() &&
                       d.m_strTitle.IsEmpty() && messages.texts().empty();
    return empty ? 0 : 5;
}
#endif

TEST(LoadTest, RunningOutOfMemoryThrowsAndLeavesNoData) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#elif defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer maps its shadow memory beyond any address space limit";
#else
    // Ten million header fields need well over the 600 MB left to the child that loads them.
    std::string wide = "Title\n";
    wide.reserve(20000016);
    for (int i = 0; i < 10000000; ++i)
        wide += "c;";
    wide += "\n1;2\n";
    TempDir dir;
    const std::string big = dir.Write("wide.csv", wide);
    const std::string small = dir.Write("small.csv", "T\nX;Y\n1;2\n");
    EXPECT_EXIT(_exit(LoadWithLittleMemory(small, big)), ::testing::ExitedWithCode(0), "");

    // The same when the memory runs out in the second half of the data lines, which the loader
    // reads on a thread of its own: 24 MB of long labels with a value, which take about their
    // bytes, then 24 MB of lines of a one-letter label, which take twelve times theirs.
    std::string halves = "Title\nX;Y\n";
    const std::string labelLine = std::string(2000, 'x') + ";1\n";
    const std::size_t half = std::size_t{24} << 20;
    halves.reserve(2 * half + labelLine.size());
    while (halves.size() < half)
        halves += labelLine;
    halves.resize(2 * half);
    for (std::size_t i = half; i < halves.size(); i += 2) {
        halves[i] = 'a';
        halves[i + 1] = '\n';
    }
    const std::string twoHalves = dir.Write("halves.csv", halves);
    EXPECT_EXIT(_exit(LoadWithLittleMemory(small, twoHalves, 160)), ::testing::ExitedWithCode(0),
                "");
#endif
}

namespace {

// All that a load leaves, values and extremes as their bits.
std::string LoadedState(const std::string& path, std::size_t twoThreadBytes,
                        std::size_t partBytes = LoadOptions().nPartBytes) {
    LoadOptions options;
    options.nTwoThreadBytes = twoThreadBytes;
    options.nPartBytes = partBytes;
    CDiagram d(nullptr);
    CapturedMessages messages;
    const Loaded loaded{d.Load(CString(path.c_str()), options), messages.texts()};
    const auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return std::to_string(b);
    };
    std::string s = loaded.ok ? "loaded\n" : "failed\n";
    for (const std::string& m : loaded.messages)
        s += m + "\n";
    s += std::string(d.m_strTitle.view()) + "\n" + std::to_string(d.m_nColumns) + " columns\n";
    for (const CString& h : d.m_aHeader)
        s.append("[").append(h.view()).append("]");
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "literal" + string.
    s.append("\nlongest label ").append(std::to_string(d.m_aRows.LongestLabel())).append("\n");
    for (int c = 1; c < d.m_nColumns; ++c) {
        const CRowTable::Extremes& e = d.m_aRows.ColumnExtremes(c);
        s += bits(e.min) + " " + bits(e.max) + (e.any ? " any\n" : " none\n");
    }
    for (const auto& row : d.m_aRows) {
        s += std::string(row->Label());
        for (int c = 1; c < d.m_nColumns; ++c)
            s.append(" ").append(row->IsEmptyAt(c) ? "-" : bits(row->ValueAt(c)));
        s += "\n";
    }
    return s;
}

}  // namespace

TEST(LoadTest, ATwoThreadLoadLeavesExactlyWhatAOneThreadLoadLeaves) {
    // The data lines are cut into parts at the first line end after equal steps: a cut may fall
    // on a CR LF, a lone CR, a blank line, the last line without an end, or after a 0x1A; a
    // file may have fewer data lines than threads. Forced to split every file, the load must
    // still leave the same table, header array and extremes, bit for bit.
    std::vector<std::string> files;
    // The middle swept across every byte of a few lines with CR LF ends.
    for (int pad = 0; pad < 24; ++pad)
        files.push_back("T\nX;Y;Z\n" + std::string(pad, 'x') + ";1\r\nb;2;-0\r\nc;0;3\r\nd\r\n");
    files.push_back("T\nX;Y\n");
    files.push_back("T\nX;Y\na;1");
    files.push_back("T\nX;Y\na;1\n");
    files.push_back("T\nX;Y\na;1\nb;2");
    files.push_back("T\nX;Y\na;1\n\x1A" + std::string(100, '\n') + "b;2\n");
    files.push_back("T\nX;Y\n" + std::string(100, '\n') + "a;1\n\x1A" + "b;2\n");
    SCOPED_TRACE(SeedNote(2024));
    std::mt19937 rng(2024);
    const char* fields[] = {"1",   "-0",  "0",     "-0.0", "nan",    "-nan", "inf",  "-inf",
                            "1e5", "2.5", "abc",   "9:30", "3 4",    " 7 ",  "1e-3", "0x1p3",
                            "5",   "5.0", "99.25", "-7",   "1.2.3e", "+4",   "\r",   "\xC3\xA9"};
    const char* gaps[] = {";", ",", "\t", " ", ";;", " ; "};
    const char* ends[] = {"\n", "\r\n", "\r\r\n", "\n\n", "\r\n\r\n"};
    for (int i = 0; i < Rounds(400); ++i) {
        std::string bytes = rng() % 8 == 0 ? "\nT\n\nX;A;B;C\n" : "T\nX;A;B;C\r\n";
        const int lines = static_cast<int>(rng() % 14);
        for (int l = 0; l < lines; ++l) {
            const int n = static_cast<int>(rng() % 7);
            for (int f = 0; f < n; ++f) {
                if (f != 0 || rng() % 4 == 0)
                    bytes += gaps[rng() % std::size(gaps)];
                bytes += fields[rng() % std::size(fields)];
            }
            if (l + 1 < lines || rng() % 2 == 0)
                bytes += ends[rng() % std::size(ends)];
        }
        if (rng() % 10 == 0)
            bytes.insert(rng() % (bytes.size() + 1), 1, '\x1A');
        files.push_back(bytes);
    }
    // Larger than the read buffer, so the cut lies beyond what the header's read brought in.
    std::string big = "T\nX;A;B\n";
    while (big.size() < (std::size_t{5} << 19)) {
        big += std::to_string(rng() % 1000) + (rng() % 2 ? ";" : " ; ") +
               std::to_string(static_cast<int>(rng() % 20000) - 10000) + "." +
               std::to_string(rng() % 100) + (rng() % 3 ? ";-0\n" : "\r\n");
    }
    files.push_back(big);
    // A 0x1A beyond the first read, in a middle part: the parts after it must not count.
    files.push_back(big.substr(0, big.size() * 2 / 3) + "\x1A" + big.substr(big.size() * 2 / 3));
    // A 0x1A beyond the first read in the part that the calling thread reads, while the other
    // thread reads the next part of the same descriptor (a race that the TSan build sees).
    files.push_back(big.substr(0, big.size() * 9 / 20) + "\x1A" + big.substr(big.size() * 9 / 20));
    for (const std::string& bytes : files) {
        TempFile file(bytes);
        const std::string whole = LoadedState(file.path(), SIZE_MAX);
        // In two parts, in parts of a few lines, and in as many parts as a load takes.
        for (const std::size_t partBytes : {std::size_t{1} << 30, std::size_t{7}, std::size_t{1}}) {
            const std::string split = LoadedState(file.path(), 0, partBytes);
            // Only the first difference is shown: a diff of a large file would take far too long.
            const auto diff = std::mismatch(split.begin(), split.end(), whole.begin(), whole.end());
            EXPECT_TRUE(split == whole)
                << bytes.substr(0, 400) << "\nsplit load (parts of " << partBytes
                << " bytes) differs at \"" << std::string(diff.first, split.end()).substr(0, 80)
                << "\"";
        }
    }
}
