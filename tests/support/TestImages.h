#pragma once

#include "support/LoopbackServer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

namespace testing_support {

/// `image` encoded as `format` ("PNG", "JPEG", ...).
inline QByteArray encodedImage(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A picture that no encoder makes small; the same `seed` gives the same picture.
inline QImage noiseImage(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

/// A reply with `body` as JSON.
inline HttpResponse jsonResponse(const QByteArray& body) {
    HttpResponse response;
    response.contentType = "application/json";
    response.body = body;
    return response;
}

} // namespace testing_support
