#include "screens/BottomStrip.h"

#include "base/DataRequest.h"
#include "base/DeviceIdentity.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/QRCodeResultController.h"
#include "ui/Alerts.h"
#include "ui/NavigationStack.h"

#include <QPointer>

namespace {

QString settingText(const char* key) {
    return settings::text(QString::fromLatin1(key));
}

// A reply's text field; anything else reads as empty.
QString replyText(const QVariantMap& reply, const char* key) {
    const QVariant value = reply.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

ui::NavigationStack* enclosingStack(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<ui::NavigationStack*>(w)) return stack;
    return nullptr;
}

} // namespace

BottomStrip::BottomStrip(QWidget* parent, double alpha) : QPushButton(parent) {
    setFlat(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    QColor white(Qt::white);
    white.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    colours.setColor(QPalette::Button, white);
    colours.setColor(QPalette::Window, white);
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: rgba(255,255,255,%1);"
                                 " color: black; font-size: 13px; }")
                      .arg(white.alpha()));
    if (fixedLink()) setText(settingText("copyrightTitle"));
    connect(this, &QPushButton::clicked, this, &BottomStrip::jumpToTNWK);
}

bool BottomStrip::fixedLink() {
    return settingText("WebAppCodeVersion") == QLatin1String("3");
}

void BottomStrip::setCopyrightBtn(const QVariantMap& object) {
    if (fixedLink()) {
        setText(settingText("copyrightTitle"));
        return;
    }
    hongbaoTitle = object.value(QStringLiteral("urlStr")).toString();
    hongbaoURL = object.value(QStringLiteral("url")).toString();
    redpacketID = object.value(QStringLiteral("redpacketID")).toString();
    setText(hongbaoTitle);
    Q_EMIT redPacketChanged();
}

void BottomStrip::jumpToTNWK() {
    if (fixedLink()) {
        // The link leaves the app only through the confined opener.
        if (const auto address = confinedOutsideUrl(settingText("copyrightUrl")))
            if (auto* opener = platform::Platform::current().opener) opener->open(*address);
        return;
    }
    if (hongbaoURL.isEmpty()) {
        ui::showNotice(QStringLiteral("红包地址为空"));
        return;
    }
    if (auto* stack = enclosingStack(this))
        QRCodeResultController::pushWithUrl(stack, hongbaoURL, hongbaoTitle);
    getHongBao();
}

void BottomStrip::getHongBao() {
    QPointer<BottomStrip> self(this);
    requestRedPacket(this, redpacketID, [self](const QVariantMap& reply) {
        if (self) self->applyReply(reply);
    });
}

void BottomStrip::requestRedPacket(QObject* context, const std::optional<QString>& redpacketID,
                                   const std::function<void(const QVariantMap&)>& reply) {
    const std::optional<QUrl> counting =
        services::address(QStringLiteral("counting"), QStringLiteral("/public/adv/index/appcount"));
    if (!counting) return;
    const QString inid = settingText("inid");
    const QString mark = settingText("hb_mark");
    QPointer<QObject> owner(context);
    UUID::getUUID([owner, counting, inid, mark, redpacketID, reply](const QString& device) {
        if (!owner) return;
        // The launch asks with type 98; a refresh names its packet with type 99.
        QVariantMap fields{
            {QStringLiteral("inid"), inid},
            {QStringLiteral("deviceid"), device},
            {QStringLiteral("type"), redpacketID ? QStringLiteral("99") : QStringLiteral("98")},
            {QStringLiteral("mark"), mark}};
        if (redpacketID) fields.insert(QStringLiteral("redpacket_id"), *redpacketID);
        DataRequest().PostForUrl(
            counting->toString(), fields, owner,
            [owner, reply](const QVariant& answer) {
                if (owner) reply(answer.toMap());
            },
            [](const RequestError&) {});
    });
}

bool BottomStrip::isCurrentPacket(const QVariantMap& reply) {
    const QVariant code = reply.value(QStringLiteral("code"));
    return code.typeId() == QMetaType::QString && code.toString() == QLatin1String("200");
}

void BottomStrip::applyReply(const QVariantMap& reply) {
    if (!isCurrentPacket(reply)) return;
    if (fixedLink()) {
        setText(settingText("copyrightTitle"));
        return;
    }
    hongbaoURL = replyText(reply, "url");
    hongbaoTitle = replyText(reply, "title");
    redpacketID = replyText(reply, "redpacket_id");
    setText(hongbaoTitle);
    Q_EMIT redPacketChanged();
}
