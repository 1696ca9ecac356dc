/*
 * Holds the process-wide flags pointer, null until set, without owning it.
 */
#include "web/ChromeFlags.h"

namespace {
ChromeFlags* currentFlags = nullptr;
} // namespace

ChromeFlags* ChromeFlags::current() {
    return currentFlags;
}
void ChromeFlags::setCurrent(ChromeFlags* flags) {
    currentFlags = flags;
}
