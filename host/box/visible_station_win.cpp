#include "host/box/visible_station_win.h"

#include <windows.h>
#include <versionhelpers.h>
#include <wtsapi32.h>

namespace host {
namespace {

using ProcessIdToSessionIdFunction = BOOL(WINAPI*)(DWORD, DWORD*);

// A service, or a task set to run whether or not a user is logged on, runs on
// a station that nobody sees, where a box would wait for ever for a click
// that never comes. A station whose flags cannot be read gets the box, as it
// always did.
bool StationFlaggedVisible() {
    const HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    DWORD needed = 0;
    if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed))
        return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// Bound by name, not imported: Microsoft documents ProcessIdToSessionId and
// WTSGetActiveConsoleSessionId from Vista on, though XP's kernel32 has them,
// and one import that a system lacks would keep the program from loading
// there at all.
FARPROC Kernel32Function(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32");
    return kernel32 == nullptr ? nullptr : GetProcAddress(kernel32, name);
}

template <typename Function>
Function AsFunction(FARPROC address) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

bool SessionOfThisProcess(unsigned long& session) {
    const FARPROC address = Kernel32Function("ProcessIdToSessionId");
    DWORD found = 0;
    if (address == nullptr || !AsFunction<ProcessIdToSessionIdFunction>(address)(GetCurrentProcessId(), &found))
        return false;
    session = found;
    return true;
}

// 0xFFFFFFFF while the console passes from one session to another.
bool ConsoleSession(unsigned long& session) {
    using ConsoleSessionFunction = DWORD(WINAPI*)();
    const FARPROC address = Kernel32Function("WTSGetActiveConsoleSessionId");
    if (address == nullptr) return false;
    session = AsFunction<ConsoleSessionFunction>(address)();
    return true;
}

// WTSActive: a user is logged on to session 0 and connected to it, not the
// logon screen (WTSConnected) nor a user switched away (WTSDisconnected).
// wtsapi32 is loaded only here, where a box is about to be shown.
bool SessionZeroUserConnected(bool& connected) {
    using QueryFunction = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
    using FreeFunction = void(WINAPI*)(PVOID);
    const HMODULE wtsapi32 = LoadLibraryW(L"wtsapi32.dll");
    if (wtsapi32 == nullptr) return false;
    const FARPROC query = GetProcAddress(wtsapi32, "WTSQuerySessionInformationW");
    const FARPROC release = GetProcAddress(wtsapi32, "WTSFreeMemory");
    LPWSTR state = nullptr;
    DWORD size = 0;
    if (query == nullptr || release == nullptr ||
        !AsFunction<QueryFunction>(query)(WTS_CURRENT_SERVER_HANDLE, 0, WTSConnectState, &state, &size))
        return false;
    const bool known = state != nullptr && size >= sizeof(WTS_CONNECTSTATE_CLASS);
    if (known) connected = *reinterpret_cast<const WTS_CONNECTSTATE_CLASS*>(state) == WTSActive;
    AsFunction<FreeFunction>(release)(state);
    return known;
}

}  // namespace

bool UserSeesBox(const StationFacts& facts) {
    if (!facts.stationVisible) return false;
    if (!facts.sessionKnown || facts.session != 0) return true;
    // From Vista on, session 0 is the services' own: its WinSta0 is flagged
    // visible all the same, but no user's screen shows it.
    if (facts.sessionZeroIsolated) return false;
    // On XP and Server 2003 session 0 is the console user's, seen only while
    // it is on the console with a user logged on: not while another user has
    // the console (fast user switching), nor on a server used over Remote
    // Desktop alone, nor with the logon screen up.
    if (facts.consoleKnown && facts.consoleSession != 0) return false;
    return !facts.sessionZeroStateKnown || facts.sessionZeroUserConnected;
}

StationFacts ThisProcessStation() {
    StationFacts facts{};
    facts.sessionZeroIsolated = IsWindowsVistaOrGreater();
    facts.sessionKnown = SessionOfThisProcess(facts.session);
    if (!facts.sessionZeroIsolated && facts.sessionKnown && facts.session == 0) {
        facts.consoleKnown = ConsoleSession(facts.consoleSession);
        facts.sessionZeroStateKnown = SessionZeroUserConnected(facts.sessionZeroUserConnected);
    }
    facts.stationVisible = StationFlaggedVisible();
    return facts;
}

}  // namespace host
