#pragma once
// The reader's serial line: 115200 baud both ways, 8N1, no flow control,
// raw, receiver on, modem status ignored, lines dropped on close.
#include <string>

class QSerialPort;

namespace serial_qt {

inline constexpr int kReaderBaudRate = 115200;

// What QSerialPort applies when it opens the device. Set before opening, so
// the line never runs at another speed in between.
void prepareLineSettings(QSerialPort& port);

// The rest, on the open descriptor: raw processing in both directions,
// local mode, hang-up on close, reads of at least one byte with an
// inter-byte timer of 0.2 s. False with the system's reason on failure.
bool applyRawMode(int fd, std::string& reason);

}  // namespace serial_qt
