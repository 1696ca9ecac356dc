/*
 * Encrypts and decrypts the settings text with a key and IV compiled in from SettingsKey.h.
 * decrypt strips white space and Base64 before run undoes the cipher and checks the padding;
 * encrypt does the reverse and wraps the lines. Both directions share run, so padding, key and IV
 * stay in step.
 */
#include "base/SettingsCipher.h"

#include "SettingsKey.h"

// The block cipher alone: the envelope API would load the library's whole provider machinery,
// over a megabyte that a process reading one small file has no use for.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>

#include <cstring>

namespace settings_cipher {
namespace {

constexpr int kBlock = AES_BLOCK_SIZE;

// AES-128 in CBC mode with PKCS#7 padding; nothing when the input's length or padding is off.
std::optional<QByteArray> run(const QByteArray& input, bool encrypting) {
    // Sixteen characters plus the terminating NUL make 17; the NUL is not part of the key or IV.
    static_assert(sizeof(APPSHELL_SETTINGS_KEY) == 17 && sizeof(APPSHELL_SETTINGS_IV) == 17,
                  "the settings key and IV are 16 characters each");
    const auto* key = reinterpret_cast<const unsigned char*>(APPSHELL_SETTINGS_KEY);
    unsigned char iv[kBlock];
    // AES_cbc_encrypt changes the IV buffer as it goes, so it gets a copy for each run.
    std::memcpy(iv, APPSHELL_SETTINGS_IV, kBlock);
    AES_KEY schedule;
    QByteArray data = input;
    if (encrypting) {
        // Between 1 and 16 bytes are added: 20 bytes get 12, and 32 bytes get a whole block of 16,
        // so the last byte tells the padding's length in every case.
        const int pad = kBlock - int(data.size() % kBlock);
        data.append(pad, char(pad));
        if (AES_set_encrypt_key(key, 128, &schedule) != 0) return std::nullopt;
    } else {
        if (data.isEmpty() || data.size() % kBlock != 0) return std::nullopt;
        if (AES_set_decrypt_key(key, 128, &schedule) != 0) return std::nullopt;
    }
    QByteArray output(data.size(), Qt::Uninitialized);
    AES_cbc_encrypt(reinterpret_cast<const unsigned char*>(data.constData()),
                    reinterpret_cast<unsigned char*>(output.data()), size_t(data.size()), &schedule,
                    iv, encrypting ? AES_ENCRYPT : AES_DECRYPT);
    if (encrypting) return output;
    const int pad = static_cast<unsigned char>(output.back());
    // The output holds at least one block here, so back() is valid, and a pad of at most 16 keeps
    // the loop's start from going below 0.
    if (pad < 1 || pad > kBlock) return std::nullopt;
    for (qsizetype i = output.size() - pad; i < output.size(); ++i)
        if (static_cast<unsigned char>(output[i]) != pad) return std::nullopt;
    output.chop(pad);
    return output;
}

bool isBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::optional<QByteArray> decodeBase64(const QByteArray& text) {
    QByteArray compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isBase64Space(c)) compact.append(c);
    // Catches padding that was dropped: "QUI=" passes, while "QUI" has three characters and is
    // refused. Empty text passes as empty bytes, which decrypt refuses itself.
    if (compact.size() % 4 != 0) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

std::optional<QByteArray> decrypt(const QByteArray& base64Text) {
    const auto cipherText = decodeBase64(base64Text);
    if (!cipherText || cipherText->isEmpty()) return std::nullopt;
    return run(*cipherText, false);
}

QByteArray encrypt(const QByteArray& plain) {
    const QByteArray base64 = run(plain, true).value_or(QByteArray()).toBase64();
    QByteArray wrapped;
    // Every line ends in a newline, the last one too: 56 plain bytes become 64 encrypted ones and
    // 88 characters, wrapped as 64 and 24. decodeBase64 skips these newlines.
    for (qsizetype i = 0; i < base64.size(); i += 64)
        wrapped += base64.mid(i, 64) + '\n';
    return wrapped;
}

} // namespace settings_cipher
