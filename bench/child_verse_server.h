#pragma once

// The verse server of the download benchmarks, run as a child process so that the benchmark's
// CPU figures are the client's alone. The child prints its base address and serves 8 KB files
// (after `--delay MS` each) until its standard input closes.
#include "../tests/downloads/verse_server.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

inline int serve_verses_until_input_closes(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VerseServer server;
    server.file_size = 8000;
    if (argc > 3 && std::strcmp(argv[2], "--delay") == 0)
        server.delay_ms = std::atoi(argv[3]);
    std::cout << server.base().toStdString() << std::endl;
    // The parent ends the server by closing its input; a blocking peek runs on a thread.
    std::thread([] {
        std::cin.peek();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit);
    }).detach();
    return app.exec();
}
