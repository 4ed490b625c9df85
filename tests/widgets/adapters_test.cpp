// The Qt adapters behave as the controls the core expects, and as the memory
// controls its unit tests use.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "gui_input.h"
#include "doubles/memory_controls.h"
#include "ui_qt/windows/qt_controls.h"

namespace {

// The steps build on one another, so their order matters. The items and the index are the whole
// state expected after the step, not the change it makes; -1 stands for no selection. Since apply
// works through the ui::PopUp interface, one entry drives both implementations.
struct PopUpStep {
    const char* what;
    std::function<void(ui::PopUp&)> apply;
    std::vector<std::string> items;
    int selected;
};

// The same script on a QComboBox and on the memory pop-up; both must agree
// with the expected state after every step.
TEST(PopUpAdapter, SelectionFollowsThePopUpButtonRules) {
    const PopUpStep steps[] = {
        {"empty", [](ui::PopUp&) {}, {}, -1},
        {"first item is selected", [](ui::PopUp& p) { p.addItem("405"); }, {"405"}, 0},
        {"later items keep the selection", [](ui::PopUp& p) { p.addItem("450"); p.addItem("492"); }, {"405", "450", "492"}, 0},
        {"select", [](ui::PopUp& p) { p.selectIndex(2); }, {"405", "450", "492"}, 2},
        {"adding keeps it", [](ui::PopUp& p) { p.addItem("620"); }, {"405", "450", "492", "620"}, 2},
        {"outside the list", [](ui::PopUp& p) { p.selectIndex(7); }, {"405", "450", "492", "620"}, -1},
        {"back in", [](ui::PopUp& p) { p.selectIndex(1); }, {"405", "450", "492", "620"}, 1},
        {"minus one", [](ui::PopUp& p) { p.selectIndex(-1); }, {"405", "450", "492", "620"}, -1},
        {"remove all", [](ui::PopUp& p) { p.removeAllItems(); }, {}, -1},
        {"refill", [](ui::PopUp& p) { p.addItem("---"); p.addItem("405"); }, {"---", "405"}, 0},
    };
    QComboBox box;
    ui_qt::PopUpAdapter qt(&box);
    ui_memory::MemoryPopUp memory;
    for (const PopUpStep& step : steps) {
        SCOPED_TRACE(step.what);
        // The casts give the braced list a single element type; pointers to two different classes
        // would not deduce to one.
        for (ui::PopUp* p : {static_cast<ui::PopUp*>(&qt), static_cast<ui::PopUp*>(&memory)}) {
            step.apply(*p);
            EXPECT_EQ(p->itemTitles(), step.items);
            EXPECT_EQ(p->selectedIndex(), step.selected);
            const auto title = p->selectedTitle();
            // A title exists exactly when an index is selected. The test for it below also keeps
            // an expected -1 from being used as a vector index.
            EXPECT_EQ(title.has_value(), step.selected >= 0);
            if (title) {
                EXPECT_EQ(*title, step.items[static_cast<size_t>(step.selected)]);
            }
        }
        // The combo box is asked directly as well, so the adapter cannot keep a selection of its
        // own that differs from what the operator sees.
        EXPECT_EQ(box.currentIndex(), step.selected);
    }
}

TEST(ButtonAdapter, TitlesAreShownAsGiven) {
    // In a Qt button text a single "&" marks the mnemonic and is not shown, so the adapter's title
    // has to leave it out.
    QPushButton button(QStringLiteral("&Measure"));
    ui_qt::ButtonAdapter adapter(&button);
    EXPECT_EQ(adapter.title(), "Measure");
    adapter.setTitle("405nm");
    EXPECT_EQ(button.text(), "405nm");
    adapter.setTitle("R&D");
    EXPECT_EQ(button.text(), "R&&D");   // a literal "&", no mnemonic
    EXPECT_EQ(adapter.title(), "R&D");
    adapter.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(adapter.isEnabled());
}

// Renders the window and returns the pixels inside `area`.
QImage shot(QWidget* window, QRect area) { return window->grab().toImage().copy(area); }

// Compares every pixel with the top left one: true means that nothing stands out from a flat
// background. An image without pixels counts as uniform, as the loops never run.
bool uniform(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// A transparent button is not drawn, but holds its place, so nothing
// around it moves; made opaque again it is drawn as before.
TEST(ButtonAdapter, ATransparentButtonIsNotDrawnAndKeepsItsPlace) {
    // The middle button gets a neighbour on each side: if it gave up its place in the layout, the
    // right one would move.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new QPushButton(QStringLiteral("Save"), &window);
    auto* middle = new QPushButton(QStringLiteral("Copy"), &window);
    auto* right = new QPushButton(QStringLiteral("Print"), &window);
    layout->addWidget(left);
    layout->addWidget(middle);
    layout->addWidget(right);
    ui_qt::ButtonAdapter adapter(middle);
    ASSERT_TRUE(gui::showActive(&window));
    // The buttons are direct children of the window, so their geometry is already in the window's
    // coordinates and can serve as the area for shot().
    const QRect place = middle->geometry();
    const QRect rightPlace = right->geometry();
    const QImage drawn = shot(&window, place);
    // The button must leave a visible mark while opaque; otherwise the uniform check further down
    // would pass without proving anything.
    ASSERT_FALSE(uniform(drawn));

    adapter.setTransparent(true);
    // Layout and paint requests are posted events; they have to run before positions and pixels
    // are compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(adapter.isTransparent());
    EXPECT_TRUE(uniform(shot(&window, place)));
    EXPECT_EQ(right->geometry(), rightPlace);

    adapter.setTransparent(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(adapter.isTransparent());
    EXPECT_EQ(middle->geometry(), place);
    EXPECT_EQ(shot(&window, place), drawn);
}

// The groove is drawn round the box and gone with None; the contents stay put.
TEST(BoxAdapter, BorderTypesDrawAndRemoveTheFrame) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* frame = new QFrame(&window);
    // Wider than the label needs, so that the strip examined along the top edge keeps at least 112
    // pixels after 4 are cut off at each end.
    frame->setMinimumSize(120, 80);
    auto* inner = new QHBoxLayout(frame);
    auto* content = new QLabel(QStringLiteral("A1"), frame);
    inner->addWidget(content);
    layout->addWidget(frame);
    // The border is put on before the adapter exists, so the first borderType() check covers an
    // adapter made for a frame that already has one.
    ui_qt::BoxAdapter::applyBorder(frame, ui::BorderType::Groove);
    ui_qt::BoxAdapter box(frame);
    ASSERT_TRUE(gui::showActive(&window));
    EXPECT_EQ(box.borderType(), ui::BorderType::Groove);
    EXPECT_NE(frame->frameShape(), QFrame::NoFrame);
    // A strip two pixels high along the frame's top edge. The checks trim its ends to leave out
    // the corners; it is uniform only when no border line shows in it.
    const QRect edge(frame->geometry().topLeft(), QSize(frame->width(), 2));
    // QFrame counts its border into the contents margins, so taking the border away could by
    // itself shift the label. This place is compared after each change.
    const QRect contentPlace = content->geometry();
    EXPECT_FALSE(uniform(shot(&window, edge.adjusted(4, 0, -4, 0))));

    box.setBorderType(ui::BorderType::None);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.borderType(), ui::BorderType::None);
    EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(uniform(shot(&window, edge.adjusted(4, 0, -4, 0))));
    EXPECT_EQ(content->geometry(), contentPlace);

    box.setBorderType(ui::BorderType::Groove);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.borderType(), ui::BorderType::Groove);
    EXPECT_FALSE(uniform(shot(&window, edge.adjusted(4, 0, -4, 0))));
    EXPECT_EQ(content->geometry(), contentPlace);
}

TEST(TextCellAdapters, TextRoundTripsAsUtf8) {
    QLabel label;
    QLineEdit edit;
    ui_qt::LabelCell labelCell(&label);
    ui_qt::LineEditCell editCell(&edit);
    for (ui::TextCell* cell : {static_cast<ui::TextCell*>(&labelCell), static_cast<ui::TextCell*>(&editCell)}) {
        // The texts cover an empty string, a leading space that must not be trimmed, a sign, and a
        // two-byte UTF-8 character next to markup and "&", which must come back unescaped.
        for (const std::string text : {"", " 1.234", "-0.000", "Filter: 405", "\xc2\xb5m <b>x</b> & y"}) {
            cell->setText(text);
            EXPECT_EQ(cell->text(), text);
        }
    }
    // The label still holds the last text of the loop, character for character as it was set.
    EXPECT_EQ(label.text(), "\xc2\xb5m <b>x</b> & y");
}

TEST(WindowAdapter, ShowsHidesTitlesAndCentres) {
    QWidget window;
    window.resize(300, 200);
    ui_qt::WindowAdapter adapter(&window);
    adapter.setTitle("Results");
    EXPECT_EQ(window.windowTitle(), "Results");
    EXPECT_EQ(adapter.title(), "Results");
    EXPECT_FALSE(adapter.isVisible());
    adapter.setVisible(true);
    EXPECT_TRUE(gui::waitFor([&] { return window.isVisible(); }));
    EXPECT_TRUE(adapter.isVisible());
    // Moved to the corner first, so that center() has a distance to cover.
    window.move(0, 0);
    adapter.center();
    const QRect available = window.screen()->availableGeometry();
    // Whole-pixel centres can be off by one in each direction, hence the limit of 2 on the summed
    // distance: (1, -1) passes, (2, 1) does not. The available area excludes panels and docks.
    const QPoint offCentre = window.frameGeometry().center() - available.center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    adapter.close();
    EXPECT_FALSE(window.isVisible());
    // Shown and hidden with no events processed in between: the later call must win at once.
    adapter.setVisible(true);
    adapter.setVisible(false);
    EXPECT_FALSE(adapter.isVisible());
}

// Shown without focus, a window comes on screen and the keyboard stays with
// the window the operator works in; shown plainly, it takes the keyboard.
TEST(WindowAdapter, ShowWithoutFocusLeavesTheActiveWindowAlone) {
    QWidget working, results;
    working.setObjectName("working");
    results.setObjectName("results");
    ASSERT_TRUE(gui::showActive(&working));
    ui_qt::WindowAdapter adapter(&results);
    adapter.showWithoutFocus();
    // isVisible() turns true as soon as the window is shown; only exposure tells that it is on
    // screen. The order also matters, since the window handle exists only once the window has been
    // shown.
    EXPECT_TRUE(gui::waitFor([&] { return results.isVisible() && results.windowHandle()->isExposed(); }));
    // Gives an activation still waiting in the queue the chance to arrive; checked earlier, the
    // active window could look unchanged merely because nothing had been delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &working);
    // Already on screen: it stays where it is, behind the working window.
    adapter.showWithoutFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &working);
}

}  // namespace
