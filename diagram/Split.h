// The field splitter behind CDiagram::SplitLine, usable on a borrowed line so the loader does not
// copy every line it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diagram/CellValues.h"
#include "platform/Array.h"
#include "platform/String.h"

// Removes every space, then splits at the delimiter characters (the default set tab, comma and
// semicolon when delimiters is empty). Runs of delimiters separate like one, and no field is
// empty. Leaves the fields followed by one empty string in fields and returns their count, one
// more than the number of fields.
int SplitFields(std::string_view line, std::string_view delimiters, CStringArray& fields);

// Working texts of SplitDataLine, kept by the caller so that splitting allocates nothing once
// they have grown to the longest field with spaces inside.
struct DataLineScratch {
    CString label;
    CString value;
};

// Splits a data line at the default delimiters straight into what a row keeps, at most `limit`
// fields: field 0 as the label (a view into the line or into scratch.label), fields 1 .. limit - 1
// converted with CellValue into values[0 ..], with their decimal forms in codes[0 ..] where they
// have one. Returns the number of fields kept, 0 for a blank line. Splits exactly as SplitFields
// does. `padding` bytes after the line are readable (what they hold does not matter): with 32 of
// them, plain decimals are scanned sixteen bytes at a time and get their decimal forms.
int SplitDataLine(std::string_view line, int limit, std::string_view& label, double* values,
                  DecimalCode* codes, DataLineScratch& scratch, std::size_t padding = 0);
