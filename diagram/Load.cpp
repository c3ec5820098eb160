#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stop_token>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "diagram/Diagram.h"
#include "diagram/Messages.h"
#include "diagram/Split.h"
#include "platform/MessageBox.h"
#include "platform/StdioFile.h"

namespace {

void ShowMessage(const char* format, const CString& strPath) {
    CString text;
    text.Format(format, strPath.GetString());
    AfxMessageBox(text, MB_OK);
}

// The colour of column j: the palette while it lasts, then a computed one.
COLORREF ColumnColor(const CArray<COLORREF>& palette, int j) {
    if (j < palette.GetSize())
        return palette[j];
    return RGB((50 * j) & 0xFF, (255 - 50 * j) & 0xFF, 255 / (j + 1));
}

// Reads the data lines left in `file` into `rows`, until the end or a stop is requested; `any`
// becomes true once a line has been read.
void ReadDataLines(CStdioFile& file, int nColumns, CRowTable& rows, bool& any,
                   std::stop_token stop = {}) {
    std::string_view line;
    std::string_view label;
    std::vector<double> values(static_cast<std::size_t>(nColumns - 1));
    DataLineScratch scratch;
    bool read = false;  // written to `any` once: another thread's data may share its cache line
    while (!stop.stop_requested() && file.ReadLine(line)) {
        read = true;
        // Surplus fields are dropped; the cells after the last field of a short line are empty.
        const int stored =
            SplitDataLine(line, nColumns, label, values.data(), scratch, CStdioFile::kLinePadding);
        if (stored != 0)  // else a blank line
            rows.AppendRow(label, values.data(), stored);
    }
    any = any || read;
}

// The offset just after the first LF at or after `from` in the file, or 0 when the file or a
// 0x1A comes first.
std::uint64_t LineEndAfter(int fd, std::uint64_t from) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(from));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n')
                return from + static_cast<std::uint64_t>(i) + 1;
            if (buffer[i] == 0x1A)
                return 0;
        }
        from += static_cast<std::uint64_t>(n);
    }
}

// Reads the data lines that follow the header into `rows` and leaves the fields of the last line
// read in `header`, as if every line had been split into it. Returns false when a read failed.
//
// Enough bytes of them are read by two threads: the bytes are cut in two at a line end, each
// thread reads its half into a table of its own, and the second table is then appended to the
// first. Lines, and so rows, are exactly those of one pass; when the first half ends the file
// early (a 0x1A, a read error) the second half is dropped, as one pass would never reach it. An
// exception of either thread reaches the caller once both have ended.
bool ReadData(CStdioFile& file, int nColumns, CRowTable& rows, CStringArray& header) {
    const int fd = file.Descriptor();
    std::uint64_t begin = 0;
    std::uint64_t cut = 0;
    struct stat st {};
    if (!file.ReadToEnd() && fd >= 0 && ::fstat(fd, &st) == 0) {
        begin = file.Position();
        const auto size = static_cast<std::uint64_t>(st.st_size);
        if (size > begin && size - begin >= g_nTwoThreadLoadBytes)
            cut = LineEndAfter(fd, begin + (size - begin) / 2);
    }
    if (cut == 0) {
        bool any = false;
        ReadDataLines(file, nColumns, rows, any);
        if (any)
            SplitFields(file.LastLine(), std::string_view(), header);
        return !file.Failed();
    }

    // The first half is the rest of `file` up to the cut; the second is read on its own. All
    // that the worker writes line by line lies in a block of its own cache lines, so the two
    // threads never write to one line.
    CStdioFile& first = file;
    first.EndAt(cut);
    struct alignas(64) Second {
        CStdioFile file;
        CRowTable rows;
        bool any = false;
        std::exception_ptr error;
    };
    auto second = std::make_unique<Second>();
    second->file.OpenPart(fd, cut);
    second->rows.Reset(nColumns);
    bool anyFirst = false;
    const auto readSecond = [part = second.get(), nColumns](std::stop_token stop) {
        try {
            ReadDataLines(part->file, nColumns, part->rows, part->any, stop);
        } catch (...) {
            part->error = std::current_exception();
        }
    };
    {
        // Leaving this scope by an exception asks the worker to stop and waits for it.
        std::jthread worker;
        try {
            worker = std::jthread(readSecond);
        } catch (const std::system_error&) {
            // No thread to be had: this one reads the second half after the first.
        }
        ReadDataLines(first, nColumns, rows, anyFirst);
        if (worker.joinable())
            worker.join();
        else if (!first.EndedAtMark() && !first.Failed())
            readSecond(std::stop_token());
    }
    if (first.EndedAtMark() || first.Failed()) {
        if (anyFirst)
            SplitFields(first.LastLine(), std::string_view(), header);
        return !first.Failed();
    }
    if (second->error)
        std::rethrow_exception(second->error);
    if (second->any)
        SplitFields(second->file.LastLine(), std::string_view(), header);
    else if (anyFirst)
        SplitFields(first.LastLine(), std::string_view(), header);
    const bool secondRead = !second->file.Failed();
    second->file.Close();
    rows.Append(std::move(second->rows));
    return secondRead;
}

}  // namespace

bool CDiagram::Load(CString strPath) {
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeText | CFile::shareExclusive)) {
        ShowMessage(kMsgCannotOpen, strPath);
        return false;
    }

    const auto resetData = [this] {
        m_nColumns = 0;
        m_aStyles.RemoveAll();
        m_strTitle.Empty();
        m_aRows.RemoveAll();
    };
    resetData();

    bool readFailed = false;
    try {
        // Lines are read in place in the file's buffer. The header comes first; once it has
        // given the columns, the rest of the file is data lines.
        std::string_view line;
        while (m_nColumns == 0 && file.ReadLine(line)) {
            const int n = SplitFields(line, std::string_view(), m_aHeader);
            if (n == 1)
                continue;  // blank line
            if (m_strTitle.IsEmpty()) {
                m_strTitle = CString(line);
                continue;
            }
            m_nColumns = n - 1;
            if (m_nColumns < 2) {
                ShowMessage(kMsgIncorrectFormat, strPath);
                m_strTitle.Empty();
                file.Close();
                return false;
            }
            m_aStyles.Reserve(m_nColumns);
            for (int j = 0; j < m_nColumns; ++j) {
                SeriesStyle style;
                style.nMarkSize = 5;
                CString name = m_aHeader[j].LeftChars(kMaxNameChars);
                std::memcpy(style.szName, name.GetString(), name.size() + 1);
                style.crColor = ColumnColor(m_aPalette, j);
                m_aStyles.Add(style);
            }
            m_aRows.Reset(m_nColumns);
        }
        if (m_nColumns != 0)
            readFailed = !ReadData(file, m_nColumns, m_aRows, m_aHeader);
    } catch (const std::bad_alloc&) {
        // Out of memory part-way: give back what the file took, then let the caller report it.
        file.Close();
        resetData();
        throw;
    }
    const bool failed = readFailed || file.Failed();
    file.Close();
    if (failed) {
        ShowMessage(kMsgCannotRead, strPath);
        resetData();
        return false;
    }
    if (m_nColumns <= 2)
        m_bShowLegend = false;
    return true;
}
