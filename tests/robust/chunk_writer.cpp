// A program that saves a file again and again the slow way: it empties the
// file, then writes it in chunks with pauses, closes it and rests. For the
// tests that read a file while another program writes it (on Windows it must
// be a program of its own: share modes hold between processes).
//   chunk_writer TARGET FIRST SECOND   writes FIRST's bytes, then SECOND's, ... until ended
#ifdef _WIN32
#include <windows.h>
// windows.h first
#include <shellapi.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// The arguments as paths: wide on Windows, so that Japanese names reach the file calls.
std::vector<std::filesystem::path> arguments([[maybe_unused]] int argc,
                                             [[maybe_unused]] char** argv) {
  std::vector<std::filesystem::path> paths;
#ifdef _WIN32
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) paths.emplace_back(wide[i]);
  ::LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) paths.emplace_back(argv[i]);
#endif
  return paths;
}

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> paths = arguments(argc, argv);
  if (paths.size() != 3) return 64;
  const std::string versions[2] = {contentOf(paths[1]), contentOf(paths[2])};
  constexpr std::size_t kChunks = 8;
  for (unsigned round = 0;; ++round) {
    const std::string& bytes = versions[round % 2];
    std::ofstream out(paths[0], std::ios::binary | std::ios::trunc);
    if (!out) {  // a reader that shares no writing holds it
      pause(1);
      continue;
    }
    const std::size_t chunk = bytes.size() / kChunks + 1;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      out.write(bytes.data() + at,
                static_cast<std::streamsize>(std::min(chunk, bytes.size() - at)));
      out.flush();
      pause(1);
    }
    out.close();
    pause(20);
  }
}
