#include "diagram/RowTable.h"

#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "diagram/CellValues.h"

namespace {

constexpr std::size_t RoundUp8(std::size_t n) noexcept {
    return (n + 7) & ~std::size_t{7};
}

}  // namespace

void CRowTable::FreeBlock::operator()(std::byte* p) const noexcept {
    std::free(p);
}

CString CRowTable::CRow::GetAt(INT_PTR j) const {
    if (j < 0 || j >= GetSize())
        throw CInvalidArgException();
    if (j == 0)
        return CString(Label());
    if (IsEmptyAt(j))
        return CString();
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, ValueAt(j));
    return CString(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

bool CRowTable::CRow::IsEmptyAt(INT_PTR j) const {
    if (j < 0 || j >= GetSize())
        throw CInvalidArgException();
    if (j == 0)
        return Label().empty();
    const auto row = static_cast<std::size_t>(m_row);
    return static_cast<std::uint32_t>(j) >= m_table->StoredOf(row) ||
           m_table->IsInnerEmpty(row, static_cast<int>(j));
}

double CRowTable::CRow::ValueAt(INT_PTR j) const {
    if (j < 1 || j >= GetSize())
        throw CInvalidArgException();
    return m_table->Value(static_cast<int>(j), static_cast<std::size_t>(m_row));
}

void CRowTable::RemoveAll() noexcept {
    m_nWidth = 0;
    m_nRows = 0;
    std::vector<std::unique_ptr<const Record*[]>>().swap(m_index);
    std::deque<Segment>().swap(m_segments);
    std::vector<std::unique_ptr<std::byte[], FreeBlock>>().swap(m_arena);
    m_free = nullptr;
    m_freeBytes = 0;
    m_nextBlock = kFirstBlock;
    m_nBytes = 0;
    m_nLongestLabel = 0;
    std::vector<Extremes>().swap(m_extremes);
    std::vector<std::pair<std::size_t, int>>().swap(m_innerEmpty);
}

void CRowTable::Reset(int nColumns) {
    RemoveAll();
    if (nColumns < 0)
        throw CInvalidArgException();
    m_extremes.resize(nColumns > 1 ? static_cast<std::size_t>(nColumns - 1) : 0);
    m_nWidth = nColumns;
}

void* CRowTable::Allocate(std::size_t bytes) {
    if (bytes <= m_freeBytes) {
        void* p = m_free;
        m_free += bytes;
        m_freeBytes -= bytes;
        return p;
    }
    m_arena.reserve(m_arena.size() + 1);
    // A large piece has a block of its own, so the small blocks waste at most an eighth.
    const bool own = bytes > kHugeBlock / 8;
    const std::size_t size = own ? bytes : std::max(m_nextBlock, bytes);
    void* block = size == kHugeBlock ? std::aligned_alloc(kHugeBlock, size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    m_arena.emplace_back(static_cast<std::byte*>(block));
    if (size == kHugeBlock)
        madvise(block, size, MADV_HUGEPAGE);  // only advice: without it the table still works
    m_nBytes += size;
    if (!own) {
        m_nextBlock = std::min(kHugeBlock, m_nextBlock * 2);
        m_free = static_cast<std::byte*>(block) + bytes;
        m_freeBytes = size - bytes;
    }
    return block;
}

CRowTable::Segment& CRowTable::SegmentFor(std::uint32_t stored) {
    if (!m_segments.empty()) {
        Segment& last = m_segments.back();
        if (last.stored == stored && last.rows < last.capacity)
            return last;
    }
    if (m_segments.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    Segment segment{m_nRows, nullptr, stored, 0, std::numeric_limits<std::uint32_t>::max()};
    if (stored > 1) {
        // A run of rows of this size that goes on takes twice the rows of its last segment.
        const std::size_t rowBytes = std::size_t{stored - 1} * sizeof(double);
        std::size_t capacity = 1;
        if (!m_segments.empty() && m_segments.back().stored == stored)
            capacity = std::size_t{m_segments.back().capacity} * 2;
        capacity = std::min({capacity, std::size_t{kSegmentRows},
                             std::max<std::size_t>(1, kSegmentBytes / rowBytes)});
        segment.capacity = static_cast<std::uint32_t>(capacity);
        segment.values = static_cast<double*>(Allocate(capacity * rowBytes));
    }
    return m_segments.emplace_back(segment);
}

void CRowTable::AppendRow(std::string_view label, const double* values, int stored) {
    if (stored < 1 || stored > m_nWidth)
        throw CInvalidArgException();
    if (label.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // Everything that can fail comes first; the row counts only once it is whole.
    if ((m_nRows >> kIndexShift) == m_index.size()) {
        m_index.reserve(m_index.size() + 1);
        m_index.push_back(std::make_unique_for_overwrite<const Record*[]>(kIndexBlock));
        m_nBytes += kIndexBlock * sizeof(const Record*);
    }
    Segment& segment = SegmentFor(static_cast<std::uint32_t>(stored));
    const auto segmentIndex = static_cast<std::uint32_t>(m_segments.size() - 1);  // the last
    const std::size_t bytes = sizeof(Record) + RoundUp8(label.size());
    void* place;
    if (bytes <= m_freeBytes) {  // the common case, without a call
        place = m_free;
        m_free += bytes;
        m_freeBytes -= bytes;
    } else {
        place = Allocate(bytes);
    }
    Record* r = new (place) Record{segmentIndex, static_cast<std::uint32_t>(label.size())};
    if (!label.empty())
        std::memcpy(r + 1, label.data(), label.size());

    // Neither the values read nor the extremes can lie in the segment: saying so lets the loop
    // keep its pointers in registers.
    const std::size_t nValues = static_cast<std::size_t>(stored - 1);
    const std::size_t stride = segment.capacity;
    double* __restrict column = segment.values + segment.rows;
    Extremes* __restrict extremes = m_extremes.data();
    const double* __restrict in = values;
    for (std::size_t c = 0; c < nValues; ++c) {
        const double v = in[c];
        column[c * stride] = v;
        Extremes& e = extremes[c];
        e.any = true;
        if (v > e.max)
            e.max = v;
        if (v < e.min)
            e.min = v;
    }
    if (label.size() > static_cast<std::size_t>(m_nLongestLabel))
        m_nLongestLabel = static_cast<int>(std::min<std::size_t>(label.size(), INT_MAX));
    ++segment.rows;
    m_index[m_nRows >> kIndexShift][m_nRows & (kIndexBlock - 1)] = r;
    ++m_nRows;
}

void CRowTable::Append(CRowTable&& other) {
    if (&other == this || other.m_nWidth != m_nWidth)
        throw CInvalidArgException();
    if (other.m_nRows == 0) {
        other.RemoveAll();
        return;
    }
    if (m_segments.size() + other.m_segments.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // Everything that can fail comes first: the index blocks, the room for the arena blocks and
    // the empty cells.
    const std::size_t rows = m_nRows + other.m_nRows;
    const std::size_t blocks = (rows + kIndexBlock - 1) >> kIndexShift;
    std::vector<std::unique_ptr<const Record*[]>> index;
    index.reserve(blocks - m_index.size());
    while (m_index.size() + index.size() < blocks)
        index.push_back(std::make_unique_for_overwrite<const Record*[]>(kIndexBlock));
    m_index.reserve(blocks);
    m_arena.reserve(m_arena.size() + other.m_arena.size());
    m_innerEmpty.reserve(m_innerEmpty.size() + other.m_innerEmpty.size());
    std::deque<Segment> segments = m_segments;
    for (Segment segment : other.m_segments) {
        segment.firstRow += m_nRows;
        segments.push_back(segment);
    }

    // From here on nothing throws.
    m_nBytes += index.size() * kIndexBlock * sizeof(const Record*);
    for (auto& block : index)
        m_index.push_back(std::move(block));
    // The other table's records name its segments, which now follow this table's.
    const auto segmentBase = static_cast<std::uint32_t>(m_segments.size());
    for (std::size_t i = 0; i < other.m_nRows; ++i) {
        auto* r = const_cast<Record*>(other.RecordOf(i));
        r->segment += segmentBase;
        const std::size_t row = m_nRows + i;
        m_index[row >> kIndexShift][row & (kIndexBlock - 1)] = r;
    }
    m_segments.swap(segments);
    for (auto& block : other.m_arena)
        m_arena.push_back(std::move(block));
    m_nBytes += other.m_nBytes - other.m_index.size() * kIndexBlock * sizeof(const Record*);
    for (const auto& [row, column] : other.m_innerEmpty)
        m_innerEmpty.emplace_back(m_nRows + row, column);
    // Folding the other table's extremes into these is folding its values one by one: a value
    // replaces an extreme only when strictly beyond it, so each side keeps the first of equal
    // values (0.0 and -0.0 alike), and NaN never enters.
    for (std::size_t c = 0; c < m_extremes.size(); ++c) {
        Extremes& e = m_extremes[c];
        const Extremes& o = other.m_extremes[c];
        e.any = e.any || o.any;
        if (o.max > e.max)
            e.max = o.max;
        if (o.min < e.min)
            e.min = o.min;
    }
    m_nLongestLabel = std::max(m_nLongestLabel, other.m_nLongestLabel);
    m_nRows = rows;
    other.RemoveAll();
}

INT_PTR CRowTable::Add(const CStringArray& row) {
    const INT_PTR size = row.GetSize();
    if (size < 1 || (m_nWidth != 0 && size != m_nWidth) || size > std::numeric_limits<int>::max())
        throw CInvalidArgException();
    const CString* cells = row.GetData();
    INT_PTR stored = size;
    while (stored > 1 && cells[stored - 1].IsEmpty())
        --stored;
    std::vector<double> values(static_cast<std::size_t>(stored - 1));
    std::size_t innerEmpty = 0;
    for (INT_PTR j = 1; j < stored; ++j) {
        if (cells[j].IsEmpty())
            ++innerEmpty;
        else
            values[static_cast<std::size_t>(j - 1)] = CellValue(cells[j].GetString());
    }
    m_innerEmpty.reserve(m_innerEmpty.size() + innerEmpty);
    const bool widthFromRow = m_nWidth == 0;
    if (widthFromRow)
        Reset(static_cast<int>(size));
    // The empty cells are left out of the extremes: fold only the others, then store the row.
    std::vector<Extremes> saved;
    try {
        if (innerEmpty != 0)
            saved = m_extremes;
        AppendRow(cells[0].view(), values.data(), static_cast<int>(stored));
    } catch (...) {
        if (widthFromRow)
            RemoveAll();
        throw;
    }
    if (innerEmpty != 0) {
        for (INT_PTR j = 1; j < stored; ++j) {
            if (!cells[j].IsEmpty())
                continue;
            m_extremes[static_cast<std::size_t>(j - 1)] = saved[static_cast<std::size_t>(j - 1)];
            m_innerEmpty.emplace_back(m_nRows - 1, static_cast<int>(j));
        }
    }
    return GetSize() - 1;
}

bool CRowTable::IsInnerEmpty(std::size_t row, int nColumn) const noexcept {
    return std::binary_search(m_innerEmpty.begin(), m_innerEmpty.end(),
                              std::pair<std::size_t, int>(row, nColumn));
}

double CRowTable::Value(int nColumn, std::size_t row) const {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(row));
    const Segment& segment = SegmentOf(row);
    if (static_cast<std::uint32_t>(nColumn) >= segment.stored)
        return 0.0;
    return segment.values[std::size_t(nColumn - 1) * segment.capacity + (row - segment.firstRow)];
}

const double* CRowTable::Run(int nColumn, std::size_t row, std::size_t& count) const {
    static constexpr double kZeros[kRunRows] = {};
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(row));
    const Segment& segment = SegmentOf(row);
    const std::size_t k = row - segment.firstRow;
    if (static_cast<std::uint32_t>(nColumn) >= segment.stored) {
        count = std::min<std::size_t>(segment.rows - k, kRunRows);
        return kZeros;
    }
    count = segment.rows - k;
    return segment.values + std::size_t(nColumn - 1) * segment.capacity + k;
}
