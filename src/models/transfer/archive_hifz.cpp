/*
 * Turns the memorized pages and their grades into two JSON lists, and parses such lists back into
 * records. Writing emits one object per record. Reading is strict about the list and lenient about
 * its elements: text that is no list throws, while an unusable element only raises a count shared
 * by both lists.
 */
#include "models/transfer/archive_hifz.h"

#include "models/transfer/transfer_error.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace archive_hifz {

namespace {

// Empty text is a parse error and throws too, whereas an empty list "[]" passes and yields no
// records.
QJsonArray list_of(const QString &entry, const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw TransferError(QStringLiteral("The entry %1 is not a JSON list").arg(entry));
    return document.array();
}

// A whole number held as a JSON number, 0 otherwise.
int number_of(const QJsonObject &object, const QString &key)
{
    // 582 gives 582, but 3.5, the string "582" and a missing key all give 0, which read() rejects
    // because it requires values above 0.
    const QJsonValue value = object.value(key);
    const double number = value.toDouble(-1);
    return value.isDouble() && number == int(number) ? int(number) : 0;
}

QString recorded_text(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

// No cards still makes a list: the exporter writes both entries when only one of them has records.
QByteArray cards(const HifzCardRecords &cards)
{
    JsonWriter writer;
    writer.begin_array();
    for (const HifzCardRecord &card : cards) {
        writer.begin_object()
            .member(QStringLiteral("page"), card.page)
            .member(QStringLiteral("added"), hifz_record::time_text(card.added))
            .end_object();
    }
    writer.end_array();
    return writer.data();
}

QByteArray grades(const HifzGradeRecords &grades)
{
    JsonWriter writer;
    writer.begin_array();
    for (const HifzGradeRecord &grade : grades) {
        writer.begin_object()
            .member(QStringLiteral("page"), grade.page)
            .member(QStringLiteral("reviewed"), hifz_record::time_text(grade.reviewed))
            .member(QStringLiteral("grade"), grade.grade)
            .member(QStringLiteral("recorded"), recorded_text(grade.recorded))
            .end_object();
    }
    writer.end_array();
    return writer.data();
}

Read read(const QByteArray &cards_json, const QByteArray &grades_json)
{
    Read read;
    for (const QJsonValue &value : list_of(cards_entry(), cards_json)) {
        // An element that is not an object becomes an empty one here, so its page reads as 0 and
        // it is counted as skipped.
        const QJsonObject object = value.toObject();
        const HifzCardRecord card{
            number_of(object, QStringLiteral("page")),
            hifz_record::time_of(object.value(QStringLiteral("added")).toString())};
        if (card.page > 0 && card.added.isValid())
            read.cards.append(card);
        else
            ++read.skipped;
    }
    for (const QJsonValue &value : list_of(grades_entry(), grades_json)) {
        const QJsonObject object = value.toObject();
        const QString recorded = object.value(QStringLiteral("recorded")).toString();
        const QDateTime recorded_time = hifz_record::time_of(recorded);
        const HifzGradeRecord grade{
            number_of(object, QStringLiteral("page")),
            hifz_record::time_of(object.value(QStringLiteral("reviewed")).toString()),
            number_of(object, QStringLiteral("grade")), recorded_time};
        // The recorded time is not tested, so it never causes a grade to be skipped; nor is there
        // an upper bound on the grade.
        if (grade.page > 0 && grade.reviewed.isValid() && grade.grade > 0)
            read.grades.append(grade);
        else
            ++read.skipped;
    }
    return read;
}

} // namespace archive_hifz
