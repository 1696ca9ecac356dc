#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

/// What the fuzz targets share: the input as bytes that end exactly where the fuzzer's buffer
/// ends, so that reading one byte past them is an address error and not a quiet NUL.
namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// Drops Qt's messages: the readers warn about bad input, and millions of lines would only
/// slow the run down.
inline void quiet() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

/// Stops the run with the fuzzer's crash report when a property of the readers fails.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace fuzz
