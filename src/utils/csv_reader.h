#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// Reads comma-separated UTF-8 text in the common form: fields in double quotes may hold commas,
// line breaks and doubled quotes; rows end with CRLF, LF or CR. Field contents are kept exactly
// (no blanks are trimmed). An empty line is a row without fields.
//
// The whole text is checked before any row is returned, so a caller never acts on the first
// part of a broken file: text that is not UTF-8, holds a NUL byte, or has a misplaced or
// unclosed quote raises CsvError naming the line.
class CsvReader
{
public:
    static QVector<QStringList> parse(const QByteArray &utf8);

    // The byte offset of the first invalid UTF-8 sequence, or -1 when the text is valid.
    static qsizetype invalid_utf8_offset(const QByteArray &bytes);
};
