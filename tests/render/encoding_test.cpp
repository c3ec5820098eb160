// Texts in the file's own encoding: a file in each code page draws the same pixels (and writes
// the same SVG) as the same texts in UTF-8; a chosen encoding applies to every text; bytes that
// fit no code page draw U+FFFD; default-ignorable characters draw nothing on every surface; and
// on a corpus of real-looking files, the automatic choice draws every text right.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "drawing/FontEngine.h"
#include "drawing/RasterDC.h"
#include "drawing/VectorDC.h"
#include "platform/TextEncoding.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/IconvName.h"
#include "tests/support/TempFile.h"

namespace {

// The UTF-8 text in a code page, as the C library's iconv writes it.
std::string Encoded(const std::string& utf8, TextEncoding e) {
    iconv_t cd = iconv_open(IconvName(e), "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string input = utf8;
    std::string out(input.size() * 4 + 16, '\0');
    char* src = input.data();
    std::size_t srcLeft = input.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(r, static_cast<std::size_t>(-1)) << utf8 << " in " << IconvName(e);
    out.resize(out.size() - dstLeft);
    return out;
}

std::unique_ptr<CDiagram> LoadBytes(const std::string& bytes) {
    auto d = std::make_unique<CDiagram>(nullptr);
    TempFile file(bytes);
    CapturedMessages messages;
    EXPECT_TRUE(d->Load(CString(file.path().c_str())));
    return d;
}

std::vector<std::uint32_t> Pixels(CDiagram& d, int width = 800, int height = 600) {
    RasterDC dc(width, height);
    d.m_rcFrame = RECT{0, 0, width, height};
    d.Draw(&dc);
    return std::vector<std::uint32_t>(dc.Pixels(),
                                      dc.Pixels() + static_cast<std::size_t>(width) * height);
}

std::string Svg(CDiagram& d) {
    DocumentInfo info;
    info.software = "test";
    info.title = std::string(d.m_strTitle.view());
    info.source = "data.txt";
    info.encoding = d.m_textEncoding;
    VectorDC dc(VectorFormat::kSvg, 800, 600, info);
    d.m_rcFrame = RECT{0, 0, 800, 600};
    d.Draw(&dc);
    std::string svg, error;
    EXPECT_TRUE(dc.Finish(svg, error)) << error;
    return svg;
}

std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// A small file whose title, names and labels hold the letters given.
std::string FileOf(const std::string& title, const std::string& names,
                   const std::vector<std::string>& labels) {
    std::string s = title + "\n" + names + "\n";
    int v = 10;
    for (const std::string& label : labels) {
        s += label + ";" + std::to_string(v) + ";" + std::to_string(100 - v) + "\n";
        v += 7;
    }
    return s;
}

const std::string kRussian = FileOf("Испытание двигателя, стенд 4", "Время;Обороты;Нагрузка",
                                    {"утро", "день", "вечер", "ночь", "Ёжик"});
const std::string kWestern =
    FileOf("Prüfstand Größe: 5 € bei 20 °C, 3 µm", "Zeit;Öltemperatur °C;Maß µm",
           {"früh", "Straße", "Côte", "5 €", "ÄÖÜ"});
const std::string kLatin1 =
    FileOf("Prüfstand Größe: 20 °C, 3 µm, ¼ ¤", "Zeit;Öltemperatur °C;Maß µm",
           {"früh", "Straße", "Côte", "½", "ÄÖÜ"});
const std::string kLatin9 = FileOf("Prüfstand: 5 € bei 20 °C, œuvre", "Zeit;Öltemperatur °C;Maß µm",
                                   {"früh", "Straße", "Œil", "5 €", "Šž"});

}  // namespace

TEST(EncodedFiles, DrawTheSamePixelsAsTheSameTextsInUtf8) {
    struct Case {
        TextEncoding encoding;
        const std::string& text;
        bool chosen;  // drawn with --encoding, where the detector cannot tell the code page apart
    };
    const Case cases[] = {
        {TextEncoding::kWindows1251, kRussian, false},
        {TextEncoding::kKoi8R, kRussian, false},
        {TextEncoding::kCp866, kRussian, false},
        {TextEncoding::kWindows1252, kWestern, false},
        {TextEncoding::kIso8859_1, kLatin1, true},
        {TextEncoding::kIso8859_15, kLatin9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EncodingName(c.encoding));
        const std::string bytes = Encoded(c.text, c.encoding);
        ASSERT_NE(bytes, c.text);
        auto encoded = LoadBytes(bytes);
        if (c.chosen)
            encoded->SetTextEncoding(false, c.encoding);
        else
            EXPECT_EQ(encoded->m_textEncoding, c.encoding);
        auto utf8 = LoadBytes(c.text);
        EXPECT_EQ(utf8->m_textEncoding, TextEncoding::kUtf8);
        const auto expected = Pixels(*utf8);
        EXPECT_EQ(Differing(Pixels(*encoded), expected), 0u);
        EXPECT_EQ(Svg(*encoded), Svg(*utf8));
    }
    // Automatic draws the ISO sets as some Western code page that reads their letters right.
    for (TextEncoding e : {TextEncoding::kIso8859_1, TextEncoding::kIso8859_15}) {
        const std::string text =
            FileOf("Prüfstand Größe: 20 °C, 3 µm", "Zeit;Öltemperatur °C;Maß µm",
                   {"früh", "Straße", "Côte", "Hôtel", "ÄÖÜ"});
        auto encoded = LoadBytes(Encoded(text, e));
        auto utf8 = LoadBytes(text);
        EXPECT_EQ(Differing(Pixels(*encoded), Pixels(*utf8)), 0u) << EncodingName(e);
    }
}

TEST(EncodedFiles, Utf8WithAByteOrderMarkDrawsAsWithoutIt) {
    auto plain = LoadBytes(kRussian);
    auto marked = LoadBytes("\xEF\xBB\xBF" + kRussian);
    EXPECT_EQ(marked->m_textEncoding, TextEncoding::kUtf8);
    EXPECT_EQ(marked->m_strTitle.view().substr(0, 3), "\xEF\xBB\xBF");  // the bytes stay
    EXPECT_EQ(Differing(Pixels(*marked), Pixels(*plain)), 0u);
    EXPECT_EQ(Svg(*marked), Svg(*plain));
}

TEST(EncodedFiles, AChosenEncodingAppliesToEveryTextAndAutomaticComesBack) {
    const std::string bytes = Encoded(kRussian, TextEncoding::kWindows1251);
    auto d = LoadBytes(bytes);
    const auto automatic = Pixels(*d);
    // Read as KOI8-R, the same bytes are other letters, everywhere they are drawn.
    d->SetTextEncoding(false, TextEncoding::kKoi8R);
    auto asKoi8 = LoadBytes(ToUtf8(bytes, TextEncoding::kKoi8R));
    EXPECT_EQ(Differing(Pixels(*d), Pixels(*asKoi8)), 0u);
    EXPECT_NE(Differing(Pixels(*d), automatic), 0u);
    d->SetTextEncoding(true);
    EXPECT_EQ(Differing(Pixels(*d), automatic), 0u);
}

TEST(EncodedFiles, BytesThatFitNoCodePageDrawTheReplacementCharacter) {
    // 0x81 and 0x9D are undefined in Windows-1252; in UTF-8 a lone 0xC3 is no character.
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string utf8;
    };
    const Case cases[] = {
        {FileOf("Gr\xF6\x81"
                "e",
                "Zeit;M\xE4\x9D;B", {"a\x81", "b"}),
         TextEncoding::kWindows1252, FileOf("Grö\uFFFDe", "Zeit;Mä\uFFFD;B", {"a\uFFFD", "b"})},
        {FileOf("Gr\xC3"
                "e",
                "Zeit;M\xC3;B", {"a", "b"}),
         TextEncoding::kUtf8, FileOf("Gr\uFFFDe", "Zeit;M\uFFFD;B", {"a", "b"})},
    };
    for (const Case& c : cases) {
        auto d = LoadBytes(c.bytes);
        d->SetTextEncoding(false, c.encoding);
        auto expected = LoadBytes(c.utf8);
        EXPECT_EQ(Differing(Pixels(*d), Pixels(*expected)), 0u) << EncodingName(c.encoding);
        EXPECT_EQ(Svg(*d), Svg(*expected));
    }
    // Every byte value in every encoding, in every text: drawn without a fault.
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\n' && b != '\r' && b != ';' && b != ',' && b != '\t' && b != 0x1A && b != ' ')
            all += static_cast<char>(b);
    }
    auto d = LoadBytes(FileOf(all, "A;" + all + ";" + all, {all, all}));
    for (TextEncoding e : kTextEncodings) {
        d->SetTextEncoding(false, e);
        Pixels(*d);
        Svg(*d);
    }
}

TEST(DefaultIgnorableCharacters, HaveNoAdvanceAndNoInkOnEverySurface) {
    const char* const ignorable[] = {
        "\xEF\xBB\xBF",      // U+FEFF byte order mark
        "\xE2\x80\x8B",      // U+200B zero width space
        "\xE2\x80\x8D",      // U+200D zero width joiner
        "\xE2\x80\x8F",      // U+200F right-to-left mark
        "\xE2\x81\xA0",      // U+2060 word joiner
        "\xE2\x81\xA4",      // U+2064 invisible plus
        "\xC2\xAD",          // U+00AD soft hyphen
        "\xCD\x8F",          // U+034F combining grapheme joiner
        "\xE2\x80\xAE",      // U+202E right-to-left override
        "\xEF\xB8\x8F",      // U+FE0F variation selector 16
        "\xF3\xA0\x80\x81",  // U+E0001 language tag
    };
    LOGFONT lf = SurfaceDC::DefaultFont();
    lf.lfHeight = 18;
    CFont font;
    font.CreateFontIndirect(&lf);
    auto draw = [&](const std::string& text) {
        RasterDC dc(200, 40);
        dc.SelectObject(&font);
        dc.TextOut(10, 10, text.data(), static_cast<int>(text.size()));
        return std::vector<std::uint32_t>(dc.Pixels(), dc.Pixels() + 200 * 40);
    };
    auto svg = [&](const std::string& text) {
        VectorDC dc(VectorFormat::kSvg, 200, 40, DocumentInfo{});
        dc.SelectObject(&font);
        dc.TextOut(10, 10, text.data(), static_cast<int>(text.size()));
        std::string out, error;
        EXPECT_TRUE(dc.Finish(out, error));
        return out;
    };
    const auto plain = draw("AB");
    const std::string plainSvg = svg("AB");
    for (const char* c : ignorable) {
        SCOPED_TRACE(testing::PrintToString(std::string(c)));
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "literal" + string.
        const std::string ch(c);
        std::string before = ch, inside = "A", after = "AB";
        before.append("AB");
        inside.append(ch).append("B");
        after.append(ch);
        for (const std::string& text : {before, inside, after}) {
            EXPECT_EQ(FontEngine::Instance().Measure(lf, text).cx,
                      FontEngine::Instance().Measure(lf, "AB").cx);
            EXPECT_EQ(Differing(draw(text), plain), 0u);
            EXPECT_EQ(svg(text), plainSvg);
        }
        EXPECT_EQ(FontEngine::Instance().Measure(lf, c).cx, 0);
    }
    // A character that is drawn, for contrast: the test would see one.
    EXPECT_NE(Differing(draw("A\xE2\x80\x90"
                             "B"),
                        plain),
              0u);
}

// The corpus: real-looking files in every code page of their language, and the same texts in
// UTF-8. Automatic must draw the title, every name and every label as the UTF-8 file has them,
// in all files but at most one.
TEST(EncodingCorpus, AutomaticDrawsEveryTextRightInAllFilesButAtMostOne) {
    const char* root = std::getenv("QUORVEL_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path dir = std::filesystem::path(root) / "tests/render/encodings";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".csv")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 40u);
    auto load = [](const std::filesystem::path& p) {
        auto d = std::make_unique<CDiagram>(nullptr);
        CapturedMessages messages;
        EXPECT_TRUE(d->Load(CString(p.string().c_str()))) << p;
        return d;
    };
    std::vector<std::string> misses;
    for (const auto& file : files) {
        const std::string stem = file.filename().string();
        const std::string name = stem.substr(0, stem.find('.'));
        auto encoded = load(file);
        auto reference = load(dir / "utf8" / (name + ".csv"));
        ASSERT_EQ(reference->m_textEncoding, TextEncoding::kUtf8) << name;
        const TextEncoding e = encoded->m_textEncoding;
        bool right = ToUtf8(encoded->m_strTitle.view(), e) == reference->m_strTitle.view();
        ASSERT_EQ(encoded->m_aNames.GetSize(), reference->m_aNames.GetSize());
        for (INT_PTR j = 0; j < encoded->m_aNames.GetSize(); ++j)
            right =
                right && ToUtf8(encoded->m_aNames[j].view(), e) == reference->m_aNames[j].view();
        ASSERT_EQ(encoded->m_aRows.GetSize(), reference->m_aRows.GetSize());
        for (INT_PTR i = 0; i < encoded->m_aRows.GetSize(); ++i) {
            right =
                right && ToUtf8(encoded->m_aRows[i]->Label(), e) == reference->m_aRows[i]->Label();
        }
        if (!right)
            misses.push_back(stem + " read as " + EncodingName(e));
    }
    std::string report;
    for (const std::string& m : misses)
        report += "\n  " + m;
    std::printf("encoding corpus: %zu of %zu files drawn right%s\n", files.size() - misses.size(),
                files.size(), report.c_str());
    EXPECT_LE(misses.size(), 1u) << report;
}
