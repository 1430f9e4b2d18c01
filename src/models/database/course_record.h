#pragma once

#include <QJsonArray>
#include <QString>
#include <QVector>

#include <optional>

// A stored course with its entries parsed back from their canonical text.
struct CourseRecord
{
    qint64 id = 0;
    QString title;
    QJsonArray items;
    QString created; // SQLite timestamp text, UTC
    QString modified; // SQLite timestamp text, UTC
};

// One course of the full listing: id, title and entries.
struct CourseSummary
{
    qint64 id = 0;
    QString title;
    QJsonArray items;
};

using CourseSummaries = QVector<CourseSummary>;

// What course navigation hands to the course manager: a stored course, or, without an id, the
// blank new course (empty title, no entries).
struct CourseNavigation
{
    std::optional<qint64> id;
    QString title;
    QJsonArray items;
};
