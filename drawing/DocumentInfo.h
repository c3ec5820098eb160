// What a written picture says about where it came from: the program, the diagram's title, the data
// file's name and the settings it was drawn with. Every output format carries it (PNG text chunks,
// SVG title and metadata, PDF document information).
#pragma once

#include <string>
#include <string_view>

#include "platform/TextEncoding.h"

struct DocumentInfo {
    std::string software;  // program and version
    std::string title;     // the diagram's title, as the bytes drawn
    std::string source;    // the data file's name, without its folder
    std::string options;   // the settings that differ from the defaults, as options
    TextEncoding encoding = TextEncoding::kUtf8;  // the encoding of the title's bytes
};

// The bytes decoded the way text is drawn in the encoding (in UTF-8, a byte that starts no valid
// sequence is one U+FFFD) and encoded again as valid UTF-8; a UTF-8 byte order mark at the start
// is left out.
std::string DisplayUtf8(std::string_view bytes, TextEncoding encoding = TextEncoding::kUtf8);
