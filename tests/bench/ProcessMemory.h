/*
 * Adds up the memory of a process tree in megabytes, by mapping pids to parents from /proc and
 * then reading the share of each process that descends from the root.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>

namespace bench {

// Proportional set sizes of the process and all its descendants.
inline double treeMemoryMb(qint64 root) {
    QMap<qint64, qint64> parent;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // The process name may itself hold spaces or brackets, so splitting starts after the last
        // one: "42 (a b) S 7" leaves "S" and "7", and index 1 is the parent.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        parent[pid] = fields.value(1).toLongLong();
    }
    double kb = 0;
    for (auto it = parent.begin(); it != parent.end(); ++it) {
        qint64 p = it.key();
        // A pid missing from the map yields 0, which ends the climb.
        while (p > 1 && p != root)
            p = parent.value(p, 0);
        if (p != root) continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(it.key()));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:")) kb += line.mid(4).trimmed().split(' ').first().toDouble();
    }
    return kb / 1024.0;
}

} // namespace bench
