// Text encodings: the encodings a data file's texts can be in, one decoder for all of them, the
// character counts that follow them, and the choice of a file's encoding from its texts.
//
// Texts stay bytes everywhere in the core; only what shows them (a surface drawing text, the
// metadata of a written picture) decodes them, in the file's encoding. UTF-8 decodes a byte that
// starts no valid sequence as one U+FFFD; an 8-bit code page decodes every byte as one character,
// its undefined bytes as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding : unsigned char {
    kUtf8,
    kWindows1251,
    kWindows1252,
    kIso8859_1,
    kIso8859_15,
    kKoi8R,
    kCp866,
};

// Every encoding, in the order the viewer's menu and the renderer's usage list them.
inline constexpr TextEncoding kTextEncodings[] = {
    TextEncoding::kUtf8,      TextEncoding::kWindows1251, TextEncoding::kWindows1252,
    TextEncoding::kIso8859_1, TextEncoding::kIso8859_15,  TextEncoding::kKoi8R,
    TextEncoding::kCp866,
};

// The name the renderer's --encoding takes ("utf-8", "windows-1251", ...).
const char* EncodingName(TextEncoding encoding) noexcept;
// The name shown to the user ("UTF-8", "Windows-1251", ...).
const char* EncodingLabel(TextEncoding encoding) noexcept;
// The encoding of an --encoding name (exactly as EncodingName gives it); false for another name.
bool EncodingFromName(std::string_view name, TextEncoding& encoding) noexcept;

// The code point that starts at text[pos] (pos < text.size()), and where the next one starts.
char32_t DecodeChar(std::string_view text, std::size_t& pos, TextEncoding encoding) noexcept;

// The bytes decoded and encoded again as valid UTF-8.
std::string ToUtf8(std::string_view bytes, TextEncoding encoding);
// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Byte length of the first nChars characters of the text: bytes in an 8-bit code page; in UTF-8
// whole characters (a byte that starts no valid sequence counting as one), never cutting one.
std::size_t FirstCharsLength(std::string_view text, std::size_t nChars,
                             TextEncoding encoding) noexcept;

// True when the text is valid UTF-8 (every byte part of a valid sequence).
bool IsValidUtf8(std::string_view text) noexcept;

// Characters that are drawn with no advance and no ink: Unicode's default-ignorable code points
// (byte order mark, zero-width spaces and joiners, bidirectional controls, variation selectors,
// tags ...).
bool IsDefaultIgnorable(char32_t c) noexcept;

// Decides a file's encoding from its texts (title, names, labels), fed one at a time: valid UTF-8
// (a byte order mark included) is UTF-8; otherwise the 8-bit code page a charset detector finds,
// among those above; Windows-1252 when it finds none of them. Among the Western code pages the
// bytes decide: any of 0x80 .. 0x9F is Windows-1252, else a 0xA4 (the euro sign) ISO-8859-15.
class EncodingDetector {
  public:
    EncodingDetector() = default;
    EncodingDetector(const EncodingDetector&) = delete;
    EncodingDetector& operator=(const EncodingDetector&) = delete;

    void Add(std::string_view text);
    TextEncoding Result() const;

  private:
    std::string m_texts;  // the texts that are not valid UTF-8, one a line
    bool m_bUtf8 = true;  // every text so far is valid UTF-8
};
