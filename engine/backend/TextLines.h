#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tw {

// Breaks a UTF-8 text into lines no wider than `maxWidth`, as a text box shows it. Lines break
// at '\n', after a space, or between any two characters of text without spaces (Chinese),
// but never so that a line starts with closing punctuation ("，。！？…" and the like): the
// character before it moves down with it. `measure` gives the width of a run of text. A
// single character wider than the box stands on a line of its own.
std::vector<std::string> breakTextLines(const std::string& utf8, float maxWidth,
                                        const std::function<float(const std::string&)>& measure);

}  // namespace tw
