#pragma once

#include <QPushButton>
#include <QVariantMap>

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

private:
    bool fixedLink() const;
    void applyReply(const QVariantMap& reply);
};
