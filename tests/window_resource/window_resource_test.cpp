// What Explorer shows of rumitaku.exe and rumitaku-cli.exe, read from the
// built programs: the icon at every size and the Japanese version information.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens the built programs as files and compares their embedded resources with what each row of
// kPrograms expects. Program is the test parameter; ProgramResource maps the file before each test
// and releases it afterwards. The icon test walks from the group resource to its pictures through
// that mapping, while the version test reads the file by path into a buffer of its own. Both work
// with pointers into memory they do not free piece by piece, so the mapping or buffer has to
// outlive them.
struct Program {
  const char* name;
  const char* file;
  const wchar_t* description;
  const wchar_t* fileName;
  friend void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }
};

const Program kPrograms[] = {
#ifdef RUMITAKU_PROGRAM
    {"Window", RUMITAKU_PROGRAM, L"ヨルマキ　条件イベントID整列ツール「ルミタク」",
     L"rumitaku.exe"},
#endif
    {"Console", RUMITAKU_CLI, L"ヨルマキ　条件イベントID整列ツール「ルミタク」コンソール版",
     L"rumitaku-cli.exe"},
};

std::wstring pathOf(const Program& program) {
  return std::filesystem::absolute(program.file).wstring();
}

// Widens char by char, which is right only for ASCII such as the digits and dots of a version.
std::wstring wide(const std::string& text) { return {text.begin(), text.end()}; }

class ProgramResource : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    // Mapped for its resources only: no code of the program runs.
    module_ = ::LoadLibraryExW(pathOf(GetParam()).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the ASSERT in SetUp failed, and module_ is then still null.
    if (module_ != nullptr) ::FreeLibrary(module_);
  }

  const BYTE* resourceBytes(const wchar_t* name, const wchar_t* type, DWORD* size) const {
    HRSRC found = ::FindResourceW(module_, name, type);
    if (found == nullptr) return nullptr;
    *size = ::SizeofResource(module_, found);
    return static_cast<const BYTE*>(::LockResource(::LoadResource(module_, found)));
  }

  HMODULE module_ = nullptr;
};

// One entry of the icon group resource, as the resource compiler lays it out.
#pragma pack(push, 2)
struct GroupIconEntry {
  BYTE width;  // 0 stands for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitsPerPixel;
  DWORD bytes;
  // The integer name of the RT_ICON resource that holds the picture. Packing to 2 makes an entry
  // 14 bytes; default alignment would pad it to 16 and the offsets below would miss every entry
  // after the first.
  WORD id;
};
#pragma pack(pop)

// The icon is drawn at every size Windows asks for, so none is scaled from another,
// and each picture, the 256-pixel PNG too, makes an icon of exactly its size.
TEST_P(ProgramResource, IconHoldsEverySizeAsItself) {
  DWORD groupSize = 0;
  const BYTE* group =
      resourceBytes(L"IDI_ICON1", MAKEINTRESOURCEW(14), &groupSize);  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr);
  WORD count = 0;
  std::memcpy(&count, group + 4, sizeof count);
  // The header is three WORDs with the count last, then come the entries: five pictures give 6 + 5
  // * 14 = 76 bytes.
  ASSERT_EQ(groupSize, 6 + count * sizeof(GroupIconEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    GroupIconEntry entry{};
    std::memcpy(&entry, group + 6 + i * sizeof entry, sizeof entry);
    const int size = entry.width == 0 ? 256 : entry.width;
    sizes.push_back(size);
    SCOPED_TRACE(size);
    DWORD bytes = 0;
    const BYTE* picture =
        resourceBytes(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3), &bytes);  // RT_ICON
    ASSERT_NE(picture, nullptr);
    HICON icon = ::CreateIconFromResourceEx(const_cast<BYTE*>(picture), bytes, TRUE, 0x00030000,
                                            size, size, 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new bitmaps that belong to the caller, so they are deleted below along
    // with the icon.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ::GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

// Explorer's Details tab reads the Japanese table that the translation list names.
TEST_P(ProgramResource, CarriesJapaneseVersionInformation) {
  const std::wstring path = pathOf(GetParam());
  // The size is 0 when the file has no version information, which leaves data empty.
  std::vector<char> data(::GetFileVersionInfoSizeW(path.c_str(), nullptr));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // One language and code page pair takes two WORDs, so the list holds a single translation.
  ASSERT_EQ(length, 4u);
  WORD translation[2] = {};
  std::memcpy(translation, value, sizeof translation);
  EXPECT_EQ(translation[0], 0x0411);  // Japanese
  EXPECT_EQ(translation[1], 1200);    // UTF-16

  auto text = [&](const std::wstring& name) -> std::wstring {
    // The table's name is the pair checked above in hexadecimal: 0411, then 04B0 for 1200.
    const std::wstring key = L"\\StringFileInfo\\041104B0\\" + name;
    // A missing string becomes a text that matches no expectation, so the comparison fails without
    // reading value.
    if (!::VerQueryValueW(data.data(), key.c_str(), &value, &length)) return L"<none>";
    return static_cast<const wchar_t*>(value);
  };
  EXPECT_EQ(text(L"ProductName"), L"ルミタク");
  EXPECT_EQ(text(L"FileDescription"), GetParam().description);
  EXPECT_EQ(text(L"LegalCopyright"), L"Copyright (c) 2026 ルミタクの開発者");
  EXPECT_EQ(text(L"OriginalFilename"), GetParam().fileName);
  EXPECT_EQ(text(L"FileVersion"), wide(RUMITAKU_VERSION));
  EXPECT_EQ(text(L"ProductVersion"), wide(RUMITAKU_VERSION));

  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", &value, &length));
  VS_FIXEDFILEINFO fixed{};
  std::memcpy(&fixed, value, sizeof fixed);
  // Each DWORD holds two 16-bit parts: 0x00010002 and 0x00030000 would give 1.2.3. The fourth part
  // is left out.
  const std::wstring numbers = std::to_wstring(HIWORD(fixed.dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed.dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed.dwFileVersionLS));
  EXPECT_EQ(numbers, wide(RUMITAKU_VERSION));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResource, ::testing::ValuesIn(kPrograms),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
