#include "host/box/box_icon_linux.h"

#include "host/box/message_box.h"

namespace host {

BoxIcon IconFor(int style) {
    // The icon is bits 4 to 6 of the style; the others choose buttons,
    // default button and modality.
    switch (style & 0x70) {
        case kCritical: return {GTK_MESSAGE_ERROR, "dialog-error"};
        case kQuestion: return {GTK_MESSAGE_QUESTION, "dialog-question"};
        case kExclamation: return {GTK_MESSAGE_WARNING, "dialog-warning"};
        case kInformation: return {GTK_MESSAGE_INFO, "dialog-information"};
        default: return {GTK_MESSAGE_OTHER, nullptr};
    }
}

}  // namespace host
