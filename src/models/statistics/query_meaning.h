#pragma once

#include <QString>
#include <QStringList>

// What a text search query asks for, in words a reader can check: the kind of match, the form
// that was searched after normalization, and whether hamza forms (and marks) were kept as typed.
namespace query_meaning {

enum class Kind { Substring, WholeWord, WordStart, WordEnd };

struct Meaning
{
    Kind kind = Kind::Substring;
    QString normalized; // the term as the search compares it
    bool hamza_kept = false; // "@": matched as written
};

// Reads a query of the search language (its "!" and "?" scope tokens are ignored here).
Meaning of(const QString &query);

// The kind as the command line's JSON names it: "substring", "whole_word", "word_start",
// "word_end".
QString kind_key(Kind kind);
// The kind in the reader's words: "جزء من كلمة", "كلمة كاملة", "بداية كلمة", "نهاية كلمة".
QString kind_text(Kind kind);

// The scope in words: "كل النص", or "سورة البقرة" for a surah, or a division's label as given.
QString whole_text();
QString surah_scope(const QString &surah_name);

// The lines the statistics window shows, one a fact:
//   "نوع البحث: كلمة كاملة"
//   "النص المبحوث عنه بعد التوحيد: الله"
//   "الهمزات والتشكيل: موحدة" / "الهمزات والتشكيل: كما كُتبت (@)"
//   "النطاق: كل النص"
QStringList lines(const Meaning &meaning, const QString &scope);

// The query another way: the same with "@" added or removed (the other hamza setting).
QString with_other_hamza_setting(const QString &query);

} // namespace query_meaning
