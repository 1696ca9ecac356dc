// The settings: the Base64 text of Setting.txt, its decryption, and property lists (the
// decrypted settings, Info.plist and a left-behind setting.plist), read as the app reads them.
#include "FuzzInput.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"

namespace {

// The typed readers on every value of a dictionary, lists and dictionaries inside included.
void readAll(const QVariant& value, int depth) {
    (void)setting::isOn(value);
    (void)setting::integer(value);
    (void)setting::number(value);
    (void)setting::text(value);
    (void)setting::directColour(value, 0.5);
    if (depth > 8) return;
    for (const QVariant& item : value.toList())
        readAll(item, depth + 1);
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        readAll(*it, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);

    if (const auto value = plist::parse(input)) {
        readAll(*value, 0);
        // What the app writes back must read again.
        fuzz::require(plist::parse(plist::toXml(*value)).has_value());
    }
    (void)plist::parseDictionary(input);

    if (const auto plain = GetPlist::decryptWithText(input)) (void)plist::parseDictionary(*plain);
    readAll(QString::fromUtf8(input), 0);

    // The input as a cipher text: the block and padding checks see every length and padding.
    (void)settings_cipher::decrypt(input.toBase64());

    // The cipher's own round trip: what it writes, it reads back unchanged.
    const auto back = settings_cipher::decrypt(settings_cipher::encrypt(input));
    fuzz::require(back && *back == input);
    return 0;
}
