#include "ui_qt/accessibility/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>

#include "ui_qt/accessibility/accessible_grid.h"
#include "ui_qt/accessibility/accessible_list_focus.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt::a11y {

namespace {

// Marks on the widgets, read by the factory.
const char* const kReadsText = "accessibleReadsText";
const char* const kCaption = "accessibleCaption";
const char* const kClicksOnToggle = "accessibleClicksOnToggle";
const char* const kRole = "accessibleRole";
const char* const kWindow = "accessibleWindow";
const char* const kFocusTrue = "accessibleFocusTrue";

bool marked(const QObject* object, const char* mark) { return object->property(mark).isValid(); }

// A label read out by what it shows. The fixed name it was given tells what
// it is and becomes the description.
class ReadingLabel : public QAccessibleWidget {
public:
    explicit ReadingLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* label = qobject_cast<QLabel*>(widget());
        if (!label) return {};
        if (t == QAccessible::Name) return label->text();
        if (t == QAccessible::Description && label->accessibleDescription().isEmpty()) return label->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// A check box whose press and toggle actions click it, as the operator's
// click does (later, on the main loop, so the caller is not held up by what
// the click opens).
class ClickingCheckBox : public QAccessibleWidget {
public:
    explicit ClickingCheckBox(QCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override {
        if (!box()) return {};
        if (t == QAccessible::Name && box()->accessibleName().isEmpty()) return plainLabel(box()->text());
        if (t == QAccessible::Accelerator) return mnemonic();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!box()) return s;
        s.checkable = true;
        s.checked = box()->checkState() == Qt::Checked;
        s.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != toggleAction() && action != pressAction()) return QAccessibleWidget::doAction(action);
        if (box() && box()->isEnabled()) box()->animateClick();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == toggleAction() && !mnemonic().isEmpty()) return {mnemonic()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QCheckBox* box() const { return qobject_cast<QCheckBox*>(widget()); }
    QString mnemonic() const {
        return box() ? QKeySequence::mnemonic(box()->text()).toString(QKeySequence::NativeText) : QString();
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (QAccessibleInterface* grid = gridInterface(object)) return grid;
    if (marked(object, kReadsText))
        if (auto* label = qobject_cast<QLabel*>(object)) return new ReadingLabel(label);
    if (marked(object, kClicksOnToggle))
        if (auto* box = qobject_cast<QCheckBox*>(object)) return new ClickingCheckBox(box);
    if (marked(object, kFocusTrue))
        if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
            // Qt's own table, made by the factories after this one, is what the wrapper speaks through.
            static bool making = false;
            if (making) return nullptr;
            making = true;
            QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(object);
            making = false;
            return focusTrueTable(view, qt);
        }
    if (marked(object, kRole)) return new QAccessibleWidget(widget, QAccessible::Role(object->property(kRole).toInt()));
    // A plain widget as a window; the classes Qt knows (dialogs) keep theirs.
    if (marked(object, kWindow) && className == QLatin1String("QWidget")) return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Installs the factory (once) and drops any interface Qt made for the
// widget before it was marked, so that the next query reaches the factory.
void renew(QObject* object) {
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void mark(QObject* object, const char* name, const QVariant& value = true) {
    object->setProperty(name, value);
    renew(object);
}

void tell(QObject* object, QAccessible::Event event) {
    QAccessibleEvent e(object, event);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

void readsItsText(QLabel* label) { mark(label, kReadsText); }

void titledAfterCaption(QAbstractButton* button) {
    const QString caption = button->accessibleName();
    mark(button, kCaption, caption);
    titleChanged(button, QString());
}

void clicksOnToggle(QCheckBox* box) { mark(box, kClicksOnToggle); }

void withRole(QWidget* widget, QAccessible::Role role) { mark(widget, kRole, int(role)); }

void window(QWidget* window) { mark(window, kWindow); }

void focusOnlyWhenFocused(QAbstractItemView* view) { mark(view, kFocusTrue); }

void wellTable(QWidget* table, const QString& name) {
    auto* model = new GridModel(table, name);
    for (QWidget* part : model->parts()) renew(part);
}

void textChanged(QLabel* label) {
    // Qt tells of a label's new text only while the label has no accessible
    // name of its own; these have one.
    if (label && (marked(label, kReadsText) || GridModel::of(label))) tell(label, QAccessible::NameChanged);
}

void titleChanged(QAbstractButton* button, const QString& before) {
    if (!button) return;
    const QString title = plainLabel(button->text());
    const QString caption = button->property(kCaption).toString();
    // setAccessibleName tells assistive technology itself.
    if (!caption.isEmpty()) button->setAccessibleName(title.isEmpty() ? caption : caption + QStringLiteral(": ") + title);
    else if (!button->accessibleName().isEmpty() && button->accessibleName() == before) button->setAccessibleName(title);
}

}  // namespace ui_qt::a11y
