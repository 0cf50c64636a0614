// Work on parts of one large thing, side by side on threads kept for it.
#pragma once

#include <cstddef>
#include <functional>

namespace rumitaku {

// How many parts pay for their threads with a text of size bytes (measured
// with the stages benchmark: from 2 MiB on, four or eight parts take half the
// time of one or less); 1 below that or on one processor.
std::size_t partsFor(std::size_t size);

// Calls work(k) for each part k, on this thread and on threads kept for the
// parts (in turn on this thread where another call has those), and returns
// when all are done.
void forEachPart(std::size_t partCount, const std::function<void(std::size_t)>& work);

}  // namespace rumitaku
