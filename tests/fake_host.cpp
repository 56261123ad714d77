#include "tests/fake_host.h"

#include <algorithm>
#include <cstdio>

#include "host/files.h"
#include "host/host_error.h"
#include "host/message_box.h"

namespace fake_host {
namespace {

Script script;
std::vector<std::string> log;
std::map<std::string, int> calls;

void Record(const std::string& op, const std::string& details) {
    const int call = ++calls[op];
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
}

const std::vector<std::string>& Log() { return log; }

}  // namespace fake_host

namespace host {

int FreeFile() {
    fake_host::Record("FreeFile", "");
    return 1;
}

void OpenForOutput(int fileNumber, const std::string& path) {
    fake_host::Record("Open", " " + std::to_string(fileNumber) + " " + path);
}

void Print(int fileNumber, const std::string& item) {
    fake_host::Record("Print", " " + std::to_string(fileNumber) + " '" + item + "'");
}

void Close(int fileNumber) { fake_host::Record("Close", " " + std::to_string(fileNumber)); }

void MsgBox(const std::string& prompt, int style, const std::string& title) {
    const std::string line = "MsgBox " + std::to_string(style) + " '" + title + "' '" + prompt + "'";
    fake_host::log.push_back(line);
    // Death tests only see what the child process printed.
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace host
