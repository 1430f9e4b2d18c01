/*
 * Builds a throwaway folder tree for tests to load: the constructor makes the folders, then fills
 * the three files through write(), which a test can also call later to replace a file's content.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A small corpus written into a temporary application tree (development layout):
// <root>/resources/quran_text/{chapters,uthmani,simplified}.txt and an empty <root>/models/.
class FixtureCorpus
{
public:
    FixtureCorpus(const QString &chapters, const QString &uthmani, const QString &simplified)
    {
        const QString text = root() + QStringLiteral("/resources/quran_text/");
        // QFile creates no missing folders, so this must come before the writes.
        QDir().mkpath(text);
        QDir().mkpath(root() + QStringLiteral("/models"));
        write(text + QStringLiteral("chapters.txt"), chapters);
        write(text + QStringLiteral("uthmani.txt"), uthmani);
        write(text + QStringLiteral("simplified.txt"), simplified);
    }

    QString root() const { return m_dir.path(); }
    QString text_dir() const { return root() + QStringLiteral("/resources/quran_text"); }

    static void write(const QString &path, const QString &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content.toUtf8());
    }

private:
    // Deletes the whole tree on destruction, so the fixture must outlive whatever reads from it.
    QTemporaryDir m_dir;
};
