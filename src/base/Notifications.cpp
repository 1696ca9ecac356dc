#include "base/Notifications.h"

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter hub;
    return hub;
}
