// Line splitting shared by the defaults loader and the config reader.
#pragma once

#include <istream>
#include <string>

// Reads the next line of `in` into `line`, without its line end. LF and CR LF both end a line,
// a last line without a line end is read like any other, and a line of any length is read
// whole. Returns false when no line is left.
bool ReadTextLine(std::istream& in, std::string& line);
