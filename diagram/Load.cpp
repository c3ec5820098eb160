#include <cstring>
#include <new>
#include <string_view>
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

    try {
        // Lines are read in place in the file's buffer; the file keeps the last one readable.
        std::string_view line;
        bool splitLast = false;  // whether m_aHeader still has to be given the last line's fields
        std::vector<double> values;  // the values of the data line being stored
        DataLineScratch scratch;
        while (file.ReadLine(line)) {
            if (m_nColumns != 0) {
                // A data line, split straight into the table. Surplus fields are dropped; the
                // cells after the last field of a short line are empty.
                std::string_view label;
                const int stored = SplitDataLine(line, m_nColumns, label, values.data(), scratch);
                splitLast = true;
                if (stored == 0)
                    continue;  // blank line
                m_aRows.AppendRow(label, values.data(), stored);
                continue;
            }
            splitLast = false;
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
            values.resize(static_cast<std::size_t>(m_nColumns - 1));
        }
        // m_aHeader ends up holding the fields of the last line read, as if every line had been
        // split into it.
        if (splitLast)
            SplitFields(file.LastLine(), std::string_view(), m_aHeader);
    } catch (const std::bad_alloc&) {
        // Out of memory part-way: give back what the file took, then let the caller report it.
        file.Close();
        resetData();
        throw;
    }
    const bool failed = file.Failed();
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
