#pragma once
// Errors of QSerialPort in the terms the controller reports them in.
#include <QSerialPort>
#include <QString>
#include <string>

#include "link/port.h"

namespace serial_qt {

// Tells a device held by another program from one the user may not open:
// QSerialPort says "permission" for both.
serial::PortError::Kind kindOf(QSerialPort::SerialPortError error, const std::string& path);

serial::PortError portError(serial::PortError::Operation operation, QSerialPort::SerialPortError error,
                            const QString& reason, const std::string& path);

}  // namespace serial_qt
