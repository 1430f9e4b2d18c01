/*
 * Decides from its arguments alone and reads no environment itself.
 */
#include "utils/help_engine_rule.h"

#include <QList>

bool help_engine_can_start(bool running_as_root, bool sandbox_disabled_by_environment,
                           const QByteArray &chromium_flags)
{
    if (!running_as_root || sandbox_disabled_by_environment)
        return true;
    for (const QByteArray &flag : chromium_flags.split(' ')) {
        // Whole pieces are compared, so a longer flag that merely begins this way does not count.
        if (flag == "--no-sandbox")
            return true;
    }
    return false;
}
