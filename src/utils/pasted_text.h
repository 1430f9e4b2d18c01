#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text a paste inserts into an editor whose text is stored (a note, a course note, a
// definition). A NUL in pasted text is dropped and the text around it kept: the store, the
// exports and the CSV files take every other character, and a NUL would otherwise cut the
// text short on its way somewhere. On X11 the toolkit itself ends a pasted text at its first
// NUL, so the bytes the clipboard's owner sent (`sent`, UTF-8) are preferred when they hold
// the toolkit's text and more; bytes of some other text (the owner changed in between) are
// not used.
QString pasted_text(const QString &toolkit_text, const std::optional<QByteArray> &sent = {});
