#include "services/face/LivingConfigModel.h"

LivingConfigModel& LivingConfigModel::sharedInstance() {
    static LivingConfigModel model;
    return model;
}

void LivingConfigModel::resetState() {
    liveActionArray.clear();
    isByOrder = false;
    numOfLiveness = 0;
}
