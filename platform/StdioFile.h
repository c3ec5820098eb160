// CStdioFile: reading a text file line by line in text mode.
//
// LF ends a line and a CR LF pair counts as one line end; a lone CR is an ordinary character; a
// byte 0x1A ends the file; a line is read whole whatever its length; NUL bytes are data. The file
// is read through one fixed buffer, so memory does not grow with the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/String.h"
#include "platform/Types.h"

// The one rule for which files are read: a regular file that opens for reading (a folder is
// refused, and so is a FIFO or a device, which could block or never end). Returns the open
// descriptor, set for blocking reads, or -1 with the reason in *pCause ("No such file or
// directory", "Is a directory", "Not a regular file", ...).
int OpenForReading(LPCTSTR lpszFileName, CString* pCause = nullptr);

// The size in bytes of the file behind a descriptor from OpenForReading (-1 when it cannot be
// told), and closing the descriptor.
std::int64_t FileSize(int fd) noexcept;
void CloseDescriptor(int fd) noexcept;

class CFile {
  public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        typeText = 0x4000,
    };
};

class CStdioFile {
  public:
    CStdioFile();
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Opens the file for reading. Only reading is supported: the file is never written, truncated
    // or locked. Linux has no sharing modes, so the share flags are accepted and ignored. Fails for
    // anything that is not a regular readable file (missing, a directory, a FIFO, a device, no
    // permission).
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags);
    // Opens a part of a file that is open elsewhere: the bytes of descriptor fd from offset
    // `begin` up to `end` (or to the end of the file), read with pread, so parts of one file can
    // be read at the same time. The descriptor stays its owner's: Close leaves it open.
    BOOL OpenPart(int fd, std::uint64_t begin, std::uint64_t end = UINT64_MAX);

    // Reads the next line without its line end into rString. Returns FALSE at the end of the
    // file, or when reading failed (then Failed() is true).
    BOOL ReadString(CString& rString);

    // Reads the next line like ReadString, without copying a line that lies whole in the read
    // buffer: rLine views it, valid until the next read. At least kLinePadding readable bytes
    // follow the line, so a scanner may read a few bytes at once past its end.
    BOOL ReadLine(std::string_view& rLine) {
        return m_begin != m_end && TakeLine(rLine) ? TRUE : ReadLongLine(rLine);
    }
    static constexpr std::size_t kLinePadding = 32;
    // The last line that ReadLine gave, kept readable after the reads that followed it.
    std::string_view LastLine() const noexcept { return m_last; }

    // True once a read has failed for a reason other than the end of the file.
    bool Failed() const noexcept { return m_failed; }
    bool IsOpen() const noexcept { return m_fd >= 0; }
    // The descriptor, -1 once closed. Only Close() closes it, so it stays valid for OpenPart
    // readers after the reads have reached the end or a 0x1A.
    int Descriptor() const noexcept { return m_fd; }
    // The offset in the file of the next byte ReadLine reads.
    std::uint64_t Position() const noexcept { return m_pos - (m_end - m_begin); }
    // True once the reads have reached the end of the file or a 0x1A: all that is left of the
    // file then lies in the buffer.
    bool ReadToEnd() const noexcept { return m_eof; }
    // Reads no further than offset `end` (at or after Position()): the file ends there.
    void EndAt(std::uint64_t end) noexcept;
    // True once a 0x1A has ended the file.
    bool EndedAtMark() const noexcept { return m_mark; }
    void Close() noexcept;

  private:
    void Start(int fd, bool owned, std::uint64_t begin, std::uint64_t end);
    bool Fill();  // refills the buffer; false at the end, on 0x1A or on an error
    // Takes the next line when it ends in the buffer; false when the buffer holds no line end.
    bool TakeLine(std::string_view& rLine) noexcept {
        const char* start = m_buffer.get() + m_begin;
        const std::size_t avail = m_end - m_begin;
        const void* lf = std::memchr(start, '\n', avail);
        if (!lf)
            return false;
        std::size_t take = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
        m_begin += take + 1;
        if (take > 0 && start[take - 1] == '\r')
            --take;
        // Both from the registers: reading m_last back right after storing it in two halves
        // would stall the load on the stores.
        const std::string_view line(start, take);
        m_last = line;
        rLine = line;
        return true;
    }
    BOOL ReadLongLine(std::string_view& rLine);  // ReadLine once the buffer holds no line end
    void KeepLastLine();  // copies the last line out of storage about to be reused

    int m_fd = -1;
    bool m_ownsFd = true;
    std::uint64_t m_pos = 0;             // the offset in the file after the last read
    std::uint64_t m_limit = UINT64_MAX;  // the offset at which the part read ends
    bool m_mark = false;
    std::unique_ptr<char[]> m_buffer;  // kLinePadding bytes longer than what it reads at once
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
    CString m_long;  // a line that runs past the end of the buffer, assembled
    CString m_kept;  // the last line, once its storage has been reused
    std::string_view m_last;
};
