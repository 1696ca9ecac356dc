// The hardware-address reply: a multicast DNS answer from whatever listens on port 5353.
#include "FuzzInput.h"
#include "services/device/DnsMessage.h"
#include "services/device/MacAddressManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)MacAddressManager::hardwareAddressFromAnswer(input);
    if (const auto response = dns::parseResponse(input)) {
        (void)dns::sameName(response->owner, response->ptrTarget);
    }

    // A query the app writes for any name reads back as a message with that one question.
    if (size >= 2) {
        const quint16 id = quint16(data[0] << 8 | data[1]);
        const QByteArray query = dns::query(id, QString::fromUtf8(input.mid(2)), dns::kTypePTR);
        if (!query.isEmpty()) {
            const auto parsed = dns::parseResponse(query);
            fuzz::require(parsed && parsed->id == id && parsed->answerCount == 0);
        }
    }
    return 0;
}
