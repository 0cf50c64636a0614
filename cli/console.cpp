#include "cli/console.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "cli/console_record.h"
#include "cli/console_system.h"
#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"
#include "renumber/problem.h"

namespace rumitaku::cli {
namespace {

FileProblem streamProblem(Action action, Subject subject, Cause cause, SystemCode code = {}) {
  return {.action = action,
          .subject = subject,
          .path = kStandardStreamsName,
          .cause = cause,
          .code = code};
}

// Why a read or write of a console stream failed.
FileProblem streamFailed(Action action, Subject subject, unsigned long error) {
  const Cause cause = system::meansClosed(error) ? Cause::Closed : platform::causeOf(error);
  return streamProblem(action, subject, cause, platform::systemCode(error));
}

bool closedAtStart[2] = {false, false};
std::optional<FileProblem> firstStdoutFailure;

bool noteOutcome(ConsoleStream stream, unsigned long error) {
  if (error != 0 && stream == ConsoleStream::Out && !firstStdoutFailure) {
    firstStdoutFailure = streamFailed(Action::Write, Subject::StandardOutput, error);
  }
  return error == 0;
}

bool closed(ConsoleStream stream) {
  if (!closedAtStart[static_cast<std::size_t>(stream)]) return false;
  if (stream == ConsoleStream::Out && !firstStdoutFailure) {
    firstStdoutFailure = streamProblem(Action::Write, Subject::StandardOutput, Cause::Closed);
  }
  return true;
}

}  // namespace

bool writeLine(ConsoleStream stream, std::u16string_view text) {
  if (ConsoleRecord* record = recordOfThisThread()) {
    record->writes.push_back({stream, true, std::u16string(text), {}});
    return true;
  }
  return !closed(stream) && noteOutcome(stream, system::writeText(stream, text));
}

bool writeBytes(ConsoleStream stream, std::string_view bytes) {
  if (ConsoleRecord* record = recordOfThisThread()) {
    record->writes.push_back({stream, false, {}, std::string(bytes)});
    return true;
  }
  return !closed(stream) && noteOutcome(stream, system::writeRaw(stream, bytes));
}

namespace {

bool inputClosedAtStart = false;

// Reads into bytes until it holds room bytes or the input ends; false on an error.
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
// each let go once copied: the bytes in memory are never more than the input
// and one block, though the joined buffer's room is taken before the blocks go.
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

StandardInput readError(unsigned long error) {
  return streamFailed(Action::Read, Subject::StandardInput, error);
}

// Reads at most largest + 1 bytes: one byte beyond the largest scenario tells
// that the input is too large, before the rest of it is held.
StandardInput readAllInput(std::size_t largest) {
  unsigned long error = 0;
  if (const std::optional<std::size_t> left = system::inputLeft()) {
    // A file: its size is known, and one byte of room beyond it shows its end.
    if (*left > largest) return ScenarioTooLarge{};
    std::string bytes;
    bytes.reserve(*left + 1);
    if (!fillFromInput(bytes, largest + 1, error)) return readError(error);
    if (bytes.size() > largest) return ScenarioTooLarge{};
    return bytes;
  }
  constexpr std::size_t kBlock = std::size_t{8} << 20;
  std::vector<std::string> blocks;
  std::size_t total = 0;
  while (true) {
    std::string& block = blocks.emplace_back();
    block.reserve(std::min(kBlock, largest + 1 - total));
    if (!fillFromInput(block, block.capacity(), error)) return readError(error);
    total += block.size();
    if (total > largest) return ScenarioTooLarge{};
    if (block.size() < block.capacity()) break;
  }
  if (blocks.size() == 1) {
    // Its room beyond the input would be filled by a stage that grows the text in place.
    blocks.front().shrink_to_fit();
    return std::move(blocks.front());
  }
  return joinBlocks(blocks);
}

// The largest input taken: that of a scenario named by its path, or less
// where a test asks for less (RUMITAKU_TEST_LARGEST_INPUT, in bytes, so that
// a test sees the limit without feeding gigabytes); it never raises it.
std::size_t largestInput() {
  const char* const asked = std::getenv("RUMITAKU_TEST_LARGEST_INPUT");
  if (asked == nullptr || *asked == '\0') return kLargestScenario;
  std::size_t largest = 0;
  for (const char* digit = asked; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return kLargestScenario;
    largest = largest * 10 + static_cast<std::size_t>(*digit - '0');
    if (largest >= kLargestScenario) return kLargestScenario;
  }
  return largest;
}

}  // namespace

StandardInput readStandardInput() {
  if (inputClosedAtStart || system::inputMissing()) {
    return streamProblem(Action::Read, Subject::StandardInput, Cause::Closed);
  }
  try {
    return readAllInput(largestInput());
  } catch (const std::bad_alloc&) {
    return streamProblem(Action::Read, Subject::StandardInput, Cause::OutOfMemory);
  }
}

void markInputClosedAtStart() { inputClosedAtStart = true; }

std::optional<FileProblem> stdoutFailure() { return firstStdoutFailure; }

void markClosedAtStart(ConsoleStream stream) {
  closedAtStart[static_cast<std::size_t>(stream)] = true;
}

}  // namespace rumitaku::cli
