/*
 * Builds the status line as one rich text string in stages: the line for the basmalah or the
 * verse, then the pass of a repeat behind it, then the pause sign in front. The result depends on
 * the struct passed in and on the translation of "Paused".
 */
#include "models/recitation/recitation_texts.h"

#include <QCoreApplication>
#include <QStringBuilder>

namespace recitation_texts {

QString status(const Playing &playing)
{
    QString line = playing.basmalah
        ? QStringLiteral("<span dir='rtl'>إستماع إلى البسملة من سورة %1</span>")
              .arg(playing.chapter)
        : QStringLiteral("<span dir='rtl' style='text-align: right'> إستماع إلى الآية %1   من "
                         "سورة %2  %3/%4</span>")
              .arg(playing.ayah)
              .arg(playing.chapter)
              .arg(playing.position)
              .arg(playing.total);
    if (playing.repeating) {
        line += QStringLiteral(" repeating");
        if (playing.cycles > 0)
            line += QStringLiteral(" (%1/%2) ").arg(playing.cycle).arg(playing.cycles);
        else
            line += QStringLiteral(" (cycle %1) ").arg(playing.cycle);
    }
    // Comes last so that the sign stands before the finished line, the repeat part included.
    if (playing.paused)
        line = QStringLiteral("⏸ ") % QCoreApplication::translate("Recitation", "Paused")
            % QStringLiteral(" · ") % line;
    return line;
}

} // namespace recitation_texts
