#pragma once

#include <QByteArray>

// Whether the help window may start its browser engine. The engine will not run its sandbox
// for root and ends the whole process when asked to; as root it starts only when the user
// switched the sandbox off (QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox among the
// engine's flags), and the guide is shown without the engine otherwise.
bool help_engine_can_start(bool running_as_root, bool sandbox_disabled_by_environment,
                           const QByteArray &chromium_flags);
