// A large text cut into parts that threads work on side by side. A part
// begins after an LF, which is never the second byte of a pair: a character
// starts there wherever the bytes before are sound.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

// How many parts pay for their threads with a text of size bytes (measured
// with the stages benchmark: from 2 MiB on, four or eight parts take half the
// time of one or less); 1 below that or on one processor.
std::size_t partsFor(std::size_t size);

// The starts of about parts parts, each after an LF, and the text's size
// last: part k is [cuts[k], cuts[k + 1]).
std::vector<std::size_t> cutAfterLf(std::string_view text, std::size_t parts);

// Calls work(k) for each part k, on this thread and on threads kept for the
// parts (threads of their own where another call has those), and returns
// when all are done.
void forEachPart(std::size_t partCount, const std::function<void(std::size_t)>& work);

}  // namespace rumitaku::bytes
