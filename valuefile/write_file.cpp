#include "valuefile/write_file.h"

#include <optional>

#include "host/box/message_box.h"
#include "host/errors/host_error.h"
#include "host/files/files.h"

namespace valuefile {
namespace {

struct ValueFile {
    int number = 0;
    bool opened = false;
};

void CloseIfOpened(const ValueFile& file) {
    if (file.opened) host::Close(file.number);
}

void ShowWarning(const host::HostError& error) {
    const std::string prompt = error.Description();
    const std::string title = std::to_string(error.Number()) + " - " + error.Source();
    host::MsgBox(prompt, host::kExclamation, title);
}

}  // namespace

bool WriteFile(const std::string& strPath, const std::string& strValue) {
    ValueFile file;
    std::optional<host::HostError> error;
    try {
        file.number = host::FreeFile();
        host::OpenForOutput(file.number, strPath);
        file.opened = true;
        host::Print(file.number, strValue);
        // The way out on success is still trapped: a close that fails here
        // (unflushed data) is reported like any other failure.
        CloseIfOpened(file);
    } catch (const host::HostError& trapped) {
        error = trapped;
        // The trap has fired once; whatever fails from here on leaves
        // WriteFile untrapped.
        CloseIfOpened(file);
    }
    if (!error) return true;
    ShowWarning(*error);
    return false;
}

}  // namespace valuefile
