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

// A cell for a message: ToUtf8 of it in single quotes, cut to at most
// `most` characters with "…" after the cut.
std::string QuotedCell(std::string_view cell, std::size_t most = 40);

} // namespace tavik::planning
