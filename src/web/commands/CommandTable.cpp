#include "web/commands/CommandTable.h"

#include "base/Settings.h"
#include "ui/Alerts.h"
#include "web/commands/AdCommands.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CacheCommands.h"
#include "web/commands/ChromeCommands.h"
#include "web/commands/ContactCommands.h"
#include "web/commands/DeviceCommands.h"
#include "web/commands/DownloadCommands.h"
#include "web/commands/FaceCommands.h"
#include "web/commands/LocationCommands.h"
#include "web/commands/MapCommands.h"
#include "web/commands/MotionCommands.h"
#include "web/commands/NetworkCommands.h"
#include "web/commands/PayCommands.h"
#include "web/commands/PhotoCommands.h"
#include "web/commands/RecognitionCommands.h"
#include "web/commands/ResourceCommands.h"
#include "web/commands/ScanCommands.h"
#include "web/commands/ShareCommands.h"
#include "web/commands/SignInCommands.h"
#include "web/commands/SystemCommands.h"
#include "web/commands/SystemControlCommands.h"
#include "web/commands/SystemShare.h"
#include "web/commands/VideoCommands.h"
#include "web/commands/WindowCommands.h"

#include <QString>

namespace commands {

namespace {

// Pages rely on every name as it is spelt here, "ShareImgByPlatfrom" and
// "showFullVoideoAd" included; getNetworkType and getNetType are two commands.
// "DownloadFile" and "DownloadFileByPath" are one command under two names.
// clang-format off
constexpr Command table[] = {
    {"share",                  alertUnless("is_share", "没有开启分享功能"),                     share},
    {"login",                  alertUnless("is_login", "没有开启其他平台登录功能"),             login},
    {"pay",                    alertUnless("is_pay", "没有开启支付功能"),                       jsPay},
    {"qrcoder",                checkedByHandler("is_qcode", "没有开启扫码功能"),                jsScanQRCode},
    {"cleanCache",             checkedByHandler("JSControlCleanCache", "没有开启清除缓存功能"), jsCleanCache},
    {"controlBottomTabLayout", alertUnless("JSControlTabBar", "没有开启隐藏菜单栏功能"),        controlBottomTabLayout},
    {"controllNavigateLayout", alertUnless("JSControlNavBar", "没有开启隐藏标题栏功能"),        controllNavigateLayout},
    {"controlLeftMenuLayout",  alertUnless("JSControlLeftView", "没有开启JS展示左栏功能"),      controlLeftMenuLayout},
    {"getDeviceIdentifier",    alertUnless("JSControlDeviceID", "没有开启获取设备标识符功能"),  getDeviceIdentifier},
    {"setScreenOrientation",   alertUnless("JSControlOrientation", "没有开启横竖屏切换功能"),   setScreenOrientation},
    {"copyUrlToClipboard",     alertUnless("JSControlCopy", "没有开启复制网址功能"),            copyUrlToClipboard},
    {"awakeOtherWebview",      alertUnless("JSControlOpenUrl", "没有开启浏览器打开地址功能"),   openWithUrl},
    {"getBuild",               always,                                                          getBuild},
    {"stopLocation",           alertUnless("JSControlGetLocation", "没有开启定位功能"),         stopLocation},
    {"getLocation",            alertUnless("JSControlGetLocation", "没有开启定位功能"),         getLocation},
    {"systemShare",            always,                                                          systemShare},
    {"registerPushTag",        alertUnless("JSControlPushTag", "没有开启注册设备标签功能"),     registerPushTag},
    {"deletePushTags",         alertUnless("JSControlPushTag", "没有开启注册设备标签功能"),     deletePushTags},
    {"shareImage",             alertUnless("is_share", "没有开启分享功能"),                     shareImage},
    {"ShareImgByPlatfrom",     alertUnless("is_share", "没有开启分享功能"),                     shareImgByPlatfrom},
    {"shareCutImage",          alertUnless("is_share", "没有开启分享功能"),                     shareCutImage},
    {"ShareCImgByPlatform",    alertUnless("is_share", "没有开启分享功能"),                     shareCImgByPlatform},
    {"fingerprint",            alertUnless("is_fingerprint", "没有开启指纹验证功能"),           touchID},
    {"copyText",               alertUnless("JSCopyText", "没有开启复制文本功能"),               copyText},
    {"getNetworkType",         alertUnless("JSGetNetworkType", "没有开启获取网络状态功能"),     getNetworkType},
    {"ctrlNavLeftBtnFun",      always,                                                          ctrlNavLeftBtnFun},
    {"ctrlNavRightBtnFun",     always,                                                          ctrlNavRightBtnFun},
    {"checkAppInstalled",      alertUnless("isCheckAppInstalled", "没有开启检测和打开APP功能"), jsCanOpenAppWithURLScheme},
    {"openApp",                alertUnless("isCheckAppInstalled", "没有开启检测和打开APP功能"), jsOpenAppWithURLScheme},
    {"getWifiSSID",            silentUnless("is_ssid"),                                         currentWifiSSID},
    {"setBrightness",          alertUnless("IsBrightness", "没有开启设置屏幕亮度功能"),         setBrightness},
    {"setVolume",              always,                                                          setSysVolum},
    {"navMap",                 checkedByHandler("jsCallNativeNav", "没有开启地图功能"),         navgationMap},
    {"checkMap",               checkedByHandler("jsCallNativeNav", "没有开启地图功能"),         cheackMapInstalled},
    {"openMap",                checkedByHandler("jsCallNativeNav", "没有开启地图功能"),         openMap},
    {"setStatusBarHidden",     always,                                                          setStatusBarHidden},
    {"getContact",             alertUnless("isContacts", "没有开启通讯录功能"),                 getContactCallBack},
    {"getAllContact",          alertUnless("isContacts", "没有开启通讯录功能"),                 getAllContact},
    {"addContact",             alertUnless("isContacts", "没有开启通讯录功能"),                 addContact},
    {"getClipboardText",       always,                                                          getClipboardTxt},
    {"checkWX",                always,                                                          checkWX},
    {"checkZFB",               always,                                                          checkZFB},
    {"getCacheSize",           always,                                                          getCacheSize},
    {"tabbarColor",            always,                                                          tabbarColor},
    {"tabbarAlpha",            always,                                                          tabbarAlpha},
    {"navbarColor",            always,                                                          navbarColor},
    {"downRefresh",            alertUnless("jsControlRefresh", "没有开启js控制下拉刷新开关"),   downRefresh},
    {"ShareMultiImage",        alertUnless("is_share", "没有开启分享功能"),                     shareMultiImage},
    {"getNetType",             alertUnless("isNetwork", "没有开启获取网络状态功能"),            getNetWorkStateCallBack},
    {"msgRing",                always,                                                          msgRing},
    {"getVolume",              always,                                                          getVolume},
    {"getVersion",             always,                                                          getAppVersion},
    {"openBrowser",            always,                                                          openBrowser},
    {"ShareImgWithTxt",        alertUnless("is_share", "没有开启分享功能"),                     shareImgWithTxt},
    {"playVideo",              alertUnless("interceptVideo", "没有开启视频播放功能"),           playVideo},
    {"monitorNetWork",         alertUnless("isNetwork", "没有开启获取网络状态功能"),            monitorNetWork},
    {"CloseMonitorNetWork",    alertUnless("isNetwork", "没有开启获取网络状态功能"),            closeMonitorNetWork},
    {"brightness",             alertUnless("IsBrightness", "没有开启屏幕亮度功能"),             getBrightness},
    {"ChangeTabbar",           silentUnless("is_bottom_menu"),                                  changeTabbar},
    {"tabbarForeverHidden",    alertUnless("JSControlTabBar", "没有开启隐藏菜单栏功能"),        tabbarForeverHidden},
    {"navbarForeverHidden",    alertUnless("JSControlNavBar", "没有开启隐藏标题栏功能"),        navbarForeverHidden},
    {"phoneInfo",              alertUnless("isPhoneInfo", "没有开启获取手机设备信息功能"),      getPhoneInfo},
    {"navbarAlpha",            silentUnless("is_nav_menu"),                                     navbarAlpha},
    {"navbarTitle",            always,                                                          navbarTitle},
    {"OpenImages",             always,                                                          openImgs},
    {"UnlockScreen",           alertUnless("IsBrightness", "没有开启屏幕亮度功能"),             unlockScreen},
    {"AudioPlayBG",            alertUnless("jsAudioSwitch", "没有开启后台播放音频的功能"),      audioPlayBG},
    {"MonitorScreenshot",      alertUnless("isJsScreenshot", "没有开启截屏监听功能"),           monitorScreenshot},
    {"SlideHideTab",           always,                                                          slideHideTab},
    {"SlideHideNav",           always,                                                          slideHideNav},
    {"Vibration",              always,                                                          vibration},
    {"ControlSlide",           always,                                                          controlSlide},
    {"GetStepCount",           alertUnless("isStepCount", "没有开启计步器功能"),                getStepCountWithCallback},
    {"pushMsg",                always,                                                          pushMsg},
    {"CheckBiometrics",        alertUnless("is_fingerprint", "没有开启指纹验证功能"),           justSupportBiometricsType},
    {"OpenMiniProgram",        alertUnless("jsOpenXCX", "没有开启打开小程序功能"),              openMiniProgram},
    {"ShareVideo",             alertUnless("is_share", "没有开启分享功能"),                     jsShareVideo},
    {"ShareMusic",             alertUnless("is_share", "没有开启分享功能"),                     jsShareMusic},
    {"QRCodeAlbum",            alertUnless("is_qcode", "没有开启扫码功能"),                     jsQrcodeFormImg},
    {"QRCodeImgUrl",           alertUnless("is_qcode", "没有开启扫码功能"),                     qrcodeFromIMGUrl},
    {"OpenWindow",             alertUnless("apiNewWind", "没有开启新窗口功能"),                 openWindow},
    {"IAP",                    alertUnless("is_pay", "没有开启支付功能"),                       inAppPurchase},
    {"RestoredIAP",            always,                                                          restoredInAppPurchase},
    {"WXPay",                  alertUnless("is_pay", "没有开启支付功能"),                       wxPay},
    {"CloseTopWindow",         always,                                                          closeTopWindow},
    {"CloseTopWindowRefresh",  always,                                                          closeTopWindowRefresh},
    {"DownloadFile",           alertUnless("isjsDownloadFile", "没有开启下载功能"),             jsSaveImageAndVideoWithArray},
    {"DownloadFileByPath",     alertUnless("isjsDownloadFile", "没有开启下载功能"),             jsSaveImageAndVideoWithArray},
    {"CheckFirstInstall",      always,                                                          checkFirstInstall},
    {"UNReplacementResource",  silentUnless("isReadResource"),                                  unReplacementResource},
    {"ReplacementResource",    silentUnless("isReadResource"),                                  replacementResource},
    {"StatusBarTextColor",     always,                                                          statusBarTextColor},
    {"ControlOpenApp",         always,                                                          controlOpenApp},
    {"StartGyro",              always,                                                          StartGyro},
    {"StopGyro",               always,                                                          StopGyro},
    {"StopAccelerate",         always,                                                          StopAccelerate},
    {"StartAccelerate",        always,                                                          StartAccelerate},
    {"shareApplet",            alertUnless("is_share", "没有开启分享功能"),                     jsShareMiniProgram},
    {"systemShareTxt",         always,                                                          jsSystemShareTxtMsg},
    {"systemShareImg",         always,                                                          jsSystemShareImg},
    {"systemShareImgs",        always,                                                          systemShareImgs},
    {"jsAIRecognition",        alertUnless("isBaiduAITextios", "没有开启AI文字识别功能"),       jsAIRecognition},
    {"OXlogin",                alertUnless("isOXSai", "没有开启一键登录"),                      oxLogin},
    {"SmsStart",               alertUnless("isOXSai", "没有开启短信验证登录"),                  smsStart},
    {"SmsCheck",               alertUnless("isOXSai", "没有开启短信验证登录"),                  smsCheck},
    {"openInterstitial",       always,                                                          openInterstitial},
    {"loadFullScreenVideoAd",  always,                                                          loadFullScreenVideoAd},
    {"showFullVoideoAd",       always,                                                          showFullVoideoAd},
    {"loadRewardVideoAd",      always,                                                          loadRewardVideoAd},
    {"showRewardVideoAd",      always,                                                          showRewardVideoAd},
    {"JsSignInWithApple",      alertUnless("JsSignInWithApple", "没有开启苹果登录功能"),        jsSignInWithApple},
    {"FaceRegister",           alertUnless("isFaceLiveness", "没有开启人脸识别功能"),           faceRegister},
    {"FaceDetectLogin",        alertUnless("isFaceLiveness", "没有开启人脸识别功能"),           faceDetectLogin},
    {"FaceAccountVerify",      alertUnless("isFaceLiveness", "没有开启人脸识别功能"),           faceAccountVerify},
    {"FaceLiveness",           always,                                                          faceLiveness},
};
// clang-format on

static_assert(std::size(table) == 115);

} // namespace

std::span<const Command> commandTable() {
    return table;
}

const Command* findCommand(QStringView name) {
    for (const Command& command : table)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

bool passesGate(const Gate& gate) {
    if (gate.kind == Gate::Kind::Always) return true;
    if (settings::isOn(QString::fromUtf8(gate.key))) return true;
    if (gate.kind != Gate::Kind::SilentUnless) ui::showNotice(QString::fromUtf8(gate.message));
    return false;
}

bool passesSwitchOf(QStringView commandName) {
    const Command* command = findCommand(commandName);
    return command && passesGate(command->gate);
}

} // namespace commands
