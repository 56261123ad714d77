#include "host/box/silent_bus_linux.h"

#include <gio/gio.h>

#include <string>

#include "host/libc/libc_lookup_linux.h"

namespace host {
namespace {

// How long the bus may take to answer the first line of a client's
// handshake; a daemon that answers at all answers at once.
constexpr guint kAnswerSeconds = 2;

struct Gio {
    decltype(&g_getenv) get_env;
    decltype(&g_setenv) set_env;
    decltype(&g_socket_new) socket_new;
    decltype(&g_socket_set_timeout) socket_set_timeout;
    decltype(&g_unix_socket_address_new_with_type) unix_address_new;
    decltype(&g_socket_connect) socket_connect;
    decltype(&g_socket_send) socket_send;
    decltype(&g_socket_receive) socket_receive;
    decltype(&g_object_unref) object_unref;
};

bool LookUpAll(void* glib, Gio& gio) {
    return LookUp(glib, "g_getenv", gio.get_env) && LookUp(glib, "g_setenv", gio.set_env) &&
           LookUp(glib, "g_socket_new", gio.socket_new) && LookUp(glib, "g_socket_set_timeout", gio.socket_set_timeout) &&
           LookUp(glib, "g_unix_socket_address_new_with_type", gio.unix_address_new) &&
           LookUp(glib, "g_socket_connect", gio.socket_connect) && LookUp(glib, "g_socket_send", gio.socket_send) &&
           LookUp(glib, "g_socket_receive", gio.socket_receive) && LookUp(glib, "g_object_unref", gio.object_unref);
}

// A socket on the local machine, by its path or its abstract name.
struct LocalSocket {
    std::string name;
    GUnixSocketAddressType type = G_UNIX_SOCKET_ADDRESS_PATH;
};

int HexDigit(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return digit >= 'A' && digit <= 'F' ? digit - 'A' + 10 : 0;
}

// D-Bus escapes the bytes of an address's values as %XX.
std::string Unescaped(const std::string& value) {
    std::string result;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '%' && at + 2 < value.size()) {
            result += static_cast<char>((HexDigit(value[at + 1]) * 16) + HexDigit(value[at + 2]));
            at += 2;
        } else {
            result += value[at];
        }
    }
    return result;
}

// The first address of the list in DBUS_SESSION_BUS_ADDRESS, when it is a
// local socket ("unix:path=..." or "unix:abstract=...", keys after it
// aside); an empty name for any other kind, which is left to the libraries.
LocalSocket FirstLocalSocket(const std::string& addresses) {
    const std::string first = addresses.substr(0, addresses.find(';'));
    if (!first.starts_with("unix:")) return {};
    for (std::size_t at = 5; at < first.size();) {
        const std::size_t end = std::min(first.find(',', at), first.size());
        const std::string pair = first.substr(at, end - at);
        if (pair.starts_with("path=")) return {Unescaped(pair.substr(5)), G_UNIX_SOCKET_ADDRESS_PATH};
        if (pair.starts_with("abstract=")) return {Unescaped(pair.substr(9)), G_UNIX_SOCKET_ADDRESS_ABSTRACT};
        at = end + 1;
    }
    return {};
}

// The bus GLib and libdbus would use: the one named, or else the runtime
// folder's.
LocalSocket SessionBus(const Gio& gio) {
    if (const gchar* named = gio.get_env("DBUS_SESSION_BUS_ADDRESS"); named != nullptr && *named != '\0')
        return FirstLocalSocket(named);
    const gchar* runtime = gio.get_env("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') return {};
    return {std::string(runtime) + "/bus", G_UNIX_SOCKET_ADDRESS_PATH};
}

// Whether the bus answers the handshake's first line, an AUTH without a
// mechanism, to which a daemon replies with the mechanisms it takes. One
// that cannot be reached at all is no wait: the libraries fail at once.
bool Answers(const Gio& gio, const LocalSocket& bus) {
    GSocket* socket = gio.socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr);
    if (socket == nullptr) return true;
    gio.socket_set_timeout(socket, kAnswerSeconds);
    GSocketAddress* address = gio.unix_address_new(bus.name.c_str(), static_cast<gint>(bus.name.size()), bus.type);
    bool answers = true;
    if (gio.socket_connect(socket, address, nullptr, nullptr) != FALSE) {
        static constexpr char kAuth[] = "\0AUTH\r\n";
        char reply[64];
        answers = gio.socket_send(socket, kAuth, sizeof kAuth - 1, nullptr, nullptr) ==
                      static_cast<gssize>(sizeof kAuth - 1) &&
                  gio.socket_receive(socket, reply, sizeof reply, nullptr, nullptr) > 0;
    }
    gio.object_unref(address);
    gio.object_unref(socket);
    return answers;
}

}  // namespace

void LeaveSilentSessionBus(void* glib) {
    Gio gio{};
    if (!LookUpAll(glib, gio)) return;
    const LocalSocket bus = SessionBus(gio);
    if (bus.name.empty() || Answers(gio, bus)) return;
    // An address that reaches no bus, as where there is none, and no bridge.
    gio.set_env("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
    gio.set_env("NO_AT_BRIDGE", "1", TRUE);
}

}  // namespace host
