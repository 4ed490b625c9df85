// Alerts, panels, clipboard and timers over Qt, driven as the operator would.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>
#include <optional>
#include <sstream>

#include "gui_input.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/qt_alerts.h"
#include "ui_qt/windows/qt_panels.h"
#include "qtcore/console.h"
#include "qtcore/timing.h"
#include "ui_qt/windows/qt_clipboard.h"
#include "ui_qt/windows/outlet_windows.h"

namespace {

// What the operator saw in the alert.
struct Seen {
    // Filled from the timer in answerAlert while the box is still open, because the box can no
    // longer be asked once runModal has returned.
    QString text, informative;
    QStringList buttons;
    bool gateClosed = false;
};

// A button label as read, without its mnemonic marker.
QString plain(QString label) { return label.remove(u'&'); }

// Waits for the alert to come up, notes what it shows, then clicks the
// button with the given label.
void answerAlert(Seen& seen, const QString& press, const std::function<void()>& whileOpen = {}) {
    // runModal blocks its caller, so the answer has to come from a timer that fires in the alert's
    // own event loop. Call this before runModal. The caller's Seen is held by reference and must
    // outlive the alert, while press and whileOpen are copied because this function has returned
    // by then.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, press, whileOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick that finds no message box, or one not yet on screen, does nothing and leaves the
        // work to the next tick.
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        // Stopped before anything else so that no later tick answers the same box twice. The timer
        // is running its own slot here, hence deleteLater rather than delete.
        poll->stop();
        poll->deleteLater();
        seen.text = box->text();
        seen.informative = box->informativeText();
        for (QAbstractButton* b : box->buttons()) seen.buttons << plain(b->text());
        seen.gateClosed = qtcore::ModalGate::instance().isClosed();
        // Runs before the click, so the hook still finds the box open and the gate as the alert
        // left it.
        if (whileOpen) whileOpen();
        // The label must match exactly once its '&' is gone. With no match nothing is clicked, and
        // as the timer has stopped the alert stays open and runModal does not return.
        for (QAbstractButton* b : box->buttons())
            if (plain(b->text()) == press) gui::click(b);
    });
    poll->start(10);
}

// An empty button list still gives the operator one way out, and that OK button counts as the
// first button.
TEST(QtAlerts, WithoutButtonsOneOkButtonAnswersTheFirstResponse) {
    ui_qt::QtAlerts alerts;
    Seen seen;
    answerAlert(seen, QStringLiteral("OK"));
    const int response = alerts.runModal({"Shaking time error", "Please please enter a number between 1 and 999", {}});
    EXPECT_EQ(response, ui::kFirstButtonResponse);
    EXPECT_EQ(seen.text, "Shaking time error");
    EXPECT_EQ(seen.informative, "Please please enter a number between 1 and 999");
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

TEST(QtAlerts, TheDoneButtonAnswers1000) {
    ui_qt::QtAlerts alerts;
    Seen seen;
    answerAlert(seen, QStringLiteral("done"));
    EXPECT_EQ(alerts.runModal({"Remove and insert Filter now", "", {"done"}}), 1000);
    EXPECT_EQ(seen.buttons, QStringList{"done"});
}

// Only the "done" button means done: Escape or the close control is no answer.
TEST(QtAlerts, EscapeAndTheCloseControlPressNoButton) {
    // Neither way out presses a button, so answerAlert does not fit, and each pass arms a poll of
    // its own with the same wait for an exposed box.
    for (const bool escape : {true, false}) {
        ui_qt::QtAlerts alerts;
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, escape] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            poll->stop();
            poll->deleteLater();
            if (escape)
                gui::key(box, Qt::Key_Escape);
            else
                box->close();
        });
        poll->start(10);
        // The dismissed answer has to differ from the 1000 of "done", or closing the alert would
        // pass for an exchanged filter.
        EXPECT_EQ(alerts.runModal({"Remove and insert Filter now", "", {"done"}}), ui::kDismissedResponse)
            << (escape ? "Escape" : "close control");
    }
}

TEST(QtAlerts, GivenButtonsAnswerByTheirIndex) {
    // The answer is 1000 plus the index in the list given: "first" 1000, "second" 1001, "third"
    // 1002. The labels shown are checked by number and presence, not by their order in the box.
    for (int pressed = 0; pressed < 3; ++pressed) {
        ui_qt::QtAlerts alerts;
        Seen seen;
        const QStringList labels{"first", "second", "third"};
        answerAlert(seen, labels[pressed]);
        EXPECT_EQ(alerts.runModal({"Question", "", {"first", "second", "third"}}), 1000 + pressed);
        EXPECT_EQ(seen.buttons.size(), 3);
        for (const QString& l : labels) EXPECT_TRUE(seen.buttons.contains(l)) << l.toStdString();
    }
}

// A lone carriage return becomes one line feed, and a CR LF pair becomes one as well, not two, so
// "second line\r\nthird line" gets no blank line between.
TEST(QtAlerts, CarriageReturnsBreakTheLines) {
    ui_qt::QtAlerts alerts;
    Seen seen;
    answerAlert(seen, QStringLiteral("OK"));
    alerts.runModal({"Reader fault\rer42", "first line\rsecond line\r\nthird line", {}});
    EXPECT_EQ(seen.text, "Reader fault\ner42");
    EXPECT_EQ(seen.informative, "first line\nsecond line\nthird line");
}

// A folder name or a reply that looks like markup is shown as it is, in
// both texts, and holds no link that would open a browser.
TEST(QtAlerts, MarkupInTheTextsIsShownAsPlainText) {
    ui_qt::QtAlerts alerts;
    Seen seen;
    const QString folder = QStringLiteral("/tmp/<h1><a href=\"https://example.org\">x</a></h1>");
    struct LabelSeen {
        QString text;
        Qt::TextFormat format;
        bool links;
    };
    // Copied while the box is open, as its labels are not there to be asked afterwards. Labels
    // without text are passed over, which leaves the two texts, title first.
    std::vector<LabelSeen> labels;
    answerAlert(seen, QStringLiteral("OK"), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) labels.push_back({label->text(), label->textFormat(), label->openExternalLinks()});
    });
    alerts.runModal({"<b>Could not save</b>", (folder + "/Measurement.txt\nPermission denied").toStdString(), {}});
    ASSERT_EQ(labels.size(), 2u);
    for (const LabelSeen& label : labels) {
        // The format has to be set explicitly: a QLabel left on its default guesses from the
        // content and would render these tags.
        EXPECT_EQ(label.format, Qt::PlainText) << label.text.toStdString();
        EXPECT_FALSE(label.links) << label.text.toStdString();
    }
    EXPECT_EQ(labels[0].text, "<b>Could not save</b>");
    EXPECT_EQ(labels[1].text, folder + "/Measurement.txt\nPermission denied");
}

// Reader data that comes while the alert is open waits until it is closed.
TEST(QtAlerts, TheModalGateIsClosedWhileTheAlertIsOpen) {
    ui_qt::QtAlerts alerts;
    Seen seen;
    std::vector<std::string> events;
    answerAlert(seen, QStringLiteral("OK"), [&] {
        // Handed over while the gate is closed, so it is held instead of run at once.
        qtcore::ModalGate::instance().deliver([&] { events.push_back("data handled"); });
    });
    alerts.runModal({"Fault", "", {}});
    // Noted straight after runModal returns. The expected order below therefore also shows that
    // held data is not delivered inside runModal but later, from the event loop.
    events.push_back("alert closed");
    EXPECT_TRUE(seen.gateClosed);
    EXPECT_FALSE(qtcore::ModalGate::instance().isClosed());
    EXPECT_TRUE(gui::waitFor([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"alert closed", "data handled"}));
}

// While an alert is open a port's chunks are held as one, in order with
// the other deliveries, at most 64 KiB in all with the oldest text going
// first; a chunk that is not text stays on its own.
TEST(ModalGate, HeldChunksMergeInOrderAndAreBounded) {
    qtcore::ModalGate& gate = qtcore::ModalGate::instance();
    std::vector<std::string> seen;
    int portA = 0, portB = 0;
    // Puts the port's letter before each chunk as delivered, so both the order and the merging can
    // be read from the list.
    auto sink = [&](const char* who) {
        return [&seen, who](const QByteArray& bytes) { seen.push_back(std::string(who) + ":" + bytes.toStdString()); };
    };
    {
        // Closes the gate without a real alert; leaving the block opens it again.
        qtcore::ModalGate::Scope alertOpen;
        // Chunks merge only with a direct neighbour from the same port and with the same number.
        // "RSer" and "00\r" become "RSer00\r", but "xx" from the other port keeps "YI" apart, and
        // the event keeps "er00\r" apart from "YI".
        gate.deliverData(&portA, 1, "RSer", sink("a"));
        gate.deliverData(&portA, 1, "00\r", sink("a"));
        gate.deliverData(&portB, 1, "xx", sink("b"));
        gate.deliverData(&portA, 1, "YI", sink("a"));
        gate.deliver([&] { seen.push_back("event"); });
        gate.deliverData(&portA, 1, "er00\r", sink("a"));
        // C3 opens a two-byte UTF-8 character and 28 cannot continue it, so this is not text. It
        // joins neither the chunk before it nor the "OD" after it.
        gate.deliverData(&portA, 1, "\xC3\x28", sink("a"));
        gate.deliverData(&portA, 1, "OD", sink("a"));
        // Same port but a different number, so it does not join "OD". The nine deliveries arrive
        // as eight entries.
        gate.deliverData(&portA, 2, "PI", sink("a"));  // after a reopen
        EXPECT_TRUE(seen.empty());
    }
    ASSERT_TRUE(gui::waitFor([&] { return seen.size() == 8; })) << seen.size();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:RSer00\r", "b:xx", "a:YI", "event", "a:er00\r", "a:\xC3\x28", "a:OD",
                                              "a:PI"}) );
    seen.clear();

    {
        qtcore::ModalGate::Scope alertOpen;
        // A million bytes from one port, far over the limit. The short reply that follows must
        // still fit, at the expense of the oldest bytes.
        for (int i = 0; i < 1000; ++i) gate.deliverData(&portA, 1, QByteArray(1000, char('a' + i % 26)), sink("a"));
        gate.deliverData(&portA, 1, "RLer42\r", sink("a"));
        EXPECT_EQ(gate.heldData(), qtcore::ModalGate::kHeldDataLimit);
    }
    ASSERT_TRUE(gui::waitFor([&] { return !seen.empty(); }));
    ASSERT_EQ(seen.size(), 1u);
    // The 2 is the "a:" that sink adds. The last 7 characters are the newest reply, whole, which
    // shows that the cut was made at the front.
    EXPECT_EQ(seen[0].size(), size_t(2 + qtcore::ModalGate::kHeldDataLimit));
    EXPECT_EQ(seen[0].substr(seen[0].size() - 7), "RLer42\r");
    EXPECT_EQ(gate.heldData(), 0);
}

struct QtPanelsTest : ::testing::Test {
    QTemporaryDir folder;
    ui_qt::QtPanels panels;
    // Empty means the completion has not run; holding an empty inner value means it ran without a
    // path. One optional could not tell a cancelled panel from one still open.
    std::optional<std::optional<std::string>> result;   // outer: completion ran

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The tests look for a QFileDialog and its name field among Qt's own widgets, which a
        // native dialog would not offer.
        panels.setUseNativeDialogs(false);
        panels.setDirectory(folder.path());
    }
    ui::PanelCompletion record() {
        return [this](std::optional<std::string> path) { result = path; };
    }
    // Waits until the named dialog is visible and exposed, so that keys sent next reach it.
    // Returns null if none turned up in the waiting time, which callers must check.
    static QFileDialog* openDialog(const char* name) {
        QFileDialog* found = nullptr;
        gui::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible() && d->objectName() == name) found = d;
            return found && found->windowHandle() && found->windowHandle()->isExposed();
        });
        return found;
    }
};

// The save panel proposes the name, does not block the program, and hands
// the chosen path to the completion once the operator confirms.
TEST_F(QtPanelsTest, ASavePanelIsModelessAndCompletesWithTheChosenPath) {
    panels.beginSave("Measurement.txt", record());
    QFileDialog* dialog = openDialog("savePanel");
    ASSERT_TRUE(dialog);
    // beginSave has already returned here, with the panel open and no answer given.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Measurement.txt");

    // Another window still takes clicks while the panel is open.
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Copy"), &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(gui::showActive(&other));
    gui::click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(result.has_value());

    // The other window was made active for its click, so the panel has to be brought back before
    // it can take the keys.
    ASSERT_TRUE(gui::showActive(dialog));
    name->setFocus();
    // Replaces the proposed name in full. The bare name is completed with the panel's folder, and
    // the space in it must survive.
    name->setText(QStringLiteral("plate 7.txt"));
    gui::key(dialog, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_TRUE(gui::waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QDir(folder.path()).filePath(QStringLiteral("plate 7.txt")).toStdString());
    EXPECT_EQ(panels.directory(), QDir(folder.path()).absolutePath());
}

// Cancelling must still run the completion, with an empty path, so that the caller learns that the
// panel is closed.
TEST_F(QtPanelsTest, CancellingCompletesWithNothing) {
    panels.beginSave("Measurement.txt", record());
    QFileDialog* dialog = openDialog("savePanel");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(gui::showActive(dialog));
    gui::key(dialog, Qt::Key_Escape);
    ASSERT_TRUE(gui::waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
}

TEST_F(QtPanelsTest, AnOpenPanelCompletesWithTheChosenFile) {
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Measurement.txt"));
    // The panel accepts existing files only, so an empty one is created first and closed before it
    // is chosen.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    panels.beginOpen(record());
    QFileDialog* dialog = openDialog("openPanel");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    ASSERT_TRUE(gui::showActive(dialog));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setFocus();
    name->setText(QStringLiteral("Measurement.txt"));
    gui::key(dialog, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_TRUE(gui::waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, path.toStdString());
}

// One plain-text item: whatever was there before, in other flavours too, is gone.
TEST(QtClipboard, HoldsOnePlainTextItemAfterClearAndWrite) {
    // Holds two flavours, so that a write which replaced the text alone would leave the HTML
    // behind and fail the check on formats. The clipboard takes ownership of it.
    auto* before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    before->setText(QStringLiteral("old"));
    QGuiApplication::clipboard()->setMimeData(before);

    ui_qt::QtClipboard clipboard;
    clipboard.clear();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    clipboard.writeText(" 1.234\t-0.050\t\r\r2024-05-14 10:32:07 \rFilter: 405\r");
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->formats(), QStringList{"text/plain"});
    // Tabs, carriage returns and the leading space come back unchanged, with no line endings
    // converted.
    EXPECT_EQ(now->text(), " 1.234\t-0.050\t\r\r2024-05-14 10:32:07 \rFilter: 405\r");
}

TEST(QtTimers, RunOnTheMainLoopInOrder) {
    qtcore::QtTimers timers;
    std::vector<int> ran;
    timers.singleShot(std::chrono::milliseconds(0), [&] { ran.push_back(1); });
    timers.singleShot(std::chrono::milliseconds(0), [&] { ran.push_back(2); });
    // Even a delay of zero must not run the callback inside singleShot; it waits for the event
    // loop. Equal delays then run in the order they were set.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(gui::waitFor([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(StdoutConsole, WritesOneLinePerCall) {
    std::ostringstream captured;
    // Redirects std::cout for the two calls only. The old buffer must be put back before captured
    // goes out of scope, or later output would be written to a destroyed buffer.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    qtcore::StdoutConsole console;
    console.line("<-RS");
    console.line("-> RSer00");
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "<-RS\n-> RSer00\n");
}

// Ends the process from the middle of a run: windows on screen, a timer armed.
TEST(ExitProcessDeathTest, EndsTheProcessWithTheStatus) {
    // This style starts the test program afresh for the child instead of only forking, which
    // matters once a GUI program may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Everything is built inside this function so that the windows and the timer exist in the
    // child process, which is the one that ends.
    auto endRun = [] {
        ui_qt::OutletWindows windows;
        gui::showActive(windows.mainWindow());
        qtcore::ExitProcess process;
        QTimer::singleShot(0, [&process] {
            // Flushed before the exit because EXPECT_EXIT matches this word in the child's error
            // output, along with the status 3.
            std::cerr << "ending" << std::flush;
            process.exit(3);
        });
        // The condition is never true; the wait only keeps the event loop turning so that the
        // timer fires. If the wait ran out and endRun returned, the death test would fail.
        gui::waitFor([] { return false; });
    };
    EXPECT_EXIT(endRun(), ::testing::ExitedWithCode(3), "ending");
}

}  // namespace
