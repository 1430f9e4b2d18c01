#pragma once

#include "models/verse_result.h"

#include <QString>

#include <functional>

class Translation;

// The quotable text of copied verses: each verse, or each run of consecutive verses of one
// surah, in ornate brackets followed by its reference, one line per run, e.g.
//   ﴿text﴾ (الفاتحة 3)
//   ﴿text (1)• text (2)• ﴾ (الفاتحة الآيات 1-2)
// With a translation, each of these lines is followed by the run's translation line (see
// translation_line), e.g. "text (1) text (2)".
namespace copy_text {

// Removes every opening span tag (with its attributes) and every closing span tag, keeping the
// text between them and any other markup.
QString strip_span_tags(const QString &text);

// Builds the clipboard text of the given rows in the given text version ("uthmani" selects the
// Uthmani text, anything else the simplified one). Rows without a valid surah and ayah are
// skipped; the others are sorted by surah and ayah and cut into runs. A verse that occurs twice
// (a pinned copy and its row in the list) gives two runs. No line feed after the last line.
// `translation`, when given, adds its line after each run's line; the translation comes from
// `translation` itself, never from the rows (whose translation may carry search markup).
QString build(const VerseResults &rows, const QString &version,
              const std::function<QString(int surah)> &chapter_name,
              const Translation *translation = nullptr);

} // namespace copy_text
