/*
 * Opens regular files for reading and hands out their lines through one buffer. OpenForReading
 * decides which files may be opened. Open and OpenPart both reset the reader through Start: an
 * owned descriptor is read in sequence with read, a borrowed one with pread at m_pos. Fill refills
 * the buffer, cuts it at the first 0x1A and zero-pads after the data. ReadString copies a line
 * across refills, and ReadLongLine falls back on it when a line crosses the buffer's end.
 * KeepLastLine copies the last viewed line out before its storage is reused, so LastLine stays
 * readable.
 */
#include "platform/StdioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// One read takes at most 1 MiB; a longer line is assembled in m_long.
constexpr std::size_t kBufferSize = 1 << 20;
constexpr char kEndOfFile = 0x1A;
}  // namespace

int OpenForReading(LPCTSTR lpszFileName, CString* pCause) {
    // Stores the cause only when the caller asked for it, so each failure path is a single return
    // of -1.
    auto fail = [pCause](const char* cause) {
        if (pCause)
            *pCause = cause;
        return -1;
    };
    // A null or empty name is reported as a missing file.
    if (!lpszFileName || !*lpszFileName)
        return fail(std::strerror(ENOENT));
    // O_NONBLOCK keeps the open of a FIFO without a writer from blocking; such a file is refused
    // right after.
    const int fd = ::open(lpszFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct stat st {};
    // errno is taken right after fstat, before close can change it.
    const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A stat error is reported first, then a folder, then any other file that is not regular.
        return fail(statError != 0        ? std::strerror(statError)
                    : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                          : "Not a regular file");
    }
    // Clears O_NONBLOCK so later reads block; if F_GETFL fails, the flags are left as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::int64_t FileSize(int fd) noexcept {
    // The offset of the end is the size; the descriptor's position is left at the end.
    return ::lseek(fd, 0, SEEK_END);
}

void CloseDescriptor(int fd) noexcept {
    ::close(fd);
}

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile() {
    Close();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT) {
    Close();
    const int fd = OpenForReading(lpszFileName);
    if (fd < 0)
        return FALSE;
    // Owned, from offset 0 and without a limit; read follows the descriptor's own position.
    Start(fd, true, 0, UINT64_MAX);
    return TRUE;
}

BOOL CStdioFile::OpenPart(int fd, std::uint64_t begin, std::uint64_t end) {
    Close();
    // When begin equals end, the part is empty and the first Fill reports the end.
    if (fd < 0 || begin > end)
        return FALSE;
    Start(fd, false, begin, end);
    return TRUE;
}

void CStdioFile::Start(int fd, bool owned, std::uint64_t begin, std::uint64_t end) {
    m_fd = fd;
    m_ownsFd = owned;
    // The buffer is allocated once and kept across reopens; it is left uninitialised because Fill
    // writes it before anything reads it.
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize + kLinePadding);
    // An empty buffer makes the first read call Fill.
    m_begin = m_end = 0;
    m_pos = begin;
    m_limit = end;
    m_eof = false;
    m_failed = false;
    m_mark = false;
    m_last = std::string_view();
}

void CStdioFile::EndAt(std::uint64_t end) noexcept {
    if (end < m_pos) {
        // The buffer already holds bytes past the end: drop them.
        const std::uint64_t position = Position();
        // Example: m_pos 150 with 50 bytes unread gives Position 100; with end 120, m_end becomes
        // m_begin + 20 and m_pos becomes 120, so Position stays 100. An end at or before Position
        // empties the buffer.
        m_end = m_begin + static_cast<std::size_t>(end > position ? end - position : 0);
        m_pos = end;
    }
    m_limit = end;
}

void CStdioFile::Close() noexcept {
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
    m_fd = -1;
    m_begin = m_end = 0;
    // With m_eof set, Fill reads nothing until Start runs again.
    m_eof = true;
}

void CStdioFile::KeepLastLine() {
    // When m_last already views m_kept, it is not copied onto itself.
    if (m_last.data() != m_kept.data()) {
        m_kept.Assign(m_last.data(), m_last.size());
        m_last = m_kept.view();
    }
}

bool CStdioFile::Fill() {
    if (m_eof || m_fd < 0)
        return false;
    // The line m_last views may lie in the buffer that is about to be overwritten.
    KeepLastLine();
    for (;;) {
        // Reads no further than the part's limit: with 300 bytes left, it asks for 300.
        const std::size_t want =
            m_limit - m_pos < kBufferSize ? static_cast<std::size_t>(m_limit - m_pos) : kBufferSize;
        if (want == 0) {
            m_eof = true;
            return false;
        }
        // pread leaves the shared descriptor's offset alone, so several parts of one file can be
        // read at once.
        const ssize_t n = m_ownsFd ? ::read(m_fd, m_buffer.get(), want)
                                   : ::pread(m_fd, m_buffer.get(), want, static_cast<off_t>(m_pos));
        if (n > 0) {
            m_begin = 0;
            m_end = static_cast<std::size_t>(n);
            m_pos += static_cast<std::uint64_t>(n);
            // The buffer is kLinePadding bytes longer than any read, so zeros always follow the
            // data.
            std::memset(m_buffer.get() + m_end, 0, kLinePadding);
            // Text mode: the first 0x1A ends the file.
            if (const void* z = std::memchr(m_buffer.get(), kEndOfFile, m_end)) {
                // m_pos is moved back to the mark's offset: if 1000 bytes are read and 0x1A is at
                // 400, m_pos drops by 600.
                m_pos -= m_end;
                m_end = static_cast<std::size_t>(static_cast<const char*>(z) - m_buffer.get());
                m_pos += m_end;
                // The descriptor stays open until Close(): other readers of the same file may
                // still be reading parts of it, and a number closed here could be reused by
                // another open while they do.
                m_eof = true;
                m_mark = true;
                // True only when bytes before the mark remain to be read.
                return m_end > 0;
            }
            return true;
        }
        // An interrupted read is retried; n == 0 is the end of the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_failed = true;
        m_eof = true;
        return false;
    }
}

BOOL CStdioFile::ReadString(CString& rString) {
    rString.Empty();
    // Records whether any bytes were taken, so a last line without an LF still returns TRUE, while
    // the end right after an LF returns FALSE.
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !Fill()) {
            // A failed read returns FALSE even when part of a line was read.
            if (m_failed)
                return FALSE;
            return any ? TRUE : FALSE;
        }
        const char* start = m_buffer.get() + m_begin;
        std::size_t avail = m_end - m_begin;
        const void* lf = std::memchr(start, '\n', avail);
        std::size_t take =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
        if (!any) {
            // The first piece replaces the string; pieces from later refills are appended.
            rString.Assign(start, take);
        } else {
            rString.Append(start, take);
        }
        any = true;
        m_begin += take;
        if (lf) {
            ++m_begin;  // the LF itself
            std::size_t n = rString.size();
            // The CR is checked on the assembled string because the CR and the LF may arrive in
            // different refills; a CR without a following LF is kept.
            if (n > 0 && rString.data()[n - 1] == '\r')
                rString.Assign(rString.data(), n - 1);
            return TRUE;
        }
    }
}

BOOL CStdioFile::ReadLongLine(std::string_view& rLine) {
    if (m_begin == m_end && !Fill())
        return FALSE;
    if (TakeLine(rLine))
        return TRUE;
    // The line runs on past the buffer: assemble it (the previous line may live there), followed
    // by the padding that a line in the buffer has.
    KeepLastLine();
    if (!ReadString(m_long))
        return FALSE;
    const std::size_t size = m_long.size();
    static constexpr char kZeros[kLinePadding] = {};
    // The zeros give the assembled line the same readable padding as a line in the buffer.
    m_long.Append(kZeros, kLinePadding);
    // The view leaves out the padding; m_last is set so LastLine returns this line.
    rLine = m_last = std::string_view(m_long.data(), size);
    return TRUE;
}
