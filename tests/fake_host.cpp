#include "tests/fake_host.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "host/box/message_box.h"
#include "host/errors/host_error.h"
#include "host/files/files.h"

namespace fake_host {
namespace {

Script script;
std::vector<std::string> log;
std::map<std::string, int> calls;
int openNumber = 0;  // the one number the fake hands out, while open

void Record(const std::string& op, const std::string& details) {
    const int call = ++calls[op];
    if (op == script.outOfMemory && call == script.outOfMemoryCall) {
        log.push_back(op + details + " out of memory");
        throw std::bad_alloc();
    }
    const std::vector<int>& failing = script.failures[op];
    const bool fails = std::find(failing.begin(), failing.end(), call) != failing.end();
    log.push_back(op + details + (fails ? " failed" : ""));
    if (fails)
        throw host::HostError(-static_cast<int>(log.size()), op + " failure " + std::to_string(call),
                              kSource);
}

}  // namespace

void Reset(const Script& newScript) {
    script = newScript;
    log.clear();
    calls.clear();
    openNumber = 0;
    RunOutOfMemoryAfter(-1);
}

const std::vector<std::string>& Log() { return log; }

std::vector<std::string> Unreached() {
    std::vector<std::string> unreached;
    for (const auto& [op, failing] : script.failures)
        for (const int call : failing)
            if (call > calls[op]) unreached.push_back(op + " " + std::to_string(call));
    if (!script.outOfMemory.empty() && script.outOfMemoryCall > calls[script.outOfMemory])
        unreached.push_back(script.outOfMemory + " " + std::to_string(script.outOfMemoryCall) + " out of memory");
    return unreached;
}

}  // namespace fake_host

namespace host {

int FreeFile() {
    fake_host::Record("FreeFile", "");
    return 1;
}

void OpenForOutput(int fileNumber, const std::string& path) {
    fake_host::Record("Open", " " + std::to_string(fileNumber) + " " + path);
    fake_host::openNumber = fileNumber;
}

void Print(int fileNumber, const std::string& item) {
    fake_host::Record("Print", " " + std::to_string(fileNumber) + " '" + item + "'");
}

void Close(int fileNumber) {
    if (fileNumber != fake_host::openNumber) {
        ++fake_host::calls["Close"];
        fake_host::log.push_back("Close " + std::to_string(fileNumber) + " (free)");
        return;
    }
    // Freed before the call can fail, as the real host frees it.
    fake_host::openNumber = 0;
    fake_host::Record("Close", " " + std::to_string(fileNumber));
}

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    if (fake_host::script.allocationsLeftAfterBox >= 0 && fake_host::calls["MsgBox"] == 0)
        fake_host::RunOutOfMemoryAfter(fake_host::script.allocationsLeftAfterBox);
    const std::string details = " " + std::to_string(style) + " '" + title + "' '" + prompt + "'";
    fake_host::Record("MsgBox", details);
    // Death tests only see what the child process printed.
    std::fprintf(stderr, "MsgBox%s\n", details.c_str());
}

}  // namespace host

