#include "text_lines.h"

bool ReadTextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

std::string_view NextWord(std::string_view text, std::size_t& i) {
    i = SkipBlanks(text, i);
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) {
        ++i;
    }
    return text.substr(start, i - start);
}
