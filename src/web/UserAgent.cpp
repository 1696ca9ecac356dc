/*
 * Builds the user agent text by appending to the engine's own, so the base always stays at the
 * front.
 */
#include "web/UserAgent.h"

QString composeUserAgent(const QString& base, const QString& userAgentType,
                         const QString& customUA) {
    QString agent = base;
    QString token;
    if (userAgentType == QLatin1String("0"))
        token = QStringLiteral("CriOS/47.0.2526.70 Safari/601.1.46");
    else if (userAgentType == QLatin1String("1"))
        token = QStringLiteral("MicroMessenger/5.0.1");
    else if (userAgentType == QLatin1String("2"))
        token = customUA;
    else if (userAgentType == QLatin1String("3"))
        token = QStringLiteral("CK 2.0 Html5Plus");
    else if (userAgentType == QLatin1String("4"))
        token = QStringLiteral("AliApp taobao");
    else if (userAgentType == QLatin1String("5"))
        token = QStringLiteral("appbyme qianfan magapp mocuzapp");
    // An unknown type leaves the token null and adds nothing, not even the space. An empty but
    // non-null `customUA` still adds the space.
    if (!token.isNull()) agent += QLatin1Char(' ') + token;
    // The whole text is searched, so a base or `customUA` that already carries the mark does not
    // get it twice.
    if (!agent.contains(QLatin1String("zvt/1.0"))) agent += QStringLiteral(" zvt/1.0");
    return agent;
}
