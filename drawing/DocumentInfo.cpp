#include "drawing/DocumentInfo.h"

std::string DisplayUtf8(std::string_view bytes, TextEncoding encoding) {
    // A byte order mark is the encoding's signature, not text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (encoding == TextEncoding::kUtf8 && bytes.substr(0, 3) == kByteOrderMark)
        bytes.remove_prefix(3);
    return ToUtf8(bytes, encoding);
}
