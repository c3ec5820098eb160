/*
 * Keeps a table of rows in memory: each row's label is copied into a record taken from a bump
 * arena, and an index of fixed-size pointer blocks maps a row number to its record, which names
 * the segment holding its values. Consecutive rows with the same count of stored cells share a
 * segment that lays its values out column by column (cell c of the segment's row r at c * capacity
 * + r). A segment keeps them as 32-bit mantissas with one decimal count per column until a row
 * cannot be held so, then as doubles. Reset must set the width before AppendRow, which fills rows
 * one by one, while Add does both from text cells and Append moves a whole table's rows after
 * these. Value, Values and ScanExtremes read back, and RangeExtremes answers from a lazily grown
 * pyramid of per-block extremes.
 */
#include "diagram/RowTable.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "diagram/CellValues.h"
#include "platform/Memory.h"

namespace {

// Rounds up to a multiple of 8, e.g. 13 gives 16 and 16 stays 16, so each record and its label
// take whole 8-byte steps.
constexpr std::size_t RoundUp8(std::size_t n) noexcept {
    return (n + 7) & ~std::size_t{7};
}

// Copies n bytes; short ones, as most labels are, in two overlapping moves instead of a call.
inline void CopySmall(char* to, const char* from, std::size_t n) noexcept {
    // For n = 11 the moves copy bytes 0..7 and 3..10; the overlap writes the same bytes twice,
    // which is harmless. Sizes 1..3 and above 16 take one memcpy.
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n != 0) {
        std::memcpy(to, from, n);
    }
}

}  // namespace

// Arena blocks come from malloc or aligned_alloc, so they are released with free.
void CRowTable::FreeBlock::operator()(std::byte* p) const noexcept {
    std::free(p);
}

// Column 0 is the label, an empty cell gives an empty string, and any other cell gives the
// shortest text that reads back as the same double, which fits easily in 64 chars.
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

// A value cell is empty when it lies past the row's stored count (trailing empty cells are never
// stored) or is listed in m_innerEmpty.
bool CRowTable::CRow::IsEmptyAt(INT_PTR j) const {
    if (j < 0 || j >= GetSize())
        throw CInvalidArgException();
    if (j == 0)
        return Label().empty();
    const auto row = static_cast<std::size_t>(m_row);
    return static_cast<std::uint32_t>(j) >= m_table->StoredOf(row) ||
           m_table->IsInnerEmpty(row, static_cast<int>(j));
}

// A cell past the row's stored count reads as 0.0, as Value gives; only IsEmptyAt tells an empty
// cell from a zero.
double CRowTable::CRow::ValueAt(INT_PTR j) const {
    if (j < 1 || j >= GetSize())
        throw CInvalidArgException();
    return m_table->Value(static_cast<int>(j), static_cast<std::size_t>(m_row));
}

// Swapping with fresh containers gives their memory back, where clear would keep it; freeing the
// arena frees every record and segment store at once, and m_nextBlock restarts so a reused table
// grows its blocks from small again.
void CRowTable::RemoveAll() noexcept {
    m_nWidth = 0;
    m_nRows = 0;
    std::vector<std::unique_ptr<const Record*[]>>().swap(m_index);
    std::deque<Segment>().swap(m_segments);
    m_open = nullptr;
    m_nOpen = 0;
    std::vector<std::unique_ptr<std::byte[], FreeBlock>>().swap(m_arena);
    m_free = nullptr;
    m_freeBytes = 0;
    m_nextBlock = kFirstBlock;
    m_nBytes = 0;
    m_nLongestLabel = 0;
    std::vector<Extremes>().swap(m_extremes);
    std::vector<std::vector<Extremes>>().swap(m_pyramid);
    std::vector<std::pair<std::size_t, int>>().swap(m_innerEmpty);
}

// Clearing first means even a negative width leaves an empty table; widths 0 and 1 have no value
// columns, so no extremes.
void CRowTable::Reset(int nColumns) {
    RemoveAll();
    if (nColumns < 0)
        throw CInvalidArgException();
    m_extremes.resize(nColumns > 1 ? static_cast<std::size_t>(nColumns - 1) : 0);
    m_nWidth = nColumns;
}

// A bump allocator: a request that fits the current block's free tail is carved from it without a
// call. Otherwise a new block is taken and the old tail is left unused.
void* CRowTable::Allocate(std::size_t bytes) {
    if (bytes <= m_freeBytes) {
        void* p = m_free;
        m_free += bytes;
        m_freeBytes -= bytes;
        return p;
    }
    // Room for the pointer is made before the block is allocated, so the emplace_back below cannot
    // throw and lose the block.
    m_arena.reserve(m_arena.size() + 1);
    // A large piece has a block of its own, so the small blocks waste at most an eighth.
    const bool own = bytes > kHugeBlock / 8;
    // Ordinary blocks double from kFirstBlock up to kHugeBlock; a block of exactly kHugeBlock is
    // aligned to its size and advised for huge pages.
    const std::size_t size = own ? bytes : std::max(m_nextBlock, bytes);
    void* block = size == kHugeBlock ? std::aligned_alloc(kHugeBlock, size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    m_arena.emplace_back(static_cast<std::byte*>(block));
    if (size == kHugeBlock)
        AdviseHugePages(block, size);
    m_nBytes += size;
    // A block of its own has no free tail: the current tail stays in use for later small requests.
    if (!own) {
        m_nextBlock = std::min(kHugeBlock, m_nextBlock * 2);
        m_free = static_cast<std::byte*>(block) + bytes;
        m_freeBytes = size - bytes;
    }
    return block;
}

// `index` is column * capacity + row within the segment. A decimal segment divides the mantissa by
// an exact power of ten, e.g. 1234 with 2 decimals gives 12.34.
double CRowTable::Segment::ValueAt(std::size_t index, std::size_t column) const noexcept {
    if (decimals) {
        return static_cast<double>(static_cast<const std::int32_t*>(values)[index]) /
               cell_value_detail::kPow10Exact[decimals[column]];
    }
    return static_cast<const double*>(values)[index];
}

namespace {

// A count of decimals that a segment can keep: 10 to it is an exact double.
constexpr bool UsableDecimals(std::int32_t decimals) noexcept {
    return decimals >= 0 && decimals <= 22;
}

// Powers 10^0 to 10^9, so Scale handles shifts of at most 9 decimals.
constexpr std::int64_t kPow10Int64[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};

// mantissa * 10^k when it fits in 32 bits.
bool Scale(std::int64_t mantissa, int k, std::int32_t& scaled) noexcept {
    // E.g. 123 with k = 2 gives 12300; 30000000 with k = 2 would be 3e9, past INT32_MAX, so it
    // fails and the caller falls back.
    if (k < 0 || k > 9)
        return false;
    const std::int64_t v = mantissa * kPow10Int64[k];  // |mantissa| < 2^31: no overflow
    if (v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        return false;
    scaled = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

// Records store their segment's index in 32 bits, hence the limit on the count of segments.
CRowTable::Segment& CRowTable::NewSegment(std::uint32_t stored, const DecimalCode* codes) {
    if (m_segments.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    Segment segment{m_nRows, nullptr, nullptr,
                    stored,  0,       std::numeric_limits<std::uint32_t>::max()};
    // A segment of label-only rows (stored 1) gets no value store and keeps the largest capacity,
    // so it takes rows until that count.
    if (stored > 1) {
        // A run of rows of this size that goes on takes twice the rows of its last segment.
        const std::size_t nValues = std::size_t{stored - 1};
        const std::size_t rowBytes = nValues * sizeof(double);
        std::size_t capacity = 1;
        // E.g. a full open segment of stored 4 and capacity 8 is followed by one of capacity 16,
        // capped by kSegmentRows and by the rows that fit kSegmentBytes.
        if (m_open && m_open->stored == stored)
            capacity = std::size_t{m_open->capacity} * 2;
        capacity = std::min({capacity, std::size_t{kSegmentRows},
                             std::max<std::size_t>(1, kSegmentBytes / rowBytes)});
        segment.capacity = static_cast<std::uint32_t>(capacity);
        // Integer storage is chosen only when codes are given and every column's decimal count is
        // usable; the mantissas and the one-byte decimal counts are each rounded up to 8 bytes.
        bool decimal = codes != nullptr;
        for (std::size_t c = 0; decimal && c < nValues; ++c)
            decimal = UsableDecimals(codes[c].decimals);
        if (decimal) {
            segment.values = Allocate(RoundUp8(capacity * nValues * sizeof(std::int32_t)));
            segment.decimals = static_cast<std::uint8_t*>(Allocate(RoundUp8(nValues)));
            for (std::size_t c = 0; c < nValues; ++c)
                segment.decimals[c] = static_cast<std::uint8_t>(codes[c].decimals);
        } else {
            segment.values = Allocate(capacity * rowBytes);
        }
    }
    // A deque keeps references to its elements across emplace_back, so m_open stays valid as
    // segments are added.
    m_open = &m_segments.emplace_back(segment);
    m_nOpen = static_cast<std::uint32_t>(m_segments.size() - 1);
    return *m_open;
}

// Writes the row's mantissas into slot `rows` of each column, stepping by capacity between
// columns. At the first column whose decimals differ, StoreOtherCodes redoes the row from its
// first column; false means the row cannot be held as integers.
inline bool CRowTable::StoreCodes(Segment& segment, const DecimalCode* codes) noexcept {
    // The common case, in a loop of its own: as many decimals as each column has. The pointers
    // do not overlap, which the compiler cannot see for a byte pointer.
    const std::size_t nValues = segment.stored - 1;
    const std::size_t capacity = segment.capacity;
    std::int32_t* __restrict out = static_cast<std::int32_t*>(segment.values) + segment.rows;
    const std::uint8_t* __restrict have = segment.decimals;
    const DecimalCode* __restrict in = codes;
    std::size_t c = 0;
    for (; c < nValues && in[c].decimals == have[c]; ++c, out += capacity)
        *out = in[c].mantissa;
    return c == nValues || StoreOtherCodes(segment, codes);
}

// Columns are taken one by one, so a failure can leave earlier columns rescaled with their
// decimals raised; their values are unchanged, so Widen still reads them right.
bool CRowTable::StoreOtherCodes(Segment& segment, const DecimalCode* codes) noexcept {
    // The row's slot is not counted yet: what a failure leaves written there is never read.
    const std::size_t nValues = segment.stored - 1;
    const std::size_t capacity = segment.capacity;
    std::int32_t* const slot = static_cast<std::int32_t*>(segment.values) + segment.rows;
    for (std::size_t c = 0; c < nValues; ++c) {
        const DecimalCode code = codes[c];
        const int have = segment.decimals[c];
        if (code.decimals == have) {
            slot[c * capacity] = code.mantissa;
            continue;
        }
        if (!UsableDecimals(code.decimals))
            return false;
        std::int32_t scaled;
        // E.g. a column with 1 decimal holding 15 (1.5) meets code (225, 2): 15 becomes 150, the
        // column gets 2 decimals and 225 is stored.
        if (code.decimals > have) {
            // More decimals than the column has so far: its earlier rows scale up, which leaves
            // their values as they are.
            const int k = code.decimals - have;
            // Every earlier row is checked before any is scaled, so a column is never left half
            // scaled.
            std::int32_t* column = slot - segment.rows + c * capacity;
            for (std::size_t r = 0; r < segment.rows; ++r) {
                if (!Scale(column[r], k, scaled))
                    return false;
            }
            for (std::size_t r = 0; r < segment.rows; ++r)
                Scale(column[r], k, column[r]);
            segment.decimals[c] = static_cast<std::uint8_t>(code.decimals);
            slot[c * capacity] = code.mantissa;
        } else if (Scale(code.mantissa, have - code.decimals, scaled)) {
            slot[c * capacity] = scaled;
        } else {
            return false;
        }
    }
    return true;
}

// Only the counted rows are converted; the new row's doubles are then written by AppendRow. The
// integer store stays in the arena until RemoveAll, and the segment keeps doubles from here on.
void CRowTable::Widen(Segment& segment) {
    const std::size_t nValues = segment.stored - 1;
    const std::size_t capacity = segment.capacity;
    auto* wide = static_cast<double*>(Allocate(capacity * nValues * sizeof(double)));
    for (std::size_t c = 0; c < nValues; ++c) {
        for (std::size_t r = 0; r < segment.rows; ++r)
            wide[c * capacity + r] = segment.ValueAt(c * capacity + r, c);
    }
    segment.values = wide;
    segment.decimals = nullptr;
}

// `values` must hold stored - 1 doubles; `codes`, when given, must hold stored - 1 codes of the
// same values, since the extremes are always folded from the doubles.
void CRowTable::AppendRow(std::string_view label, const double* values, int stored,
                          const DecimalCode* codes) {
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
    Segment* open = m_open;
    // A new segment starts when none is open, the row's stored count differs from the open one's,
    // or the open one is full.
    if (!open || open->stored != static_cast<std::uint32_t>(stored) || open->rows == open->capacity)
        open = &NewSegment(static_cast<std::uint32_t>(stored), codes);
    Segment& segment = *open;
    // A decimal segment falls back to doubles when the row brings no codes or its codes cannot be
    // held as 32-bit mantissas.
    if (segment.decimals && !(codes && StoreCodes(segment, codes)))
        Widen(segment);
    const std::uint32_t segmentIndex = m_nOpen;
    // The record is followed directly by its label, padded to 8 bytes.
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
    CopySmall(reinterpret_cast<char*>(r + 1), label.data(), label.size());

    // Neither the values read nor the extremes can lie in the segment: saying so lets the loops
    // keep their pointers in registers.
    const std::size_t nValues = static_cast<std::size_t>(stored - 1);
    const double* __restrict in = values;
    if (!segment.decimals && nValues != 0) {  // a row of the label alone has no values
        const std::size_t stride = segment.capacity;
        double* __restrict column = static_cast<double*>(segment.values) + segment.rows;
        for (std::size_t c = 0; c < nValues; ++c)
            column[c * stride] = in[c];
    }
    Extremes* __restrict extremes = m_extremes.data();
    for (std::size_t c = 0; c < nValues; ++c) {
        const double v = in[c];
        Extremes& e = extremes[c];
        e.any = true;
        // A NaN compares false both ways, so it never becomes an extreme.
        if (v > e.max)
            e.max = v;
        if (v < e.min)
            e.min = v;
    }
    if (label.size() > static_cast<std::size_t>(m_nLongestLabel))
        m_nLongestLabel = static_cast<int>(std::min<std::size_t>(label.size(), INT_MAX));
    // The row becomes visible only here: the segment count, its index slot and the table's row
    // count, in this order.
    ++segment.rows;
    m_index[m_nRows >> kIndexShift][m_nRows & (kIndexBlock - 1)] = r;
    ++m_nRows;
}

// Records and arena blocks move over without copying. E.g. with 3 segments and 1000 rows here, the
// other's record for segment 0 is renumbered 3, its segment's firstRow grows by 1000, and its row
// i becomes row 1000 + i.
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
    // The count of index blocks all the rows need, rounded up.
    const std::size_t blocks = (rows + kIndexBlock - 1) >> kIndexShift;
    std::vector<std::unique_ptr<const Record*[]>> index;
    index.reserve(blocks - m_index.size());
    while (m_index.size() + index.size() < blocks)
        index.push_back(std::make_unique_for_overwrite<const Record*[]>(kIndexBlock));
    m_index.reserve(blocks);
    m_arena.reserve(m_arena.size() + other.m_arena.size());
    m_innerEmpty.reserve(m_innerEmpty.size() + other.m_innerEmpty.size());
    // The segments are copied into a new deque, which may throw, and only swapped in after the
    // throwing steps are done.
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
    // The other table's last segment becomes the open one, so later AppendRow calls can go on
    // filling it.
    m_open = &m_segments.back();
    m_nOpen = static_cast<std::uint32_t>(m_segments.size() - 1);
    for (auto& block : other.m_arena)
        m_arena.push_back(std::move(block));
    // The other table's index blocks are not moved, so their bytes are not counted here.
    m_nBytes += other.m_nBytes - other.m_index.size() * kIndexBlock * sizeof(const Record*);
    // The other table's rows all follow these, so the list stays sorted for IsInnerEmpty.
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

// E.g. cells {"a", "1", "", "2", ""} store 4 cells with one inner empty cell (column 2), which
// holds 0.0 in the segment. An empty table takes its width from the row, and is emptied again if
// storing the row fails; returns the new row's index.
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
    // Reserving first lets the emplace_back calls below not throw once the row has been counted.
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
    // Each such column gets back its extremes from before the row, so the 0.0 placeholder is not
    // counted; the pairs go in by rising column on the last row, keeping the list sorted.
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

// The binary search relies on m_innerEmpty being sorted by row then column, which Add and Append
// keep because rows are only added at the end.
bool CRowTable::IsInnerEmpty(std::size_t row, int nColumn) const noexcept {
    return std::binary_search(m_innerEmpty.begin(), m_innerEmpty.end(),
                              std::pair<std::size_t, int>(row, nColumn));
}

// A column past the row segment's stored count reads as 0.0.
double CRowTable::Value(int nColumn, std::size_t row) const {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(row));
    const Segment& segment = SegmentOf(row);
    if (static_cast<std::uint32_t>(nColumn) >= segment.stored)
        return 0.0;
    const auto column = static_cast<std::size_t>(nColumn - 1);
    return segment.ValueAt(column * segment.capacity + (row - segment.firstRow), column);
}

// Stops at the end of the row's segment, so callers loop: e.g. a segment with firstRow 100 and 50
// rows, asked from row 120 with max 1024, gives 30 values.
std::size_t CRowTable::Values(int nColumn, std::size_t row, double* out, std::size_t max) const {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(row));
    const Segment& segment = SegmentOf(row);
    const std::size_t k = row - segment.firstRow;
    const std::size_t count = std::min<std::size_t>(segment.rows - k, max);
    if (static_cast<std::uint32_t>(nColumn) >= segment.stored) {
        std::fill_n(out, count, 0.0);
        return count;
    }
    const auto column = static_cast<std::size_t>(nColumn - 1);
    const std::size_t first = column * segment.capacity + k;
    if (segment.decimals) {
        const double scale = cell_value_detail::kPow10Exact[segment.decimals[column]];
        const std::int32_t* v = static_cast<const std::int32_t*>(segment.values) + first;
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<double>(v[i]) / scale;
    } else {
        std::copy_n(static_cast<const double*>(segment.values) + first, count, out);
    }
    return count;
}

namespace {

// Folds extremes that follow e's rows into e, as folding their cells one by one would.
void Fold(CRowTable::Extremes& e, const CRowTable::Extremes& o) noexcept {
    // Extremes with no values are skipped, so their defaults never enter e.
    if (!o.any)
        return;
    e.any = true;
    if (o.max > e.max)
        e.max = o.max;
    if (o.min < e.min)
        e.min = o.min;
}

}  // namespace

// Counts reserved capacity, not just used entries.
std::size_t CRowTable::PyramidBytes() const noexcept {
    std::size_t bytes = 0;
    for (const auto& level : m_pyramid)
        bytes += level.capacity() * sizeof(Extremes);
    return bytes;
}

// Level 0 holds one entry per column for each whole block of kPyramidBlock rows, block b's column
// c at b * columns + c; rows of a partial last block wait for later calls. The work resumes from
// the sizes already built, which holds because rows are only added at the end.
void CRowTable::ExtendPyramid() const {
    const std::size_t columns = m_nWidth > 1 ? static_cast<std::size_t>(m_nWidth - 1) : 0;
    if (columns == 0)
        return;
    if (m_pyramid.empty())
        m_pyramid.emplace_back();
    const std::size_t blocks = m_nRows / kPyramidBlock;
    std::vector<Extremes>& base = m_pyramid[0];
    for (std::size_t b = base.size() / columns; b < blocks; ++b) {
        for (std::size_t c = 0; c < columns; ++c) {
            base.push_back(ScanExtremes(static_cast<int>(c + 1), b * kPyramidBlock,
                                        (b + 1) * kPyramidBlock - 1));
        }
    }
    // Each level above folds kPyramidFan entries of the one below, and levels are added while a
    // level still has at least kPyramidFan entries per column.
    for (std::size_t level = 0; m_pyramid[level].size() / columns >= kPyramidFan; ++level) {
        if (level + 1 == m_pyramid.size())
            m_pyramid.emplace_back();
        const std::vector<Extremes>& below = m_pyramid[level];
        std::vector<Extremes>& above = m_pyramid[level + 1];
        const std::size_t groups = below.size() / columns / kPyramidFan;
        for (std::size_t g = above.size() / columns; g < groups; ++g) {
            for (std::size_t c = 0; c < columns; ++c) {
                Extremes e;
                for (std::size_t k = 0; k < kPyramidFan; ++k)
                    Fold(e, below[(g * kPyramidFan + k) * columns + c]);
                above.push_back(e);
            }
        }
    }
}

// Folds entries lo .. hi - 1 of one column in order. Were kPyramidFan 4, lo 3 and hi 14 would fold
// entry 3, then entries 1 .. 2 of the level above (entries 4 .. 11), then entries 12 and 13.
void CRowTable::FoldPyramid(std::size_t level, std::size_t lo, std::size_t hi, int nColumn,
                            Extremes& e) const {
    const auto columns = static_cast<std::size_t>(m_nWidth - 1);
    const auto c = static_cast<std::size_t>(nColumn - 1);
    const std::vector<Extremes>& entries = m_pyramid[level];
    if (level + 1 < m_pyramid.size()) {
        // The whole groups in the middle come from the level above, in order.
        const std::size_t a = (lo + kPyramidFan - 1) / kPyramidFan * kPyramidFan;
        const std::size_t b = hi / kPyramidFan * kPyramidFan;
        if (a < b) {
            for (std::size_t i = lo; i < a; ++i)
                Fold(e, entries[i * columns + c]);
            FoldPyramid(level + 1, a / kPyramidFan, b / kPyramidFan, nColumn, e);
            for (std::size_t i = b; i < hi; ++i)
                Fold(e, entries[i * columns + c]);
            return;
        }
    }
    for (std::size_t i = lo; i < hi; ++i)
        Fold(e, entries[i * columns + c]);
}

CRowTable::Extremes CRowTable::RangeExtremes(int nColumn, std::size_t first,
                                             std::size_t last) const {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(first));
    CheckRow(static_cast<INT_PTR>(last));
    ExtendPyramid();
    // The whole blocks b0 .. b1 - 1 from the pyramid, the rows before and after them read.
    const std::size_t b0 = (first + kPyramidBlock - 1) / kPyramidBlock;
    const std::size_t b1 = (last + 1) / kPyramidBlock;
    if (b0 >= b1)
        return ScanExtremes(nColumn, first, last);
    Extremes e;
    if (first < b0 * kPyramidBlock)
        e = ScanExtremes(nColumn, first, b0 * kPyramidBlock - 1);
    FoldPyramid(0, b0, b1, nColumn, e);
    if (b1 * kPyramidBlock <= last)
        Fold(e, ScanExtremes(nColumn, b1 * kPyramidBlock, last));
    return e;
}

// Reads the column a segment piece at a time through Values, so every row of a chunk has the same
// stored count; cells past it and inner empty cells are left out, as Add leaves them out of the
// extremes.
CRowTable::Extremes CRowTable::ScanExtremes(int nColumn, std::size_t first,
                                            std::size_t last) const {
    CheckCurve(nColumn);
    CheckRow(static_cast<INT_PTR>(first));
    CheckRow(static_cast<INT_PTR>(last));
    Extremes e;
    constexpr std::size_t kChunk = 1024;
    double v[kChunk];
    for (std::size_t row = first; row <= last;) {
        const std::uint32_t stored = StoredOf(row);
        const std::size_t n = Values(nColumn, row, v, std::min(last + 1 - row, kChunk));
        // Rows that hold no such cell are empty there and take no part.
        if (static_cast<std::uint32_t>(nColumn) < stored) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!m_innerEmpty.empty() && IsInnerEmpty(row + i, nColumn))
                    continue;
                e.any = true;
                if (v[i] > e.max)
                    e.max = v[i];
                if (v[i] < e.min)
                    e.min = v[i];
            }
        }
        row += n;
    }
    return e;
}
