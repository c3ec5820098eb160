// CellValue converts a cell's text exactly as the C library's atof does in the default locale
// (leading white space skipped, the longest numeric prefix taken, 0 when there is none), with a
// fast exact path for plain decimal numbers.
#pragma once

double CellValue(const char* text);

// Converts the plain decimal number at the start of [p, end) (an optional sign, digits, and an
// optional point with more digits) when that can be done exactly: at most 15 significant digits,
// 22 decimals and 19 digits in all. On success stores the value, which is then exactly what atof
// gives for the same text, moves p to the first byte after the number and returns true; otherwise
// returns false and leaves p alone. Reads nothing at or after end.
bool PlainDecimal(const char*& p, const char* end, double& value);
