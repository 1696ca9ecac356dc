/*
 * Empty bodies behind one lazily made instance let callers run unchanged while every callback
 * address is declined.
 */
#include "services/pay/AboutRm.h"

AboutRm& AboutRm::sharedwap() {
    static AboutRm adapter;
    return adapter;
}

void AboutRm::jswap(const QVariantMap&) {}

void AboutRm::wwPost(const QVariantMap&) {}

void AboutRm::jsap(const QString&, const Finish&) {}

bool AboutRm::apCallbackURL(const QString&) {
    return false;
}
