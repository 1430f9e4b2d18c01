// Writes notes, bookmarks and words into a store one by one and prints each write after the
// store reported it done, so that a test can kill this process at any moment and then check
// that every printed write survived.
//   store_crash_writer FOLDER TAG COUNT
#include "models/database/db_manager.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_crash_writer FOLDER TAG COUNT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLatin1(argv[3]).toInt();
    try {
        DbManager db(folder);
        for (int i = 0; i < count; ++i) {
            const QString key = tag + QLatin1Char('-') + QString::number(i);
            switch (i % 3) {
            case 0:
                db.add_note(1 + i % 114, 1, key);
                std::printf("note %s\n", qUtf8Printable(key));
                break;
            case 1:
                db.add_bookmark(2, i);
                std::printf("bookmark %d\n", i);
                break;
            default:
                db.add_word(key, QStringLiteral("تعريف ") + key);
                std::printf("word %s\n", qUtf8Printable(key));
                break;
            }
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "store_crash_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
