#include "web/commands/ContactCommands.h"

#include "services/device/AddressBookTool.h"
#include "services/device/People.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QJsonObject>

namespace commands {

void getContactCallBack(CommandHost& host, const CommandMessage& message) {
    auto answer = host.answerLater(message.callbackMethod());
    AddressBookTool::shareAddressBookTool().getPhoneNumberOnViewController(
        host.hostScreen(), [answer](const QString& contact) {
            QString text = contact;
            answer(text.remove(QLatin1Char('\n')));
        });
}

void getAllContact(CommandHost& host, const CommandMessage& message) {
    auto answer = host.answerLater(message.callbackMethod());
    AddressBookTool::shareAddressBookTool().getAllContacts(
        [answer](const QString& contacts) { answer(contacts); });
}

void addContact(CommandHost& host, const CommandMessage& message) {
    const APeople people = APeople::fromJson(QJsonObject::fromVariantMap(
        message.object(QStringLiteral("contact")).value_or(QVariantMap())));
    auto answer = host.answerLater(message.callbackMethod());
    AddressBookTool::shareAddressBookTool().creatContact(
        people, [answer](const QString& saved) { answer(saved); });
}

} // namespace commands
