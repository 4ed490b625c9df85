/*
 * Sets a serial line to eight data bits, no parity, one stop bit and no flow control, through
 * QSerialPort or directly on a descriptor with termios.
 */
#include "serial_qt/line_settings.h"

#include <QSerialPort>

#include <cerrno>
#include <cstring>
#include <termios.h>

namespace serial_qt {

void prepareLineSettings(QSerialPort& port) {
    port.setBaudRate(kReaderBaudRate, QSerialPort::AllDirections);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

bool applyRawMode(int fd, std::string& reason) {
    // The current settings are read first, so that fields not changed below keep their values.
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
    // A blocking read waits for one byte, then returns once 0.2 s pass without another.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 2;
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace serial_qt
