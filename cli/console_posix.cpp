#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/utf8.h"

namespace rumitaku::cli {

void writeLine(ConsoleStream stream, std::u16string_view text) {
  std::FILE* file = stream == ConsoleStream::Out ? stdout : stderr;
  const std::string bytes = toUtf8(text) + "\n";
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
}

}  // namespace rumitaku::cli
