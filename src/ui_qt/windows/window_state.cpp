/*
 * Carries window geometry through two stores: places_ in memory, filled when a window hides and at
 * save(), and settings_, written by save() alone. keep() reads the stored place, passes it through
 * placedOnScreen() and only then resizes and moves the window. The destructor saves as well; a
 * window destroyed before that is written with the place of its last hide.
 */
#include "ui_qt/windows/window_state.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace ui_qt {

namespace {

// At least this much of a window must lie on a screen to be reached.
constexpr int kGrip = 48;

QString positionKey(const QString& key) { return key + QStringLiteral("/position"); }
QString sizeKey(const QString& key) { return key + QStringLiteral("/size"); }

}  // namespace

QRect placedOnScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame;
    for (const QRect& screen : screens) {
        const QRect onIt = frame.intersected(screen);
        // A frame smaller than the grip must lie on the screen entirely, since std::min lowers the
        // demand to its own size.
        if (onIt.width() >= std::min(kGrip, frame.width()) && onIt.height() >= std::min(kGrip, frame.height()) &&
            frame.top() >= screen.top() - kGrip / 2)   // the title bar within reach
            return frame;
    }
    const QRect screen = screens.front();
    // Shrinking to the screen first keeps each clamp's upper bound at or above its lower one. A
    // 300 x 200 frame at (5000, 100) on a 1920 x 1080 screen at the origin moves to x = 1919 - 300
    // + 1 = 1620, y = 100.
    QRect placed(QPoint(), frame.size().boundedTo(screen.size()));
    placed.moveTopLeft(QPoint(std::clamp(frame.left(), screen.left(), screen.right() - placed.width() + 1),
                              std::clamp(frame.top(), screen.top(), screen.bottom() - placed.height() + 1)));
    return placed;
}

WindowStates::WindowStates()
    : WindowStates(std::make_unique<QSettings>(QStringLiteral("PlateReader"), QStringLiteral("WindowState"))) {}

WindowStates::WindowStates(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

WindowStates::~WindowStates() { save(); }

void WindowStates::keep(QWidget* window, const QString& key) {
    kept_.push_back({window, key});
    window->installEventFilter(this);

    const QSize size = settings_->value(sizeKey(key)).toSize();
    // A QPoint has no invalid state, so the QVariant tells whether a position was stored.
    const QVariant position = settings_->value(positionKey(key));
    if (!size.isValid() && !position.isValid()) return;
    QRect frame(position.isValid() ? position.toPoint() : window->pos(), size.isValid() ? size : window->size());

    QList<QRect> screens;
    // The primary screen goes first because placedOnScreen() falls back to the front of the list.
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    frame = placedOnScreen(frame, screens);

    if (size.isValid()) window->resize(frame.size().expandedTo(window->minimumSize()));
    if (position.isValid()) window->move(frame.topLeft());
}

void WindowStates::save() {
    for (const Kept& kept : kept_)
        if (kept.window && kept.window->isVisible()) remember(kept);
    if (places_.isEmpty()) return;
    for (auto place = places_.cbegin(); place != places_.cend(); ++place) {
        settings_->setValue(positionKey(place.key()), place.value().topLeft());
        settings_->setValue(sizeKey(place.key()), place.value().size());
    }
    // Emptied so that a later save(), such as the destructor's, writes only places remembered
    // since.
    places_.clear();
    settings_->sync();
}

// Kept in memory: a QSettings value set would be written out by the event
// loop at once, and a window is hidden also while the reader is talked to.
void WindowStates::remember(const Kept& kept) { places_.insert(kept.key, QRect(kept.window->pos(), kept.window->size())); }

bool WindowStates::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        for (const Kept& kept : kept_)
            if (kept.window == watched && kept.window->isWindow()) remember(kept);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui_qt
