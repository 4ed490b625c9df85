/*
 * Builds the editor's controls and keeps the layout being edited in layout_, the one copy that
 * painting, series, renaming and file actions work on. A change goes into layout_ first and is
 * then pushed to the grid, which holds cells but no layout. The grid in turn sends the wells the
 * operator drags over or confirms with Space, and the window decides what they become. Actions
 * check their input or parse their text before touching layout_, so a refusal leaves it as it was,
 * and the outcome goes to the status line.
 */
#include "ui_qt/layouts/layout_editor_window.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

#include "analysis/layout_file.h"
#include "analysis/layout_series.h"
#include "core/atomic_file.h"
#include "ui_qt/layouts/layout_grid.h"
#include "qtcore/modal_gate.h"
#include "ui_qt/windows/widget_helpers.h"

namespace ui_qt {

namespace {

// A plain number as typed; a decimal comma is read as the point.
std::optional<double> numberIn(const QLineEdit* field) {
    // "12,5" reaches the parser as "12.5". A comma is not taken as a thousands separator: "1,000"
    // is passed on as "1.000".
    QString text = field->text().trimmed();
    text.replace(u',', u'.');
    return analysis::plainNumber(text.toStdString());
}

QLineEdit* field(QWidget* parent, const char* objectName, const QString& accessibleName, const QString& text = {}) {
    auto* edit = named(new QLineEdit(text, parent), objectName, accessibleName);
    return edit;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& label, const QString& toolTip) {
    auto* b = new QPushButton(label, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // Matters if the parent is ever a QDialog, where an auto-default button can be pressed by
    // Enter in a text field.
    b->setAutoDefault(false);
    b->setToolTip(toolTip);
    nameAfterLabel(b);
    return b;
}

// The letter after & in the text becomes a shortcut that moves the focus to the buddy, so the
// label and its field have to be paired here for keyboard use.
QLabel* buddy(QWidget* parent, const QString& text, QWidget* to) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(to);
    return label;
}

}  // namespace

// The store is kept by reference and not owned, so it has to outlive the window.
LayoutEditorWindow::LayoutEditorWindow(core::LayoutStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store) {
    setObjectName(QStringLiteral("layoutEditor"));
    setWindowTitle(tr("Plate Layouts"));

    grid = named(new LayoutGrid(this), "layoutGrid", tr("Plate layout"));
    grid->setAccessibleDescription(tr("Drag over wells to paint them, or choose wells and press Space"));
    // The grid changes nothing itself when painted on; paint() updates layout_ and shows it again.
    connect(grid, &LayoutGrid::paintRequested, this, [this](const std::vector<int>& wells) { paint(wells); });

    // What a paint gives each well.
    wellType = named(new QComboBox(this), "wellType", tr("Well type"));
    // The visible text is translated, while the item's data carries the type's fixed name, which
    // paint() turns back into the type. Length and pointer are passed together, so the name need
    // not end in a null character. Sample comes first and is therefore the initial choice.
    for (auto type : {analysis::WellType::Sample, analysis::WellType::Standard, analysis::WellType::Blank,
                      analysis::WellType::Control, analysis::WellType::Empty})
        wellType->addItem(wellTypeText(type), QString::fromLatin1(analysis::typeName(type).data(),
                                                                  static_cast<int>(analysis::typeName(type).size())));
    groupName = field(this, "groupName", tr("Group"));
    groupName->setToolTip(tr("Replicates share one group; empty: each well on its own"));
    concentration = field(this, "concentration", tr("Concentration"));
    concentration->setToolTip(tr("The standard's concentration, a plain number"));
    dilution = field(this, "dilution", tr("Dilution factor"));
    dilution->setToolTip(tr("The group's dilution; its concentrations are multiplied by it"));
    paintButton = button(this, "paintButton", tr("Paint c&hosen wells"), tr("Gives the chosen wells the role above"));
    renameButton = button(this, "renameGroupButton", tr("&Rename group"),
                          tr("Gives the current well's group the name in Group"));
    unit = field(this, "layoutUnit", tr("Concentration unit"));
    unit->setPlaceholderText(QStringLiteral("ng/mL"));

    auto* role = new QGroupBox(tr("Paint"), this);
    auto* roleForm = new QFormLayout(role);
    roleForm->addRow(buddy(role, tr("&Type:"), wellType), wellType);
    roleForm->addRow(buddy(role, tr("&Group:"), groupName), groupName);
    roleForm->addRow(buddy(role, tr("&Concentration:"), concentration), concentration);
    roleForm->addRow(buddy(role, tr("&Dilution:"), dilution), dilution);
    roleForm->addRow(buddy(role, tr("&Unit:"), unit), unit);
    auto* roleButtons = new QHBoxLayout;
    roleButtons->addWidget(paintButton);
    roleButtons->addWidget(renameButton);
    roleForm->addRow(roleButtons);

    // A standard dilution series from the current well.
    seriesStart = field(this, "seriesStart", tr("Series start concentration"), QStringLiteral("1000"));
    seriesFactor = field(this, "seriesFactor", tr("Series dilution factor"), QStringLiteral("2"));
    seriesLevels = named(new QSpinBox(this), "seriesLevels", tr("Series levels"));
    seriesLevels->setRange(1, core::kColumns);
    seriesLevels->setValue(8);
    seriesReplicates = named(new QSpinBox(this), "seriesReplicates", tr("Series replicates"));
    seriesReplicates->setRange(1, core::kColumns);
    seriesReplicates->setValue(2);
    seriesDirection = named(new QComboBox(this), "seriesDirection", tr("Series direction"));
    // The data words are not translated, because fillSeries() compares them: "down" runs down the
    // rows, anything else along the columns.
    seriesDirection->addItem(tr("Down the rows"), QStringLiteral("down"));
    seriesDirection->addItem(tr("Along the columns"), QStringLiteral("across"));
    fillButton = button(this, "fillSeriesButton", tr("&Fill series"),
                        tr("Fills the standards from the current well on"));
    auto* series = new QGroupBox(tr("Standard series"), this);
    auto* seriesForm = new QFormLayout(series);
    seriesForm->addRow(buddy(series, tr("St&art:"), seriesStart), seriesStart);
    seriesForm->addRow(buddy(series, tr("Fact&or:"), seriesFactor), seriesFactor);
    seriesForm->addRow(buddy(series, tr("&Levels:"), seriesLevels), seriesLevels);
    seriesForm->addRow(buddy(series, tr("R&eplicates:"), seriesReplicates), seriesReplicates);
    seriesForm->addRow(buddy(series, tr("D&irection:"), seriesDirection), seriesDirection);
    seriesForm->addRow(fillButton);

    // Saved by name; files anywhere.
    layoutName = named(new QComboBox(this), "layoutName", tr("Layout name"));
    layoutName->setEditable(true);
    // Without this, Enter in the edit line would add the typed text to the list, which is meant to
    // show the store's names.
    layoutName->setInsertPolicy(QComboBox::NoInsert);
    layoutName->setMinimumContentsLength(16);
    saveButton = button(this, "saveLayoutButton", tr("&Save"), tr("Saves the layout under the name"));
    openButton = button(this, "openLayoutButton", tr("O&pen"), tr("Opens the layout saved under the name"));
    importButton = button(this, "importLayoutButton", tr("I&mport…"), tr("Reads a layout file"));
    exportButton = button(this, "exportLayoutButton", tr("E&xport…"), tr("Writes the layout to a layout file"));
    clearButton = button(this, "clearLayoutButton", tr("Empt&y all"), tr("Empties every well"));
    auto* names = new QHBoxLayout;
    names->addWidget(buddy(this, tr("&Name:"), layoutName));
    names->addWidget(layoutName, 1);
    for (QPushButton* b : {saveButton, openButton, importButton, exportButton, clearButton}) names->addWidget(b);

    status = named(new QLabel(this), "layoutStatus", tr("Layout status"));
    status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto* side = new QVBoxLayout;
    side->addWidget(role);
    side->addWidget(series);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    connect(paintButton, &QPushButton::clicked, this, [this] { paint(grid->chosenWells()); });
    connect(renameButton, &QPushButton::clicked, this, [this] { renameCurrentGroup(); });
    connect(fillButton, &QPushButton::clicked, this, [this] { fillSeries(); });
    // textEdited comes from typing and not from setText(), so setLayout() can fill this field
    // without coming back here. The grid is shown again because the wells' descriptions contain
    // the unit.
    connect(unit, &QLineEdit::textEdited, this, [this](const QString& text) {
        layout_.unit = text.trimmed().toStdString();
        showLayout();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveAs(layoutName->currentText().trimmed()); });
    connect(openButton, &QPushButton::clicked, this, [this] { open(layoutName->currentText().trimmed()); });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        // Replaces the whole layout with a default one, so dilutions and unit go along with the
        // well roles.
        setLayout({});
        tell(tr("Every well is empty"));
    });
    connect(importButton, &QPushButton::clicked, this, [this] {
        // The scope lasts to the end of the lambda and so covers reading the file as well as the
        // dialog.
        const qtcore::ModalGate::Scope held;
        const QString path = QFileDialog::getOpenFileName(this, tr("Import Layout"), {}, tr("Layout file (*.csv)"));
        // An empty path means that the dialog was cancelled; the layout and the status line then
        // stay as they are.
        if (!path.isEmpty()) importFile(path);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const qtcore::ModalGate::Scope held;
        const QString path = QFileDialog::getSaveFileName(this, tr("Export Layout"),
                                                          layoutName->currentText().trimmed() + QStringLiteral(".csv"),
                                                          tr("Layout file (*.csv)"));
        if (!path.isEmpty()) exportFile(path);
    });

    setTabOrder(layoutName, saveButton);
    refreshNames();
    showLayout();
}

// Replaces the edited layout and brings the unit field and the grid in line with it. The paint and
// series controls keep their values, as they describe the next action and not the layout.
void LayoutEditorWindow::setLayout(const analysis::Layout& layout) {
    layout_ = layout;
    unit->setText(QString::fromStdString(layout_.unit));
    showLayout();
}

void LayoutEditorWindow::showLayout() { grid->showLayout(layout_); }

// The text is also set as the accessible description, so that assistive technology can read the
// outcome from the label, whose accessible name stays fixed.
void LayoutEditorWindow::tell(const QString& text) {
    status->setText(text);
    status->setAccessibleDescription(text);
}

// Emptying the combo box and adding the first name both change the edit line, so the typed text is
// taken beforehand and put back last. A name being typed thus survives a refresh.
void LayoutEditorWindow::refreshNames() {
    const QString typed = layoutName->currentText();
    layoutName->clear();
    for (const std::string& name : store_.names()) layoutName->addItem(QString::fromStdString(name));
    layoutName->setEditText(typed);
}

// Works in two stages: the fields are all read and checked first, and only then is layout_
// changed. A bad dilution therefore cannot leave wells painted with half of the role.
bool LayoutEditorWindow::paint(const std::vector<int>& wells) {
    if (wells.empty()) {
        tell(tr("Choose the wells to paint first"));
        return false;
    }
    const auto type = analysis::typeNamed(wellType->currentData().toString().toStdString());
    analysis::WellRole role{type.value_or(analysis::WellType::Empty), groupName->text().trimmed().toStdString(), {}};
    // Text left in the field is ignored for other types, so switching from Standard to Blank needs
    // no clearing. A standard with an empty field is painted without a concentration.
    if (role.type == analysis::WellType::Standard && !concentration->text().trimmed().isEmpty()) {
        role.concentration = numberIn(concentration);
        // 0 is accepted as a concentration; negative numbers and text that is no number are
        // refused.
        if (!role.concentration || *role.concentration < 0) {
            tell(tr("The concentration must be a plain number such as 12.5"));
            return false;
        }
    }
    // Checked for every type, even where it is not applied below. An empty field means that no
    // dilution is set by this paint, which differs from typing 1.
    std::optional<double> factor;
    if (!dilution->text().trimmed().isEmpty()) {
        factor = numberIn(dilution);
        if (!factor || *factor <= 0) {
            tell(tr("The dilution must be a number above 0"));
            return false;
        }
    }
    // The layout is moved in and the result assigned back, so layout_ must not be read between the
    // two.
    layout_ = analysis::paintWells(std::move(layout_), wells, role);
    // Dilutions are stored by group name and not by well: painting one well of group U1 with 10
    // sets 10 for the whole of U1. This has to follow the painting, since layout_ has just been
    // replaced. Wells without a group have no key to store it under.
    if (factor && !role.group.empty() && role.type != analysis::WellType::Empty) layout_.dilutions[role.group] = *factor;
    showLayout();
    tell(tr("%n well(s) painted as %1", nullptr, static_cast<int>(wells.size())).arg(wellTypeText(role.type)));
    return true;
}

// Reads the series controls, takes the grid's current well as the start and replaces layout_ with
// the filled one. The number fields are checked before the well, so a bad number is reported first
// when both are wrong.
bool LayoutEditorWindow::fillSeries() {
    analysis::StandardSeries series;
    const auto start = numberIn(seriesStart);
    const auto factor = numberIn(seriesFactor);
    // Stricter than painting a single standard: a start of 0 is refused here, since dividing or
    // multiplying 0 by a factor gives no distinct levels.
    if (!start || *start <= 0 || !factor || *factor <= 0) {
        tell(tr("The series needs a start concentration and a dilution factor above 0"));
        return false;
    }
    // The current well is a single cell and independent of how many are chosen; -1 means there is
    // none.
    const int from = grid->currentWell();
    if (from < 0) {
        tell(tr("Choose the well the series starts in first"));
        return false;
    }
    series.start = *start;
    series.factor = *factor;
    series.levels = seriesLevels->value();
    series.replicates = seriesReplicates->value();
    series.down = seriesDirection->currentData().toString() == QStringLiteral("down");
    const QString prefix = groupName->text().trimmed();
    // An empty group field leaves the prefix that StandardSeries starts with.
    if (!prefix.isEmpty()) series.prefix = prefix.toStdString();
    // fillStandardSeries() hands back only a layout, so the levels are worked out separately, from
    // the same well and settings, for the count in the status line. No levels makes the method
    // return false.
    const auto levels = analysis::seriesWells(from, series);
    layout_ = analysis::fillStandardSeries(std::move(layout_), from, series);
    showLayout();
    tell(tr("%n standard level(s) filled", nullptr, static_cast<int>(levels.size())));
    return !levels.empty();
}

void LayoutEditorWindow::renameCurrentGroup() {
    const int well = grid->currentWell();
    // Without a current well, -1, the wells are not indexed and the old name stays empty.
    const std::string from = well < 0 ? std::string() : layout_.wells[static_cast<size_t>(well)].group;
    const std::string to = groupName->text().trimmed().toStdString();
    // Renames inside layout_ itself; false leads to the message and skips the redraw.
    if (!analysis::renameGroup(layout_, from, to)) {
        tell(tr("Choose a well of a group and type a new name that no other group has"));
        return;
    }
    showLayout();
    tell(tr("Group %1 is now %2").arg(QString::fromStdString(from), QString::fromStdString(to)));
}

// The store answers with an error text, and an empty one means success. The signal comes last, so
// a listener that reads the store's names finds the new one there.
bool LayoutEditorWindow::saveAs(const QString& name) {
    const std::string error = store_.save(name.toStdString(), analysis::layoutText(layout_));
    if (!error.empty()) {
        tell(tr("Not saved: %1").arg(QString::fromStdString(error)));
        return false;
    }
    refreshNames();
    // refreshNames() puts back what was in the edit line, which can differ from the name passed in
    // by a caller.
    layoutName->setEditText(name);
    tell(tr("Saved as %1").arg(name));
    emit saved(name);
    return true;
}

// A missing name and a text that cannot be parsed get separate messages. The edited layout is
// replaced only after parsing has succeeded, so a failed open keeps the work on screen.
bool LayoutEditorWindow::open(const QString& name) {
    const auto text = store_.text(name.toStdString());
    if (!text) {
        tell(tr("There is no layout saved as %1").arg(name));
        return false;
    }
    const auto parsed = analysis::parseLayout(*text);
    if (!parsed.layout) {
        tell(tr("%1 cannot be read: %2").arg(name, QString::fromStdString(parsed.error)));
        return false;
    }
    setLayout(*parsed.layout);
    layoutName->setEditText(name);
    tell(tr("Opened %1").arg(name));
    return true;
}

// Takes the same parsing path as open(), but the text comes from a file. The name field is left
// alone and nothing goes into the store: the imported layout is kept there only once saveAs() is
// called.
bool LayoutEditorWindow::importFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(tr("%1 cannot be opened: %2").arg(path, file.errorString()));
        return false;
    }
    const auto parsed = analysis::parseLayout(file.readAll().toStdString());
    if (!parsed.layout) {
        tell(tr("%1 cannot be read: %2").arg(path, QString::fromStdString(parsed.error)));
        return false;
    }
    setLayout(*parsed.layout);
    tell(tr("Imported %1").arg(path));
    return true;
}

bool LayoutEditorWindow::exportFile(const QString& path) {
    core::AtomicFile file(path.toStdString());
    if (file.open()) file.write(analysis::layoutText(layout_));
    // The order matters: || stops at the first true, so commit() is not tried after a failure, and
    // a commit that fails ends in the same message. Success is reported only after the commit.
    if (file.failed() || !file.commit().ok) {
        tell(tr("%1 was not written: %2").arg(path, QString::fromStdString(file.error())));
        return false;
    }
    tell(tr("Exported to %1").arg(path));
    return true;
}

}  // namespace ui_qt
