#include "screens/ChromeFlags.h"

namespace {
ChromeFlags* installed = nullptr;
} // namespace

ChromeFlags* ChromeFlags::current() {
    return installed;
}

void ChromeFlags::setCurrent(ChromeFlags* flags) {
    installed = flags;
}
