// The C library's (iconv's) name of each text encoding, for tests that check against it.
#pragma once

#include "platform/TextEncoding.h"

inline const char* IconvName(TextEncoding e) {
    switch (e) {
        case TextEncoding::kUtf8:
            return "UTF-8";
        case TextEncoding::kWindows1251:
            return "CP1251";
        case TextEncoding::kWindows1252:
            return "CP1252";
        case TextEncoding::kIso8859_1:
            return "ISO-8859-1";
        case TextEncoding::kIso8859_15:
            return "ISO-8859-15";
        case TextEncoding::kKoi8R:
            return "KOI8-R";
        case TextEncoding::kCp866:
            return "CP866";
    }
    return "";
}
