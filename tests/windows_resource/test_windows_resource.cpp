// The icon, the version resource and the manifest the programs get on Windows.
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

TEST_F(VersionResource, NamesTheCopyrightAndTheLicence) {
    const std::wstring copyright = string_value(L"LegalCopyright");
    EXPECT_NE(copyright.find(L"\u00A9 2026"), std::wstring::npos) << std::string(copyright.begin(), copyright.end());
    EXPECT_NE(copyright.find(L"MIT"), std::wstring::npos);
}

// The manifest Windows reads at the start: sharp at 125 and 150 %, started
// without elevation, on Windows 10 and 11.
TEST(ManifestResource, IsDpiAwarePerMonitorAndAsksNoElevation) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest, error " << GetLastError();
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(bytes, SizeofResource(nullptr, found));
    EXPECT_NE(
        manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<"),
        std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // The process runs with it.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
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
