// CRowTable: the data rows of a diagram as one compact table.
//
// Every row has the table's width in cells: cell 0 is the label text, cells 1 .. width - 1 are the
// curve cells, each a value (converted once with CellValue when the row is stored) or empty.
// A row is one record in a byte arena: the number of cells it really holds, the length of its
// label, the values of its curve cells, then the label's bytes. Cells beyond the stored ones are
// empty and take no memory, so a short line costs what it holds, not the width of the header.
// Arena blocks never move once written, and the row index is kept in fixed blocks as well, so
// growing the table never copies what it holds and memory stays in proportion to the data.
//
// Every index is checked: a row or cell outside the table throws CInvalidArgException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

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
    // (1 <= stored <= width). The cells after them are empty. Used by the loader.
    void AppendRow(std::string_view label, const double* values, int stored);

    // The value of a curve cell, 0 when it is empty.
    double Value(int nColumn, std::size_t row) const;
    // The values of a column from `row` on, gathered into the table's run buffer, which stays
    // valid until the next call; `count` receives how many (at least 1 while row < Rows()).
    const double* Run(int nColumn, std::size_t row, std::size_t& count);
    // The byte length of the longest label of any row.
    int LongestLabel() const noexcept { return m_nLongestLabel; }

    // Bytes of the row records and the row index that the table holds.
    std::size_t MemoryBytes() const noexcept { return m_nBytes; }

    const Extremes& ColumnExtremes(int nColumn) const {
        CheckCurve(nColumn);
        return m_extremes[static_cast<std::size_t>(nColumn - 1)];
    }

  private:
    // The start of a row's record; the values follow it, then the label's bytes.
    struct Record {
        std::uint32_t stored;  // cells held: the label and stored - 1 values
        std::uint32_t labelLength;
        const double* Values() const noexcept { return reinterpret_cast<const double*>(this + 1); }
        const char* Label() const noexcept {
            return reinterpret_cast<const char*>(Values() + (stored - 1));
        }
    };
    static_assert(sizeof(Record) == sizeof(double));

    static constexpr std::size_t kIndexShift = 16;  // rows per index block: 65536
    static constexpr std::size_t kIndexBlock = std::size_t{1} << kIndexShift;
    // Arena blocks grow from 64 KiB to 2 MiB; a 2 MiB block is aligned so that the system can
    // back it with one huge page, which spares most page faults on a long file.
    static constexpr std::size_t kFirstBlock = std::size_t{1} << 16;
    static constexpr std::size_t kHugeBlock = std::size_t{1} << 21;
    static constexpr std::size_t kRunRows = 2048;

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
    std::string_view LabelOf(INT_PTR row) const noexcept {
        const Record* r = RecordOf(static_cast<std::size_t>(row));
        return {r->Label(), r->labelLength};
    }
    bool IsInnerEmpty(std::size_t row, int nColumn) const noexcept;
    // Room for a record of `bytes` bytes (a multiple of 8) and the index entry that will point
    // to it; nothing is committed until Commit.
    Record* Prepare(std::size_t bytes);
    void Commit(Record* record, std::size_t bytes) noexcept;

    int m_nWidth = 0;
    std::size_t m_nRows = 0;
    std::vector<std::unique_ptr<const Record*[]>> m_index;
    struct FreeBlock {
        void operator()(std::byte* p) const noexcept;
    };
    std::vector<std::unique_ptr<std::byte[], FreeBlock>> m_arena;  // records start 8-byte aligned
    std::byte* m_free = nullptr;  // the free part of the last small block
    std::size_t m_freeBytes = 0;
    std::size_t m_nextBlock = kFirstBlock;  // the size of the next small block
    std::size_t m_nBytes = 0;
    int m_nLongestLabel = 0;           // the size of every index and arena block
    std::vector<Extremes> m_extremes;  // one per curve column
    // Empty curve cells among the stored ones, (row, column) in row order. Only rows added from
    // cell texts can have them; a loaded line never has an empty field.
    std::vector<std::pair<std::size_t, int>> m_innerEmpty;
    std::unique_ptr<double[]> m_run;
};
