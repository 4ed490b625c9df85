#pragma once
// A local socket through which end-to-end tests drive the running program
// as an operator would: press buttons, type, read what the windows show and
// answer alerts and file panels. Only started when PLATEREADER_DRIVER names
// a socket path; the socket is created for the current user only.
#include <QObject>
#include <QString>
#include <string>

#include "test_driver_qt/local_line_server.h"

namespace test_driver_qt {

class TestDriver : public QObject {
    Q_OBJECT
public:
    // Starts the driver when the environment asks for it; nullptr otherwise.
    static TestDriver* startFromEnvironment(QObject* parent);

private:
    explicit TestDriver(QObject* parent);
    bool listen(const QString& path);
    QString handle(const QString& line);

    LocalLineServer server_;
};

}  // namespace test_driver_qt
