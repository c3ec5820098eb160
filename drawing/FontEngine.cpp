/*
 * Turns a LOGFONT (face name, height, weight, italic) into an open FreeType face and measures and
 * rasterises text in it. FontEngine is a single process-wide object that owns the FreeType library
 * and a cache of at most kMaxFaces faces keyed by name, height, weight and italic. FaceFor checks
 * the last hit, then scans the cache, and only on a miss calls Open. Open asks fontconfig for a
 * file (the substituted name, then sans-serif, then any listed font) and derives the cell height,
 * ascent, em size and ink margin. Each FontFace loads glyphs lazily and keeps them: ASCII in a
 * flagged array, other code points in a map.
 */
#include "drawing/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/String.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes while it parses its configuration files, once per process;
// the leak checker is told so that it keeps reporting leaks of our own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

// The cell height used when lfHeight is 0.
constexpr LONG kDefaultCellHeight = 16;
// Heights beyond this many pixels are drawn at this size: no text of the viewer comes near it,
// and it keeps a stray height from allocating huge glyph bitmaps.
constexpr LONG kMaxPixels = 2000;
// Once the cache holds this many faces, FaceFor drops the one added earliest before adding
// another.
constexpr std::size_t kMaxFaces = 64;

// Character-set suffixes of the original platform's font-substitute table ("Arial Cyr" was
// Arial with the Cyrillic character set, and so on).
constexpr std::string_view kCharsetSuffixes[] = {"Cyr", "CE", "Greek", "Baltic", "TUR"};

// Folds only A to Z, so bytes outside ASCII letters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Only the space character is trimmed; tabs and other white space stay.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// What fontconfig chose: the file, the face's index inside it, its family, and whether fontconfig
// asks for synthetic bold.
struct Match {
    std::string file;
    int index = 0;
    std::string family;
    bool embolden = false;
};

// Gives an empty string when the property is absent, and copies the value because the pattern that
// owns it is destroyed afterwards.
std::string PatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

// Any failure leaves m.file empty, which tryOpen in Open rejects, so the caller moves on to its
// next fallback.
Match Resolve(const std::string& family, LONG weight, bool italic) {
    Match m;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return m;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // A weight of 0 or less means normal, and weights above 1000 are capped before conversion from
    // the OpenType scale.
    FcPatternAddInteger(
        pattern, FC_WEIGHT,
        FcWeightFromOpenType(weight <= 0 ? FW_NORMAL : std::min<LONG>(weight, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration and default substitutions must fill in the pattern before FcFontMatch can
    // rank fonts against it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return m;
    m.file = PatternString(found, FC_FILE);
    m.family = PatternString(found, FC_FAMILY);
    int index = 0;
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch)
        m.index = index;
    FcBool embolden = FcFalse;
    // Fontconfig sets embolden when a bold request could only be met by a regular face; Load then
    // emboldens each glyph itself.
    if (FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
        m.embolden = embolden == FcTrue;
    }
    FcPatternDestroy(found);
    return m;
}

// Every font file fontconfig knows, for the last resort.
std::vector<Match> AllFonts() {
    // An empty pattern lists every font. Entries without a file are dropped, and the rest keep
    // fontconfig's order.
    std::vector<Match> all;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet* set = (pattern && objects) ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            Match m;
            m.file = PatternString(set->fonts[i], FC_FILE);
            m.family = PatternString(set->fonts[i], FC_FAMILY);
            int index = 0;
            if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch) {
                m.index = index;
            }
            if (!m.file.empty())
                all.push_back(std::move(m));
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return all;
}

}  // namespace

// Owns the FreeType face, which is released together with its FontFace.
struct FontFace::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    ~Impl() {
        if (face)
            FT_Done_Face(face);
    }
};

FontFace::~FontFace() = default;

bool FontFace::Emboldened() const noexcept {
    return m_impl && m_impl->embolden;
}

// A failed load is cached too, as an empty glyph, so it is not retried. Code points below the
// array's size use the array and its loaded flags; all others use the map.
const Glyph& FontFace::GetGlyph(char32_t codePoint) {
    if (codePoint < m_ascii.size()) {
        if (!m_asciiLoaded[codePoint]) {
            m_ascii[codePoint] = Load(codePoint);
            m_asciiLoaded[codePoint] = true;
        }
        return m_ascii[codePoint];
    }
    auto it = m_others.find(codePoint);
    if (it == m_others.end())
        it = m_others.emplace(codePoint, Load(codePoint)).first;
    return it->second;
}

// A byte below 0x80 whose glyph is already loaded is taken as that code point without decoding.
// Other bytes go through Decode, which moves pos on. The sum is kept in long long and capped at
// INT_MAX.
int FontFace::Measure(std::string_view text, TextEncoding encoding) {
    long long width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80 && m_asciiLoaded[b]) {
            width += m_ascii[b].advance;
            ++pos;
        } else {
            width += GetGlyph(Decode(text, pos, encoding)).advance;
        }
    }
    return static_cast<int>(std::min<long long>(width, INT_MAX));
}

namespace {
// A loaded glyph's advance in whole pixels.
int AdvanceOf(FT_GlyphSlot slot) {
    // The advance is in 26.6 fixed point, so adding 32 before the shift rounds to the nearest
    // pixel: 416 (6.5 px) becomes 448 >> 6 = 7.
    return static_cast<int>((slot->advance.x + 32) >> 6);
}
}  // namespace

// A negative m_maxAdvance means not yet computed. The first call loads every glyph of the face,
// and a face that failed to open gives 0.
int FontFace::MaxAdvance() {
    if (m_maxAdvance < 0) {
        int widest = 0;
        const FT_Long count = m_impl ? m_impl->face->num_glyphs : 0;
        for (FT_Long i = 0; i < count; ++i)
            widest = std::max(widest, LoadAdvance(static_cast<unsigned>(i)));
        m_maxAdvance = widest;
    }
    return m_maxAdvance;
}

// Requires m_impl to be set. Emboldening widens the advance, so it must happen before the advance
// is read; a glyph that fails to load counts as 0.
int FontFace::LoadAdvance(unsigned glyphIndex) {
    FT_Face face = m_impl->face;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0)
        return 0;
    FT_GlyphSlot slot = face->glyph;
    if (m_impl->embolden)
        FT_GlyphSlot_Embolden(slot);
    return AdvanceOf(slot);
}

// Default-ignorable code points, and faces that failed to open, give an empty glyph with advance
// 0. Index 0 gives the face's missing-glyph shape.
Glyph FontFace::Load(char32_t codePoint) {
    Glyph glyph;
    if (!m_impl || IsDefaultIgnorable(codePoint))
        return glyph;
    FT_Face face = m_impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);  // 0: the missing glyph
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (m_impl->embolden)
        FT_GlyphSlot_Embolden(slot);
    glyph.advance = AdvanceOf(slot);
    // A slot that is already a bitmap needs no rendering. A failed render keeps the advance but
    // draws nothing.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return glyph;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    const unsigned char* row = bitmap.buffer;
    // With a negative pitch, the pointer moves on by |pitch| times (rows - 1) to reach the top
    // row, and each step of the loop then goes back one row.
    if (bitmap.pitch < 0)
        row -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (glyph.rows - 1);
    // Scales gray levels to 0..255. With 256 levels the divisor is 255, so a value of 128 stays
    // 128.
    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int r = 0; r < glyph.rows; ++r, row += bitmap.pitch) {
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(r) * glyph.width;
        for (int c = 0; c < glyph.width; ++c) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, most significant bit first: pixel c is bit 7 - (c & 7) of
                // byte c >> 3.
                out[c] = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            } else {
                out[c] = static_cast<std::uint8_t>(row[c] * 255 / grays);
            }
        }
    }
    return glyph;
}

// Constructed on first use.
FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() {
    // When initialisation fails, m_library stays null and Open returns faces with metrics but no
    // glyphs.
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return;
    }
    // The classic TrueType interpreter hints horizontally as well, so advances are the whole
    // pixels the original platform's text output used.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(m_library, "truetype", "interpreter-version", &version);
}

FontEngine::~FontEngine() {
    // Every face must be released before the library that created it.
    m_faces.clear();
    if (m_library)
        FT_Done_FreeType(m_library);
}

// Only the last word is checked, once. For example, " Arial Cyr " trims to "Arial Cyr" and drops
// "Cyr" to give "Arial"; a name with nothing left becomes "sans-serif".
std::string FontEngine::SubstituteFaceName(std::string_view faceName) {
    std::string_view name = TrimSpaces(faceName);
    // The logical face of dialogs.
    if (EqualsIgnoreCase(name, "MS Shell Dlg"))
        return "Microsoft Sans Serif";
    const std::size_t space = name.rfind(' ');
    if (space != std::string_view::npos) {
        const std::string_view suffix = name.substr(space + 1);
        for (std::string_view charset : kCharsetSuffixes) {
            if (EqualsIgnoreCase(suffix, charset)) {
                name = TrimSpaces(name.substr(0, space));
                break;
            }
        }
    }
    return name.empty() ? std::string("sans-serif") : std::string(name);
}

// The face name is read only up to its first NUL within LF_FACESIZE, so a name that fills the
// array with no terminator still compares correctly.
bool FontEngine::Matches(const Key& key, const LOGFONT& font) noexcept {
    return key.height == font.lfHeight && key.weight == font.lfWeight &&
           key.italic == (font.lfItalic != 0) &&
           key.name == std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

FontFace& FontEngine::FaceFor(const LOGFONT& font) {
    if (m_last < m_faces.size() && Matches(m_faces[m_last].first, font)) {
        return *m_faces[m_last].second;
    }
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        if (Matches(m_faces[i].first, font)) {
            m_last = i;
            return *m_faces[i].second;
        }
    }
    // Erasing shifts the indices, but m_last is reset to the new face just below.
    if (m_faces.size() == kMaxFaces)
        m_faces.erase(m_faces.begin());
    Key key{std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)), font.lfHeight,
            font.lfWeight, font.lfItalic != 0};
    m_faces.emplace_back(std::move(key), Open(font));
    m_last = m_faces.size() - 1;
    return *m_faces.back().second;
}

std::unique_ptr<FontFace> FontEngine::Open(const LOGFONT& font) {
    std::unique_ptr<FontFace> result(new FontFace());
    FontFace& out = *result;
    // A height of 0 means 16, and other heights are clamped to ±2000. A positive height is the
    // cell height, a negative one the em height. The 4/5 ascent applies only when no face opens.
    const LONG height = font.lfHeight == 0
                            ? kDefaultCellHeight
                            : std::clamp<LONG>(font.lfHeight, -kMaxPixels, kMaxPixels);
    out.m_cellHeight = height > 0 ? height : -height;
    out.m_ascent = out.m_cellHeight * 4 / 5;
    if (!m_library)
        return result;

    // The face as named, then any sans face, then any face at all.
    FT_Face face = nullptr;
    Match chosen;
    auto tryOpen = [&](const Match& m) {
        if (m.file.empty())
            return false;
        if (FT_New_Face(m_library, m.file.c_str(), m.index, &face) != 0) {
            face = nullptr;
            return false;
        }
        chosen = m;
        return true;
    };
    const bool italic = font.lfItalic != 0;
    // Fallback order: the substituted name, then sans-serif, then the first listed font that
    // FreeType can open.
    if (!tryOpen(Resolve(SubstituteFaceName(font.lfFaceName), font.lfWeight, italic)) &&
        !tryOpen(Resolve("sans-serif", font.lfWeight, italic))) {
        for (const Match& m : AllFonts()) {
            if (tryOpen(m))
                break;
        }
    }
    if (!face)
        return result;
    out.m_impl = std::make_unique<FontFace::Impl>();
    out.m_impl->face = face;
    out.m_impl->embolden = chosen.embolden;
    // When fontconfig gives no family, FreeType's own family name is used.
    out.m_family = chosen.family.empty() && face->family_name ? face->family_name : chosen.family;
    out.m_file = chosen.file;
    out.m_faceIndex = chosen.index;

    // Windows ascent and descent in font units, with fallbacks for faces without them.
    double units = face->units_per_EM;
    double winAscent = face->ascender;
    double winDescent = -face->descender;
    // Win metrics from the OS/2 table are used only if that table is present (version other than
    // 0xFFFF) and non-zero; otherwise the face's ascender and descender are used.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    if (!FT_IS_SCALABLE(face) || units <= 0 || winAscent + winDescent <= 0) {
        // A bitmap face: take the strike nearest to the height and its own metrics.
        if (face->num_fixed_sizes > 0) {
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i) {
                if (std::abs(face->available_sizes[i].height - out.m_cellHeight) <
                    std::abs(face->available_sizes[best].height - out.m_cellHeight)) {
                    best = i;
                }
            }
            FT_Select_Size(face, best);
        } else {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(out.m_cellHeight));
        }
        out.m_ascent =
            std::clamp(static_cast<int>(face->size->metrics.ascender >> 6), 0, out.m_cellHeight);
        // Bitmap faces have no usable bounding box, so the ink margin is the whole cell plus 2.
        out.m_inkMargin = out.m_cellHeight + 2;
        out.m_emPixels = face->size->metrics.y_ppem;
        return result;
    }
    double emPixels;
    // A positive height sets the cell. With 2048 units per em, winAscent 1854 and winDescent 434,
    // a height of 20 gives about 17.9 em pixels and an ascent of 16. A height of -16 gives 16 em
    // pixels, an ascent of 14 and a cell of 14 + 3 = 17.
    if (height > 0) {
        emPixels = height * units / (winAscent + winDescent);
        out.m_ascent = static_cast<int>(std::lround(winAscent * height / (winAscent + winDescent)));
    } else {
        emPixels = -height;
        out.m_ascent = static_cast<int>(std::lround(winAscent * emPixels / units));
        out.m_cellHeight =
            out.m_ascent + static_cast<int>(std::lround(winDescent * emPixels / units));
    }
    // At 72 dpi a point is a pixel, so the 26.6 size equals the em pixels; it is at least 1/64.
    FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(1, std::lround(emPixels * 64)), 72, 72);
    // The scale FreeType settled on (a face may ask for whole pixels per em).
    out.m_emPixels = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 64.0;
    // The ink margin is the farthest the bounding box reaches in any direction, scaled to pixels
    // and rounded up, plus 2.
    const double reach = std::max({std::abs(static_cast<double>(face->bbox.xMin)),
                                   std::abs(static_cast<double>(face->bbox.xMax)),
                                   std::abs(static_cast<double>(face->bbox.yMin)),
                                   std::abs(static_cast<double>(face->bbox.yMax))});
    out.m_inkMargin = static_cast<int>(std::ceil(reach * emPixels / units)) + 2;
    return result;
}

// The width comes from the glyph advances, and the height is always the face's cell height.
CSize FontEngine::Measure(const LOGFONT& font, std::string_view text, TextEncoding encoding) {
    FontFace& face = FaceFor(font);
    return CSize(face.Measure(text, encoding), face.CellHeight());
}
