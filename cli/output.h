// SPDX-License-Identifier: GPL-2.0-or-later
// The tool's output of what files and servers hold: their text with each control character as
// a visible escape, so that no file name, value, title, finding or answer can drive the
// terminal or forge a line of its own.
#pragma once

#include <string>
#include <string_view>

// How `text` is printed: each control character as a visible escape (\t, \r, \n or \xHH; a C1
// control, U+0080 to U+009F in UTF-8 or a byte 0x80 to 0x9F outside a UTF-8 character, as its
// bytes), so that what a file or a server holds can't move the cursor, retitle the terminal,
// write the clipboard or start a control sequence on a terminal that takes 8-bit ones (0x9b);
// its line breaks kept where they are lines of the answer; and within quotes, a " or \ after a
// \. UTF-8 characters stay as they are.
enum class Shown { kField, kLines, kQuoted };
std::string Visible(std::string_view text, Shown as = Shown::kField);
