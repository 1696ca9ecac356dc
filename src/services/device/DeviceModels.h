#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

/// One row of the model table: the machine identifiers that name it, its marketing name,
/// processor and battery. Null texts stand for none; a capacity of 0 and a voltage of 0.0
/// for an unknown battery.
struct DeviceModel {
    std::array<const char*, 2> machines;
    const char* name;
    const char* cpu;
    qint64 batteryCapacity; // mAh
    double batteryVoltage;  // V
};

constexpr std::size_t kDeviceModelCount = 80;
/// The row of every machine identifier the table does not list.
constexpr quint64 kUnknownDeviceIndex = 79;

/// The table, indexed by the model index.
const std::array<DeviceModel, kDeviceModelCount>& deviceModels();

/// The model index of a machine identifier such as "iPhone11,6"; kUnknownDeviceIndex for an
/// identifier the table does not list.
quint64 deviceIndexOfMachine(const QString& machine);
