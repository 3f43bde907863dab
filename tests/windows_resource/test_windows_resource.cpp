// The icon and the version resource the window program gets on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring own_file() {
    std::wstring name(32768, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return name;
}

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(own_file().c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(own_file().c_str(), 0, size, data.data()));
    }

    std::wstring string_value(const wchar_t* name) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
        if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) {
            return L"(none)";
        }
        return std::wstring(static_cast<const wchar_t*>(value), length - 1);
    }

    std::vector<char> data;
};

TEST_F(VersionResource, CarriesTheProjectVersion) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const std::string version =
        std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS));
    EXPECT_EQ(version, TARILON_PROJECT_VERSION);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    const std::wstring text(TARILON_PROJECT_VERSION, TARILON_PROJECT_VERSION + sizeof TARILON_PROJECT_VERSION - 1);
    EXPECT_EQ(string_value(L"FileVersion"), text);
    EXPECT_EQ(string_value(L"ProductVersion"), text);
}

TEST_F(VersionResource, NamesTheProgramInRussian) {
    EXPECT_EQ(string_value(L"ProductName"), L"Тарилон");
    EXPECT_EQ(string_value(L"OriginalFilename"), L"tarilon.exe");
    EXPECT_EQ(string_value(L"FileDescription").rfind(L"Тарилон: ", 0), 0u);
}

TEST(IconResource, HoldsTheSizesOfTheIconFile) {
    for (const int size : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size << ": error " << GetLastError();
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }
}

}  // namespace
