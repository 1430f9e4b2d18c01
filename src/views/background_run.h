#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs `work` on a thread of its own and waits for it while the event loop keeps turning, so the
// windows go on painting; what the reader types or clicks meanwhile is delivered once the work is
// done. When the work lasts over `progress_after_ms`, a busy progress dialog with `label` shows
// over `parent`. Whatever the work throws is thrown again here, on the calling thread.
//
// The work must touch no widget and nothing the event loop may change meanwhile: it gets values
// and objects that are safe to read from two threads (the text engine, the store, which opens a
// connection of its own for every operation).
void run_in_background(QWidget *parent, const QString &label, const std::function<void()> &work,
                       int progress_after_ms = 1000);
