#pragma once

#include <QPushButton>
#include <QVariantMap>
#include <functional>
#include <optional>

/// The 20-point strip above the bottom edge: a fixed link ("WebAppCodeVersion" 3) or the red
/// packet, whose title, address and identifier come from the start-up signal and refreshes.
class BottomStrip : public QPushButton {
    Q_OBJECT
public:
    /// The strip reads its settings once; `alpha` is the white background's.
    explicit BottomStrip(QWidget* parent, double alpha);

    QString hongbaoURL;
    QString hongbaoTitle;
    QString redpacketID;

    /// The start-up signal ("urlStr", "url", "redpacketID").
    void setCopyrightBtn(const QVariantMap& object);
    /// The tap: the fixed link opens outside; a known red packet opens in a secondary page and
    /// is refreshed; without one the user is told.
    void jumpToTNWK();
    /// Asks the provider for the current red packet; only a reply with code "200" counts.
    void getHongBao();
    /// A reply of the provider: with code "200" it replaces the red packet and the label.
    void applyReply(const QVariantMap& reply);

    /// The red-packet query: the refresh of packet `redpacketID`, or without one the query
    /// of the launch. `reply` gets the provider's answer while `context` lives; a failed
    /// request answers nothing.
    static void requestRedPacket(QObject* context, const std::optional<QString>& redpacketID,
                                 const std::function<void(const QVariantMap&)>& reply);
    /// Whether a reply carries the text code "200".
    static bool isCurrentPacket(const QVariantMap& reply);
    /// The strip is the fixed link of `WebAppCodeVersion` "3".
    static bool fixedLink();

Q_SIGNALS:
    /// The red packet's title, address or identifier changed.
    void redPacketChanged();
};
