// What Explorer shows of rumitaku.exe: the icon and the version information.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<char> versionInformation() {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::vector<char> data(::GetFileVersionInfoSizeW(self, nullptr));
  if (data.empty() ||
      !::GetFileVersionInfoW(self, 0, static_cast<DWORD>(data.size()), data.data())) {
    return {};
  }
  return data;
}

std::wstring japaneseString(const std::vector<char>& data, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = L"\\StringFileInfo\\041104B0\\" + name;
  if (!::VerQueryValueW(data.data(), key.c_str(), &value, &length)) return L"<none>";
  return static_cast<const wchar_t*>(value);
}

TEST(WindowResource, CarriesTheIcon) {
  EXPECT_NE(::LoadIconW(::GetModuleHandleW(nullptr), L"IDI_ICON1"), nullptr);
}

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
  WORD id;
};
#pragma pack(pop)

const BYTE* resourceBytes(const wchar_t* name, const wchar_t* type, DWORD* size) {
  HRSRC found = ::FindResourceW(nullptr, name, type);
  if (found == nullptr) return nullptr;
  *size = ::SizeofResource(nullptr, found);
  return static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
}

// The icon is drawn at every size Windows asks for, so none is scaled from another,
// and each picture, the 256-pixel PNG too, makes an icon of exactly its size.
TEST(WindowResource, IconHoldsEverySizeAsItself) {
  DWORD groupSize = 0;
  const BYTE* group =
      resourceBytes(L"IDI_ICON1", MAKEINTRESOURCEW(14), &groupSize);  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr);
  WORD count = 0;
  std::memcpy(&count, group + 4, sizeof count);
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

TEST(WindowResource, CarriesJapaneseVersionInformation) {
  const std::vector<char> data = versionInformation();
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(japaneseString(data, L"ProductName"), L"ルミタク");
  EXPECT_EQ(japaneseString(data, L"FileDescription"),
            L"ヨルマキ　条件イベントID整列ツール「ルミタク」");
  const std::string version = RUMITAKU_VERSION;
  EXPECT_EQ(japaneseString(data, L"FileVersion"), std::wstring(version.begin(), version.end()));
}

}  // namespace
