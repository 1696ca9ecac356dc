#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// Each sets the host's result mode to the body's `controlQRCodeResult` ("1" when absent)
// before it reads a code; the decoded text goes to `callbackMethod` in mode "0".

/// "qrcoder": the camera scanner; without a callback the text goes to "qrcodeCallback".
void jsScanQRCode(CommandHost& host, const CommandMessage& message);
/// "QRCodeAlbum": the QR code of a photo the user picks in the album.
void jsQrcodeFormImg(CommandHost& host, const CommandMessage& message);
/// "QRCodeImgUrl": the QR code of the picture at the body's `url`.
void qrcodeFromIMGUrl(CommandHost& host, const CommandMessage& message);

} // namespace commands
