#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Reading codes from pictures. The reader, ZXing, lives in a module of its own
// (backends/codes), loaded at the first read: most runs read no code, and linked into the
// program the library costs every run half a megabyte.

namespace platform {

/// The formats a read looks for, as bits; none set looks for every format the reader knows.
enum CodeFormatBits : int {
    QRCodeBit = 1,
    EAN13Bit = 2,
    EAN8Bit = 4,
    Code128Bit = 8,
};

struct FoundCode {
    QString text;
    /// One of the bits, or 0 for a format outside them.
    int format = 0;
};

/// The first code of `formats` in the picture. Any thread may read; without the module
/// (logged once) nothing is found.
std::optional<FoundCode> readCode(const QImage& image, int formats);

/// The module's one export, `extern "C"` under this name: true with `found` filled when the
/// picture holds a code of `formats`.
using ReadCodeEntry = bool (*)(const QImage& image, int formats, FoundCode* found);
inline constexpr char kReadCodeEntry[] = "appshellReadCode";

} // namespace platform
