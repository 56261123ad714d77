// Whether a box reaches a user: the decision over every Windows generation,
// session and station flag (a session 0 process cannot be made under Wine,
// where every process is in session 1), and the facts of this very process.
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
        const host::StationFacts facts{c.sessionZeroIsolated, c.sessionKnown, c.session, c.stationVisible};
        EXPECT_EQ(host::UserSeesBox(facts), c.seen)
            << (c.sessionZeroIsolated ? "Vista or later" : "XP or 2003") << ", session "
            << (c.sessionKnown ? std::to_string(c.session) : "unknown") << ", station "
            << (c.stationVisible ? "visible" : "invisible");
    }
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
