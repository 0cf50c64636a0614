#include "cli/console.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "cli/console_system.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"

namespace rumitaku::cli {
namespace {

// Why a read or write of a console stream failed, in the user's words.
std::u16string describe(unsigned long error, Subject subject) {
  const Cause cause = system::meansClosed(error) ? Cause::Closed : platform::causeOf(error);
  return reasonFor(cause, platform::systemCode(error), subject);
}

bool closedAtStart[2] = {false, false};
std::u16string firstStdoutFailure;

bool noteOutcome(ConsoleStream stream, unsigned long error) {
  if (error != 0 && stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = describe(error, Subject::StandardOutput);
  }
  return error == 0;
}

bool closed(ConsoleStream stream) {
  if (!closedAtStart[static_cast<std::size_t>(stream)]) return false;
  if (stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = kStdoutClosed;
  }
  return true;
}

}  // namespace

bool writeLine(ConsoleStream stream, std::u16string_view text) {
  return !closed(stream) && noteOutcome(stream, system::writeText(stream, text));
}

bool writeBytes(ConsoleStream stream, std::string_view bytes) {
  return !closed(stream) && noteOutcome(stream, system::writeRaw(stream, bytes));
}

namespace {

bool inputClosedAtStart = false;

// Reads into bytes until it is full or the input ends; false on an error.
bool fillFromInput(std::string& bytes, std::size_t room, unsigned long& error) {
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  char chunk[kChunk];
  while (bytes.size() < room) {
    const system::InputRead read = system::readInput(chunk, std::min(kChunk, room - bytes.size()));
    if (read.error != 0) {
      error = read.error;
      return false;
    }
    if (read.got == 0) return true;
    bytes.append(chunk, read.got);
  }
  return true;
}

// The input in blocks of a size that never grows, then joined block by block,
// each let go once copied: the joined bytes and the blocks left are never
// more than the input and one block.
std::string joinBlocks(std::vector<std::string>& blocks) {
  std::size_t total = 0;
  for (const std::string& block : blocks) total += block.size();
  std::string bytes;
  bytes.reserve(total + 1);
  for (std::string& block : blocks) {
    bytes.append(block);
    std::string().swap(block);
  }
  return bytes;
}

std::optional<std::string> readAllInput(std::u16string& whyNot) {
  unsigned long error = 0;
  if (const std::optional<std::size_t> left = system::inputLeft()) {
    // A file: its size is known, and one byte of room beyond it shows its end.
    std::string bytes;
    bytes.reserve(*left + 1);
    if (fillFromInput(bytes, SIZE_MAX, error)) return bytes;
    whyNot = describe(error, Subject::StandardInput);
    return std::nullopt;
  }
  constexpr std::size_t kBlock = std::size_t{8} << 20;
  std::vector<std::string> blocks;
  while (true) {
    std::string& block = blocks.emplace_back();
    block.reserve(kBlock);
    if (!fillFromInput(block, kBlock, error)) {
      whyNot = describe(error, Subject::StandardInput);
      return std::nullopt;
    }
    if (block.size() < kBlock) break;
  }
  if (blocks.size() == 1) {
    // Its room beyond the input would be filled by a stage that grows the text in place.
    blocks.front().shrink_to_fit();
    return std::move(blocks.front());
  }
  return joinBlocks(blocks);
}

}  // namespace

std::optional<std::string> readStandardInput(std::u16string& whyNot) {
  if (inputClosedAtStart || system::inputMissing()) {
    whyNot = kStdinClosed;
    return std::nullopt;
  }
  try {
    return readAllInput(whyNot);
  } catch (const std::bad_alloc&) {
    whyNot = kOutOfMemory;
    return std::nullopt;
  }
}

void markInputClosedAtStart() { inputClosedAtStart = true; }

std::u16string stdoutFailure() { return firstStdoutFailure; }

void markClosedAtStart(ConsoleStream stream) {
  closedAtStart[static_cast<std::size_t>(stream)] = true;
}

}  // namespace rumitaku::cli
