#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// The characters of an excerpt that `Excerpt` keeps by default.
inline constexpr std::size_t ExcerptLength = 200;

/// What a peer sent (a body, a header, a reason, an address, a file's content), made fit for one line of the
/// log or the terminal: valid UTF-8 whatever the bytes were; line breaks, tabs and runs of white space as one
/// space; every other control or formatting character (escapes, NUL, direction overrides) and every byte that
/// is not UTF-8 as U+FFFD, a run of them as one; and at most `limit` characters, with "…" where it was cut.
/// Its length says nothing of the original's: a line that quotes a body names the body's length beside it.
std::string Excerpt(std::string_view text, std::size_t limit = ExcerptLength);

/// A line for the log or the terminal as it stands, whatever reached it: valid UTF-8, with each control or
/// formatting character but the line feeds and tabs of the program's own layout, and each byte that is not
/// UTF-8, as U+FFFD. It cuts nothing; what quotes a peer at length quotes an `Excerpt`.
std::string Printable(std::string_view text);

} // namespace Orvane::Engine
