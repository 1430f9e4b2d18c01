#pragma once

#include <QString>

#include <stdexcept>

// A refusal of wrong usage (an unknown command, option or code, a bad number, an empty query):
// ends the command with exit status 2, its message and a line that points to --help.
struct UsageError : std::runtime_error
{
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) { }
};
