#include "services/device/DeviceModels.h"

#include <QHash>

namespace {

constexpr const char* kArm11 = "ARM 1176JZ";
constexpr const char* kA8Arm = "ARM Cortex-A8";
constexpr const char* kA9Arm = "ARM Cortex-A9";
constexpr const char* kA4 = "Apple A4";
constexpr const char* kA5 = "Apple A5";
constexpr const char* kA6 = "Apple A6";
constexpr const char* kA6X = "Apple A6X";
constexpr const char* kA7 = "Apple A7";
constexpr const char* kA8 = "Apple A8";
constexpr const char* kA8X = "Apple A8X";
constexpr const char* kA9 = "Apple A9";
constexpr const char* kA9X = "Apple A9X";
constexpr const char* kA10 = "Apple A10";
constexpr const char* kA10X = "Apple A10X";
constexpr const char* kA11 = "Apple A11";
constexpr const char* kA12 = "Apple A12";

// Battery figures are the models' published ones; rows without a known figure hold 0 and 0.0.
// Rows 9 and 10 keep a voltage without a capacity, and rows 44, 48, 57 and 61 have no
// identifier: pages and reports have always seen them that way.
constexpr std::array<DeviceModel, kDeviceModelCount> kModels = {{
    /* 0 */ {{"iPhone1,1"}, "iPhone 1G", kArm11, 1400, 3.7},
    /* 1 */ {{"iPhone1,2"}, "iPhone 3G", kArm11, 1150, 3.7},
    /* 2 */ {{"iPhone2,1"}, "iPhone 3GS", kA8Arm, 1219, 3.7},
    /* 3 */ {{"iPhone3,1"}, "iPhone 4", kA4, 1420, 3.7},
    /* 4 */ {{"iPhone3,3"}, "Verizon iPhone 4", kA4, 1420, 3.7},
    /* 5 */ {{"iPhone4,1"}, "iPhone 4S", kA5, 1430, 3.7},
    /* 6 */ {{"iPhone5,1"}, "iPhone 5 (GSM)", kA6, 1440, 3.8},
    /* 7 */ {{"iPhone5,2"}, "iPhone 5 (CDMA)", kA6, 1440, 3.8},
    /* 8 */ {{"iPhone5,3"}, "iPhone 5C (GSM)", kA6, 1507, 3.8},
    /* 9 */ {{"iPhone5,4"}, "iPhone 5C (GSM+CDMA)", kA6, 0, 3.8},
    /* 10 */ {{"iPhone6,1"}, "iPhone 5S (GSM)", kA7, 0, 3.8},
    /* 11 */ {{"iPhone6,2"}, "iPhone 5S (GSM+CDMA)", kA7, 1560, 3.8},
    /* 12 */ {{"iPhone7,2"}, "iPhone 6", kA8, 1810, 3.82},
    /* 13 */ {{"iPhone7,1"}, "iPhone 6 Plus", kA8, 2915, 3.82},
    /* 14 */ {{"iPhone8,1"}, "iPhone 6S", kA9, 1715, 3.82},
    /* 15 */ {{"iPhone8,2"}, "iPhone 6S Plus", kA9, 2750, 3.8},
    /* 16 */ {{"iPhone8,4"}, "iPhone SE", kA9, 1624, 3.82},
    /* 17 */ {{"iPhone9,1"}, "国行/日版/港行 iPhone 7", kA10, 1960, 3.8},
    /* 18 */ {{"iPhone9,2"}, "港行/国行 iPhone 7 Plus", kA10, 2900, 3.82},
    /* 19 */ {{"iPhone9,3"}, "美版/台版 iPhone 7", kA10, 1960, 3.8},
    /* 20 */ {{"iPhone9,4"}, "美版/台版 iPhone 7 Plus", kA10, 2900, 3.82},
    /* 21 */ {{"iPhone10,1"}, "国行/日版 iPhone 8", kA11, 1821, 3.82},
    /* 22 */ {{"iPhone10,2"}, "国行/日版 iPhone 8 Plus", kA11, 2691, 3.82},
    /* 23 */ {{"iPhone10,3"}, "国行/日版 iPhone X", kA11, 2716, 3.81},
    /* 24 */ {{"iPhone10,4"}, "美版(Global) iPhone 8", kA11, 1821, 3.82},
    /* 25 */ {{"iPhone10,5"}, "美版(Global) iPhone 8 Plus", kA11, 2691, 3.82},
    /* 26 */ {{"iPhone10,6"}, "美版(Global) iPhone X", kA11, 2716, 3.81},
    /* 27 */ {{"iPhone11,8"}, "iPhone XR", kA12, 2942, 3.79},
    /* 28 */ {{"iPhone11,2"}, "iPhone XS", kA12, 2658, 3.81},
    /* 29 */ {{"iPhone11,6"}, "iPhone XS Max", kA12, 3174, 3.8},
    /* 30 */ {{"iPod1,1"}, "iPod Touch 1G", kArm11, 0, 0.0},
    /* 31 */ {{"iPod2,1"}, "iPod Touch 2G", kArm11, 0, 0.0},
    /* 32 */ {{"iPod3,1"}, "iPod Touch 3G", kA8Arm, 0, 0.0},
    /* 33 */ {{"iPod4,1"}, "iPod Touch 4G", kA8Arm, 930, 3.7},
    /* 34 */ {{"iPod5,1"}, "iPod Touch 5(Gen)", kA5, 1030, 3.7},
    /* 35 */ {{"iPod7,1"}, "iPod Touch 6G", kA8, 1043, 3.83},
    /* 36 */ {{"iPad1,1"}, "iPad 1", kA8Arm, 6613, 3.75},
    /* 37 */ {{"iPad1,2"}, "iPad 3G", nullptr, 0, 0.0},
    /* 38 */ {{"iPad2,1"}, "iPad 2 (WiFi)", kA9Arm, 6930, 3.8},
    /* 39 */ {{"iPad2,2"}, "iPad 2 (CDMA)", kA9Arm, 6930, 3.8},
    /* 40 */ {{"iPad2,3", "iPad2,4"}, "iPad 2 (GSM)", kA9Arm, 6930, 3.8},
    /* 41 */ {{"iPad3,1"}, "iPad 3 (WiFi)", kA9Arm, 11560, 3.7},
    /* 42 */ {{"iPad3,2"}, "iPad 3 (GSM)", kA9Arm, 11560, 3.7},
    /* 43 */ {{"iPad3,3"}, "iPad 3 (CDMA)", kA9Arm, 11560, 3.7},
    /* 44 */ {{}, "iPad 3 (GSM+CDMA)", nullptr, 0, 0.0},
    /* 45 */ {{"iPad3,4"}, "iPad 4 (WiFi)", kA6X, 11560, 3.7},
    /* 46 */ {{"iPad3,5"}, "iPad 4 (GSM)", kA6X, 11560, 3.7},
    /* 47 */ {{"iPad3,6"}, "iPad 4 (CDMA)", kA6X, 11560, 3.7},
    /* 48 */ {{}, "iPad 4 (GSM+CDMA)", nullptr, 0, 0.0},
    /* 49 */ {{"iPad4,1"}, "iPad Air", kA7, 8827, 3.73},
    /* 50 */ {{"iPad4,2"}, "iPad Air (Cellular)", kA7, 8827, 3.73},
    /* 51 */ {{"iPad5,3"}, "iPad Air 2 (WiFi)", kA8X, 7340, 3.76},
    /* 52 */ {{"iPad5,4"}, "iPad Air 2 (Cellular)", kA8X, 7340, 3.76},
    /* 53 */ {{"iPad6,3"}, "iPad Pro 9.7 inch(WiFi)", kA9X, 7306, 3.82},
    /* 54 */ {{"iPad6,4"}, "iPad Pro 9.7 inch(Cellular)", kA9X, 7306, 3.82},
    /* 55 */ {{"iPad6,7"}, "iPad Pro 12.9 inch(WiFi)", kA9X, 10307, 3.77},
    /* 56 */ {{"iPad6,8"}, "iPad Pro 12.9 inch(Cellular)", kA9X, 10307, 3.77},
    /* 57 */ {{}, nullptr, nullptr, 0, 0.0},
    /* 58 */ {{"iPad2,5"}, "iPad Mini (WiFi)", kA9Arm, 4440, 3.72},
    /* 59 */ {{"iPad2,6"}, "iPad Mini (GSM)", kA9Arm, 4440, 3.72},
    /* 60 */ {{"iPad2,7"}, "iPad Mini (CDMA)", kA9Arm, 4440, 3.72},
    /* 61 */ {{}, nullptr, nullptr, 0, 0.0},
    /* 62 */ {{"iPad4,4"}, "iPad Mini 2", kA7, 6471, 3.75},
    /* 63 */ {{"iPad4,5"}, "iPad Mini 2 (Cellular)", kA7, 6471, 3.75},
    /* 64 */ {{"iPad4,7"}, "iPad Mini 3 (WiFi)", kA7, 6471, 3.75},
    /* 65 */ {{"iPad4,8", "iPad4,9"}, "iPad Mini 3 (Cellular)", kA7, 6471, 3.75},
    /* 66 */ {{"iPad5,1"}, "iPad Mini 4 (WiFi)", kA8, 5124, 3.82},
    /* 67 */ {{"iPad5,2"}, "iPad Mini 4 (Cellular)", kA8, 5124, 3.82},
    /* 68 */ {{"iPad6,11"}, "iPad 5(WiFi)", nullptr, 8820, 3.73},
    /* 69 */ {{"iPad6,12"}, "iPad 5(Cellular)", nullptr, 8820, 3.73},
    /* 70 */ {{"iPad7,1"}, "iPad Pro 12.9 inch(2nd generation)(WiFi)", kA10X, 0, 0.0},
    /* 71 */ {{"iPad7,2"}, "iPad Pro 12.9 inch(2nd generation)(Cellular)", kA10X, 0, 0.0},
    /* 72 */ {{"iPad7,3"}, "iPad Pro 10.5 inch(WiFi)", kA10X, 8134, 3.77},
    /* 73 */ {{"iPad7,4"}, "iPad Pro 10.5 inch(Cellular)", kA10X, 8134, 3.77},
    /* 74 */ {{"AppleTV2,1"}, "appleTV2", nullptr, 0, 0.0},
    /* 75 */ {{"AppleTV3,1", "AppleTV3,2"}, "appleTV3", nullptr, 0, 0.0},
    /* 76 */ {{"AppleTV5,3"}, "appleTV4", nullptr, 0, 0.0},
    /* 77 */ {{"i386"}, "i386Simulator", nullptr, 0, 0.0},
    /* 78 */ {{"x86_64"}, "x86_64Simulator", nullptr, 0, 0.0},
    /* 79 */ {{}, "Unknown", "Unknown", 0, 0.0},
}};

} // namespace

const std::array<DeviceModel, kDeviceModelCount>& deviceModels() {
    return kModels;
}

quint64 deviceIndexOfMachine(const QString& machine) {
    static const QHash<QString, quint64> index = [] {
        QHash<QString, quint64> byMachine;
        for (quint64 row = 0; row < kModels.size(); ++row) {
            for (const char* id : kModels[row].machines) {
                if (id) byMachine.insert(QString::fromLatin1(id), row);
            }
        }
        return byMachine;
    }();
    return index.value(machine, kUnknownDeviceIndex);
}
