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
    return static_cast<std::uint32_t>(j) >= m_table->RecordOf(row)->stored ||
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

CRowTable::Record* CRowTable::Prepare(std::size_t bytes) {
    if ((m_nRows >> kIndexShift) == m_index.size()) {
        m_index.reserve(m_index.size() + 1);
        m_index.push_back(std::make_unique_for_overwrite<const Record*[]>(kIndexBlock));
        m_nBytes += kIndexBlock * sizeof(const Record*);
    }
    if (bytes <= m_freeBytes)
        return reinterpret_cast<Record*>(m_free);
    m_arena.reserve(m_arena.size() + 1);
    // A large record has a block of its own, so the small blocks waste at most an eighth.
    const bool own = bytes > kHugeBlock / 8;
    const std::size_t size = own ? bytes : std::max(m_nextBlock, bytes);
    void* block = size == kHugeBlock ? std::aligned_alloc(kHugeBlock, size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    m_arena.emplace_back(static_cast<std::byte*>(block));
    if (size == kHugeBlock)
        madvise(block, size, MADV_HUGEPAGE);  // only advice: without it the table still works
    m_nBytes += size;
    if (own)
        return static_cast<Record*>(block);
    m_nextBlock = std::min(kHugeBlock, m_nextBlock * 2);
    m_free = static_cast<std::byte*>(block);
    m_freeBytes = size;
    return static_cast<Record*>(block);
}

void CRowTable::Commit(Record* record, std::size_t bytes) noexcept {
    if (reinterpret_cast<std::byte*>(record) == m_free) {
        m_free += bytes;
        m_freeBytes -= bytes;
    }
    m_index[m_nRows >> kIndexShift][m_nRows & (kIndexBlock - 1)] = record;
    ++m_nRows;
}

void CRowTable::AppendRow(std::string_view label, const double* values, int stored) {
    if (stored < 1 || stored > m_nWidth)
        throw CInvalidArgException();
    if (label.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    const std::size_t nValues = static_cast<std::size_t>(stored - 1);
    const std::size_t bytes = sizeof(Record) + nValues * sizeof(double) + RoundUp8(label.size());
    Record* r = new (Prepare(bytes))
        Record{static_cast<std::uint32_t>(stored), static_cast<std::uint32_t>(label.size())};
    double* out = reinterpret_cast<double*>(r + 1);
    if (nValues != 0)
        std::memcpy(out, values, nValues * sizeof(double));
    if (!label.empty())
        std::memcpy(out + nValues, label.data(), label.size());
    for (std::size_t c = 0; c < nValues; ++c) {
        const double v = values[c];
        Extremes& e = m_extremes[c];
        e.any = true;
        if (v > e.max)
            e.max = v;
        if (v < e.min)
            e.min = v;
    }
    if (label.size() > static_cast<std::size_t>(m_nLongestLabel))
        m_nLongestLabel = static_cast<int>(std::min<std::size_t>(label.size(), INT_MAX));
    Commit(r, bytes);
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
    const Record* r = RecordOf(row);
    return static_cast<std::uint32_t>(nColumn) < r->stored ? r->Values()[nColumn - 1] : 0.0;
}

const double* CRowTable::Run(int nColumn, std::size_t row, std::size_t& count) {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(row));
    if (!m_run)
        m_run = std::make_unique_for_overwrite<double[]>(kRunRows);
    const std::size_t n = std::min(kRunRows, m_nRows - row);
    const auto column = static_cast<std::uint32_t>(nColumn);
    double* out = m_run.get();
    for (std::size_t i = 0; i < n;) {
        // The rows of one index block at a time, their records fetched a few rows ahead.
        const std::size_t at = row + i;
        const Record* const* records = &m_index[at >> kIndexShift][at & (kIndexBlock - 1)];
        const std::size_t m = std::min(n - i, kIndexBlock - (at & (kIndexBlock - 1)));
        for (std::size_t k = 0; k < m; ++k) {
            if (k + 8 < m)
                __builtin_prefetch(records[k + 8]);
            const Record* r = records[k];
            out[i + k] = column < r->stored ? r->Values()[column - 1] : 0.0;
        }
        i += m;
    }
    count = n;
    return out;
}
