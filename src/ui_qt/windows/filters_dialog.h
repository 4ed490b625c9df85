#pragma once
// Reader > Filters: the six filter positions and the filters the last
// filter check found there, as the filter buttons show them.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QLabel;

namespace ui_qt {

class FiltersDialog : public QDialog {
    Q_OBJECT
public:
    // `titles` gives the six positions' current filter names ("450nm", "-").
    FiltersDialog(std::function<QStringList()> titles, QWidget* parent);

    std::array<QLabel*, 6> filterLabels{};   // filterPosition1 … filterPosition6

protected:
    // Read afresh whenever shown or brought to the front.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    std::function<QStringList()> titles_;
};

}  // namespace ui_qt
