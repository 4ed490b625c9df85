#pragma once
// Each window's size and position, kept across runs in a settings file of
// their own (beside, never among, the reader's settings). A window whose
// kept place lies off every screen comes back onto one.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QSettings;
class QWidget;

namespace ui_qt {

class WindowStates : public QObject {
public:
    // The default file: $XDG_CONFIG_HOME/PlateReader/WindowState.conf.
    WindowStates();
    explicit WindowStates(std::unique_ptr<QSettings> settings);
    ~WindowStates() override;

    // Puts the window where it was last (now, before it is shown) and
    // remembers its place whenever it is hidden and at save(); the file is
    // written at save() (at quit) and at the end of this object only.
    void keep(QWidget* window, const QString& key);
    // Writes the place of every kept window that is on screen.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        QPointer<QWidget> window;
        QString key;
    };
    void remember(const Kept& kept);

    std::unique_ptr<QSettings> settings_;
    std::vector<Kept> kept_;
    QHash<QString, QRect> places_;   // remembered, not yet written
};

// Where a window of `frame` goes given the screens' available areas: where
// it is when enough of it lies on one screen to grab it, otherwise inside
// the first screen, no larger than it.
QRect placedOnScreen(const QRect& frame, const QList<QRect>& screens);

}  // namespace ui_qt
