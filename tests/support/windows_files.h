// Windows-only test helpers: a scratch folder with a Japanese name, and files
// made, read, marked and held open through the wide Windows calls alone.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::windows_test {

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  ASSERT_TRUE(ok && written == bytes.size());
}

// The whole content, or "<missing>" when the file cannot be opened.
inline std::string readBytes(const std::filesystem::path& path) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  ::CloseHandle(file);
  return bytes;
}

inline void addAttributes(const std::filesystem::path& path, DWORD attributes) {
  const DWORD now = ::GetFileAttributesW(path.c_str());
  ASSERT_NE(now, INVALID_FILE_ATTRIBUTES);
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), now | attributes));
  ASSERT_EQ(::GetFileAttributesW(path.c_str()) & attributes, attributes)
      << "the file system keeps no such attribute";
}

inline std::vector<std::wstring> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().wstring());
  return names;
}

// Removes the folder given in its \\?\ form and everything in it, paths past
// the classic limit too; attributes such as read-only would stop the removal.
// A linked folder goes without what it links to.
inline void removeTree(const std::wstring& prefixed) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((prefixed + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = prefixed + L"\\" + name;
      ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      const DWORD attributes = found.dwFileAttributes;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::DeleteFileW(child.c_str());
      } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::RemoveDirectoryW(child.c_str());
      } else {
        removeTree(child);
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(prefixed.c_str());
}

// Another program's handle on a file, with the sharing it allows others.
class HeldOpen {
 public:
  HeldOpen(const std::filesystem::path& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen() {
    if (isOpen()) ::CloseHandle(handle_);
  }
  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A fresh folder per test under the temporary folder, with a Japanese name so
// that every path a test makes exercises the wide calls.
class JapaneseFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name;
    for (const char* part : {info->test_suite_name(), "_", info->name()}) {
      for (; *part; ++part)
        name.push_back(std::isalnum(static_cast<unsigned char>(*part)) ? wchar_t(*part) : L'_');
    }
    folder_ = std::filesystem::temp_directory_path() /
              (L"ルミタク試験_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name);
    clear();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { clear(); }

  const std::filesystem::path& folder() const { return folder_; }

  // Names in the folder, for spotting leftovers.
  std::vector<std::wstring> entries() const { return entriesOf(folder_); }

 private:
  void clear() { removeTree(LR"(\\?\)" + folder_.wstring()); }

  std::filesystem::path folder_;
};

}  // namespace rumitaku::windows_test
