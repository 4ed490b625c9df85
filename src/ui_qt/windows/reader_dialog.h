#pragma once
// "Reader adapter…" in Settings: the adapter the reader was found on, whether
// the reader is looked for there only, and the name the reader is given,
// which every read keeps.
#include <QDialog>

#include "core/reader_memory.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui_qt {

class ReaderDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReaderDialog(core::ReaderMemory& memory, QWidget* parent = nullptr);

    QLabel* adapter;
    QCheckBox* pinned;
    QLineEdit* name;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    void accept() override;

private:
    core::ReaderMemory& memory_;
};

}  // namespace ui_qt
