// quorvel-render's pictures: the format chosen by name or option, SVG and PDF that look like the
// PNG, the same bytes for the same input, where a picture came from, and many files in one run.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/FontEngine.h"
#include "platform/Version.h"
#include "tests/support/Spawn.h"
#include "tests/support/TempFile.h"
#include "tools/render/Options.h"

namespace {

// Runs the built quorvel-render executable with the given arguments; every test below checks the
// status, standard output and standard error that come back.
RunResult Render(const std::vector<std::string>& args) {
    return RunProgram(QUORVEL_RENDER_EXE, args);
}

// The first line becomes the picture's title, and the tests later expect it verbatim as "Engine
// test, bench 4" in each format's metadata; the second line names the columns, and four
// semicolon-separated rows follow.
const char kData[] =
    "Engine test, bench 4\n"
    "Time; Speed; Load\n"
    "10:00; 1200; 35\n"
    "10:05; 1450; 40\n"
    "10:10; 1500; 38\n"
    "10:15; 900; 45\n";

// The explicit length keeps exactly eight bytes whatever their values; the tests compare it only
// as a prefix of what was written.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

bool StartsWith(const std::string& s, const std::string& prefix) {
    // rfind from position 0 can only match at the very start, so this is a prefix test; an empty
    // prefix always matches.
    return s.rfind(prefix, 0) == 0;
}

// The text chunks of a PNG (tEXt and uncompressed iTXt), by keyword.
std::map<std::string, std::string> PngTexts(const std::string& png) {
    std::map<std::string, std::string> texts;
    // Chunks start after the 8-byte signature; each one is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, so a step is 12 + length bytes, and the loop ends once fewer than 12
    // bytes remain.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        // The length is big-endian; the first byte is widened to size_t before the 24-bit shift so
        // that a high top bit cannot overflow int.
        const std::size_t length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        const std::string type = png.substr(at + 4, 4);
        // substr clamps at the end of the string, so a length that runs past the file yields only
        // the bytes that are there.
        const std::string data = png.substr(at + 8, length);
        const std::size_t zero = data.find('\0');
        if (type == "tEXt") {
            // The keyword runs up to the first NUL, and the text is everything after it.
            texts[data.substr(0, zero)] = data.substr(zero + 1);
        } else if (type == "iTXt") {
            // keyword \0 flag method language \0 translated \0 text
            std::size_t q = data.find('\0', zero + 3);
            // The previous find skipped the compression flag and method and stopped at the NUL
            // after the language tag; this one finds the NUL after the translated keyword, and the
            // text follows it. Compressed iTXt text is taken as raw bytes, not inflated.
            q = data.find('\0', q + 1);
            texts[data.substr(0, zero)] = data.substr(q + 1);
        }
        // CRCs are not checked; only lengths move the walk forward.
        at += 12 + length;
    }
    return texts;
}

// Pixels are packed RGB, three bytes each, row by row; a width of 0 means the file could not be
// read.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // No bounds check: callers keep x and y inside the image, and the neighbourhood loops below
    // stay one pixel in from the edges for this reason.
    const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// Uses libpng's simplified read API; any failure gives an empty Image rather than a partial one.
Image ReadPng(const std::string& path) {
    png_image image;
    // The simplified API needs a zeroed struct with its version set before begin_read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Asking for RGB converts grey, palette and alpha input to three bytes per pixel, the same
    // layout ReadPpm produces, so the two images compare byte for byte.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format, so the format has to be set before this resize.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows; on failure a fresh Image is returned, so the
    // half-filled buffer is never handed out.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        return Image{};
    return out;
}

// A binary PPM (P6, 255 levels) as pdftoppm writes it.
Image ReadPpm(const std::string& bytes) {
    Image out;
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    // One whitespace byte separates the maximum value from the binary pixels; get() consumes it so
    // that read starts at the first pixel byte.
    in.get();
    // Only 8-bit P6 is accepted; anything else gives an empty Image, which then fails the size
    // assertions.
    if (magic != "P6" || maxValue != 255)
        return Image{};
    // resize fills with zeros, so if the stream holds fewer bytes than the header promises, the
    // missing pixels stay black.
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
    return out;
}

// The text boxes of a trace ("text X Y align=... color=... font=H/W "TEXT""), as the raster
// surface lays them out.
struct Box {
    // Pixel edges, with right and bottom exclusive, as the mask and ink loops use them as loop
    // limits.
    int left, top, right, bottom;
};
// Rebuilds each traced text's box by measuring the text with the same FontEngine: the top is the
// traced y, and the size is the measured extent.
std::vector<Box> TextBoxes(const std::string& trace) {
    std::vector<Box> boxes;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (!StartsWith(line, "text "))
            continue;
        // The zero defaults stay in place for any field sscanf does not reach.
        int x = 0, y = 0, height = 0, weight = 0;
        char align[16] = {};
        // %15s keeps align within its 16-byte buffer, and %*x skips the colour without storing it.
        std::sscanf(line.c_str(), "text %d %d align=%15s color=#%*x font=%d/%d", &x, &y, align,
                    &height, &weight);
        const std::size_t q = line.find('"');
        // The text lies between the first and the last double quote, so quotes inside the text
        // survive.
        const std::string text = line.substr(q + 1, line.rfind('"') - q - 1);  // plain ASCII here
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        // The face is chosen by name here, while height and weight come from the trace line.
        std::strcpy(lf.lfFaceName, "Arial Cyr");
        const CSize size = FontEngine::Instance().Measure(lf, text);
        // For "center" the traced x is the middle: with x = 200 and a width of 60, the box runs
        // from 170 to 230.
        const int left = std::string(align) == "center" ? x - size.cx / 2 : x;
        boxes.push_back(Box{left, y, left + size.cx, y + size.cy});
    }
    return boxes;
}

}  // namespace

TEST(RenderOutputTest, TheFormatFollowsTheNameOrTheOption) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    // Has no extension; the cases add one, and the final check relies on this bare path never
    // being created.
    const std::string out = (dir.path() / "out").string();
    struct Case {
        std::vector<std::string> args;
        std::string written;  // the file, or "-" for standard output
        std::string magic;
    };
    // The extension picks the format, case-insensitively as .PDF shows, unless --format is given,
    // which wins even over a .svg name; "-o -" always needs --format.
    const std::vector<Case> cases = {
        {{"-o", out + ".svg"}, out + ".svg", "<?xml"},
        {{"-o", out + ".PDF"}, out + ".PDF", "%PDF-"},
        {{"-o", out + ".png"}, out + ".png", kPngSignature},
        {{"-o", out + ".svg", "--format", "pdf"}, out + ".svg", "%PDF-"},
        {{"--format", "png", "-o", out + ".dat"}, out + ".dat", kPngSignature},
        {{"-o", "-", "--format", "svg"}, "-", "<?xml"},
        {{"-o", "-", "--format", "pdf"}, "-", "%PDF-"},
        {{"-o", "-", "--format", "png"}, "-", kPngSignature},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Render(args);
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(r.status, 0) << where << r.err;
        EXPECT_EQ(r.err, "") << where;
        // With "-" the picture is whatever was written to standard output.
        const std::string bytes = c.written == "-" ? r.out : Slurp(c.written);
        EXPECT_TRUE(StartsWith(bytes, c.magic)) << where;
        if (c.written != "-") {
            // When a file is written, standard output must stay empty.
            EXPECT_EQ(r.out, "") << where;
        }
    }

    // Each bad combination must exit with status 2, printing the program name, the message and
    // then the usage text.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors = {
        {{data, "-o", out + ".jpg"}, "-o " + out + ".jpg: the name must end in .png, .svg or .pdf"},
        {{data, "-o", out}, "-o " + out + ": the name must end in .png, .svg or .pdf"},
        {{data, "-o", "-"}, "-o - needs --format png, svg or pdf"},
        {{data, "-o", out + ".png", "--format", "gif"}, "--format needs png, svg or pdf"},
        {{data, "--format", "svg"}, "--format needs -o or --output-dir"},
        {{data, "-o", "-", "--format", "svg", "--trace", "-"},
         "-o - and --trace - cannot both write to standard output"},
        {{data, data}, "only one FILE, not " + data + " (several need --output-dir)"},
        {{data, "--output-dir", out, "-o", out + ".png"}, "-o and --output-dir do not go together"},
        {{data, "--output-dir", out, "--trace", "-"},
         "--trace takes one FILE, without --output-dir"},
    };
    for (const auto& [args, message] : errors) {
        const RunResult r = Render(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.err, "quorvel-render: " + message + "\n" + kRenderUsage);
    }
    // The --output-dir case would have created this directory, so its absence shows that the usage
    // check comes before any writing.
    EXPECT_FALSE(std::filesystem::exists(out)) << "a usage error writes nothing";
}

TEST(RenderOutputTest, TheSameInputGivesTheSameBytesAloneOrInABatch) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    const std::string other = dir.Write("other.csv", "Other\nA; B\n1; 2\n3; 4\n");
    for (const char* format : {"png", "svg", "pdf"}) {
        const std::string first = (dir.path() / "first.").string() + format;
        const std::string second = (dir.path() / "second.").string() + format;
        // The batch directory is named after the format, and inside it the picture takes the
        // input's stem, such as engine.svg.
        const std::string batch = (dir.path() / format).string();
        ASSERT_EQ(Render({data, "--marks", "-o", first}).status, 0);
        ASSERT_EQ(Render({data, "--marks", "-o", second}).status, 0);
        // In a batch the picture comes after another one drawn in the same process.
        ASSERT_EQ(
            Render({other, data, "--marks", "--output-dir", batch, "--format", format}).status, 0);
        const std::string bytes = Slurp(first);
        // Over 1000 bytes, so that two empty or truncated files cannot pass the equality checks
        // trivially.
        ASSERT_GT(bytes.size(), 1000u) << format;
        EXPECT_EQ(bytes, Slurp(second)) << format;
        EXPECT_EQ(bytes, Slurp(batch + "/engine." + format)) << format;
    }
}

TEST(RenderOutputTest, PicturesSayWhereTheyCameFrom) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    const std::vector<std::string> options = {"--size",       "400x300", "--legend", "--marks",
                                              "--line-width", "2",       "--y-step", "100",
                                              "--y-min",      "0"};
    // The Options metadata lists the settings in this fixed order, which is not the order given on
    // the command line, and --legend does not appear in it.
    const std::string changed = "--size 400x300 --y-min 0 --y-step 100 --marks --line-width 2";
    const std::string folder = dir.path().string();
    // The rendered bytes must contain neither the temporary folder's path nor a CreationDate.
    auto render = [&](const std::string& name) {
        std::vector<std::string> args = {data, "-o", (dir.path() / name).string()};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(Render(args).status, 0);
        const std::string bytes = Slurp(dir.path() / name);
        EXPECT_EQ(bytes.find(folder), std::string::npos) << name << ": the folder is private";
        EXPECT_EQ(bytes.find("CreationDate"), std::string::npos) << name;
        return bytes;
    };

    // The whole map is compared, so the PNG must hold exactly these four text chunks and no
    // others.
    const std::map<std::string, std::string> png = PngTexts(render("a.png"));
    ASSERT_EQ(png.count("Software"), 1u);
    // The version macro is a string literal, joined to the name at compile time.
    const std::string software = "quorvel-render " QUORVEL_VERSION;
    EXPECT_EQ(png, (std::map<std::string, std::string>{{"Software", software},
                                                       {"Title", "Engine test, bench 4"},
                                                       {"Source", "engine.csv"},
                                                       {"Options", changed}}));

    const std::string svg = render("a.svg");
    for (const std::string& s : {std::string("<title>Engine test, bench 4</title>"),
                                 "<dc:creator>" + software + "</dc:creator>",
                                 std::string("<dc:source>engine.csv</dc:source>"),
                                 "<dc:description>" + changed + "</dc:description>"}) {
        EXPECT_NE(svg.find(s), std::string::npos) << s;
    }

    render("a.pdf");
    // pdfinfo must be on the PATH; its labels are padded to a fixed column, and the expected lines
    // copy that padding.
    const RunResult info = RunProgram("pdfinfo", {(dir.path() / "a.pdf").string()});
    ASSERT_EQ(info.status, 0) << info.err;
    for (const std::string& s :
         {std::string("Title:           Engine test, bench 4\n"),
          "Creator:         " + software + "\n", std::string("Subject:         engine.csv\n"),
          "Keywords:        " + changed + "\n"}) {
        EXPECT_NE(info.out.find(s), std::string::npos) << s << info.out;
    }

    // A title that is not valid UTF-8, or holds characters no text may hold, is shown as it is
    // drawn, and spoils no format. Read as UTF-8, its stray bytes are U+FFFD.
    const std::string odd = dir.Write("odd.csv",
                                      "Temp \xB0"
                                      "C \xC3\xA4 \xEF\xBF\xBE \x01 & <b>\nA; B\n1; 2\n");
    // --encoding utf-8 forces the UTF-8 reading, so the stray bytes of the title become
    // replacement characters.
    for (const char* name : {"odd.png", "odd.svg", "odd.pdf"}) {
        const RunResult r =
            Render({odd, "-o", (dir.path() / name).string(), "--encoding", "utf-8"});
        EXPECT_EQ(r.status, 0) << name << r.err;
    }
    // The three formats are expected to differ: the PNG keeps some code points that the SVG and
    // PDF forms replace, and only the SVG escapes & and <.
    EXPECT_EQ(PngTexts(Slurp(dir.path() / "odd.png")).at("Title"),
              "Temp \xEF\xBF\xBD"
              "C \xC3\xA4 \xEF\xBF\xBE \x01 & <b>");
    EXPECT_NE(Slurp(dir.path() / "odd.svg")
                  .find("<title>Temp \xEF\xBF\xBD"
                        "C \xC3\xA4 \xEF\xBF\xBD \xEF\xBF\xBD &amp; &lt;b&gt;</title>"),
              std::string::npos);
    const RunResult oddInfo = RunProgram("pdfinfo", {(dir.path() / "odd.pdf").string()});
    EXPECT_NE(oddInfo.out.find("Title:           Temp \xEF\xBF\xBD"
                               "C \xC3\xA4 \xEF\xBF\xBD"),
              std::string::npos)
        << oddInfo.out;
    // Read automatically, the file is not UTF-8, so it is a Western code page (ISO-8859-15: its
    // 0xA4 is the euro sign): the metadata holds the title decoded so, as valid UTF-8.
    const RunResult automatic = Render({odd, "-o", (dir.path() / "auto.png").string()});
    EXPECT_EQ(automatic.status, 0) << automatic.err;
    EXPECT_EQ(PngTexts(Slurp(dir.path() / "auto.png")).at("Title"),
              "Temp \xC2\xB0"
              "C \xC3\x83\xE2\x82\xAC \xC3\xAF\xC2\xBF\xC5\xB8 \x01 & <b>");
}

TEST(RenderOutputTest, ManyFilesInOneRunGoOnPastFailures) {
    TempDir dir;
    const std::string a = dir.Write("a.csv", kData);
    const std::string b = dir.Write("b.log.txt", kData);
    const std::string bad = dir.Write("bad.csv", "Title\nOnlyOneField\n");
    const std::string missing = (dir.path() / "missing.csv").string();
    // Two levels that do not exist yet; the program has to create them.
    const std::string out = (dir.path() / "pictures" / "svg").string();

    // Good, unparsable, missing and good inputs in a single run: status 1 means some inputs failed
    // while the rest were still written, and each failure names its input in quotes.
    RunResult r = Render({a, bad, missing, b, "--output-dir", out, "--format", "svg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"" + bad + "\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"" + missing + "\""), std::string::npos) << r.err;
    EXPECT_TRUE(StartsWith(Slurp(out + "/a.svg"), "<?xml"));
    // Only the last extension is replaced: b.log.txt becomes b.log.svg.
    EXPECT_TRUE(StartsWith(Slurp(out + "/b.log.svg"), "<?xml"));
    EXPECT_FALSE(std::filesystem::exists(out + "/bad.svg"));
    EXPECT_EQ(r.out, "");

    r = Render({a, b, "--output-dir", out});  // PNG unless told otherwise
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(StartsWith(Slurp(out + "/b.log.png"), kPngSignature));

    // Two inputs that would write the same picture: nothing is written at all.
    std::filesystem::create_directories(dir.path() / "x");
    // Same stem as a.csv in another folder, so both map to a.png in the output directory.
    const std::string twin = dir.Write("x/a.txt", kData);
    const std::string fresh = (dir.path() / "fresh").string();
    // The clash is a usage error found before writing, so even the output directory is never
    // created.
    r = Render({b, a, twin, "--output-dir", fresh});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorvel-render: " + a + " and " + twin + " would both be written to " +
                         fresh + "/a.png\n" + kRenderUsage);
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // An output that cannot be written is reported with its name; the other files go on.
    const std::string blocked = (dir.path() / "blocked").string();
    // A directory sitting at the picture's path makes writing a.png fail.
    std::filesystem::create_directories(blocked + "/a.png");  // a folder where the picture goes
    r = Render({a, b, "--output-dir", blocked});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + blocked + "/a.png"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked + "/b.log.png"));
    // The error also names the input whose picture could not be written.
    EXPECT_NE(r.err.find(a), std::string::npos) << r.err;
}

TEST(RenderOutputTest, ThePdfIsOnePageWithItsTextsAndLooksLikeThePng) {
    TempDir dir;
    const std::string data = dir.Write("engine.csv", kData);
    const std::string pdf = (dir.path() / "a.pdf").string();
    const std::string png = (dir.path() / "a.png").string();
    const RunResult traced =
        Render({data, "--size", "400x300", "--marks", "-o", pdf, "--trace", "-"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    ASSERT_EQ(Render({data, "--size", "400x300", "--marks", "-o", png}).status, 0);

    const RunResult info = RunProgram("pdfinfo", {pdf});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    // 400 by 300 pixels at 96 per inch is 300 by 225 points (400 × 72 / 96 = 300).
    EXPECT_NE(info.out.find("Page size:       300 x 225 pts\n"), std::string::npos) << info.out;

    // Every text of the pass can be found in the PDF's text.
    const RunResult text = RunProgram("pdftotext", {pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::istringstream lines(traced.out);
    int texts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!StartsWith(line, "text "))
            continue;
        const std::size_t q = line.find('"');
        std::string t = line.substr(q + 1, line.rfind('"') - q - 1);
        // Leading spaces are removed before searching, because the PDF's text layer has none.
        t.erase(0, t.find_first_not_of(' '));  // the text layer keeps no padding
        EXPECT_NE(text.out.find(t), std::string::npos) << t << "\n" << text.out;
        ++texts;
    }
    // More than ten texts, so the search loop cannot pass by checking nothing.
    EXPECT_GT(texts, 10);

    // At 96 dpi the page is the PNG: every pixel away from an edge has the PNG's colour, and the
    // texts' ink lies where the PNG has it.
    const RunResult ppm = RunProgram("pdftoppm", {"-r", "96", "-singlefile", pdf});
    ASSERT_EQ(ppm.status, 0) << ppm.err;
    const Image page = ReadPpm(ppm.out);
    const Image picture = ReadPng(png);
    ASSERT_EQ(page.width, 400);
    ASSERT_EQ(page.height, 300);
    ASSERT_EQ(picture.width, 400);
    ASSERT_EQ(picture.height, 300);
    // Marks every pixel within two pixels of a text box; these pixels are left out of the colour
    // comparison.
    std::vector<char> inText(400 * 300, 0);
    std::vector<Box> boxes = TextBoxes(traced.out);
    for (const Box& b : boxes) {
        for (int y = std::max(b.top - 2, 0); y < std::min(b.bottom + 2, 300); ++y) {
            for (int x = std::max(b.left - 2, 0); x < std::min(b.right + 2, 400); ++x)
                inText[y * 400 + x] = 1;
        }
    }
    int compared = 0, differing = 0;
    // Stays one pixel in from the edges, so the 3×3 neighbourhood never leaves the image.
    for (int y = 1; y + 1 < 300; ++y) {
        for (int x = 1; x + 1 < 400; ++x) {
            // A pixel is compared only if it lies outside text and its 3×3 neighbourhood in the
            // PNG is uniform, which skips antialiased edges.
            bool flat = !inText[y * 400 + x];
            for (int dy = -1; flat && dy <= 1; ++dy) {
                for (int dx = -1; flat && dx <= 1; ++dx)
                    flat = std::memcmp(picture.At(x + dx, y + dy), picture.At(x, y), 3) == 0;
            }
            if (!flat)
                continue;
            ++compared;
            for (int c = 0; c < 3; ++c) {
                // A channel may differ by at most 8 levels.
                if (std::abs(page.At(x, y)[c] - picture.At(x, y)[c]) > 8) {
                    ++differing;
                    ADD_FAILURE_AT(__FILE__, __LINE__) << "at " << x << "," << y;
                    break;
                }
            }
            // After eleven differing pixels the test stops, which bounds the failure output; the
            // return ends the whole test.
            if (differing > 10)
                return;
        }
    }
    // More than half of the 120000 pixels must have been compared, so the flatness filter cannot
    // leave the check empty.
    EXPECT_GT(compared, 400 * 300 / 2);
    EXPECT_EQ(differing, 0);
    // Inside the text boxes, where the PNG has ink the page has ink too, within a pixel (the
    // PNG's glyphs are hinted, the page's are the plain outlines).
    int ink = 0, missed = 0;
    for (const Box& b : boxes) {
        for (int y = std::max(b.top, 1); y < std::min(b.bottom, 299); ++y) {
            for (int x = std::max(b.left, 1); x < std::min(b.right, 399); ++x) {
                // A PNG pixel counts as ink when its red plus green is below 128.
                if (picture.At(x, y)[0] + picture.At(x, y)[1] >= 128)
                    continue;
                ++ink;
                bool found = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        found |= page.At(x + dx, y + dy)[0] + page.At(x + dx, y + dy)[1] < 256;
                }
                missed += !found;
            }
        }
    }
    EXPECT_GT(ink, 200);
    // Fewer than 1% may be missed: with 1000 ink pixels, at most 9.
    EXPECT_LT(missed, ink / 100) << missed << " of " << ink;
}
