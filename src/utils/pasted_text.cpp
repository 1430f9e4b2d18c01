#include "utils/pasted_text.h"

QString pasted_text(const QString &toolkit_text, const std::optional<QByteArray> &sent)
{
    QString text = toolkit_text;
    text.remove(QChar(0));
    if (!sent)
        return text;
    // Pointer and length: the QByteArray overload would itself stop at the first NUL.
    QString whole = QString::fromUtf8(sent->constData(), sent->size());
    whole.remove(QChar(0));
    return whole.startsWith(text) ? whole : text;
}
