#pragma once

#include <QMediaPlayer>
#include <QProcess>
#include <QString>
#include <QStringList>

// Writes a 0.2-second tone as an MP3 file with sox; false when sox (with MP3 support) fails.
inline bool make_tone(const QString &path)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                      QStringLiteral("-c"), QStringLiteral("1"), path, QStringLiteral("synth"),
                                      QStringLiteral("0.2"), QStringLiteral("sine"), QStringLiteral("440")});
    return sox.waitForFinished(30000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// Waits until playback has come to rest: the player idle for several polls in a row, longer
// than the pause between two files of a sequence.
#define WAIT_UNTIL_QUIET(player)                                                                   \
    do {                                                                                           \
        int quiet_polls = 0;                                                                       \
        QTRY_VERIFY_WITH_TIMEOUT(                                                                  \
            ((player)->state() != QMediaPlayer::PlayingState ? ++quiet_polls : (quiet_polls = 0)) \
                > 8,                                                                               \
            20000);                                                                                \
    } while (false)
