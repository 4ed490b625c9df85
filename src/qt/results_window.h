#pragma once
// The results window: DataArray (what is printed) holds the date and filter
// labels and arrayBox, the framed 8 × 12 grid of well cells with its row
// letters and column numbers; save, copy and print sit below it.
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace ui_qt {

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    QWidget* dataArray = nullptr;   // DataArray
    QFrame* arrayBox = nullptr;     // arrayBox
    QLabel* date = nullptr;         // Date
    QLabel* measFilter = nullptr;   // MeasFilter
    QLabel* refFilter = nullptr;    // RefFilter
    // wells[r][c]: row r (0 = A), column c + 1.
    std::array<std::array<QLabel*, 12>, 8> wells{};
    QPushButton* saveButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* printButton = nullptr;
};

}  // namespace ui_qt
