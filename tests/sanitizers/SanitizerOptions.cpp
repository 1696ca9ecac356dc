// What every program of the sanitizer build runs with, the tests and the app they start alike,
// so that a plain ctest run reports the same way as one with the options set by hand. Options in
// the environment still come on top.

extern "C" {

// Chromium frees some of its own objects through a base type of another size; that check
// would stop every page before our code runs.
const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

const char* __lsan_default_options() {
    return "suppressions=" APPSHELL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
}
