// Text encodings: the decoder of every code page (checked byte for byte against the C library's
// iconv), character counts, the choice of a file's encoding at load, the names cut to characters
// of that encoding, and the trace that keeps the bytes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "diagram/StateRecord.h"
#include "drawing/DocumentInfo.h"
#include "drawing/Trace.h"
#include "drawing/TraceDC.h"
#include "platform/TextEncoding.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/IconvName.h"
#include "tests/support/TempFile.h"

namespace {

// Converts with iconv; false when the input does not convert.
bool Iconv(const char* from, const char* to, const std::string& in, std::string& out) {
    // iconv_open takes the target encoding first and the source second. It returns (iconv_t)-1
    // when either name is not supported.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // The input is copied because iconv needs a non-const char** and moves it forward as it
    // converts.
    std::string input = in;
    // Four output bytes per input byte plus slack is enough for these conversions. An 8-bit byte
    // becomes at most three UTF-8 bytes, and converting from UTF-8 to a code page only shrinks the
    // text.
    out.assign(input.size() * 4 + 16, '\0');
    char* src = input.data();
    std::size_t srcLeft = input.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A failure, or input left unconverted, means the bytes are invalid or incomplete in the
    // source encoding, or cannot be written in the target.
    if (r == static_cast<std::size_t>(-1) || srcLeft != 0)
        return false;
    // Trims the unused end of the output buffer.
    out.resize(out.size() - dstLeft);
    return true;
}

// The UTF-8 text in an 8-bit code page, as iconv writes it.
std::string Encoded(const std::string& utf8, TextEncoding e) {
    std::string out;
    // The check is an EXPECT inside the helper, so a text the code page cannot hold fails the
    // calling test instead of quietly giving an empty string.
    EXPECT_TRUE(Iconv("UTF-8", IconvName(e), utf8, out)) << utf8 << " in " << IconvName(e);
    return out;
}

struct Loaded {
    bool ok;
    std::vector<std::string> messages;
};

// Writes the bytes to a temporary file and loads it, and keeps the messages captured while Load
// runs.
Loaded LoadBytes(CDiagram& d, const std::string& bytes) {
    TempFile file(bytes);
    CapturedMessages messages;
    const bool ok = d.Load(CString(file.path().c_str()));
    return {ok, messages.texts()};
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace

// UTF-8 is skipped because a single byte is not a whole character there. Every byte of every 8-bit
// page is decoded, must advance pos by exactly one, and must match iconv's result, or U+FFFD where
// iconv rejects the byte.
TEST(TextEncodingDecoder, EveryByteOfEveryCodePageDecodesAsTheCLibraryDecodesIt) {
    for (TextEncoding e : kTextEncodings) {
        if (e == TextEncoding::kUtf8)
            continue;
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            std::size_t pos = 0;
            const char32_t got = DecodeChar(byte, pos, e);
            EXPECT_EQ(pos, 1u);
            std::string utf8;
            std::string expected = "\xEF\xBF\xBD";  // undefined in the code page
            if (Iconv(IconvName(e), "UTF-8", byte, utf8))
                expected = utf8;
            std::string gotUtf8;
            AppendUtf8(gotUtf8, got);
            EXPECT_EQ(gotUtf8, expected) << EncodingName(e) << " byte " << b;
        }
    }
}

TEST(TextEncodingDecoder, LettersThatTellTheCodePagesApart) {
    struct Case {
        TextEncoding encoding;
        std::string bytes;
        std::string utf8;
    };
    // The same word appears in three Cyrillic code pages with different bytes, and the Western
    // pages differ on a few bytes. A decoder that confused two of these pages would fail here.
    const Case cases[] = {
        {TextEncoding::kWindows1251, "\xC8\xF1\xEF\xFB\xF2\xE0\xED\xE8\xE5", "Испытание"},
        {TextEncoding::kKoi8R, "\xE9\xD3\xD0\xD9\xD4\xC1\xCE\xC9\xC5", "Испытание"},
        {TextEncoding::kCp866, "\x88\xE1\xAF\xEB\xE2\xA0\xAD\xA8\xA5", "Испытание"},
        {TextEncoding::kWindows1252, "\xE4\xDF\xB5\xB0\x80", "äßµ°€"},
        {TextEncoding::kIso8859_1, "\xE4\xDF\xB5\xB0\xA4", "äßµ°¤"},
        {TextEncoding::kIso8859_15, "\xE4\xDF\xB5\xB0\xA4\xBD", "äßµ°€œ"},
        // Bytes that fit no code page, or no UTF-8 sequence, are U+FFFD.
        {TextEncoding::kWindows1252,
         "a\x81"
         "b\x9D",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        {TextEncoding::kWindows1251, "\x98", "\xEF\xBF\xBD"},
        {TextEncoding::kUtf8, "\xD0\x96\xC8\xFF", "Ж\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // ToUtf8 and DisplayUtf8 must agree on every one of these cases.
        EXPECT_EQ(ToUtf8(c.bytes, c.encoding), c.utf8) << EncodingName(c.encoding);
        EXPECT_EQ(DisplayUtf8(c.bytes, c.encoding), c.utf8) << EncodingName(c.encoding);
    }
}

// Names round-trip exactly. Matching is case-sensitive, aliases and "auto" are rejected, and a
// failed parse leaves the output unchanged.
TEST(TextEncodingNames, EveryEncodingHasTheNameItIsParsedFrom) {
    for (TextEncoding e : kTextEncodings) {
        TextEncoding parsed = TextEncoding::kUtf8;
        EXPECT_TRUE(EncodingFromName(EncodingName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    TextEncoding parsed = TextEncoding::kKoi8R;
    EXPECT_FALSE(EncodingFromName("auto", parsed));
    EXPECT_FALSE(EncodingFromName("WINDOWS-1251", parsed));
    EXPECT_FALSE(EncodingFromName("latin1", parsed));
    EXPECT_EQ(parsed, TextEncoding::kKoi8R);
}

// FirstCharsLength returns the byte length of the first n characters. For example, "aЖ€b" in UTF-8
// takes 1+2+3=6 bytes for 3 characters. When n is larger than the text, as in the CP866 case, the
// whole text's length is returned.
TEST(TextEncodingCounts, FirstCharactersAreBytesInACodePageAndWholeCharactersInUtf8) {
    struct Case {
        std::string text;
        std::size_t chars;
        TextEncoding encoding;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"\xC8\xF1\xEF\xFB\xF2", 3, TextEncoding::kWindows1251, 3},
        {"\xC8\xF1\xEF\xFB\xF2", 9, TextEncoding::kCp866, 5},
        {"Испытание", 3, TextEncoding::kUtf8, 6},
        {"Испытание", 3, TextEncoding::kWindows1251, 3},  // the same bytes read as 1251
        {"aЖ€b", 3, TextEncoding::kUtf8, 6},
        {"a\xC8\xF1", 2, TextEncoding::kUtf8, 2},  // invalid bytes count one each
        {"\xD0", 1, TextEncoding::kUtf8, 1},       // a cut sequence is one byte
        {"", 15, TextEncoding::kKoi8R, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstCharsLength(c.text, c.chars, c.encoding), c.bytes)
            << c.text << " " << EncodingName(c.encoding);
    }
}

// The first list holds the first and last code point of each ignorable range. The second holds the
// code points just outside them, which must count as drawn.
TEST(DefaultIgnorable, IsTheUnicodePropertyAtEveryRangeEdge) {
    const char32_t ignorable[] = {
        0x00AD, 0x034F, 0x061C, 0x115F,  0x1160,  0x17B4,  0x17B5,  0x180B,  0x180F,  0x200B,
        0x200F, 0x202A, 0x202E, 0x2060,  0x2064,  0x206F,  0x3164,  0xFE00,  0xFE0F,  0xFEFF,
        0xFFA0, 0xFFF0, 0xFFF8, 0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0xE0000, 0xE0001, 0xE0FFF};
    const char32_t drawn[] = {0x0020, 0x00AC,  0x00AE,  0x034E,  0x0350,  0x061B,  0x115E,
                              0x1161, 0x17B3,  0x17B6,  0x180A,  0x1810,  0x200A,  0x2010,
                              0x2029, 0x202F,  0x205F,  0x2070,  0x3163,  0x3165,  0xFDFF,
                              0xFE10, 0xFEFE,  0xFF00,  0xFF9F,  0xFFA1,  0xFFEF,  0xFFF9,
                              0xFFFD, 0x1BC9F, 0x1BCA4, 0x1D172, 0x1D17B, 0xDFFFF, 0xE1000};
    for (char32_t c : ignorable)
        EXPECT_TRUE(IsDefaultIgnorable(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : drawn)
        EXPECT_FALSE(IsDefaultIgnorable(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(EncodingDetection, DecidesFromTheTextsAlone) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        TextEncoding expected;
    };
    const std::string title = "Испытание двигателя, стенд 4";
    const std::string names = "Время Обороты Нагрузка Температура масла";
    const std::string german = "Prüfstand: Größe der Maße, Öltemperatur °C, Dehnung µm";
    const Case cases[] = {
        {"no text", {}, TextEncoding::kUtf8},
        {"ASCII", {"Engine test", "Time", "Speed"}, TextEncoding::kUtf8},
        {"UTF-8", {title, names}, TextEncoding::kUtf8},
        {"UTF-8 with a byte order mark", {"\xEF\xBB\xBF" + title, names}, TextEncoding::kUtf8},
        {"Windows-1251",
         {Encoded(title, TextEncoding::kWindows1251), Encoded(names, TextEncoding::kWindows1251)},
         TextEncoding::kWindows1251},
        {"KOI8-R",
         {Encoded(title, TextEncoding::kKoi8R), Encoded(names, TextEncoding::kKoi8R)},
         TextEncoding::kKoi8R},
        {"CP866",
         {Encoded(title, TextEncoding::kCp866), Encoded(names, TextEncoding::kCp866)},
         TextEncoding::kCp866},
        // One text that is not UTF-8 makes the whole file 8-bit.
        {"UTF-8 title, Windows-1251 label",
         {title, Encoded(names, TextEncoding::kWindows1251)},
         TextEncoding::kWindows1251},
    };
    for (const Case& c : cases) {
        // A fresh detector is used for each case because Add accumulates the evidence from every
        // text.
        EncodingDetector detector;
        for (const std::string& t : c.texts)
            detector.Add(t);
        EXPECT_EQ(detector.Result(), c.expected) << c.what;
    }
    // Western texts: any of the Western code pages reads them right.
    EncodingDetector western;
    western.Add(Encoded(german, TextEncoding::kWindows1252));
    const TextEncoding found = western.Result();
    EXPECT_EQ(ToUtf8(Encoded(german, TextEncoding::kWindows1252), found), german)
        << EncodingName(found);
    // The euro sign tells the Western code pages apart: 0x80 in Windows-1252, 0xA4 in
    // ISO-8859-15.
    const std::string prices = "Stromzähler Halle 2: Verbrauch und Kosten in €";
    for (TextEncoding e : {TextEncoding::kWindows1252, TextEncoding::kIso8859_15}) {
        EncodingDetector euro;
        euro.Add(Encoded(prices, e));
        euro.Add(Encoded("Kosten €", e));
        EXPECT_EQ(euro.Result(), e) << EncodingName(e);
    }
    // Bytes no detector can place: Windows-1252.
    EncodingDetector noise;
    noise.Add("\x81\x8D\x8F\x90\x9D");
    const TextEncoding guessed = noise.Result();
    EXPECT_EQ(guessed, TextEncoding::kWindows1252);
}

TEST(EncodingAtLoad, IsDecidedFromTheTitleNamesAndLabelsAndKeepsTheBytes) {
    const std::string utf8 =
        "Испытание двигателя, стенд 4\nВремя;Обороты;Нагрузка\nутро;1;2\nночь;3;4\n";
    const std::string cp1251 = Encoded(utf8, TextEncoding::kWindows1251);
    CDiagram d(nullptr);
    // The file is in Windows-1251: a title line, a header line of names separated by semicolons,
    // then rows that start with a label.
    ASSERT_TRUE(LoadBytes(d, cp1251).ok);
    EXPECT_EQ(d.m_detectedEncoding, TextEncoding::kWindows1251);
    EXPECT_EQ(d.m_textEncoding, TextEncoding::kWindows1251);
    EXPECT_TRUE(d.m_bAutoEncoding);
    // The table keeps the file's bytes.
    EXPECT_EQ(d.m_strTitle.view(),
              Encoded("Испытание двигателя, стенд 4", TextEncoding::kWindows1251));
    // Style 1 belongs to the second header name. Row 1, column 0 is the label of the second data
    // row.
    EXPECT_EQ(std::string(d.m_aStyles[1].szName), Encoded("Обороты", TextEncoding::kWindows1251));
    EXPECT_EQ(d.m_aRows[1]->GetAt(0).view(), Encoded("ночь", TextEncoding::kWindows1251));

    // Only a label that is not UTF-8: still decided from it.
    CDiagram l(nullptr);
    const std::string label = Encoded("Испытание двигателя", TextEncoding::kWindows1251);
    ASSERT_TRUE(LoadBytes(l, "Engine\nTime;Speed;Load\n" + label + ";1;2\n").ok);
    EXPECT_EQ(l.m_detectedEncoding, TextEncoding::kWindows1251);

    // The values take no part: bytes after the label do not make the file 8-bit.
    CDiagram v(nullptr);
    // The 0xFF byte sits in a value field, which the detection ignores, so the file is still taken
    // as UTF-8.
    ASSERT_TRUE(LoadBytes(v, "Engine\nTime;Speed;Load\n10:00;1\xFF;2\n").ok);
    EXPECT_EQ(v.m_detectedEncoding, TextEncoding::kUtf8);

    // A chosen encoding stays chosen through a load; automatic follows the file again.
    CDiagram c(nullptr);
    // Choosing an encoding by hand turns automatic mode off. Detection still runs at load and
    // records its result in m_detectedEncoding.
    c.SetTextEncoding(false, TextEncoding::kKoi8R);
    ASSERT_TRUE(LoadBytes(c, cp1251).ok);
    EXPECT_EQ(c.m_detectedEncoding, TextEncoding::kWindows1251);
    EXPECT_EQ(c.m_textEncoding, TextEncoding::kKoi8R);
    // Switching back to automatic takes the detected encoding right away, without reloading.
    c.SetTextEncoding(true);
    EXPECT_EQ(c.m_textEncoding, TextEncoding::kWindows1251);
    ASSERT_TRUE(LoadBytes(c, utf8).ok);
    EXPECT_EQ(c.m_textEncoding, TextEncoding::kUtf8);
}

TEST(EncodingAtLoad, NamesAreCutAt71CharactersOfTheEncoding) {
    // 83 letters and underscores.
    const std::string longName =
        "Температура_масла_на_входе_в_двигатель_после_масляного_охладителя_по_датчику_четыре";
    const std::string first71 =
        "Температура_масла_на_входе_в_двигатель_после_масляного_охладителя_по_да";
    const std::string utf8 = "Испытание двигателя\nВремя;" + longName + ";Нагрузка\nутро;2;3\n";
    const std::string cp1251 = Encoded(utf8, TextEncoding::kWindows1251);

    CDiagram a(nullptr);
    ASSERT_TRUE(LoadBytes(a, cp1251).ok);
    ASSERT_EQ(a.m_textEncoding, TextEncoding::kWindows1251);
    EXPECT_EQ(std::string(a.m_aStyles[1].szName), Encoded(first71, TextEncoding::kWindows1251));
    // m_aNames keeps the whole name as read; only szName is cut.
    EXPECT_EQ(a.m_aNames[1].view(), Encoded(longName, TextEncoding::kWindows1251));  // as read

    CDiagram u(nullptr);
    ASSERT_TRUE(LoadBytes(u, utf8).ok);
    // In UTF-8, 71 letters take more than 71 bytes, and the cut falls on a character boundary.
    EXPECT_EQ(std::string(u.m_aStyles[1].szName), first71);

    // Chosen later, an encoding cuts the names again from the names as read.
    u.SetTextEncoding(false, TextEncoding::kWindows1251);
    // Read as Windows-1251, the same UTF-8 bytes count one character per byte, so the name is cut
    // at 71 bytes.
    EXPECT_EQ(std::string(u.m_aStyles[1].szName), longName.substr(0, 71));
    u.SetTextEncoding(true);
    EXPECT_EQ(std::string(u.m_aStyles[1].szName), first71);
    // The Windows-1251 bytes are not valid UTF-8, so each byte counts as one character and the cut
    // still falls at 71 bytes.
    a.SetTextEncoding(false, TextEncoding::kUtf8);  // each invalid byte is one character
    EXPECT_EQ(std::string(a.m_aStyles[1].szName), Encoded(first71, TextEncoding::kWindows1251));
    // The widest UTF-8 characters fit whole.
    CDiagram w(nullptr);
    const std::string wide = Repeat("\xF0\x9F\x98\x80", 80);
    ASSERT_TRUE(LoadBytes(w, "T\nTime;" + wide + ";Load\n1;2;3\n").ok);
    // There are 80 four-byte characters and 71 of them are kept whole, so the test requires szName
    // to hold at least 284 bytes plus its terminator.
    EXPECT_EQ(std::string(w.m_aStyles[1].szName), Repeat("\xF0\x9F\x98\x80", 71));
}

TEST(EncodingInTheTrace, TextsKeepTheirBytesAndTheStateNamesAnEncodingOtherThanUtf8) {
    const std::string utf8 = "Испытание\nВремя;Обороты_двигателя_в_минуту;Нагрузка\nутро;1;2\n";
    const std::string cp1251 = Encoded(utf8, TextEncoding::kWindows1251);
    // Each run loads the file, draws through a TraceDC with fixed text metrics and appends the
    // state record last. The two traces therefore line up record by record.
    auto traceOf = [](const std::string& bytes) {
        CDiagram d(nullptr);
        EXPECT_TRUE(LoadBytes(d, bytes).ok);
        TraceCollector sink;
        FixedTextMetrics metrics;
        TraceDC dc(sink, metrics);
        d.Draw(&dc);
        sink.Record(StateRecord(d));
        return sink.records;
    };
    const std::vector<TraceRecord> a = traceOf(cp1251);
    const std::vector<TraceRecord> u = traceOf(utf8);
    ASSERT_EQ(a.size(), u.size());
    // The state record names the encoding only when it is not UTF-8.
    EXPECT_NE(FormatTraceRecord(a.back()).find(" encoding=windows-1251"), std::string::npos);
    EXPECT_EQ(FormatTraceRecord(u.back()).find("encoding"), std::string::npos);
    // The legend entry is the first 15 characters: bytes in 1251, letters in UTF-8.
    bool legend = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != TraceRecord::Kind::kText)
            continue;
        // Each text drawn from the Windows-1251 file, decoded, must equal the text at the same
        // position in the UTF-8 run.
        EXPECT_EQ(ToUtf8(a[i].text.view(), TextEncoding::kWindows1251), u[i].text.view());
        if (u[i].text.view() == "Обороты_двигате") {
            legend = true;
            EXPECT_EQ(a[i].text.view(), Encoded("Обороты_двигате", TextEncoding::kWindows1251));
        }
    }
    // Makes sure the cut legend entry was found, so the check inside the loop actually ran.
    EXPECT_TRUE(legend);
}
