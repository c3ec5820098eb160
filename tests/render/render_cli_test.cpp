// quorvel-render as a user runs it: exit codes, messages and what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Version.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempFile.h"
#include "tools/render/Options.h"

namespace {

// Runs quorvel-render with the given arguments; a non-zero addressSpaceKiB limits its address
// space, as a machine short of memory would.
RunResult Render(const std::vector<std::string>& args, long addressSpaceKiB = 0) {
    // A limit of zero runs the renderer directly.
    if (addressSpaceKiB == 0)
        return RunProgram(QUORVEL_RENDER_EXE, args);
    // Otherwise the renderer runs under /bin/sh. The script sets the address-space limit in KiB
    // and then execs "$0", which is QUORVEL_RENDER_EXE, with the remaining arguments as "$@". exec
    // replaces the shell, so the status and output are the renderer's own, and "&&" keeps the
    // renderer from running if ulimit fails.
    std::vector<std::string> all = {
        "-c", "ulimit -v " + std::to_string(addressSpaceKiB) + " && exec \"$0\" \"$@\"",
        QUORVEL_RENDER_EXE};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", all);
}

// A title line, a header of three fields and three data rows. The count of three is what the
// --rows clamping cases below rely on.
const char kData[] =
    "Engine test, bench 4\n"
    "Time; Speed; Load\n"
    "10:00; 1200; 35\n"
    "10:05; 1450; 40\n"
    "10:10; 1500; 38\n";

}  // namespace

// A failed load exits with 1 and writes only the loader's message, with no program-name prefix. It
// writes neither the picture nor the trace, even when both are asked for.
TEST(RenderCliTest, LoadFailuresExitOneWithTheLoadersMessageAlone) {
    TempDir dir;
    const std::string missing = (dir.path() / "x.csv").string();
    const std::string bad = dir.Write("bad.csv", "Title\nOnlyOneField\n");
    const std::string png = (dir.path() / "out.png").string();
    const std::string trace = (dir.path() / "out.txt").string();

    RunResult r = Render({missing, "-o", png, "--trace", trace});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can not open a file \"" + missing + "\".\n");
    EXPECT_EQ(r.out, "");

    r = Render({bad, "-o", png, "--trace", trace});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The File \"" + bad + "\" has an incorrect format.\n");
    EXPECT_FALSE(std::filesystem::exists(png)) << "no picture after a failed load";
    EXPECT_FALSE(std::filesystem::exists(trace)) << "no trace after a failed load";
}

// Usage errors exit with 2. stderr holds "quorvel-render: ", the message and a newline, followed
// by the full usage text, and nothing goes to stdout. --help, in contrast, exits with 0 and writes
// the usage to stdout.
TEST(RenderCliTest, UsageErrorsExitTwoWithAUsageLine) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no FILE given"},
        {{"a.csv", "--frobnicate"}, "unknown option --frobnicate"},
        {{"a.csv", "--size", "12"}, "--size needs WxH, each from 1 to 32768"},
    };
    for (const auto& [args, error] : cases) {
        const RunResult r = Render(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quorvel-render: " + error + "\n" + kRenderUsage);
        EXPECT_EQ(r.out, "");
    }
    const RunResult help = Render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: quorvel-render FILE", 0), 0u);
}

// --version wins wherever it stands: with a missing file and -o it still exits with 0, and it
// neither loads the file nor writes the PNG.
TEST(RenderCliTest, VersionPrintsTheNameAndTheProjectVersionAndLoadsNothing) {
    TempDir dir;
    const std::string missing = (dir.path() / "x.csv").string();
    const std::string png = (dir.path() / "out.png").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {missing, "--version", "-o", png}}) {
        const RunResult r = Render(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "quorvel-render " QUORVEL_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(std::filesystem::exists(png));
}

// The same file is drawn three ways. The trace must not change when a PNG is also written, and the
// PNG must be byte-identical whether or not a trace is taken.
TEST(RenderCliTest, OnePassGivesThePictureAndTheTraceTogether) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    const std::string both = (dir.path() / "both.png").string();
    const std::string alone = (dir.path() / "alone.png").string();

    const RunResult traced = Render({data, "--size", "320x240", "-o", both, "--trace", "-"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    EXPECT_EQ(traced.err, "");
    const RunResult traceOnly = Render({data, "--size", "320x240", "--trace", "-"});
    ASSERT_EQ(traceOnly.status, 0);
    EXPECT_EQ(traced.out, traceOnly.out) << "the trace must not depend on the surface behind it";
    const RunResult pngOnly = Render({data, "--size", "320x240", "-o", alone});
    ASSERT_EQ(pngOnly.status, 0);
    EXPECT_EQ(Slurp(both), Slurp(alone));

    // A PNG of the requested size: signature, then the IHDR chunk with width and height.
    const std::string png = Slurp(alone);
    // Twenty-four bytes reach past the 8-byte signature, IHDR's length and type, and its width and
    // height.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Bytes 16 to 23 are IHDR's big-endian width and height: 0x140 is 320 and 0xF0 is 240.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xf0", 8));

    // The trace starts with the frame of a 320 x 240 client area and ends with the state record.
    const std::string& t = traced.out;
    // The frame is inset by 10 on each side of the 320 by 240 area, hence 10 10 310 230.
    EXPECT_EQ(t.rfind("rect 10 10 310 230 pen=#000000/1 brush=#ffffff\n", 0), 0u) << t;
    // Only the last "state" line is checked, taken up to its newline and matched as a prefix
    // through rfind(..., 0).
    const std::size_t last = t.rfind("\nstate ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(
        t.substr(last + 1, t.find('\n', last + 1) - last - 1)
            .rfind("state frame=10,10,310,230 plot=50,50,170,190 legendWidth=100 stepPixX=60 ", 0),
        0u)
        << t.substr(last);
}

TEST(RenderCliTest, AnUnwritableOutputIsReported) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    // The parent folders do not exist, so writing fails after a successful load.
    const RunResult r = Render({data, "-o", (dir.path() / "no" / "such" / "dir.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// Ten million header fields need far more than the 1 GiB limit allows, while the small file
// renders within it. Exceeding the limit must end in exit code 1 and one prefixed message, not a
// crash.
TEST(RenderCliTest, AFileThatDoesNotFitInMemoryEndsInAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // Every header field costs a column's style and bookkeeping: ten million of them need well
    // over the gigabyte of address space left here, while a small file renders within it.
    TempDir dir;
    std::string wide = "Title\n";
    // 6 bytes of title, 20,000,000 of fields and 5 of data fit in the reserve, so the string does
    // not grow again.
    wide.reserve(20000016);
    for (int i = 0; i < 10000000; ++i)
        wide += "c;";
    wide += "\n1;2\n";
    const std::string big = dir.Write("wide.csv", wide);
    const std::string small = dir.Write("small.csv", kData);
    const std::string png = (dir.path() / "out.png").string();
    constexpr long kLimitKiB = 1024 * 1024;

    // Rendering the small file first shows that the limit alone lets a normal run succeed, so the
    // failure below comes from the file's size.
    RunResult r = Render({small, "-o", png}, kLimitKiB);
    ASSERT_EQ(r.status, 0) << r.err;

    r = Render({big, "-o", png}, kLimitKiB);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quorvel-render: not enough memory to load the file \"" + big + "\"\n");
    EXPECT_EQ(r.out, "");
#endif
}

TEST(RenderCliTest, ARangeOfRowsIsDrawnAndNamed) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    // Returns the last "state" line without its newline, or an empty string when there is none.
    const auto stateOf = [](const std::string& trace) {
        const std::size_t last = trace.rfind("\nstate ");
        return last == std::string::npos
                   ? std::string()
                   : trace.substr(last + 1, trace.find('\n', last + 1) - last - 1);
    };
    const RunResult whole = Render({data, "--trace", "-"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    // Without --rows the state line names no range.
    EXPECT_EQ(stateOf(whole.out).find(" rows="), std::string::npos);
    // Clamped to the file's three rows, 1-based.
    for (const auto& [rows, named] :
         std::vector<std::pair<std::string, std::string>>{{"2:3", " rows=2:3"},
                                                          {"2:99", " rows=2:3"},
                                                          {"all", " rows=1:3"},
                                                          {"5:9", " rows=3:3"}}) {
        const RunResult r = Render({data, "--rows", rows, "--trace", "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string state = stateOf(r.out);
        ASSERT_GE(state.size(), named.size());
        EXPECT_EQ(state.substr(state.size() - named.size()), named) << rows;
    }

    // With --output-dir each file is drawn over the range, as alone.
    const std::string alone = (dir.path() / "alone.png").string();
    const std::string plain = (dir.path() / "plain.png").string();
    ASSERT_EQ(Render({data, "--rows", "2:3", "-o", alone}).status, 0);
    ASSERT_EQ(Render({data, "-o", plain}).status, 0);
    const std::string other = dir.Write("other.csv", "Other\nA; B\n1; 2\n3; 4\n");
    const std::string batch = (dir.path() / "batch").string();
    // In a batch, each file is drawn over the same range as it would be alone. The picture drawn
    // over the range must also differ from the one drawn without it.
    ASSERT_EQ(Render({other, data, "--rows", "2:3", "--output-dir", batch}).status, 0);
    EXPECT_EQ(Slurp(batch + "/engine.png"), Slurp(alone));
    EXPECT_NE(Slurp(alone), Slurp(plain));

    // A bad range is a usage error: exit code 2, the --rows message and then the usage text.
    for (const char* bad : {"0:2", "3:2", "2", "x:y", "1:2:3"}) {
        const RunResult r = Render({data, "--rows", bad, "-o", alone});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.err.rfind("quorvel-render: --rows needs FIRST:LAST (1-based, FIRST from 1 to "
                              "LAST) or all\nusage: quorvel-render FILE",
                              0),
                  0u)
            << r.err;
    }
}
