#include "drawing/PngWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>


// The PNG is written here rather than through libpng: the rows go from the 32-bit pixels straight
// into their filtered form and on to zlib, without libpng's row copies and per-row filter pass,
// which took about a third of the time of writing a picture of a small file. libdeflate's whole-
// buffer compressor made smaller files but took about half as long again as zlib's level 3 on
// the pictures of diagrams (at its levels 1 to 6), so only its check sum is used.
namespace {

bool PrintableAscii(const std::string& s) {
    for (const char c : s) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// a - b in each of the four bytes on its own, modulo 256 (no borrow from one byte into the next).
constexpr std::uint32_t ByteDifference(std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t kHigh = 0x80808080u;
    return ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
}

// The value whose bytes in memory are those of `v` from the most significant down.
inline std::uint32_t ToBigEndian(std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap32(v);
    else
        return v;
}

void PutU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// One chunk (length, type, data, CRC of type and data) appended to `out`.
void PutChunk(std::string& out, const char (&type)[5], const void* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    out.append(type, 4);
    out.append(static_cast<const char*>(data), size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, static_cast<const Bytef*>(data), size);
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// The signature, the header (8-bit RGB, no interlace) and the text chunks, in that order.
std::string Head(int width, int height,
                 const std::vector<std::pair<const char*, std::string>>& texts) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // depth 8, RGB, deflate, adaptive, none
    PutChunk(out, "IHDR", header.data(), header.size());
    for (const auto& [key, text] : texts) {
        // Plain ASCII goes into a tEXt chunk (keyword, 0, text), anything else into an
        // uncompressed UTF-8 iTXt (keyword, 0, flag 0, method 0, no language, no translation).
        std::string data(key);
        if (PrintableAscii(text)) {
            data.push_back('\0');
            data += text;
            PutChunk(out, "tEXt", data.data(), data.size());
        } else {
            data.append(5, '\0');
            data += text;
            PutChunk(out, "iTXt", data.data(), data.size());
        }
    }
    return out;
}

// Deflates the rows into IDAT chunks written to `out` as the compressed bytes come.
class ImageData {
  public:
    explicit ImageData(std::FILE* out) : m_out(out) {}
    ~ImageData() {
        if (m_open)
            deflateEnd(&m_z);
    }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Level 3 with the rows' "up" filter: the rows of a diagram repeat, and the stronger levels
    // cost twice the time for a tenth less size. Memory level 5 (smaller match tables than the
    // default 8) was a tenth quicker and no bigger on the pictures of the examples. zlib writes the
    // raw stream; its header (32K window, fast level) and check sum are ours, as libdeflate's
    // vectorised Adler-32 is several times quicker than zlib's.
    bool Open() {
        std::memset(&m_z, 0, sizeof m_z);
        m_open = deflateInit2(&m_z, 3, Z_DEFLATED, -15, 5, Z_DEFAULT_STRATEGY) == Z_OK;
        m_buffer[0] = 0x78;
        m_buffer[1] = 0x5E;
        m_used = 2;
        return m_open;
    }

    bool Add(const unsigned char* data, std::size_t size, bool last) {
        m_adler = Adler32(m_adler, data, size);
        m_z.next_in = const_cast<Bytef*>(data);
        m_z.avail_in = static_cast<uInt>(size);
        for (;;) {
            m_z.next_out = reinterpret_cast<Bytef*>(m_buffer) + m_used;
            m_z.avail_out = static_cast<uInt>(sizeof m_buffer - m_used);
            const int status = deflate(&m_z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                return false;
            m_used = sizeof m_buffer - m_z.avail_out;
            if (m_used == sizeof m_buffer)
                Flush();
            if (last ? status == Z_STREAM_END : m_z.avail_in == 0 && m_z.avail_out != 0)
                break;
        }
        if (last) {
            if (m_used + 4 > sizeof m_buffer)
                Flush();
            for (int shift = 24; shift >= 0; shift -= 8)
                m_buffer[m_used++] = static_cast<char>(m_adler >> shift);
            Flush();
        }
        return true;
    }

  private:
    void Flush() {
        m_chunk.clear();
        PutChunk(m_chunk, "IDAT", m_buffer, m_used);
        std::fwrite(m_chunk.data(), 1, m_chunk.size(), m_out);
        m_used = 0;
    }

    std::FILE* m_out;
    z_stream m_z;
    bool m_open = false;
    char m_buffer[1 << 16];
    std::size_t m_used = 0;
    std::uint32_t m_adler = 1;
    std::string m_chunk;
};

std::string WriteChunks(const RasterDC& image,
                        const std::vector<std::pair<const char*, std::string>>& texts,
                        std::FILE* out) {
    const int width = image.Width();
    const int height = image.Height();
    if (width <= 0 || height <= 0)
        return "a picture without pixels cannot be a PNG";
    const std::string head = Head(width, height, texts);
    std::fwrite(head.data(), 1, head.size(), out);

    auto data = std::make_unique<ImageData>(out);
    if (!data->Open())
        return "out of memory";
    // Each row is its filter type and three bytes a pixel: the first row as it is (type 0), the
    // others as the difference to the row above (type 2, "up"), byte by byte modulo 256. A pixel's
    // bytes go out as one 4-byte store whose last byte the next pixel overwrites (the row has
    // one byte to spare at its end).
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3 + 2);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = image.Pixels() + static_cast<std::size_t>(y) * image.Stride();
        const std::uint32_t* above = y > 0 ? src - image.Stride() : nullptr;
        unsigned char* dst = row.data() + 1;
        row[0] = above ? 2 : 0;
        if (!above) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t bytes = ToBigEndian(src[x] << 8);  // R, G, B, 0 in memory
                std::memcpy(dst + 3 * static_cast<std::size_t>(x), &bytes, 4);
            }
        } else if (std::memcmp(src, above, rowBytes) == 0) {
            // A third of a diagram's rows repeat the one above: their difference is all zeros.
            std::memset(dst, 0, row.size() - 1);
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t bytes = ToBigEndian(ByteDifference(src[x], above[x]) << 8);
                std::memcpy(dst + 3 * static_cast<std::size_t>(x), &bytes, 4);
            }
        }
        if (!data->Add(row.data(), row.size() - 1, y + 1 == height))
            return "the PNG could not be written";
    }
    std::string end;
    PutChunk(end, "IEND", "", 0);
    std::fwrite(end.data(), 1, end.size(), out);
    if (std::fflush(out) != 0 || std::ferror(out))
        return std::strerror(errno);
    return {};
}

}  // namespace

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size) {
    return libdeflate_adler32(adler, data, size);
}

std::string WritePng(const RasterDC& image, const DocumentInfo& info, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return std::strerror(errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);
    std::string error = WritePng(image, info, out);
    if (error.empty() && std::fclose(closer.release()) != 0)
        error = std::strerror(errno);
    return error;
}

std::string WritePng(const RasterDC& image, const DocumentInfo& info, std::FILE* out) {
    // Where the picture came from, before the pixels, and no time stamp, so the same drawing
    // gives the same bytes.
    std::vector<std::pair<const char*, std::string>> texts = {{"Software", info.software}};
    if (!info.title.empty())
        texts.emplace_back("Title", DisplayUtf8(info.title, info.encoding));
    if (!info.source.empty())
        texts.emplace_back("Source", DisplayUtf8(info.source));
    if (!info.options.empty())
        texts.emplace_back("Options", DisplayUtf8(info.options));
    return WriteChunks(image, texts, out);
}
