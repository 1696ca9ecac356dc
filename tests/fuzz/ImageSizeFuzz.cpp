// The remote image size probe: what a server sends back for the ranged request of each format.
#include "FuzzInput.h"
#include "base/RemoteImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace remote_image_size;
    const QByteArray input = fuzz::bytes(data, size);
    for (Format format : {Format::Png, Format::Gif, Format::Jpeg})
        (void)sizeFromRange(format, input);
    (void)formatFor(QString::fromUtf8(input));
    return 0;
}
