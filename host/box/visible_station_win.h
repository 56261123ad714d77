#pragma once

namespace host {

// What tells whether a user can see a box this process shows.
struct StationFacts {
    // Windows Vista, Server 2008 or later: session 0 holds the services
    // alone, and no user logs on to it.
    bool sessionZeroIsolated;
    // The process's session, where the system told it.
    bool sessionKnown;
    unsigned long session;
    // The window station is flagged visible (WSF_VISIBLE), or its flags
    // could not be read.
    bool stationVisible;
    // Asked on XP and Server 2003 in session 0 alone: the session attached
    // to the physical console, and whether a user is logged on to session 0
    // and connected to it, where the system told them.
    bool consoleKnown;
    unsigned long consoleSession;
    bool sessionZeroStateKnown;
    bool sessionZeroUserConnected;
};

// Whether a box shown with these facts reaches a user.
bool UserSeesBox(const StationFacts& facts);

// The facts of this process, asked of the system.
StationFacts ThisProcessStation();

}  // namespace host
