// The platform layer: strings, checked arrays and text-mode file reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Array.h"
#include "platform/StdioFile.h"
#include "platform/String.h"
#include "tests/support/TempFile.h"

// The lengths sit on both sides of the 15-byte inline limit (see the next test): empty, 5 and 15
// stay inline, while 16 and 100000 bytes go to the heap, so every step is checked in both storage
// forms.
TEST(CStringTest, InlineAndHeapStringsBehaveAlike) {
    for (std::string text : {std::string(""), std::string("short"), std::string(15, 'x'),
                             std::string(16, 'y'), std::string(100000, 'z')}) {
        CString s(text.c_str());
        EXPECT_EQ(s.view(), text);
        // The byte at GetLength() must be a NUL even for the empty string, so GetString() can be
        // handed to C functions as it is.
        EXPECT_EQ(s.GetString()[s.GetLength()], '\0');
        CString copy = s;
        copy += "tail";
        EXPECT_EQ(copy.view(), text + "tail");
        EXPECT_EQ(s.view(), text) << "a copy must not share its storage";
        CString moved = std::move(copy);
        EXPECT_EQ(moved.view(), text + "tail");
        // The test relies on a moved-from string being left empty, not just valid.
        EXPECT_TRUE(copy.IsEmpty());
        // An empty view may come without a pointer (the sanitizer build checks the copies).
        moved.Append(nullptr, 0);
        EXPECT_EQ(moved.view(), text + "tail");
        moved.Assign(nullptr, 0);
        EXPECT_TRUE(moved.IsEmpty());
    }
}

TEST(CStringTest, AppendingItsOwnContentsGrowsSafely) {
    CString s("0123456789abcde");  // 15 bytes: inline, the next append moves it to the heap
    // The source pointer lies inside the storage that this append replaces, so the expected 30
    // bytes show the old contents were read in full before they were released.
    s.Append(s.data(), s.size());
    EXPECT_EQ(s.view(), "0123456789abcde0123456789abcde");
}

TEST(CStringTest, FormatHandlesLongOutput) {
    CString s;
    std::string big(1000, 'q');
    // The result is 1 + 1000 + 1 + 1 = 1003 characters.
    s.Format("<%s>%d", big.c_str(), 7);
    EXPECT_EQ(s.view(), "<" + big + ">7");
}

TEST(CStringTest, CharacterHelpersNeverCutAMultiByteCharacter) {
    CString s(
        "\xd0\x96\xd0\xb8\xd0\xb2"
        "a\xe2\x82\xac");  // "Жив" + "a" + euro sign
    // Three two-byte letters, one ASCII byte and a three-byte euro sign make 10 bytes but 5
    // characters, so LeftChars(2) is the first 4 bytes.
    EXPECT_EQ(s.GetCharCount(), 5);
    EXPECT_EQ(s.LeftChars(2).view(), "\xd0\x96\xd0\xb8");
    EXPECT_EQ(s.LeftChars(5).view(), s.view());
    EXPECT_EQ(s.LeftChars(99).view(), s.view());
    // A byte that does not start a valid sequence counts as one character.
    CString broken(
        "\xd0"
        "a\xff");
    // 0xD0 needs a continuation byte but is followed by 'a', and 0xFF never starts a sequence:
    // each stray byte counts alone, giving 3.
    EXPECT_EQ(broken.GetCharCount(), 3);
    EXPECT_EQ(broken.LeftChars(1).view(), "\xd0");
}

TEST(CStringTest, RemoveDropsEveryOccurrence) {
    CString s(" a b  c ");
    // The string holds five spaces; Remove returns how many it took out.
    EXPECT_EQ(s.Remove(' '), 5);
    EXPECT_EQ(s.view(), "abc");
}

// Reads and writes are both bounds-checked, on an empty array too, and RemoveAt fails when index
// plus count passes the end (1 + 2 > 2).
TEST(CArrayTest, EveryBadIndexThrows) {
    CArray<int> a;
    EXPECT_THROW(a.GetAt(0), CInvalidArgException);
    a.Add(1);
    a.Add(2);
    EXPECT_EQ(a[1], 2);
    EXPECT_THROW(a[2], CInvalidArgException);
    EXPECT_THROW(a[-1], CInvalidArgException);
    EXPECT_THROW(a.SetAt(5, 0), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(1, 2), CInvalidArgException);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

namespace {

// Each call also checks that reading to the end left no failure flag.
std::vector<std::string> ReadLines(const std::string& bytes) {
    TempFile file(bytes);
    CStdioFile f;
    EXPECT_TRUE(f.Open(file.path().c_str(), CFile::modeRead | CFile::typeText));
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.emplace_back(line.data(), line.size());
    EXPECT_FALSE(f.Failed());
    return lines;
}

}  // namespace

// Only LF ends a line. One CR directly before it is dropped, any other CR is data, and 0x1A stops
// the reading even in mid-line.
TEST(CStdioFileTest, TextModeLineRules) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF is one line end", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR is a character", "a\rb\n", {"a\rb"}},
        {"CR only", "a\rb\rc", {"a\rb\rc"}},
        {"CR CR LF keeps one CR", "a\r\r\n", {"a\r"}},
        {"no final line end", "a\nb", {"a", "b"}},
        {"empty lines", "\n\n", {"", ""}},
        {"empty file", "", {}},
        {"0x1A ends the file",
         std::string("a\nb\x1A"
                     "c\nd\n"),
         {"a", "b"}},
        {"0x1A at a line start",
         std::string("a\n\x1A"
                     "b\n"),
         {"a"}},
        {"NUL bytes are data", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLines(c.bytes), c.lines) << c.name;
    }
}

TEST(CStdioFileTest, LinesLongerThanTheBufferAreReadWhole) {
    // At 3 MiB + 17 bytes, the line is longer than several read buffers.
    std::string longLine(3 * 1024 * 1024 + 17, 'x');
    longLine[1024 * 1024 - 1] = '\r';  // a CR just before a buffer boundary stays a character
    std::string bytes = longLine + "\r\nnext";
    EXPECT_EQ(ReadLines(bytes), (std::vector<std::string>{longLine, "next"}));
    // A CR LF pair split across the buffer boundary is still one line end.
    std::string split(1024 * 1024 - 1, 'y');
    // With 1048575 'y' bytes, the CR is the last byte of the first MiB and the LF is the first
    // byte of the next.
    EXPECT_EQ(ReadLines(split + "\r\nz"), (std::vector<std::string>{split, "z"}));
}

// Open accepts only readable regular files: a FIFO would block, and /dev/zero would never reach an
// end.
TEST(CStdioFileTest, OnlyRegularReadableFilesOpen) {
    TempDir dir;
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = dir.Write("locked.txt", "x\n");
    chmod(unreadable.c_str(), 0);
    CStdioFile f;
    EXPECT_FALSE(f.Open((dir.path() / "missing.txt").c_str(), CFile::modeRead));
    EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeRead)) << "a directory";
    EXPECT_FALSE(f.Open(fifo.c_str(), CFile::modeRead)) << "a FIFO must not block";
    EXPECT_FALSE(f.Open("/dev/zero", CFile::modeRead)) << "a device would never end";
    EXPECT_FALSE(f.Open("", CFile::modeRead));
    // A process with effective user 0 can read a file even with mode 0, so that case can only fail
    // for other users.
    if (geteuid() != 0) {
        EXPECT_FALSE(f.Open(unreadable.c_str(), CFile::modeRead));
    }
}

TEST(CStdioFileTest, AFileThatShrinksOrVanishesWhileReadEndsCleanly) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += "line " + std::to_string(i) + "\n";  // ~3.5 MB
    for (const bool vanish : {false, true}) {
        TempFile file(bytes);
        CStdioFile f;
        ASSERT_TRUE(f.Open(file.path().c_str(), CFile::modeRead | CFile::typeText));
        CString line;
        ASSERT_TRUE(f.ReadString(line));
        if (vanish) {
            // An open descriptor keeps an unlinked file's data readable, so all 299999 remaining
            // lines still come back.
            std::filesystem::remove(file.path());
        } else {
            // After the file is cut to 10 bytes, only bytes that were already buffered remain to
            // be returned.
            std::filesystem::resize_file(file.path(), 10);
        }
        long more = 0;
        while (f.ReadString(line))
            ++more;
        // Neither change counts as a read failure.
        EXPECT_FALSE(f.Failed());
        if (vanish) {
            EXPECT_EQ(more, 299999) << "a removed file is still read to its end";
        } else {
            EXPECT_GT(more, 0) << "what was already buffered is still returned";
            EXPECT_LT(more, 299999) << "reading stops where the file now ends";
        }
    }
}

TEST(CStdioFileTest, OnlyCloseClosesTheDescriptor) {
    // Part readers share the descriptor of the file that opened it: reaching the end of the
    // file, a 0x1A or a read error must leave it open (a number closed early could be reused by
    // another open while they read), and Close() must close it.
    const std::string bytes = std::string("a\nb\x1A") + "c\nd\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The middle case puts (1 << 20) + 5 newlines first, so the 0x1A lies beyond the first 1 MiB
    // read.
    const std::vector<Case> cases = {
        {"0x1A", bytes, {"a", "b"}},
        {"0x1A after the first read", std::string((1 << 20) + 5, '\n') + bytes, {"a", "b"}},
        {"end of the file", "a\nb\nc\nd\n", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        TempFile file(c.bytes);
        CStdioFile f;
        ASSERT_TRUE(f.Open(file.path().c_str(), CFile::modeRead | CFile::typeText)) << c.name;
        std::vector<std::string> lines;
        CString line;
        while (f.ReadString(line)) {
            // Blank lines are skipped so that the padded case yields the same list as the others.
            if (!line.IsEmpty())
                lines.emplace_back(line.view());
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_TRUE(f.ReadToEnd()) << c.name;
        const int fd = f.Descriptor();
        ASSERT_GE(fd, 0) << c.name;
        // F_GETFD returns -1 only on a descriptor that is not open.
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << c.name;
        // A part reader still reads the bytes after the 0x1A through it.
        CStdioFile part;
        // The last four bytes are "c\nd\n", so an offset of size minus 4 starts the part on 'c'.
        ASSERT_TRUE(part.OpenPart(fd, c.bytes.size() - 4));
        ASSERT_TRUE(part.ReadString(line)) << c.name;
        EXPECT_EQ(line.view(), "c") << c.name;
        part.Close();
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << "a part reader closed the descriptor: " << c.name;
        f.Close();
        EXPECT_EQ(fcntl(fd, F_GETFD), -1) << c.name;
        EXPECT_EQ(f.Descriptor(), -1) << c.name;
    }
}
