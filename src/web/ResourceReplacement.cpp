/*
 * Feeds the bundle's replacement table to the web engine and flips the engine's interception flag.
 * Both table and flag live in the engine and nothing is kept here, so without an engine the
 * setters do nothing and the flag reads as off. Loading the table and switching interception are
 * separate steps.
 */
#include "web/ResourceReplacement.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "web/PWKWebView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace resource_replacement {

QList<platform::ResourceReplacement> readTable() {
    QFile file(Bundle::main().resourcePath(QStringLiteral("LocalResource/replace.txt")));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return {};
    QList<platform::ResourceReplacement> table;
    const QJsonObject object = document.object();
    // An entry whose value is not a string is skipped; the rest of the table still counts.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString()) table.append({it.key(), it.value().toString()});
    return table;
}

void registerProtocol() {
    if (!settings::isOn(QStringLiteral("isReadResource"))) return;
    if (platform::WebEngine* engine = PWKWebView::engine())
        engine->setReplacementTable(readTable());
}

void wkRegisterScheme() {
    if (platform::WebEngine* engine = PWKWebView::engine()) engine->setResourceReplacement(true);
}

void wkUNRegisterScheme() {
    if (platform::WebEngine* engine = PWKWebView::engine()) engine->setResourceReplacement(false);
}

void openAndCloseWKRegisterSchemeWithSwitch(bool on) {
    if (!settings::isOn(QStringLiteral("isReadResource"))) return;
    // The flag is compared first, so a repeated request for the state already set does not reach
    // the engine.
    if (on && !isWKRegisterScheme())
        wkRegisterScheme();
    else if (!on && isWKRegisterScheme())
        wkUNRegisterScheme();
}

bool isWKRegisterScheme() {
    const platform::WebEngine* engine = PWKWebView::engine();
    return engine && engine->resourceReplacement();
}

} // namespace resource_replacement
