#pragma once
// The core speaks English: its status lines, alerts and notifications are
// looked up here, line by line, in the operator's language. Reader commands,
// the result file, the clipboard text and the grid's numbers never pass
// through here.
#include <QString>
#include <string>

namespace qtcore {

// The translation context of every text the core produces.
inline constexpr const char* kCoreTextContext = "PlateReader";

// `text` in the operator's language. Each line is looked up on its own: as a
// whole, or as one of the catalogue's patterns with %1, %2 standing for the
// parts that are data (a port name, a number of seconds, a path). A line the
// catalogue does not know is shown unchanged.
QString coreText(const std::string& text);
QString coreText(const QString& text);

// The shaking of a read in the operator's language, the mode in the words
// of the set-up window: "mittel, 10 s"; `none` without shaking.
QString shakingInWords(const std::string& mode, int seconds, const QString& none);

}  // namespace qtcore
