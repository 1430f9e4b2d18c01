#pragma once

#include <QByteArray>

#include <optional>

// The UTF-8 bytes another X client holds as the clipboard (or the primary selection), exactly
// as it sends them. Qt turns them into text through a conversion that stops at the first NUL,
// which loses the rest of a pasted text. Nothing when the program does not run on X11, when no
// other client owns the selection, or when the owner gives no UTF-8 text within the timeout
// (for its answer, and then for each piece of a long text).
std::optional<QByteArray> x11_selection_utf8(bool primary, int timeout_ms = 1000);
