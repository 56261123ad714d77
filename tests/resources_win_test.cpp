// What Windows reads of physmem.exe's resources, read with the system's own
// calls: the version information Explorer shows, the icon in each size, and
// the manifest as the loader turns it into the program's activation context.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The build sets PHYSMEM_EXE to the executable under test.
std::wstring ExePath() {
    const char* path = std::getenv("PHYSMEM_EXE");
    if (path == nullptr) return {};
    // Each byte widens to one wchar_t with no code page conversion, so the path must be plain
    // ASCII. An unset variable gives an empty string instead, which a test can check before it
    // asks the system anything.
    return {path, path + std::strlen(path)};
}

std::wstring VersionString(const std::vector<char>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// Widens byte by byte, as ExePath does, so it suits only ASCII text such as the build's version
// macros.
std::wstring Widened(const char* text) { return {text, text + std::strlen(text)}; }

TEST(Resources, VersionInformationNamesTheProgramAndItsVersion) {
    const std::wstring exe = ExePath();
    ASSERT_FALSE(exe.empty()) << "PHYSMEM_EXE is not set";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version information, error " << GetLastError();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    // The root block is a fixed structure inside `info`, not a copy: the pointer holds only as
    // long as the vector does.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Two 16-bit parts share each DWORD, the major one in the high half: version 1.2.3 gives
    // 0x00010002 here and 0x00030000 in the low DWORD, whose fourth part stays 0.
    EXPECT_EQ(fixed->dwFileVersionMS, (DWORD{PHYSMEM_VERSION_MAJOR} << 16) | PHYSMEM_VERSION_MINOR);
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD{PHYSMEM_VERSION_PATCH} << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, DWORD{VFT_APP});

    const std::wstring version = Widened(PHYSMEM_VERSION);
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"physmem"},
        {L"OriginalFilename", L"physmem.exe"},
        // Task Manager's name for the process: a name of at most 40 characters.
        {L"FileDescription", L"physmem"},
        {L"CompanyName", L"The physmem developers"},
    };
    for (const auto& s : strings)
        EXPECT_EQ(VersionString(info, s.name), s.value) << std::string(s.name, s.name + wcslen(s.name));
    // The company is the copyright holder.
    EXPECT_EQ(VersionString(info, L"LegalCopyright"), L"Copyright (c) 2026 The physmem developers");
    // The home page and the bug address the build was given, and no made-up
    // one when it was given none.
    const std::wstring homepage = Widened(PHYSMEM_HOMEPAGE_URL);
    const std::wstring bugs = Widened(PHYSMEM_BUG_ADDRESS);
    std::wstring comments = L"<none>";
    if (!homepage.empty() || !bugs.empty()) {
        comments = L"physmem: ";
        if (!homepage.empty()) comments += L"home page " + homepage + (bugs.empty() ? L"" : L"; ");
        if (!bugs.empty()) comments += L"bugs to " + bugs;
    }
    EXPECT_EQ(VersionString(info, L"Comments"), comments);
}

TEST(Resources, TheIconComesInEverySizeExplorerAsksFor) {
    // Mapped as data, the executable runs no code and its imports are not resolved; only its
    // resources are read.
    const HMODULE exe = LoadLibraryExW(ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << "error " << GetLastError();
    const HRSRC group = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "no icon group 1";
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(exe, group)));
    for (const int size : {16, 24, 32, 48, 256}) {
        // The group is only a directory: this picks the id of the entry that fits the size best,
        // and the image itself is a separate resource under that id.
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        const HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
        ASSERT_NE(found, nullptr) << size;
        const HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(exe, found))),
                                                    SizeofResource(exe, found), TRUE, 0x00030000, size, size,
                                                    LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size << ": the system cannot decode it";
        ICONINFO parts{};
        ASSERT_TRUE(GetIconInfo(icon, &parts));
        BITMAP bitmap{};
        GetObjectW(parts.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size) << "no icon drawn for " << size << " pixels";
        // GetIconInfo hands out new bitmaps that belong to the caller, so both are deleted in
        // addition to the icon.
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

// Builds an activation context from the executable's embedded manifest for each test. The context
// is never activated: the queries name it by its handle, so the test process keeps its own.
class Manifest : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring exe = ExePath();
        ACTCTXW request{};
        request.cbSize = sizeof request;
        // Without this flag the system ignores lpResourceName. The request only points at the
        // path, so `exe` has to outlive the call below.
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = exe.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context_ = CreateActCtxW(&request);
        ASSERT_NE(context_, INVALID_HANDLE_VALUE) << "the loader rejects the manifest, error " << GetLastError();
    }
    void TearDown() override {
        // TearDown runs even after a fatal failure in SetUp, when there is no context to release.
        if (context_ != INVALID_HANDLE_VALUE) ReleaseActCtx(context_);
    }
    // Asks twice: the first call has no buffer and is expected to fail, leaving the size in
    // `needed`; the second fills a buffer of that size. `index` points to an assembly's number for
    // per-assembly classes and is null for the others. Structures in the result may point into the
    // same buffer, so the caller keeps it while reading them.
    std::vector<char> Query(ULONG infoClass, const void* index = nullptr) const {
        SIZE_T needed = 0;
        QueryActCtxW(0, context_, const_cast<void*>(index), infoClass, nullptr, 0, &needed);
        std::vector<char> buffer(needed);
        EXPECT_TRUE(QueryActCtxW(0, context_, const_cast<void*>(index), infoClass, buffer.data(), needed, &needed));
        return buffer;
    }
    std::wstring Setting(const wchar_t* ns, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context_, ns, name, value, 64, &written)) return L"<none>";
        return value;
    }

    // CreateActCtxW reports failure with this value, not with null.
    HANDLE context_ = INVALID_HANDLE_VALUE;
};

TEST_F(Manifest, RunsAsTheInvokerWithoutVirtualization) {
    const std::vector<char> buffer = Query(RunlevelInformationInActivationContext);
    ASSERT_GE(buffer.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
    const auto* level = reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(buffer.data());
    // A manifest that requests no level would report an unspecified one and fail here. Requesting
    // any level is also what turns off file and registry virtualization for a 32-bit program.
    EXPECT_EQ(level->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level->UiAccess, 0u);
}

TEST_F(Manifest, NamesEveryWindowsFromVistaTo11) {
    const std::vector<char> buffer = Query(CompatibilityInformationInActivationContext);
    const struct {
        const char* system;
        GUID id;
    } systems[] = {
        {"Vista", {0xe2011457, 0x1546, 0x43c5, {0xa5, 0xfe, 0x00, 0x8d, 0xee, 0xe3, 0xd3, 0xf0}}},
        {"7", {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
        {"8", {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
        {"8.1", {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
        {"10 and 11", {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
    };
    // The element layout differs between SDKs; the identifiers are what counts.
    for (const auto& s : systems) {
        // Compares the identifier's 16 raw bytes at every offset of the buffer, so no element size
        // or padding has to be known.
        const char* id = reinterpret_cast<const char*>(&s.id);
        EXPECT_NE(std::search(buffer.begin(), buffer.end(), id, id + sizeof(GUID)), buffer.end()) << s.system;
    }
}

TEST_F(Manifest, NamesTheProgramAndAsksForThemedControlsPerMonitorDpiAndLongPaths) {
    const std::vector<char> details = Query(ActivationContextDetailedInformation);
    const auto* context = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(details.data());
    std::vector<std::wstring> identities;
    // Assemblies are numbered from 1, with the program's own first, so the last index equals the
    // count.
    for (DWORD index = 1; index <= context->ulAssemblyCount; ++index) {
        const std::vector<char> buffer = Query(AssemblyDetailedInformationInActivationContext, &index);
        // The identity is a pointer into `buffer`, which goes away with this iteration; the vector
        // keeps a copy of the text.
        identities.emplace_back(
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data())
                ->lpAssemblyEncodedAssemblyIdentity);
    }
    ASSERT_EQ(identities.size(), 2u) << "the program and the common controls";
    // An assembly version has four parts, so 1.2.3 is expected as 1.2.3.0.
    EXPECT_EQ(identities[0], L"physmem,processorArchitecture=\"x86\",type=\"win32\",version=\"" +
                                 Widened(PHYSMEM_VERSION) + L".0\"");
    // The system binds the request for 6.0.0.0 to the 6.0 it has installed.
    const std::wstring controls = L"Microsoft.Windows.Common-Controls,processorArchitecture=\"x86\","
                                  L"publicKeyToken=\"6595b64144ccf1df\",type=\"win32\",version=\"6.0.";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: whatever build follows "6.0." is accepted.
    EXPECT_EQ(identities[1].rfind(controls, 0), 0u) << std::string(identities[1].begin(), identities[1].end());
    // The older setting, for systems that do not know dpiAwareness; where both are understood,
    // dpiAwareness wins.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true");
    // Windows 10 takes the first value it knows: 1607 knows only PerMonitor.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"longPathAware"), L"true");
}

}  // namespace
