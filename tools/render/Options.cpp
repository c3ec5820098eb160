/*
 * Turns the renderer's argument list into RenderOptions in one pass, recording each diagram
 * setting as a closure to be run later, in order, by ApplyTo. Once every argument is read, the
 * combinations are checked: one FILE or several with --output-dir, no two writers on standard
 * output, and an output format that can be known. Format and OutputPathFor then derive each
 * picture's type and name; the same path is used both to refuse clashing names at parse time and
 * to write later. ChangedOptions runs the settings on a fresh diagram and prints back only their
 * net effect.
 */
#include "tools/render/Options.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>

#include "diagram/CellValues.h"

const char kRenderUsage[] =
    "usage: quorvel-render FILE [-o OUT.png|OUT.svg|OUT.pdf|-] [--format png|svg|pdf]\n"
    "                      [--size WxH] [--trace OUT.txt|-]\n"
    "                      [--y-min V --y-step V | --autoscale-y] [--no-grid-x] [--no-grid-y]\n"
    "                      [--marks] [--legend | --no-legend] [--line-width N]\n"
    "                      [--encoding auto|utf-8|windows-1251|windows-1252|iso-8859-1|\n"
    "                                  iso-8859-15|koi8-r|cp866]\n"
    "                      [--rows FIRST:LAST|all]\n"
    "       quorvel-render FILE... --output-dir DIR [--format png|svg|pdf] [--size WxH] "
    "[settings]\n"
    "       quorvel-render --help | --version\n";

namespace {

// The largest client area accepted: big enough for any printer page, small enough that the
// image (4 bytes a pixel) cannot exhaust memory.
constexpr long kMaxSide = 32768;
// 2^28 pixels is 1 GiB at 4 bytes each, while two full sides would be 2^30. So 32768x8192 is
// accepted but 32768x8193 is not.
constexpr long kMaxPixels = 1L << 28;

// width and height are written only on success, so a rejected size leaves the previous values in
// place.
bool ParseSize(const std::string& text, int& width, int& height) {
    const char* p = text.c_str();
    char* end = nullptr;
    // Cleared so that ERANGE from an out-of-range number can be told apart from a value left over
    // by earlier calls.
    errno = 0;
    const long w = std::strtol(p, &end, 10);
    // end == p means no digits at all, and the separator must follow the width directly. "800x600"
    // passes, "800 x600" does not.
    if (end == p || (*end != 'x' && *end != 'X') || errno)
        return false;
    const char* q = end + 1;
    const long h = std::strtol(q, &end, 10);
    if (end == q || *end != '\0' || errno)
        return false;
    // The side limits are checked before w * h, so the product is at most 2^30 and cannot overflow
    // a long.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
        return false;
    // strtol accepts leading blanks and a sign, so checking the first character of each number
    // rejects inputs like " 800x600", "+800x600" or "800x-600".
    if (!(*p >= '0' && *p <= '9') || !(*q >= '0' && *q <= '9'))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Exact, lower-case match only: --format PNG is refused, although an .PNG extension is accepted
// because FormatOfPath lowers it first.
std::optional<OutputFormat> FormatNamed(std::string_view name) {
    if (name == "png")
        return OutputFormat::kPng;
    if (name == "svg")
        return OutputFormat::kSvg;
    if (name == "pdf")
        return OutputFormat::kPdf;
    return std::nullopt;
}

// The format a file name's extension names, in any letter case.
std::optional<OutputFormat> FormatOfPath(const std::string& path) {
    // extension() keeps the dot and takes only the last one: "a.tar.SVG" gives ".SVG", then
    // ".svg", then "svg". A name like ".png" has no extension and so no format.
    std::string ext = std::filesystem::path(path).extension().string();
    if (ext.empty())
        return std::nullopt;
    for (char& c : ext)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return FormatNamed(std::string_view(ext).substr(1));
}

// FIRST:LAST, 1-based and inclusive, as the 0-based range; "all" as every row.
std::optional<RowRange> ParseRows(const std::string& text) {
    // The int64 maximum as last is the sentinel that ChangedOptions turns back into "--rows all".
    if (text == "all")
        return RowRange{0, std::numeric_limits<std::int64_t>::max()};
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // The first-character check rejects a sign, since from_chars accepts '-' for signed types. The
    // end check rejects trailing text, and a number beyond int64 fails with result_out_of_range.
    const auto number = [](std::string_view digits, std::int64_t& out) {
        if (digits.empty() || digits[0] < '0' || digits[0] > '9')
            return false;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
    };
    std::int64_t first = 0, last = 0;
    const std::string_view all(text);
    if (!number(all.substr(0, colon), first) || !number(all.substr(colon + 1), last))
        return std::nullopt;
    // Row 0 and reversed ranges are refused. "2:5" becomes {1, 4}, and "3:3" is the single row {2,
    // 2}.
    if (first < 1 || first > last)
        return std::nullopt;
    return RowRange{first - 1, last - 1};
}

// to_chars without a precision gives the shortest text that reads back as the same double, e.g.
// 0.1 prints as "0.1" and 25 as "25".
std::string Shortest(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// A value outside the three listed also falls through to "png".
const char* ExtensionOf(OutputFormat format) {
    switch (format) {
        case OutputFormat::kSvg:
            return "svg";
        case OutputFormat::kPdf:
            return "pdf";
        case OutputFormat::kPng:
            break;
    }
    return "png";
}

// An explicit --format wins over the extension, so "-o out.jpg --format svg" writes SVG into
// out.jpg. An unknown extension with no --format yields PNG, although parsing already refuses that
// case.
OutputFormat RenderOptions::Format() const {
    if (format)
        return *format;
    if (output) {
        if (const auto byName = FormatOfPath(*output))
            return *byName;
    }
    return OutputFormat::kPng;
}

// stem() drops the folder and the last extension, so "data/run.csv" as SVG with no --output-dir
// gives "./run.svg". Files with the same stem in different folders map to the same path.
std::string RenderOptions::OutputPathFor(const std::string& file) const {
    const std::string name = std::filesystem::path(file).stem().string();
    return (std::filesystem::path(outputDir.value_or(".")) / (name + "." + ExtensionOf(Format())))
        .string();
}

std::string RenderOptions::ChangedOptions() const {
    // Both diagrams are built the same way, so every difference comes from the settings alone.
    // Repeated or cancelling options, such as --legend after --no-legend, print once or not at
    // all.
    CDiagram defaults(nullptr);
    CDiagram set(nullptr);
    ApplyTo(set);
    std::string out;
    auto add = [&out](const std::string& option) {
        if (!out.empty())
            out += ' ';
        out += option;
    };
    // Compared with RenderOptions' own defaults, not the diagram's.
    if (width != 800 || height != 600)
        add("--size " + std::to_string(width) + "x" + std::to_string(height));
    // A fixed range needs both values; the automatic one uses them only as its starting point.
    const bool minChanged = !(set.m_dMinY == defaults.m_dMinY);
    const bool stepChanged = !(set.m_dStepY == defaults.m_dStepY);
    // --y-min and --y-step turn automatic scaling off, so an automatic range with a changed start
    // is printed as those options followed by --autoscale-y. "--y-min 5 --autoscale-y" prints back
    // exactly that, with the unchanged step omitted.
    if (!set.m_bAutoScaleY || minChanged)
        add("--y-min " + Shortest(set.m_dMinY));
    if (!set.m_bAutoScaleY || stepChanged)
        add("--y-step " + Shortest(set.m_dStepY));
    if (set.m_bAutoScaleY && (minChanged || stepChanged))
        add("--autoscale-y");
    // The options can only turn the grids off and the marks on.
    if (set.m_bGridX != defaults.m_bGridX)
        add("--no-grid-x");
    if (set.m_bGridY != defaults.m_bGridY)
        add("--no-grid-y");
    if (set.m_bShowMarks != defaults.m_bShowMarks)
        add("--marks");
    // Unlike the grids and marks, the legend can be changed either way, so the option printed
    // follows the new value.
    if (set.m_bShowLegend != defaults.m_bShowLegend)
        add(set.m_bShowLegend ? "--legend" : "--no-legend");
    if (set.m_nLineWidth != defaults.m_nLineWidth)
        add("--line-width " + std::to_string(set.m_nLineWidth));
    // Printed whenever the diagram is not on automatic encoding, even if the chosen encoding
    // matches the default.
    if (!set.m_bAutoEncoding)
        add(std::string("--encoding ") + EncodingName(set.m_textEncoding));
    if (rows) {
        // Converted back to 1-based: {1, 4} prints as "--rows 2:5".
        add(rows->last == std::numeric_limits<std::int64_t>::max()
                ? std::string("--rows all")
                : "--rows " + std::to_string(rows->first + 1) + ":" +
                      std::to_string(rows->last + 1));
    }
    return out;
}

ParseResult ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions o;
    // The first error ends parsing, and no options are returned with it.
    auto fail = [](std::string why) { return ParseResult{std::nullopt, std::move(why)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options that take a value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "-o") {
            if (!value(v) || v.empty())
                return fail("-o needs a file name or -");
            o.output = v;
        } else if (a == "--format") {
            if (!value(v) || !FormatNamed(v))
                return fail("--format needs png, svg or pdf");
            o.format = FormatNamed(v);
        } else if (a == "--output-dir") {
            if (!value(v) || v.empty())
                return fail("--output-dir needs a folder");
            o.outputDir = v;
        } else if (a == "--trace") {
            if (!value(v))
                return fail("--trace needs a file name or -");
            o.trace = v;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) {
                return fail("--size needs WxH, each from 1 to 32768");
            }
        } else if (a == "--rows") {
            std::optional<RowRange> rows;
            if (!value(v) || !(rows = ParseRows(v)))
                return fail("--rows needs FIRST:LAST (1-based, FIRST from 1 to LAST) or all");
            o.rows = rows;
        } else if (a == "--y-min") {
            if (!value(v))
                return fail("--y-min needs a value");
            const double y = CellValue(v.c_str());
            // Each of --y-min and --y-step switches automatic scaling off when applied; a later
            // --autoscale-y in the list switches it back on, since closures run in command-line
            // order.
            o.settings.push_back([y](CDiagram& d) {
                d.m_dMinY = y;
                d.m_bAutoScaleY = false;
            });
        } else if (a == "--y-step") {
            if (!value(v))
                return fail("--y-step needs a value");
            const double y = CellValue(v.c_str());
            o.settings.push_back([y](CDiagram& d) {
                d.m_dStepY = y;
                d.m_bAutoScaleY = false;
            });
        } else if (a == "--line-width") {
            if (!value(v))
                return fail("--line-width needs a value");
            const int w = std::atoi(v.c_str());
            o.settings.push_back([w](CDiagram& d) { d.m_nLineWidth = w; });
        } else if (a == "--encoding") {
            TextEncoding encoding = TextEncoding::kUtf8;
            // Only the literal value auto is automatic. Anything else must be a name
            // EncodingFromName accepts, including the empty v left when the option ends the list.
            const bool automatic = value(v) && v == "auto";
            if (!automatic && !EncodingFromName(v, encoding)) {
                return fail(
                    "--encoding needs auto, utf-8, windows-1251, windows-1252, iso-8859-1, "
                    "iso-8859-15, koi8-r or cp866");
            }
            o.settings.push_back(
                [automatic, encoding](CDiagram& d) { d.SetTextEncoding(automatic, encoding); });
        } else if (a == "--autoscale-y") {
            o.settings.push_back([](CDiagram& d) { d.m_bAutoScaleY = true; });
        } else if (a == "--no-grid-x") {
            o.settings.push_back([](CDiagram& d) { d.m_bGridX = false; });
        } else if (a == "--no-grid-y") {
            o.settings.push_back([](CDiagram& d) { d.m_bGridY = false; });
        } else if (a == "--marks") {
            o.settings.push_back([](CDiagram& d) { d.m_bShowMarks = true; });
        } else if (a == "--legend") {
            o.settings.push_back([](CDiagram& d) { d.m_bShowLegend = true; });
        } else if (a == "--no-legend") {
            o.settings.push_back([](CDiagram& d) { d.m_bShowLegend = false; });
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option " + a);
        } else {
            o.files.push_back(a);
        }
    }
    // --help and --version skip every check below, so they work even without a FILE.
    if (o.help || o.version)
        return ParseResult{std::move(o), {}};
    if (o.files.empty())
        return fail("no FILE given");
    if (o.outputDir) {
        if (o.output)
            return fail("-o and --output-dir do not go together");
        if (o.trace)
            return fail("--trace takes one FILE, without --output-dir");
        // Every picture gets a name of its own before anything is written.
        std::map<std::string, const std::string*> names;
        for (const std::string& file : o.files) {
            const std::string name = std::filesystem::path(file).stem().string();
            // A path ending in a separator has an empty stem, and "." and ".." are their own
            // stems; none gives a usable name.
            if (name.empty() || name == "." || name == "..")
                return fail("no name to write " + file + " under");
            const auto [it, added] = names.emplace(name, &file);
            if (!added) {
                return fail(*it->second + " and " + file + " would both be written to " +
                            o.OutputPathFor(file));
            }
        }
        return ParseResult{std::move(o), {}};
    }
    if (o.files.size() > 1)
        return fail("only one FILE, not " + o.files[1] + " (several need --output-dir)");
    if (o.output) {
        // "-" has no extension to take a format from, and a picture and a trace both on standard
        // output would mix their bytes.
        if (*o.output == "-") {
            if (!o.format)
                return fail("-o - needs --format png, svg or pdf");
            if (o.trace == "-")
                return fail("-o - and --trace - cannot both write to standard output");
        } else if (!o.format && !FormatOfPath(*o.output)) {
            return fail("-o " + *o.output + ": the name must end in .png, .svg or .pdf");
        }
    } else if (o.format) {
        return fail("--format needs -o or --output-dir");
    }
    return ParseResult{std::move(o), {}};
}
