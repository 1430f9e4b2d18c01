#pragma once

// What a benchmark reads of its own process on Linux: the resident memory now and the CPU time
// spent so far.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

// Resident memory in KiB; -1 where /proc cannot be read.
inline qint64 resident_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

inline double resident_mb()
{
    const qint64 kib = resident_kib();
    return kib < 0 ? 0 : kib / 1024.0;
}

// User and system time of the process, in seconds.
inline double cpu_seconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
