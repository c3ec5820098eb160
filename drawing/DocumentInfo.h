// What a written picture says about where it came from: the program, the diagram's title, the data
// file's name and the settings it was drawn with. Every output format carries it (PNG text chunks,
// SVG title and metadata, PDF document information).
#pragma once

#include <string>
#include <string_view>

struct DocumentInfo {
    std::string software;  // program and version
    std::string title;     // the diagram's title, as the bytes drawn
    std::string source;    // the data file's name, without its folder
    std::string options;   // the settings that differ from the defaults, as options
};

// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The bytes decoded the way text is drawn (UTF-8, a byte that starts no valid sequence being one
// U+FFFD) and encoded again as valid UTF-8.
std::string DisplayUtf8(std::string_view bytes);
