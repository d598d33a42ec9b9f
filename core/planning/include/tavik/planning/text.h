// Text read from files as the memo reads them, made UTF-8 for output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::planning {

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8: valid UTF-8 as it is; else read in the locale's
// character set when that is not UTF-8 or ASCII, else as GB18030 (the
// superset of Chinese Windows' code page); else UTF-8 with U+FFFD for each
// byte that is not. The result is always valid UTF-8.
std::string ToUtf8(std::string_view bytes);

// Bytes as a message may echo them: valid UTF-8 as it is, but each control
// character (NUL, a line break, ESC, DEL, C1) and each byte that is not
// UTF-8 written as \xHH, so that nothing cuts, breaks or colours the line.
std::string Printable(std::string_view bytes);

// A cell for a message: Printable(ToUtf8) of it in single quotes, cut to at most
// `most` characters with "…" after the cut.
std::string QuotedCell(std::string_view cell, std::size_t most = 40);

// The shortest text that reads back as the same double, as std::to_chars
// writes it: "0.1", "1e+16", "inf".
std::string ShortestText(double value);

// A number's text with its exponent written out as plain decimals when the
// number lies from kPlainDecimalLeast to below kPlainDecimalLimit in size:
// "1.25e+02" as "125", "5e-04" as "0.0005"; other texts as they are.
std::string PlainDecimal(const std::string& text);

// The shortest text that reads back as the same double, in plain decimals
// within those bounds and with an exponent outside.
std::string ShortestDouble(double value);

// A count with its noun, singular for one: "1 channel", "2.5 channels".
std::string Counted(const std::string& count, std::string_view noun);

// A power of ten as messages write it: 1e12 as "10^12".
std::string PowerOfTen(double value);

// A CSV cell, quoted where it holds a separator, a quote or a line break (a
// lone CR too: a reader may take it for the end of the record).
std::string CsvCell(std::string_view cell);

} // namespace tavik::planning
