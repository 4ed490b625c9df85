#include "serial_qt/port_errors.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "serial_qt/port_holder.h"

namespace serial_qt {

using Kind = serial::PortError::Kind;

Kind kindOf(QSerialPort::SerialPortError error, const std::string& path) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return Kind::NotFound;
    case QSerialPort::PermissionError:
        // Refused although this user may read and write the device: another
        // program holds it (its lock file or exclusive mode).
        return ::euidaccess(path.c_str(), R_OK | W_OK) == 0 ? Kind::Busy : Kind::PermissionDenied;
    case QSerialPort::UnsupportedOperationError:
        return Kind::Unsupported;
    default:
        return Kind::Other;
    }
}

serial::PortError portError(serial::PortError::Operation operation, QSerialPort::SerialPortError error,
                            const QString& reason, const std::string& path) {
    serial::PortError out;
    out.operation = operation;
    out.kind = kindOf(error, path);
    out.code = static_cast<int>(error);
    out.path = path;
    // QSerialPort words a held lock file as a permission problem.
    out.description = out.kind == Kind::Busy ? std::strerror(EBUSY) : reason.toStdString();
    // Whoever comes second names the program that has the reader.
    if (out.kind == Kind::Busy && operation == serial::PortError::Operation::Open)
        if (const auto holder = findPortHolder(path)) out.description += ", held by " + describeHolder(*holder);
    return out;
}

}  // namespace serial_qt
