#pragma once

#include <QString>

#include <memory>
#include <optional>

class QWidget;
class SingleInstance;

// The program's claim on its data folder at start: one window per folder.
namespace instance_start {

// Claims `data_folder` (the program's own when none is given) before the window is built.
// Gives the claim to keep for as long as the window runs, or nothing when the program ends now
// with `status`: 0 when a window running on the folder was brought to the front, 1 when another
// program holds the folder (which a message box says).
std::unique_ptr<SingleInstance> claim(const std::optional<QString> &data_folder, int &status);

// Once the window is built: claims a folder that the window has just made (the first start of
// all), then brings `window` (or the dialog it shows) to the front whenever another start asks.
// False when the program ends now with `status`, as for claim().
bool hold(SingleInstance &instance, QWidget *window, int &status);

// Shows the window, restored when minimized, above the others, and asks for the keys.
void bring_to_front(QWidget *window);

} // namespace instance_start
