/*
 * The facts are stored as given, except the vendor identifier, which is read from its file or else
 * made and written there, so that it stays the same from run to run.
 */
#include "backends/simulator/SimulatedDevice.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

SimulatedDevice::SimulatedDevice(QString machine, QString systemVersion, QString name,
                                 std::optional<QString> carrier,
                                 const QString& vendorIdentifierFile)
    : m_machine(std::move(machine))
    , m_systemVersion(std::move(systemVersion))
    , m_name(std::move(name))
    , m_carrier(std::move(carrier)) {
    QFile file(vendorIdentifierFile);
    if (file.open(QIODevice::ReadOnly)) {
        // Text that is no UUID gives a null one, and a new identifier is then made, as for a
        // missing file.
        const QUuid stored(QString::fromLatin1(file.readAll().trimmed()));
        if (!stored.isNull()) m_vendorIdentifier = stored.toString(QUuid::WithoutBraces).toUpper();
    }
    if (m_vendorIdentifier.isEmpty()) {
        m_vendorIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // The file is replaced only on commit; if that fails, the new identifier lasts only as
        // long as this object.
        QSaveFile out(vendorIdentifierFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(m_vendorIdentifier.toLatin1());
            out.commit();
        }
    }
}
