// The renderer's command line: settings written as the Parameters dialog writes them, the last
// option winning, and usage errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/render/Options.h"

namespace {

using Args = std::vector<std::string>;

}  // namespace

// Each case parses its arguments, applies the options to a fresh diagram and checks eight of its
// settings, so the cases pin down how later options override earlier ones. Giving --y-min or
// --y-step switches autoscale off, and --autoscale-y switches it back on while keeping a Y value
// already given: "--y-min -20 --autoscale-y" ends with autoscale on and minY -20. The cases also
// expect a number to be read only up to the first character that does not fit: "1,5" gives a step
// of 1, "abc" gives 0, a width of "2.9" gives 2 and an empty width gives 0.
TEST(RenderOptionsTest, SettingsAreWrittenInOrder) {
    // One row of the table: the arguments, then the eight diagram fields expected after ApplyTo.
    struct Case {
        Args args;
        bool autoscale;
        double minY;
        double stepY;
        bool gridX, gridY, marks, legend;
        int lineWidth;
    };
    // A fresh diagram: autoscale on, Y -10 / 5, grids on, no marks, legend on, width 1.
    const std::vector<Case> cases = {
        {{"f"}, true, -10, 5, true, true, false, true, 1},
        {{"f", "--y-min", "-20", "--y-step", "10"}, false, -20, 10, true, true, false, true, 1},
        {{"f", "--y-min", "-20", "--autoscale-y"}, true, -20, 5, true, true, false, true, 1},
        {{"f", "--autoscale-y", "--y-step", "1,5"}, false, -10, 1, true, true, false, true, 1},
        {{"f", "--y-step", "1e2", "--y-min", "abc"}, false, 0, 100, true, true, false, true, 1},
        {{"f", "--no-grid-x", "--no-grid-y", "--marks"}, true, -10, 5, false, false, true, true, 1},
        {{"f", "--no-legend"}, true, -10, 5, true, true, false, false, 1},
        {{"f", "--no-legend", "--legend"}, true, -10, 5, true, true, false, true, 1},
        {{"f", "--line-width", "2.9"}, true, -10, 5, true, true, false, true, 2},
        {{"f", "--line-width", "3", "--line-width", ""}, true, -10, 5, true, true, false, true, 0},
    };
    for (const Case& c : cases) {
        // A parse failure stops this test at once; the streamed text is the parser's own message.
        const ParseResult r = ParseRenderOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        // A new diagram holds the defaults listed above, so every field that no option sets must
        // keep its default.
        CDiagram d(nullptr);
        r.options->ApplyTo(d);
        // The printed argument list is added to every failed check, so a failure names its case.
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(d.m_bAutoScaleY, c.autoscale) << where;
        EXPECT_EQ(d.m_dMinY, c.minY) << where;
        EXPECT_EQ(d.m_dStepY, c.stepY) << where;
        EXPECT_EQ(d.m_bGridX, c.gridX) << where;
        EXPECT_EQ(d.m_bGridY, c.gridY) << where;
        EXPECT_EQ(d.m_bShowMarks, c.marks) << where;
        EXPECT_EQ(d.m_bShowLegend, c.legend) << where;
        EXPECT_EQ(d.m_nLineWidth, c.lineWidth) << where;
    }
}

// Options may come before or after the file. "-" is kept as the trace's text, not opened. Without
// --size the picture is 800 by 600, and output and trace stay unset rather than empty.
TEST(RenderOptionsTest, OutputsAndSize) {
    const ParseResult r =
        ParseRenderOptions({"--size", "640x480", "data.csv", "-o", "a.png", "--trace", "-"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->files, std::vector<std::string>{"data.csv"});
    EXPECT_EQ(r.options->output, "a.png");
    EXPECT_EQ(r.options->trace, "-");
    EXPECT_EQ(r.options->width, 640);
    EXPECT_EQ(r.options->height, 480);
    const ParseResult defaults = ParseRenderOptions({"data.csv"});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->width, 800);
    EXPECT_EQ(defaults.options->height, 600);
    EXPECT_FALSE(defaults.options->output);
    EXPECT_FALSE(defaults.options->trace);
}

// Each case must fail with exactly this message, so any change to the wording breaks the test. The
// --size cases reject a missing value, one number, zero, a sign, three parts and overflow. They
// also reject 32768x8193, although each side lies within the range that the message names.
TEST(RenderOptionsTest, UsageErrors) {
    // All malformed --size forms share one message, whatever part of the value is wrong.
    const std::string size = "--size needs WxH, each from 1 to 32768";
    const std::vector<std::pair<Args, std::string>> cases = {
        {{}, "no FILE given"},
        {{"a.csv", "b.csv"}, "only one FILE, not b.csv (several need --output-dir)"},
        {{"a.csv", "--bogus"}, "unknown option --bogus"},
        {{"a.csv", "-o"}, "-o needs a file name or -"},
        {{"a.csv", "-o", ""}, "-o needs a file name or -"},
        {{"a.csv", "--y-min"}, "--y-min needs a value"},
        {{"a.csv", "--y-step"}, "--y-step needs a value"},
        {{"a.csv", "--line-width"}, "--line-width needs a value"},
        {{"a.csv", "--trace"}, "--trace needs a file name or -"},
        {{"a.csv", "--output-dir"}, "--output-dir needs a folder"},
        {{"a.csv", "--format", "gif"}, "--format needs png, svg or pdf"},
        {{"a.csv", "--size", "800"}, size},
        {{"a.csv", "--size", "0x10"}, size},
        {{"a.csv", "--size", "-5x10"}, size},
        {{"a.csv", "--size", "800x600x2"}, size},
        {{"a.csv", "--size", "100000x100000"}, size},
        {{"a.csv", "--size", "32768x8193"}, size},
        {{"a.csv", "--size"}, size},
        {{"a.csv", "-o", "a.jpg"}, "-o a.jpg: the name must end in .png, .svg or .pdf"},
        {{"a.csv", "-o", "-"}, "-o - needs --format png, svg or pdf"},
        {{"a.csv", "-o", "-", "--format", "svg", "--trace", "-"},
         "-o - and --trace - cannot both write to standard output"},
        {{"a.csv", "--format", "svg"}, "--format needs -o or --output-dir"},
        {{"a.csv", "--output-dir", "o", "-o", "a.png"}, "-o and --output-dir do not go together"},
        {{"a.csv", "--output-dir", "o", "--trace", "-"},
         "--trace takes one FILE, without --output-dir"},
        {{"dir/", "--output-dir", "o"}, "no name to write dir/ under"},
        {{"a.csv", "b/a.txt", "--output-dir", "o"},
         "a.csv and b/a.txt would both be written to o/a.png"},
    };
    // Every case must leave options empty and set the error to the text in the table.
    for (const auto& [args, error] : cases) {
        const ParseResult r = ParseRenderOptions(args);
        EXPECT_FALSE(r.options) << ::testing::PrintToString(args);
        EXPECT_EQ(r.error, error) << ::testing::PrintToString(args);
    }
}

// FIRST:LAST is 1-based and inclusive and is stored 0-based: "1:10" becomes {0, 9} and "7:7"
// becomes {6, 6}. Leading zeros are accepted. Signs, spaces, missing ends, extra parts, other
// separators, trailing characters and "ALL" in capitals are rejected. The largest int64 is allowed
// as LAST and becomes 9223372036854775806, while a 20-digit LAST overflows and is rejected. "all"
// is stored as 0 up to the int64 maximum.
TEST(RenderOptionsTest, RowsAreOneBasedAndInclusive) {
    const std::vector<std::pair<std::string, std::optional<RowRange>>> cases = {
        {"1:10", RowRange{0, 9}},
        {"7:7", RowRange{6, 6}},
        {"0010:0020", RowRange{9, 19}},
        {"5:9223372036854775807", RowRange{4, 9223372036854775806}},
        {"all", RowRange{0, std::numeric_limits<std::int64_t>::max()}},
        {"0:10", std::nullopt},  // FIRST below 1
        {"11:10", std::nullopt},
        {"-1:10", std::nullopt},
        {"1:-10", std::nullopt},
        {"+1:10", std::nullopt},
        {"1:10:20", std::nullopt},
        {"1-10", std::nullopt},
        {"1:", std::nullopt},
        {":10", std::nullopt},
        {"1: 10", std::nullopt},
        {"1:10x", std::nullopt},
        {"ALL", std::nullopt},
        {"", std::nullopt},
        {"1:99999999999999999999", std::nullopt},
    };
    for (const auto& [text, rows] : cases) {
        const ParseResult r = ParseRenderOptions({"f", "--rows", text});
        // Every rejected form gives the same message, which names the 1-based rule.
        if (!rows) {
            EXPECT_FALSE(r.options) << text;
            EXPECT_EQ(r.error, "--rows needs FIRST:LAST (1-based, FIRST from 1 to LAST) or all")
                << text;
            continue;
        }
        ASSERT_TRUE(r.options) << text << ": " << r.error;
        EXPECT_EQ(r.options->rows, rows) << text;
    }
    // --rows without a value fails, and leaving the option out gives no range at all, which is
    // different from "all".
    EXPECT_FALSE(ParseRenderOptions({"f", "--rows"}).options);
    EXPECT_FALSE(ParseRenderOptions({"f"}).options->rows);
}

// ChangedOptions names only the settings that differ from a fresh diagram, each once, in a fixed
// order that does not follow the command line: --size before --marks, and the grid, legend and
// width options in their own sequence. Values equal to the defaults, such as 800x600 or width 1,
// vanish, and so do -o and repeated flags. Since --y-step alone turns autoscale off, both Y values
// are named: "--y-step 0.1" comes back as "--y-min -10 --y-step 0.1".
TEST(RenderOptionsTest, ChangedOptionsNameWhatDiffersFromTheDefaultsOnce) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"f", "-o", "a.png"}, ""},
        {{"f", "--size", "800x600", "--legend", "--autoscale-y", "--line-width", "1"}, ""},
        {{"f", "--marks", "--size", "640x480"}, "--size 640x480 --marks"},
        {{"f", "--y-step", "0.1"}, "--y-min -10 --y-step 0.1"},
        {{"f", "--y-min", "-20", "--autoscale-y"}, "--y-min -20 --autoscale-y"},
        {{"f", "--line-width", "3", "--no-legend", "--no-grid-y", "--no-grid-x"},
         "--no-grid-x --no-grid-y --no-legend --line-width 3"},
        {{"f", "--no-legend", "--legend", "--marks", "--marks"}, "--marks"},
        {{"f", "--rows", "3:17", "--marks"}, "--marks --rows 3:17"},
        {{"f", "--rows", "1:1", "--rows", "all"}, "--rows all"},
    };
    for (const auto& [args, changed] : cases) {
        const ParseResult r = ParseRenderOptions(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->ChangedOptions(), changed) << ::testing::PrintToString(args);
        // The options given back give the same diagram.
        Args again = {"f"};
        std::string word;
        for (std::istringstream in(changed); in >> word;)
            again.push_back(word);
        const ParseResult back = ParseRenderOptions(again);
        ASSERT_TRUE(back.options);
        EXPECT_EQ(back.options->ChangedOptions(), changed);
    }
}

// The format comes from the -o extension, whatever its letter case (x.Pdf gives PDF). An explicit
// --format overrides the extension, and --output-dir defaults to PNG. OutputPathFor joins the
// folder with the file's name after replacing only its last extension: "b/c.d.txt" gives
// "o/c.d.png".
TEST(RenderOptionsTest, TheFormatAndTheNamesInAFolder) {
    const std::vector<std::tuple<Args, OutputFormat, std::string>> cases = {
        {{"d/f.csv", "-o", "x.svg"}, OutputFormat::kSvg, ""},
        {{"d/f.csv", "-o", "x.Pdf"}, OutputFormat::kPdf, ""},
        {{"d/f.csv", "-o", "x.pdf", "--format", "png"}, OutputFormat::kPng, ""},
        {{"d/f.csv", "--output-dir", "out"}, OutputFormat::kPng, "out/f.png"},
        {{"d/f.csv", "--output-dir", "out", "--format", "svg"}, OutputFormat::kSvg, "out/f.svg"},
    };
    for (const auto& [args, format, path] : cases) {
        const ParseResult r = ParseRenderOptions(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->Format(), format) << ::testing::PrintToString(args);
        if (!path.empty()) {
            EXPECT_EQ(r.options->OutputPathFor(args[0]), path);
        }
    }
    const ParseResult many = ParseRenderOptions({"a.csv", "b/c.d.txt", "--output-dir", "o"});
    ASSERT_TRUE(many.options) << many.error;
    EXPECT_EQ(many.options->files, (std::vector<std::string>{"a.csv", "b/c.d.txt"}));
    EXPECT_EQ(many.options->OutputPathFor("b/c.d.txt"), "o/c.d.png");
    // Each of these is rejected: two files whose names map to the same output, the same file given
    // twice, and a path that has no file name to write under.
    for (const Args& clash : std::vector<Args>{{"a.csv", "b/a.txt", "--output-dir", "o"},
                                               {"a.csv", "a.csv", "--output-dir", "o"},
                                               {"dir/", "--output-dir", "o"}}) {
        EXPECT_FALSE(ParseRenderOptions(clash).options) << ::testing::PrintToString(clash);
    }
}

// Without --encoding, or with "auto", the diagram detects the encoding itself; it reports kUtf8
// and nothing is named. Any other name must match exactly in lower case, switches detection off
// and is named after the other changed options. A later "auto" undoes an earlier cp866 completely.
TEST(RenderOptionsTest, EncodingIsChosenByNameAndNamedWhenNotAutomatic) {
    struct Case {
        Args args;
        bool automatic;
        TextEncoding encoding;
        std::string changed;
    };
    const std::vector<Case> cases = {
        {{"f"}, true, TextEncoding::kUtf8, ""},
        {{"f", "--encoding", "auto"}, true, TextEncoding::kUtf8, ""},
        {{"f", "--encoding", "utf-8"}, false, TextEncoding::kUtf8, "--encoding utf-8"},
        {{"f", "--encoding", "windows-1251"},
         false,
         TextEncoding::kWindows1251,
         "--encoding windows-1251"},
        {{"f", "--encoding", "windows-1252"},
         false,
         TextEncoding::kWindows1252,
         "--encoding windows-1252"},
        {{"f", "--encoding", "iso-8859-1"},
         false,
         TextEncoding::kIso8859_1,
         "--encoding iso-8859-1"},
        {{"f", "--encoding", "iso-8859-15"},
         false,
         TextEncoding::kIso8859_15,
         "--encoding iso-8859-15"},
        {{"f", "--encoding", "koi8-r"}, false, TextEncoding::kKoi8R, "--encoding koi8-r"},
        {{"f", "--encoding", "cp866", "--marks"},
         false,
         TextEncoding::kCp866,
         "--marks --encoding cp866"},
        {{"f", "--encoding", "cp866", "--encoding", "auto"}, true, TextEncoding::kUtf8, ""},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseRenderOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        CDiagram d(nullptr);
        r.options->ApplyTo(d);
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(d.m_bAutoEncoding, c.automatic) << where;
        EXPECT_EQ(d.m_textEncoding, c.encoding) << where;
        EXPECT_EQ(r.options->ChangedOptions(), c.changed) << where;
    }
    // The one message for a missing, unknown, wrongly capitalised or empty encoding name.
    const char kNeeds[] =
        "--encoding needs auto, utf-8, windows-1251, windows-1252, iso-8859-1, iso-8859-15, "
        "koi8-r or cp866";
    for (const Args& args : std::vector<Args>{{"f", "--encoding"},
                                              {"f", "--encoding", "latin1"},
                                              {"f", "--encoding", "UTF-8"},
                                              {"f", "--encoding", ""}}) {
        const ParseResult r = ParseRenderOptions(args);
        EXPECT_FALSE(r.options) << ::testing::PrintToString(args);
        EXPECT_EQ(r.error, kNeeds) << ::testing::PrintToString(args);
    }
}
