#include "host/box/visible_station_win.h"

#include <windows.h>
#include <versionhelpers.h>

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

// ProcessIdToSessionId is bound by name, not imported: Microsoft documents it
// from Vista on, and one import that XP lacks would keep the program from
// loading there at all. Only Vista and later ask for it.
bool SessionOfThisProcess(unsigned long& session) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32");
    const FARPROC address = kernel32 == nullptr ? nullptr : GetProcAddress(kernel32, "ProcessIdToSessionId");
    if (address == nullptr) return false;
    const auto sessionOf = reinterpret_cast<ProcessIdToSessionIdFunction>(reinterpret_cast<void*>(address));
    DWORD found = 0;
    if (!sessionOf(GetCurrentProcessId(), &found)) return false;
    session = found;
    return true;
}

}  // namespace

bool UserSeesBox(const StationFacts& facts) {
    // From Vista on, session 0 is the services' own: its WinSta0 is flagged
    // visible all the same, but no user's screen shows it. On XP and Server
    // 2003 session 0 is the console user's session, where the box is seen.
    if (facts.sessionZeroIsolated && facts.sessionKnown && facts.session == 0) return false;
    return facts.stationVisible;
}

StationFacts ThisProcessStation() {
    StationFacts facts{};
    facts.sessionZeroIsolated = IsWindowsVistaOrGreater();
    if (facts.sessionZeroIsolated) facts.sessionKnown = SessionOfThisProcess(facts.session);
    facts.stationVisible = StationFlaggedVisible();
    return facts;
}

}  // namespace host
