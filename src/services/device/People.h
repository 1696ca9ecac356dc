#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

/// A contact read from the device, as pages get it: {"firstName", "lastName", "telNums",
/// "emails"}. A name the device does not have is left out.
struct MPeople {
    std::optional<QString> lastName;
    std::optional<QString> firstName;
    QStringList telNums;
    QStringList emails;

    QJsonObject toJson() const;
};

/// A contact a page asks the app to create.
struct APeople {
    QString lastName;
    QString firstName;
    QStringList telNums;
    QStringList homeEmails;
    QStringList workEmails;

    /// Reads a page's contact object by the same key names. A member of the wrong type is
    /// empty, and so is an entry of a list that is not a text.
    static APeople fromJson(const QJsonObject& contact);
};
