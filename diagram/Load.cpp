#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
    std::vector<DecimalCode> codes(values.size());
    DataLineScratch scratch;
    bool read = false;  // written to `any` once: another thread's data may share its cache line
    while (!stop.stop_requested() && file.ReadLine(line)) {
        read = true;
        // Surplus fields are dropped; the cells after the last field of a short line are empty.
        const int stored = SplitDataLine(line, nColumns, label, values.data(), codes.data(),
                                         scratch, CStdioFile::kLinePadding);
        if (stored != 0)  // else a blank line
            rows.AppendRow(label, values.data(), stored, codes.data());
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
// Enough bytes of them are read by two threads: the bytes are cut into parts at line ends, the
// calling thread reads the first part, and then both threads take the next part not yet taken,
// each into a table of its own, until none is left. So a thread that the machine slows down
// takes fewer parts. The tables are then appended in file order. Lines, and so rows, are exactly
// those of one pass: when a part ends the file early (a 0x1A, a read error) or throws, no later
// part counts, as one pass would never reach it. An exception reaches the caller once both
// threads have ended.
bool ReadData(CStdioFile& file, int nColumns, CRowTable& rows, CStringArray& header,
              const LoadOptions& options) {
    const int fd = file.Descriptor();
    // Part 0 is the rest of `file` up to cuts[0]; part k >= 1 runs from cuts[k - 1] to cuts[k],
    // the last one to the end of the file.
    std::vector<std::uint64_t> cuts;
    struct stat st {};
    if (!file.ReadToEnd() && fd >= 0 && ::fstat(fd, &st) == 0) {
        const std::uint64_t begin = file.Position();
        const auto size = static_cast<std::uint64_t>(st.st_size);
        const std::uint64_t bytes = size > begin ? size - begin : 0;
        if (bytes != 0 && bytes >= options.nTwoThreadBytes) {
            const std::uint64_t parts = std::clamp<std::uint64_t>(
                bytes / std::max<std::size_t>(options.nPartBytes, 1), 2, kMaxLoadParts);
            for (std::uint64_t k = 1; k < parts; ++k) {
                const std::uint64_t cut = LineEndAfter(fd, begin + bytes / parts * k);
                if (cut == 0)
                    break;  // no line end before the end of the file or a 0x1A
                if (cuts.empty() || cut > cuts.back())
                    cuts.push_back(cut);
            }
        }
    }
    if (cuts.empty()) {
        bool any = false;
        ReadDataLines(file, nColumns, rows, any);
        if (any)
            SplitFields(file.LastLine(), std::string_view(), header);
        return !file.Failed();
    }

    rows.ExpectMany();
    // What a part leaves, on cache lines of its own: the two threads never write to one line.
    struct alignas(64) Part {
        CRowTable rows;
        CString last;  // its last line
        bool any = false;
        bool ended = false;  // by a 0x1A, a read error or an exception
        bool failed = false;
        std::exception_ptr error;
        std::atomic<bool> done{false};  // set once the above are final
    };
    const std::size_t nParts = cuts.size() + 1;
    std::vector<std::unique_ptr<Part>> parts;  // parts 1 .. nParts - 1
    parts.reserve(nParts - 1);
    for (std::size_t k = 1; k < nParts; ++k) {
        parts.push_back(std::make_unique<Part>());
        parts.back()->rows.Reset(nColumns);
        parts.back()->rows.ExpectMany();
    }
    std::atomic<std::size_t> next{1};      // the next part to take
    std::atomic<std::size_t> end{nParts};  // parts from here on do not count
    const auto endAt = [&end](std::size_t k) {
        std::size_t e = end.load();
        while (k < e && !end.compare_exchange_weak(e, k)) {
        }
    };
    // Takes parts until none is left, reading them with `in`, which keeps its buffer.
    const auto takeParts = [&](CStdioFile& in, std::stop_token stop) {
        for (std::size_t k; !stop.stop_requested() && (k = next++) < end.load();) {
            Part& part = *parts[k - 1];
            try {
                in.OpenPart(fd, cuts[k - 1], k < cuts.size() ? cuts[k] : UINT64_MAX);
                ReadDataLines(in, nColumns, part.rows, part.any, stop);
                if (part.any)
                    part.last = CString(in.LastLine());
                part.failed = in.Failed();
                part.ended = part.failed || in.EndedAtMark();
            } catch (...) {
                part.error = std::current_exception();
                part.ended = true;
            }
            in.Close();
            if (part.ended)
                endAt(k + 1);
            part.done.store(true);
            part.done.notify_one();
        }
    };
    bool anyFirst = false;
    bool anyLine = false;
    std::string_view last;
    bool failed = false;
    {
        // Leaving this scope by an exception asks the worker to stop and waits for it.
        std::jthread worker;
        file.EndAt(cuts[0]);
        try {
            worker = std::jthread([&takeParts](std::stop_token stop) {
                CStdioFile in;
                takeParts(in, stop);
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one reads every part.
        }
        ReadDataLines(file, nColumns, rows, anyFirst);
        if (file.EndedAtMark() || file.Failed())
            endAt(1);
        {
            CStdioFile in;
            takeParts(in, std::stop_token());
        }
        // The parts join the table in file order, up to the first that ended the file, while the
        // worker may still read its last one. A part before `end` has been taken, so it ends.
        anyLine = anyFirst;
        last = anyFirst ? file.LastLine() : std::string_view();
        failed = file.Failed();
        for (std::size_t k = 1; k < end.load(); ++k) {
            Part& part = *parts[k - 1];
            part.done.wait(false);
            if (part.error)
                std::rethrow_exception(part.error);
            if (part.any) {
                anyLine = true;
                last = part.last.view();
            }
            rows.Append(std::move(part.rows));
            failed = part.failed;
        }
        if (worker.joinable())
            worker.join();  // the destructor would first ask it to stop
    }
    if (anyLine)
        SplitFields(last, std::string_view(), header);
    return !failed;
}

// At most this many labels, spread evenly over the rows, take part in deciding the encoding: the
// decision costs the same for every long file, and a file's labels are written alike.
constexpr std::size_t kEncodingLabels = 4096;

// The encoding of the file's texts: its title, its names and (a sample of) its labels, never its
// values.
TextEncoding DetectEncoding(const CString& title, const CStringArray& names,
                            const CRowTable& rows) {
    EncodingDetector detector;
    detector.Add(title.view());
    for (const CString& name : names)
        detector.Add(name.view());
    const std::size_t n = rows.Rows();
    const std::size_t step = n <= kEncodingLabels ? 1 : n / kEncodingLabels;
    for (std::size_t i = 0; i < n; i += step)
        detector.Add(rows[static_cast<INT_PTR>(i)].Label());
    return detector.Result();
}

}  // namespace

bool CDiagram::Load(CString strPath, const LoadOptions& options) {
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeText | CFile::shareExclusive)) {
        ShowMessage(kMsgCannotOpen, strPath);
        return false;
    }

    const auto resetData = [this] {
        m_nColumns = 0;
        m_aStyles.RemoveAll();
        m_aNames.RemoveAll();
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
            // The names are written into the styles once the texts' encoding is known.
            m_aStyles.Reserve(m_nColumns);
            m_aNames.Reserve(m_nColumns);
            for (int j = 0; j < m_nColumns; ++j) {
                SeriesStyle style;
                style.nMarkSize = 5;
                style.crColor = ColumnColor(m_aPalette, j);
                m_aStyles.Add(style);
                m_aNames.Add(m_aHeader[j]);
            }
            m_aRows.Reset(m_nColumns);
        }
        if (m_nColumns != 0)
            readFailed = !ReadData(file, m_nColumns, m_aRows, m_aHeader, options);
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
    m_detectedEncoding = DetectEncoding(m_strTitle, m_aNames, m_aRows);
    SetTextEncoding(m_bAutoEncoding, m_textEncoding);
    if (m_nColumns <= 2)
        m_bShowLegend = false;
    return true;
}
