// Whether a box reaches a user: the decision over every Windows generation,
// session, console and station flag (Wine puts every process in session 1,
// with its own session on the console and connected), and the facts of this
// very process.
#include "host/box/visible_station_win.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr bool kXp = false;    // XP and Server 2003: session 0 is the console user's
constexpr bool kVista = true;  // Vista, Server 2008 and later: session 0 is the services'
constexpr bool kKnown = true;
constexpr bool kUnknown = false;
constexpr bool kVisible = true;
constexpr bool kInvisible = false;

TEST(VisibleStation, SessionZeroHidesTheBoxFromVistaOn) {
    const struct {
        bool sessionZeroIsolated;
        bool sessionKnown;
        unsigned long session;
        bool stationVisible;
        bool seen;
    } cases[] = {
        {kXp, kKnown, 0, kVisible, true},  // XP's console user, or an interactive service
        {kXp, kKnown, 0, kInvisible, false},
        {kXp, kKnown, 1, kVisible, true},  // a Remote Desktop user
        {kXp, kKnown, 1, kInvisible, false},
        {kXp, kUnknown, 0, kVisible, true},
        {kXp, kUnknown, 0, kInvisible, false},
        {kVista, kKnown, 0, kVisible, false},  // an interactive service, an agent's child
        {kVista, kKnown, 0, kInvisible, false},
        {kVista, kKnown, 1, kVisible, true},
        {kVista, kKnown, 1, kInvisible, false},  // a task run whether or not a user is logged on
        {kVista, kKnown, 2, kVisible, true},
        {kVista, kUnknown, 0, kVisible, true},  // the system would not say: the box, as before
        {kVista, kUnknown, 0, kInvisible, false},
    };
    for (const auto& c : cases) {
        const host::StationFacts facts{c.sessionZeroIsolated, c.sessionKnown, c.session, c.stationVisible, kUnknown, 0,
                                       kUnknown, false};
        EXPECT_EQ(host::UserSeesBox(facts), c.seen)
            << (c.sessionZeroIsolated ? "Vista or later" : "XP or 2003") << ", session "
            << (c.sessionKnown ? std::to_string(c.session) : "unknown") << ", station "
            << (c.stationVisible ? "visible" : "invisible");
    }
}

// On XP and Server 2003 session 0 is seen only while it has the console and
// a user logged on to it and connected.
TEST(VisibleStation, XpSessionZeroOnlyWhileItsUserIsAtTheConsole) {
    constexpr unsigned long kPassing = 0xFFFFFFFF;  // the console between two sessions
    const struct {
        bool consoleKnown;
        unsigned long consoleSession;
        bool stateKnown;
        bool userConnected;
        bool seen;
        const char* what;
    } cases[] = {
        {kKnown, 0, kKnown, true, true, "the console user, or a service's box on the console user's desktop"},
        {kKnown, 1, kKnown, false, false, "another user has the console (fast user switching)"},
        {kKnown, 1, kKnown, true, false, "another user has the console, session 0 reported connected"},
        {kKnown, kPassing, kKnown, true, false, "the console passing between sessions"},
        {kKnown, 0, kKnown, false, false, "the logon screen, or a server used over Remote Desktop alone"},
        {kKnown, 0, kUnknown, false, true, "the state not told: the box, as before"},
        {kUnknown, 0, kKnown, false, false, "no console session told, no user connected"},
        {kUnknown, 0, kUnknown, false, true, "nothing told: the box, as before"},
    };
    for (const auto& c : cases) {
        const host::StationFacts facts{kXp,          kKnown,        0, kVisible, c.consoleKnown, c.consoleSession,
                                       c.stateKnown, c.userConnected};
        EXPECT_EQ(host::UserSeesBox(facts), c.seen) << c.what;
        // An invisible station is seen by nobody, whatever the console.
        const host::StationFacts hidden{kXp,          kKnown,        0, kInvisible, c.consoleKnown, c.consoleSession,
                                        c.stateKnown, c.userConnected};
        EXPECT_FALSE(host::UserSeesBox(hidden)) << c.what << ", on an invisible station";
        // From Vista on session 0 is never seen.
        const host::StationFacts vista{kVista,       kKnown,        0, kVisible, c.consoleKnown, c.consoleSession,
                                       c.stateKnown, c.userConnected};
        EXPECT_FALSE(host::UserSeesBox(vista)) << c.what << ", on Vista";
    }
    // Another session than 0 on XP: the console's facts are not asked for.
    EXPECT_TRUE(host::UserSeesBox({kXp, kKnown, 1, kVisible, kKnown, 0, kKnown, false}));
}

// The test runs as a user runs a program: in a session of its own (under
// Wine every process is in session 1), on the visible WinSta0.
TEST(VisibleStation, ThisProcessIsInAUsersSessionOnAVisibleStation) {
    const host::StationFacts facts = host::ThisProcessStation();
    EXPECT_TRUE(facts.sessionZeroIsolated) << "Wine's prefix is not a Windows of Vista or later";
    EXPECT_TRUE(facts.sessionKnown) << "ProcessIdToSessionId was not found or failed";
    EXPECT_NE(facts.session, 0u);
    EXPECT_TRUE(facts.stationVisible);
    EXPECT_TRUE(host::UserSeesBox(facts));
}

}  // namespace
