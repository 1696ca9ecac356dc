#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace commands {

/// One bridge message of a page, read by key. Pages type loosely: a switch or a number may
/// come as text ("1", "0.5"), as a number or as a boolean, and every reader here accepts all
/// of them. A null value reads as absent.
class CommandMessage {
public:
    /// Only an object can be read by key; any other body is no message.
    static std::optional<CommandMessage> fromBody(const QVariant& body);
    explicit CommandMessage(QVariantMap body) : m_body(std::move(body)) {}

    /// The command's name.
    std::optional<QString> methodName() const { return text(QStringLiteral("methodName")); }
    /// The page function that receives the answer.
    std::optional<QString> callbackMethod() const { return text(QStringLiteral("callbackMethod")); }

    bool has(const QString& key) const;
    /// A text as it came; a boolean as "1" or "0"; a number in its shortest form ("5",
    /// "0.25"). Nothing for an absent key, a list or an object.
    std::optional<QString> text(const QString& key) const;
    /// True for true, a non-zero number, or a text that the settings would read as on
    /// ("1", "true", "YES"); false for anything else, an absent key included.
    bool flag(const QString& key) const;
    /// The integer of a number (cut towards zero) or the leading integer of a text; 0 else.
    qint64 integer(const QString& key) const;
    /// The number, or the leading number of a text in "." notation whatever the locale; 0 else.
    double number(const QString& key) const;
    std::optional<QVariantMap> object(const QString& key) const;
    std::optional<QVariantList> list(const QString& key) const;

    /// Everything the page sent, for the commands that hand the whole body on.
    const QVariantMap& body() const { return m_body; }

private:
    QVariant value(const QString& key) const;

    QVariantMap m_body;
};

} // namespace commands
