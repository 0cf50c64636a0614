// The scenario's bytes as the run reads them: checked as code page 932 and
// their lines joined in place by the byte 0x01, the line mark's code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "renumber/scenario_file.h"

namespace rumitaku::bytes {

inline constexpr char kLineMarkByte = '\x01';

struct JoinedLines {
  std::size_t size = 0;   // the text is bytes[0, size)
  std::size_t marks = 0;  // line marks in it; none where the lines keep their own ends
  LineEnds ends = LineEnds::CrLf;
};

// The same checks and the same failures as decoding the scenario: a byte 0x01
// anywhere first, then the first byte that starts no code page 932 character,
// each with the number of its line. Then each line end (lineEndsOf) becomes
// one 0x01 and a final line end goes. The string keeps its size, so the room
// behind the joined text stays for the output.
JoinedLines joinScenarioLines(std::string& bytes);

// The line end that ends each line of the new file.
inline std::string_view lineEndOf(LineEnds ends) { return ends == LineEnds::Lf ? "\n" : "\r\n"; }

// How many times byte stands in [from, to).
std::size_t countByte(const char* from, const char* to, char byte);

// Copies [from, to) to out with each line mark written as lineEnd, and
// returns the end of what it wrote. out may lie in the same memory before
// from, as long as the line ends written never pass what is still to read.
char* expandLineMarks(const char* from, const char* to, std::string_view lineEnd, char* out);

}  // namespace rumitaku::bytes
