// The table of data rows: what it gives back, its checked indexes, and what it costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/Rounds.h"
#include "tests/support/TempFile.h"

namespace {

bool Load(CDiagram& d, const std::string& bytes) {
    TempFile file(bytes);
    CapturedMessages messages;
    return d.Load(CString(file.path().c_str()));
}

void ExpectBits(double expected, double actual, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
    } else {
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(double)), 0)
            << what << ": atof " << expected << ", stored " << actual;
    }
}

// Adds a row of cell texts to the table.
void Add(CRowTable& table, const std::vector<const char*>& texts) {
    CStringArray row;
    for (const char* t : texts)
        row.Add(CString(t));
    table.Add(row);
}

}  // namespace

TEST(RowTableTest, LoadedValuesAreExactlyAtofOfTheFieldWhereverItStands) {
    std::vector<std::string> texts = {"1200",
                                      "-0",
                                      "+5",
                                      "0.1",
                                      "5.",
                                      ".5",
                                      "-.5",
                                      ".",
                                      "-",
                                      "1e5",
                                      "1E-3",
                                      "1e",
                                      "0x1p3",
                                      "-0X10",
                                      "nan",
                                      "-inf",
                                      "Infinity",
                                      "abc",
                                      "12abc",
                                      "1.2.3",
                                      "10:05",
                                      "\v",
                                      "\r5",
                                      "\xd0\x96",
                                      "123456789012345",
                                      "1234567890123456",
                                      "12345678901234567890123",
                                      "0.000000000000000000001",
                                      "0.0000000000000000000001",
                                      "00000000000000000000001.5",
                                      "9007199254740993",
                                      "1.7976931348623157e308",
                                      "1e400",
                                      "4.9e-324",
                                      "12345678.87654321",
                                      "99999999.9",
                                      "1234567.1234567"};
    // Random plain decimals of every length around the eight-byte steps of the scanner.
    SCOPED_TRACE(SeedNote(7));
    std::mt19937_64 rng(7);
    for (int i = 0; i < Rounds(3000); ++i) {
        std::string t = (rng() % 3 == 0) ? "-" : "";
        const int intDigits = static_cast<int>(rng() % 20);
        for (int k = 0; k < intDigits; ++k)
            t += static_cast<char>('0' + rng() % 10);
        if (rng() & 1) {
            t += '.';
            const int frac = static_cast<int>(rng() % 24);
            for (int k = 0; k < frac; ++k)
                t += static_cast<char>('0' + rng() % 10);
        }
        if (!t.empty())  // an empty field does not exist
            texts.push_back(t);
    }

    // Each text stands before a semicolon, a comma and a tab (a digit after it), at the end of
    // a line, at the end of a CR LF line, and with spaces around and inside it.
    std::string file = "T\nL;A;B;C;D\n";
    for (const std::string& t : texts) {
        const std::string spaced = t.empty() ? t : t.substr(0, 1) + " " + t.substr(1);
        file += "r;" + t + ";" + t + "," + t + "\t7\n";
        file += "r;1;2;3;" + t + "\n";
        file += "r;1;2;3;" + t + "\r\n";
        file += "r; " + t + " ;" + spaced + ";3;4\n";
    }
    CDiagram d(nullptr);
    ASSERT_TRUE(Load(d, file));
    ASSERT_EQ(d.m_aRows.GetSize(), static_cast<INT_PTR>(4 * texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        const double expected = std::atof(t.c_str());
        const std::size_t r = 4 * i;
        ExpectBits(expected, d.m_aRows.Value(1, r), "'" + t + "' before ;");
        ExpectBits(expected, d.m_aRows.Value(2, r), "'" + t + "' before ,");
        ExpectBits(expected, d.m_aRows.Value(3, r), "'" + t + "' before a tab");
        EXPECT_EQ(d.m_aRows.Value(4, r), 7.0) << t;
        ExpectBits(expected, d.m_aRows.Value(4, r + 1), "'" + t + "' at the line end");
        ExpectBits(expected, d.m_aRows.Value(4, r + 2), "'" + t + "' before CR LF");
        ExpectBits(expected, d.m_aRows.Value(1, r + 3), "'" + t + "' between spaces");
        ExpectBits(expected, d.m_aRows.Value(2, r + 3), "'" + t + "' with a space inside");
    }
}

TEST(RowTableTest, CellsReadBackAsTheLabelTheValueOrEmpty) {
    CDiagram d(nullptr);
    ASSERT_TRUE(Load(d,
                     "T\nL;A;B;C;D\n"
                     "a\xd0\x96\"q\";1200;-0.25;0x10;nan\n"
                     "b;abc;1e400;-inf\n"
                     "c\n"));
    const CRowTable& rows = d.m_aRows;
    ASSERT_EQ(rows.GetSize(), 3);
    // The label is the field's bytes; a value reads as the shortest text that converts back to
    // it; cells after the last field are empty and 0.
    EXPECT_EQ(rows[0]->GetAt(0).view(), "a\xd0\x96\"q\"");
    EXPECT_EQ(rows.LongestLabel(), 6);
    EXPECT_EQ(rows[0]->GetAt(1).view(), "1200");
    EXPECT_EQ(rows[0]->GetAt(2).view(), "-0.25");
    EXPECT_EQ(rows[0]->GetAt(3).view(), "16");
    EXPECT_EQ(rows[0]->GetAt(4).view(), "nan");
    EXPECT_EQ(rows[1]->GetAt(1).view(), "0");
    EXPECT_EQ(rows[1]->GetAt(2).view(), "inf");
    EXPECT_EQ(rows[1]->GetAt(3).view(), "-inf");
    EXPECT_TRUE(rows[1]->IsEmptyAt(4));
    EXPECT_EQ(rows[1]->GetAt(4).view(), "");
    EXPECT_EQ(rows.Value(4, 1), 0.0);
    for (int j = 1; j < 5; ++j) {
        EXPECT_TRUE(rows[2]->IsEmptyAt(j)) << j;
        EXPECT_EQ(rows.Value(j, 2), 0.0) << j;
    }
    EXPECT_FALSE(rows[1]->IsEmptyAt(1)) << "a text without a number is the value 0, not empty";
    // Extremes skip the empty cells: column 4 has only the NaN, which never replaces one.
    EXPECT_TRUE(rows.ColumnExtremes(4).any);
    EXPECT_EQ(rows.ColumnExtremes(4).max, -1e11);
    EXPECT_EQ(rows.ColumnExtremes(1).min, 0.0);
    EXPECT_EQ(rows.ColumnExtremes(1).max, 1200.0);

    // A row added from texts may have empty cells anywhere; they stay empty.
    CRowTable table;
    Add(table, {"x", "", "5", ""});
    Add(table, {"", "-3", "", ""});
    EXPECT_EQ(table.Width(), 4);
    EXPECT_TRUE(table[0]->IsEmptyAt(1));
    EXPECT_FALSE(table[0]->IsEmptyAt(2));
    EXPECT_TRUE(table[0]->IsEmptyAt(3));
    EXPECT_TRUE(table[1]->IsEmptyAt(0));
    EXPECT_TRUE(table[1]->IsEmptyAt(2));
    EXPECT_EQ(table[0]->GetAt(1).view(), "");
    EXPECT_EQ(table.Value(1, 0), 0.0);
    EXPECT_EQ(table.ColumnExtremes(1).min, -3.0);
    EXPECT_EQ(table.ColumnExtremes(1).max, -3.0);
    EXPECT_FALSE(table.ColumnExtremes(3).any);
}

TEST(RowTableTest, IndexesOutsideTheTableThrowAndLeaveItAsItWas) {
    CRowTable table;
    Add(table, {"a", "1", "2"});
    Add(table, {"b", "3", "4"});
    EXPECT_THROW(table[-1], CInvalidArgException);
    EXPECT_THROW(table[2], CInvalidArgException);
    EXPECT_THROW(table[0]->GetAt(3), CInvalidArgException);
    EXPECT_THROW(table[0]->GetAt(-1), CInvalidArgException);
    EXPECT_THROW(table.Value(0, 0), CInvalidArgException);
    EXPECT_THROW(table.Value(3, 0), CInvalidArgException);
    EXPECT_THROW(table.Value(1, 2), CInvalidArgException);
    EXPECT_THROW(table.ColumnExtremes(0), CInvalidArgException);
    EXPECT_THROW(table.ColumnExtremes(3), CInvalidArgException);
    double v[4];
    EXPECT_THROW(table.Values(3, 0, v, 4), CInvalidArgException);
    EXPECT_THROW(table.Values(1, 2, v, 4), CInvalidArgException);
    EXPECT_THROW(Add(table, {"c", "5"}), CInvalidArgException);
    EXPECT_THROW(Add(table, {"c", "5", "6", "7"}), CInvalidArgException);
    auto* wrong = new CStringArray;  // taken, and deleted, even though it does not fit
    wrong->Add(CString("c"));
    EXPECT_THROW(table.Add(wrong), CInvalidArgException);
    EXPECT_THROW(table.AppendRow("c", nullptr, 4), CInvalidArgException);
    EXPECT_EQ(table.GetSize(), 2);
    EXPECT_EQ(table.ColumnExtremes(2).max, 4.0);
    auto* fits = new CStringArray;
    fits->Add(CString("c"));
    fits->Add(CString("5"));
    fits->Add(CString("6"));
    EXPECT_EQ(table.Add(fits), 2);
    EXPECT_EQ(table[2]->GetAt(2).view(), "6");
    EXPECT_EQ(table[1]->GetAt(2).view(), "4");
}

TEST(RowTableTest, RunsGiveEveryRowsValueAcrossBlocks) {
    // More rows than one index block holds, every third one short.
    CRowTable table;
    table.Reset(3);
    const std::size_t n = 70000;
    for (std::size_t r = 0; r < n; ++r) {
        const double values[2] = {static_cast<double>(r), -static_cast<double>(r)};
        table.AppendRow(std::to_string(r), values, r % 3 == 0 ? 1 : 3);
    }
    ASSERT_EQ(table.Rows(), n);
    for (int column : {1, 2}) {
        std::size_t first = 0;
        while (first < n) {
            double v[5000];
            const std::size_t count = table.Values(column, first, v, std::size(v));
            ASSERT_GE(count, 1u);
            ASSERT_LE(first + count, n);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t r = first + i;
                const double expected =
                    r % 3 == 0 ? 0.0 : (column == 1 ? 1.0 : -1.0) * static_cast<double>(r);
                ASSERT_EQ(v[i], expected) << r;
            }
            first += count;
        }
    }
    EXPECT_EQ(table[65537]->GetAt(0).view(), "65537");
    EXPECT_EQ(table[65537]->GetAt(2).view(), "-65537");
}

TEST(RowTableTest, PaddedCellsTakeNoMemory) {
    // A 30,000-field header, then 30,000 lines of one field: 900 million cells, nearly all
    // padding. Stored densely they would take gigabytes.
    const int n = 30000;
    std::string file = "T\nF0";
    for (int c = 1; c < n; ++c)
        file += ";F" + std::to_string(c);
    file += "\n";
    for (int r = 0; r < n; ++r)
        file += std::to_string(r) + "\n";
    CDiagram d(nullptr);
    ASSERT_TRUE(Load(d, file));
    ASSERT_EQ(d.m_aRows.GetSize(), n);
    EXPECT_EQ(d.m_aRows[n - 1]->GetSize(), n);
    EXPECT_EQ(d.m_aRows[n - 1]->GetAt(n - 1).view(), "");
    EXPECT_LT(d.m_aRows.MemoryBytes(), 4u << 20);
}

namespace {

// Everything a table gives back, with values and extremes as their bits.
std::string Contents(const CRowTable& table) {
    std::string s = "width " + std::to_string(table.Width()) + ", longest label " +
                    std::to_string(table.LongestLabel()) + "\n";
    const auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return std::to_string(b);
    };
    for (int c = 1; c < table.Width(); ++c) {
        const CRowTable::Extremes& e = table.ColumnExtremes(c);
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "literal" + string.
        s.append("column ").append(std::to_string(c)).append(": ").append(bits(e.min));
        s.append(" ").append(bits(e.max)).append(e.any ? " any\n" : " none\n");
    }
    for (const auto& row : table) {
        s += std::string(row->Label());
        for (int c = 1; c < table.Width(); ++c)
            s.append(" ").append(row->IsEmptyAt(c) ? "-" : bits(row->ValueAt(c)));
        s += "\n";
    }
    for (int c = 1; c < table.Width(); ++c) {
        for (std::size_t r = 0, count = 0; r < table.Rows(); r += count) {
            double v[100];
            count = table.Values(c, r, v, std::size(v));
            for (std::size_t i = 0; i < count; ++i)
                s += bits(v[i]) == bits(table.Value(c, r + i)) ? "" : "run differs\n";
        }
    }
    return s;
}

}  // namespace

TEST(RowTableTest, DecimalFormsKeepEveryValueAsItsDouble) {
    // The loader gives each value's decimal form where it has one. The table keeps such values as
    // 32-bit integers while they fit, scales a column's earlier rows when a row has more
    // decimals, and turns a segment into doubles at the first value that does not fit. Whatever
    // happens, it must read back exactly as a table built from the doubles alone.
    constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    struct Cell {
        double value;
        DecimalCode code;
    };
    const auto coded = [&](std::int32_t m, std::int32_t d) {
        return Cell{static_cast<double>(m) / kPow10[d], {m, d}};
    };
    const Cell pool[] = {coded(15, 1),        coded(2, 0),
                         coded(-125, 3),      coded(99999999, 0),  // no room for decimals
                         coded(1, 8),         coded(1250, 2),
                         coded(INT32_MAX, 0), coded(INT32_MIN, 0),
                         coded(-7, 0),        coded(314159, 5),
                         {-0.0, {0, -1}},     {std::nan(""), {0, -1}},
                         {1e300, {0, -1}},    {0.1, {1, 1}}};
    SCOPED_TRACE(SeedNote(11));
    std::mt19937 rng(11);
    for (const bool onlyCoded : {true, false}) {
        CRowTable withCodes;
        CRowTable doubles;
        withCodes.Reset(4);
        doubles.Reset(4);
        for (int r = 0; r < 20000; ++r) {
            // Long runs of one size and one kind, so that segments fill, mixed with short ones.
            const int stored = r % 5000 < 4500 ? 4 : 1 + static_cast<int>(rng() % 4);
            double values[3];
            DecimalCode codes[3];
            for (int c = 0; c < 3; ++c) {
                const std::size_t pick = onlyCoded ? rng() % 3 : rng() % std::size(pool);
                const Cell cell = onlyCoded
                                      ? coded(static_cast<std::int32_t>(rng() % 100000) - 50000,
                                              static_cast<std::int32_t>(pick))
                                      : pool[pick];
                values[c] = cell.value;
                codes[c] = cell.code;
            }
            const std::string label = std::string("r").append(std::to_string(r));
            withCodes.AppendRow(label, values, stored, codes);
            doubles.AppendRow(label, values, stored);
        }
        EXPECT_EQ(Contents(withCodes), Contents(doubles)) << (onlyCoded ? "coded" : "mixed");
        if (onlyCoded) {
            // Four bytes a value instead of eight: the whole table takes well under its doubles.
            EXPECT_LT(withCodes.MemoryBytes() * 10, doubles.MemoryBytes() * 8);
        }
    }
}

TEST(RowTableTest, AppendingATableIsAppendingItsRowsOneByOne) {
    // Rows of every size, with the values that fold differently when folded in another order:
    // 0.0 and -0.0 (equal, the first one stays), NaN (never an extreme), and equal maxima.
    SCOPED_TRACE(SeedNote(7));
    std::mt19937 rng(7);
    const double pool[] = {0.0, -0.0, std::nan(""), 5.0, -5.0, 5.0, 1e300, -1e300, 2.5};
    struct Row {
        std::string label;
        std::vector<double> values;
        int stored;
    };
    std::vector<Row> rows(140000);
    for (Row& row : rows) {
        row.label = std::string(rng() % 12, static_cast<char>('a' + rng() % 26));
        row.stored = 1 + static_cast<int>(rng() % 4);
        // Column 3 holds only zeros of either sign and NaN, so its extremes are the first zero.
        for (int c = 1; c < row.stored; ++c)
            row.values.push_back(pool[rng() % (c == 3 ? 3 : std::size(pool))]);
    }
    const auto fill = [&](CRowTable& table, std::size_t from, std::size_t to) {
        table.Reset(4);
        for (std::size_t r = from; r < to; ++r)
            table.AppendRow(rows[r].label, rows[r].values.data(), rows[r].stored);
    };
    CRowTable whole;
    fill(whole, 0, rows.size());
    const double more[3] = {0.0, 0.0, 0.0};  // equal to the zeros: no extreme moves
    whole.AppendRow("after", more, 4);
    const std::string expected = Contents(whole);
    // Cuts at the start, at the end, in the first index block, and across block boundaries.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{65535},
                            std::size_t{65536}, std::size_t{70001}, rows.size() - 1, rows.size()}) {
        CRowTable first;
        CRowTable second;
        fill(first, 0, cut);
        fill(second, cut, rows.size());
        first.Append(std::move(second));
        EXPECT_EQ(second.Rows(), 0u);
        first.AppendRow("after", more, 4);  // the joined table goes on growing
        const std::string joined = Contents(first);
        // Only the first difference is shown: a diff of the whole text would take far too long.
        const auto diff =
            std::mismatch(joined.begin(), joined.end(), expected.begin(), expected.end());
        EXPECT_TRUE(joined == expected)
            << "cut at " << cut << ", first difference at \""
            << std::string(diff.first, joined.end()).substr(0, 80) << "\"";
    }
    CRowTable narrow;
    narrow.Reset(3);
    EXPECT_THROW(whole.Append(std::move(narrow)), CInvalidArgException);
    EXPECT_TRUE(Contents(whole) == expected);
}
