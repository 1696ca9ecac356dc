/*
 * Holds the one shared Platform, built on first use with null backends.
 */
#include "platform/Platform.h"

namespace platform {

Platform& Platform::current() {
    static Platform platform;
    return platform;
}

} // namespace platform
