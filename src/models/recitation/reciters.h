#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// A reciter of the verse-by-verse archive, as the shipped table lists them.
struct Reciter
{
    QString folder; // the archive's folder name, also the folder on disk
    QString name_ar;
    QString name_en;
    QString style; // murattal, mujawwad or muallim
    int kbps = 0;
};

namespace reciters {

// Reads the table: one "FOLDER<TAB>ARABIC<TAB>ENGLISH<TAB>STYLE<TAB>KBPS" line a reciter, lines
// starting with # and blank lines skipped. Throws CorpusError naming `name` and the line for a
// line that is not such a row, or a folder listed twice.
QVector<Reciter> parse(const QByteArray &text, const QString &name);

// The table built into the program (resources/recitation/reciters.tsv).
const QVector<Reciter> &shipped();

// The shipped reciter with that folder name, nullptr for none.
const Reciter *find(const QString &folder);

} // namespace reciters
