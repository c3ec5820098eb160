// CRowTable: the data rows of a diagram as one compact table.
//
// Every row has the table's width in cells: cell 0 is the label text, cells 1 .. width - 1 are the
// curve cells, each a value (converted once with CellValue when the row is stored) or empty.
// A row's label lies in a byte arena; its values lie in a segment of consecutive rows that hold
// as many cells as it does, column by column. Cells beyond the ones a row holds are empty and take
// no memory, so a short line costs what it holds, not the width of the header. Arena blocks never
// move once written, and the row index is kept in fixed blocks as well, so growing the table
// never copies what it holds and memory stays in proportion to the data.
//
// Every index is checked: a row or cell outside the table throws CInvalidArgException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/CellValues.h"
#include "platform/Array.h"
#include "platform/Exceptions.h"
#include "platform/String.h"
#include "platform/Types.h"

class CRowTable {
  public:
    // The extremes of a curve column folded the way the Y autoscale folds cells: start at -1e11 /
    // 1e11, a value replaces the maximum only when greater and the minimum only when smaller.
    struct Extremes {
        double max = -1e11;
        double min = 1e11;
        bool any = false;  // at least one non-empty cell
    };

    // One row, read through the table: GetAt(0) is the label, GetAt(j) of a curve cell the
    // shortest text that converts back to its value, or empty.
    class CRow {
      public:
        CRow(const CRowTable* table, INT_PTR row) noexcept : m_table(table), m_row(row) {}
        INT_PTR GetSize() const noexcept { return m_table->m_nWidth; }
        CString GetAt(INT_PTR j) const;
        CString operator[](INT_PTR j) const { return GetAt(j); }
        std::string_view Label() const noexcept { return m_table->LabelOf(m_row); }
        bool IsEmptyAt(INT_PTR j) const;
        double ValueAt(INT_PTR j) const;  // a curve cell's value, 0 when it is empty
        // Row references behave like the row pointers of an array of rows.
        const CRow* operator->() const noexcept { return this; }
        const CRow& operator*() const noexcept { return *this; }

        class Iterator {
          public:
            Iterator(const CRow* row, INT_PTR j) noexcept : m_pRow(row), m_j(j) {}
            CString operator*() const { return m_pRow->GetAt(m_j); }
            Iterator& operator++() noexcept {
                ++m_j;
                return *this;
            }
            bool operator!=(const Iterator& o) const noexcept { return m_j != o.m_j; }

          private:
            const CRow* m_pRow;
            INT_PTR m_j;
        };
        Iterator begin() const noexcept { return {this, 0}; }
        Iterator end() const noexcept { return {this, GetSize()}; }

      private:
        const CRowTable* m_table;
        INT_PTR m_row;
    };

    CRowTable() = default;
    CRowTable(const CRowTable&) = delete;
    CRowTable& operator=(const CRowTable&) = delete;

    INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_nRows); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    std::size_t Rows() const noexcept { return m_nRows; }
    bool IsEmpty() const noexcept { return m_nRows == 0; }
    int Width() const noexcept { return m_nWidth; }

    CRow GetAt(INT_PTR i) const { return {this, static_cast<INT_PTR>(CheckRow(i))}; }
    CRow operator[](INT_PTR i) const { return GetAt(i); }

    class Iterator {
      public:
        Iterator(const CRowTable* table, INT_PTR i) noexcept : m_table(table), m_i(i) {}
        CRow operator*() const noexcept { return {m_table, m_i}; }
        Iterator& operator++() noexcept {
            ++m_i;
            return *this;
        }
        bool operator!=(const Iterator& o) const noexcept { return m_i != o.m_i; }

      private:
        const CRowTable* m_table;
        INT_PTR m_i;
    };
    Iterator begin() const noexcept { return {this, 0}; }
    Iterator end() const noexcept { return {this, GetSize()}; }

    // Removes every row and releases the memory; the width becomes 0.
    void RemoveAll() noexcept;
    // Removes every row and sets the width for the rows to come.
    void Reset(int nColumns);
    // Says that megabytes of rows are to come: the arena then starts with its large blocks, which
    // the system can back with huge pages, instead of growing to them from small ones.
    void ExpectMany() noexcept { m_nextBlock = kHugeBlock; }
    // Appends a copy of a row of cell texts, converting its curve cells. An empty table without a
    // width takes the row's size as its width; otherwise the row must have exactly the table's
    // width. Throws CInvalidArgException for a row of another size; on any failure the table is
    // as before.
    INT_PTR Add(const CStringArray& row);
    // The same for a row allocated with new, as an array of row pointers took it: the table keeps
    // the cells and deletes the row, also when adding fails.
    INT_PTR Add(CStringArray* row) {
        const std::unique_ptr<CStringArray> owned(row);
        if (!owned)
            throw CInvalidArgException();
        return Add(*owned);
    }
    // Appends a row of `stored` cells: the label, then the values of curve cells 1 .. stored - 1
    // (1 <= stored <= width). The cells after them are empty. Used by the loader, which also
    // gives each value's decimal form where it has one (see DecimalCode), so that the table can
    // keep it in four bytes instead of eight; without them every value takes eight.
    void AppendRow(std::string_view label, const double* values, int stored,
                   const DecimalCode* codes = nullptr);
    // Appends the rows of `other`, a table of the same width, and leaves it empty (width 0). Labels
    // and values stay where they are, only the row index grows; the extremes and the longest label
    // come out exactly as if the rows had been appended one by one. Throws CInvalidArgException
    // for another width; on std::bad_alloc both tables are as before.
    void Append(CRowTable&& other);

    // The value of a curve cell, 0 when it is empty.
    double Value(int nColumn, std::size_t row) const;
    // Copies the values of a column from `row` on that lie together, at most `max` of them, to
    // `out` and returns how many (at least 1 while row < Rows() and max >= 1).
    std::size_t Values(int nColumn, std::size_t row, double* out, std::size_t max) const;
    // The byte length of the longest label of any row.
    int LongestLabel() const noexcept { return m_nLongestLabel; }

    // Bytes of the arena (labels and values) and the row index that the table holds.
    std::size_t MemoryBytes() const noexcept { return m_nBytes; }

    // The extremes of a curve column over rows first .. last (inclusive, inside the table), folded
    // the same way. A pyramid of per-block extremes answers it in time that does not grow with
    // the rows: it covers the whole blocks of rows, is brought up to date with the rows appended
    // since the last question, and only the rows at the range's two ends are read.
    Extremes RangeExtremes(int nColumn, std::size_t first, std::size_t last) const;
    // The same by reading every row of the range (what the pyramid must agree with).
    Extremes ScanExtremes(int nColumn, std::size_t first, std::size_t last) const;
    // Bytes the pyramid holds.
    std::size_t PyramidBytes() const noexcept;

    const Extremes& ColumnExtremes(int nColumn) const {
        CheckCurve(nColumn);
        return m_extremes[static_cast<std::size_t>(nColumn - 1)];
    }

  private:
    // A row's record in the arena: the segment that holds its values, then its label's bytes.
    struct Record {
        std::uint32_t segment;
        std::uint32_t labelLength;
        const char* Label() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    };
    static_assert(sizeof(Record) == sizeof(double));
    // Consecutive rows that hold the same number of cells. Their values lie column by column, so
    // a curve reads its values one after the other: curve cell c of the segment's row k is
    // element (c - 1) * capacity + k. Rows of the label alone need no values.
    //
    // While every value of its rows has a decimal form that fits, a segment keeps them as 32-bit
    // integers with one count of decimals per column (decimals[c - 1]): the value is the integer
    // divided by 10 to that count, which gives exactly the double that the text converts to (see
    // DecimalCode). The first value without such a form turns the segment into doubles.
    struct Segment {
        std::size_t firstRow;
        void* values;            // std::int32_t while decimals is set, else double
        std::uint8_t* decimals;  // per column; null once the values are doubles
        std::uint32_t stored;    // cells each row holds: the label and stored - 1 values
        std::uint32_t rows;
        std::uint32_t capacity;
        double ValueAt(std::size_t index, std::size_t column) const noexcept;
    };

    static constexpr std::size_t kIndexShift = 16;  // rows per index block: 65536
    static constexpr std::size_t kIndexBlock = std::size_t{1} << kIndexShift;
    // Arena blocks grow from 64 KiB to 2 MiB; a 2 MiB block is aligned so that the system can
    // back it with one huge page, which spares most page faults on a long file.
    static constexpr std::size_t kFirstBlock = std::size_t{1} << 16;
    static constexpr std::size_t kHugeBlock = std::size_t{1} << 21;
    // A run of rows of one size fills segments of 1, 2, 4 .. rows, up to 4096 rows or 1 MiB of
    // values, so a segment left part-full wastes at most about half of its run.
    static constexpr std::uint32_t kSegmentRows = 4096;
    static constexpr std::size_t kSegmentBytes = std::size_t{1} << 20;

    std::size_t CheckRow(INT_PTR i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= m_nRows)
            throw CInvalidArgException();
        return static_cast<std::size_t>(i);
    }
    void CheckCurve(int nColumn) const {
        if (nColumn < 1 || nColumn >= m_nWidth)
            throw CInvalidArgException();
    }
    const Record* RecordOf(std::size_t row) const noexcept {
        return m_index[row >> kIndexShift][row & (kIndexBlock - 1)];
    }
    const Segment& SegmentOf(std::size_t row) const noexcept {
        return m_segments[RecordOf(row)->segment];
    }
    std::string_view LabelOf(INT_PTR row) const noexcept {
        const Record* r = RecordOf(static_cast<std::size_t>(row));
        return {r->Label(), r->labelLength};
    }
    std::uint32_t StoredOf(std::size_t row) const noexcept { return SegmentOf(row).stored; }
    bool IsInnerEmpty(std::size_t row, int nColumn) const noexcept;
    // `bytes` (a multiple of 8) of arena; what it gives never moves.
    void* Allocate(std::size_t bytes);
    // Starts the segment that takes the next row of `stored` cells, when the open one cannot; it
    // keeps decimal codes when `codes` (the row's) are all usable.
    Segment& NewSegment(std::uint32_t stored, const DecimalCode* codes);
    // Stores the row's codes in the decimal segment's next row, which is not counted yet; false
    // when one does not fit (what was written there is then never read).
    static bool StoreCodes(Segment& segment, const DecimalCode* codes) noexcept;
    // The same when some code has another count of decimals than its column.
    static bool StoreOtherCodes(Segment& segment, const DecimalCode* codes) noexcept;
    // Turns a decimal segment into doubles.
    void Widen(Segment& segment);

    int m_nWidth = 0;
    std::size_t m_nRows = 0;
    std::vector<std::unique_ptr<const Record*[]>> m_index;
    std::deque<Segment> m_segments;
    Segment* m_open = nullptr;  // the last segment, which takes the next rows while it can
    std::uint32_t m_nOpen = 0;  // and its number
    struct FreeBlock {
        void operator()(std::byte* p) const noexcept;
    };
    std::vector<std::unique_ptr<std::byte[], FreeBlock>> m_arena;
    std::byte* m_free = nullptr;  // the free part of the last small block
    std::size_t m_freeBytes = 0;
    std::size_t m_nextBlock = kFirstBlock;  // the size of the next small block
    std::size_t m_nBytes = 0;               // the size of every index and arena block
    int m_nLongestLabel = 0;
    std::vector<Extremes> m_extremes;  // one per curve column
    // The pyramid: level 0 holds the extremes of each whole block of kPyramidBlock rows, level
    // k + 1 those of each whole group of kPyramidFan entries of level k; entry e of a level holds
    // one Extremes per curve column at e * (width - 1).
    static constexpr std::size_t kPyramidBlock = 512;
    static constexpr std::size_t kPyramidFan = 16;
    void ExtendPyramid() const;
    void FoldPyramid(std::size_t level, std::size_t lo, std::size_t hi, int nColumn,
                     Extremes& e) const;
    mutable std::vector<std::vector<Extremes>> m_pyramid;
    // Empty curve cells among the stored ones, (row, column) in row order. Only rows added from
    // cell texts can have them; a loaded line never has an empty field.
    std::vector<std::pair<std::size_t, int>> m_innerEmpty;
};
