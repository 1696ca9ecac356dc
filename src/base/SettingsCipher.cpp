#include "base/SettingsCipher.h"

#include "SettingsKey.h"

#include <openssl/evp.h>

#include <memory>

namespace settings_cipher {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<QByteArray> run(const QByteArray& input, bool encrypting) {
    static_assert(sizeof(APPSHELL_SETTINGS_KEY) == 17 && sizeof(APPSHELL_SETTINGS_IV) == 17,
                  "the settings key and IV are 16 characters each");
    const auto* key = reinterpret_cast<const unsigned char*>(APPSHELL_SETTINGS_KEY);
    const auto* iv = reinterpret_cast<const unsigned char*>(APPSHELL_SETTINGS_IV);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv,
                                      encrypting ? 1 : 0) != 1)
        return std::nullopt;
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    output.truncate(written + last);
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
    for (qsizetype i = 0; i < base64.size(); i += 64)
        wrapped += base64.mid(i, 64) + '\n';
    return wrapped;
}

} // namespace settings_cipher
