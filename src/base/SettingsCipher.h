#pragma once

#include <QByteArray>
#include <optional>

/// The encryption of the bundle's Setting.txt: Base64 text of AES-128-CBC with PKCS#7
/// padding, under the key and IV this build was configured with.
namespace settings_cipher {

/// The plain bytes of a Setting.txt text; nothing when the text is not strict Base64
/// (white space aside) or does not decrypt under this build's key.
std::optional<QByteArray> decrypt(const QByteArray& base64Text);

/// The Setting.txt text for plain bytes, wrapped at 64 columns as `openssl enc -a` writes it.
QByteArray encrypt(const QByteArray& plain);

/// Strict Base64: white space is skipped, any other stray character or missing padding fails.
std::optional<QByteArray> decodeBase64(const QByteArray& text);

} // namespace settings_cipher
