// "Reader adapter…": the adapter the reader was found on, the pin and the
// reader's name, set from the keyboard and kept on Save only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/reader_memory.h"
#include "ui_qt/windows/reader_dialog.h"
#include "widgets/gui_input.h"

namespace {

struct KeptMemory : core::ReaderMemory {
    std::string adapter() const override { return adapterName; }
    bool pinned() const override { return pin; }
    void remember(const std::string& a) override { adapterName = a; }
    void setPinned(bool p) override { pin = p; }
    std::string name() const override { return given; }
    void setName(const std::string& n) override { given = n; }
    std::string adapterName, given;
    bool pin = false;
};

}  // namespace

TEST(ReaderDialogTest, PinAndNameAreKeptOnSaveFromTheKeyboard) {
    KeptMemory memory;
    memory.adapterName = "usb-FTDI_FT232R_USB_UART_A10KZ3-if00-port0";
    {
        ui_qt::ReaderDialog dialog(memory);
        ASSERT_TRUE(gui::showActive(&dialog));
        EXPECT_EQ(dialog.adapter->text().toStdString(), memory.adapterName);
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.adapter, dialog.pinned, dialog.name, dialog.saveButton})
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        gui::key(&dialog, Qt::Key_O, Qt::AltModifier, "o");
        // A mnemonic clicks as the mouse would, once the button has shown itself pressed.
        EXPECT_TRUE(gui::waitFor([&] { return dialog.pinned->isChecked(); }));
        gui::key(&dialog, Qt::Key_N, Qt::AltModifier, "n");
        ASSERT_EQ(QApplication::focusWidget(), dialog.name);
        for (QChar c : QStringLiteral(" Reader 2 ")) gui::key(&dialog, Qt::Key_unknown, Qt::NoModifier, QString(c));
        EXPECT_TRUE(memory.given.empty());   // nothing kept before Save
        gui::key(&dialog, Qt::Key_Return);
    }
    EXPECT_TRUE(memory.pin);
    EXPECT_EQ(memory.given, "Reader 2");

    KeptMemory none;   // no reader found yet: nothing to pin to
    ui_qt::ReaderDialog dialog(none);
    EXPECT_EQ(dialog.adapter->text(), "Not found yet");
    EXPECT_FALSE(dialog.pinned->isEnabled());
    dialog.reject();
    EXPECT_FALSE(none.pin);
}
