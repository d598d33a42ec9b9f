// UTF-16 text, as spreadsheets save "Unicode text", read as UTF-8.
#pragma once

#include <memory>
#include <streambuf>

namespace tavik::planning::detail {

// The bytes after a UTF-16 byte order mark as UTF-8, read from `from` as
// they are needed; a lone surrogate or a last odd byte reads as U+FFFD.
std::unique_ptr<std::streambuf> Utf16AsUtf8(std::streambuf& from, bool bigEndian);

} // namespace tavik::planning::detail
