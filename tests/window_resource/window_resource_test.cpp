// What Explorer shows of rumitaku.exe: the icon and the version information.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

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
