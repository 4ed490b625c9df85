/*
 * Writes a series into a workbook of three sheets: one row for each read and well, one row for
 * each read, and the parameter table. writeXlsx has the library write to the temporary path of an
 * AtomicFile, lets one fill function after another complete its sheet, and commits only once the
 * workbook has closed without error. Each fill function writes its titles in row 0 and then only
 * moves downwards, which the workbook's memory mode requires. Titles and values are placed by
 * column number in separate steps, so a change of layout has to be made in both.
 */
#include "series/series_xlsx.h"

#include <xlsxwriter.h>

#include "core/atomic_file.h"
#include "core/iso_time.h"
#include "series/series_csv.h"
#include "series/series_details.h"

namespace series {

namespace {

void header(lxw_worksheet* sheet, lxw_format* bold, lxw_col_t column, const std::string& text) {
    worksheet_write_string(sheet, 0, column, text.c_str(), bold);
}

// The read's details from column `first` on, as texts (the interval a number).
void writeDetails(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t first, const core::ReadOut& read,
                  std::optional<double> interval, const std::string& version) {
    // A field's column follows from its index, so an empty field leaves a blank cell and the later
    // ones keep their place. With `first` 8, field 3 lands in column 11 whether or not fields 0 to
    // 2 have text.
    const std::vector<std::string> fields = detailFields(read, interval, version);
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(first + i);
        // Index 3 is the interval's place in detailFields. The cell takes the number itself
        // instead of its text, so a change of the field order must change this index too.
        if (i == 3) {
            if (interval) worksheet_write_number(sheet, row, column, *interval, nullptr);
        } else if (!fields[i].empty()) {
            worksheet_write_string(sheet, row, column, fields[i].c_str(), nullptr);
        }
    }
}

// Uses the same offsets as writeDetails, so detailHeader and detailFields must list their entries
// in the same order.
void detailTitles(lxw_worksheet* sheet, lxw_format* bold, lxw_col_t first) {
    const std::vector<std::string> titles = detailHeader();
    for (size_t i = 0; i < titles.size(); ++i) header(sheet, bold, static_cast<lxw_col_t>(first + i), titles[i]);
}

void fillLong(const Series& series, lxw_worksheet* sheet, lxw_format* bold, const std::string& version) {
    const char* titles[] = {"Series", "Cycle", "Elapsed (s)", "Time", "Well", "Value", "Measurement count",
                            "Reference count"};
    // The 8 is the length of `titles`, and also the first detail column here and in the
    // writeDetails call below; a new title moves all three.
    for (lxw_col_t c = 0; c < 8; ++c) header(sheet, bold, c, titles[c]);
    detailTitles(sheet, bold, 8);
    worksheet_set_column(sheet, 0, 0, 38, nullptr);
    worksheet_set_column(sheet, 3, 3, 26, nullptr);
    worksheet_set_column(sheet, 6, 7, 18, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // Worked out once from the whole series, so every row carries the same interval.
    const std::optional<double> interval = readInterval(series);
    lxw_row_t row = 1;
    for (const auto& read : series.reads()) {
        // `row` advances only for wells that are written, so a failed read leaves no empty rows
        // behind.
        if (read.failed) continue;
        const std::string time = core::isoTime(read.arrived, read.utcOffsetSeconds);
        for (int r = 0; r < core::kRows; ++r)
            for (int c = 0; c < core::kColumns; ++c, ++row) {
                const auto& well = read.well(r, c);
                worksheet_write_string(sheet, row, 0, series.id().c_str(), nullptr);
                worksheet_write_number(sheet, row, 1, read.cycle, nullptr);
                worksheet_write_number(sheet, row, 2, read.elapsedSeconds, nullptr);
                worksheet_write_string(sheet, row, 3, time.c_str(), nullptr);
                worksheet_write_string(sheet, row, 4, core::wellName(r, c).c_str(), nullptr);
                // A missing number leaves the cell blank; a 0 would look like a measured value.
                if (well.value) worksheet_write_number(sheet, row, 5, *well.value, nullptr);
                if (well.measurement) worksheet_write_number(sheet, row, 6, *well.measurement, nullptr);
                if (well.reference) worksheet_write_number(sheet, row, 7, *well.reference, nullptr);
                writeDetails(sheet, row, 8, read, interval, version);
            }
    }
}

void fillMatrix(const Series& series, lxw_worksheet* sheet, lxw_format* bold, const std::string& version) {
    header(sheet, bold, 0, "Cycle");
    header(sheet, bold, 1, "Elapsed (s)");
    // Well w has column 2 + w, here and for the values below, so the title fits only while `wells`
    // is in the order of wellRow and wellColumn. The details follow at 2 + kWells.
    for (int w = 0; w < core::kWells; ++w)
        header(sheet, bold, static_cast<lxw_col_t>(2 + w), core::wellName(core::wellRow(w), core::wellColumn(w)));
    detailTitles(sheet, bold, 2 + core::kWells);
    // Keeps the title row and the two columns Cycle and Elapsed in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 2);
    const std::optional<double> interval = readInterval(series);
    lxw_row_t row = 1;
    for (const auto& read : series.reads()) {
        if (read.failed) continue;
        worksheet_write_number(sheet, row, 0, read.cycle, nullptr);
        worksheet_write_number(sheet, row, 1, read.elapsedSeconds, nullptr);
        for (int w = 0; w < core::kWells; ++w) {
            const auto& value = read.wells[static_cast<std::size_t>(w)].value;
            if (value) worksheet_write_number(sheet, row, static_cast<lxw_col_t>(2 + w), *value, nullptr);
        }
        writeDetails(sheet, row, 2 + core::kWells, read, interval, version);
        ++row;
    }
}

// The parameter table as CSV has it, numbers stored as numbers.
void fillParameters(const ParameterTable& table, lxw_worksheet* sheet, lxw_format* bold) {
    const std::vector<std::string> titles = parameterHeader();
    for (size_t c = 0; c < titles.size(); ++c) header(sheet, bold, static_cast<lxw_col_t>(c), titles[c]);
    worksheet_set_column(sheet, 3, 3, 24, nullptr);
    // Columns 0 to 4 are fixed and the values begin at 5, so the last value column is the number
    // of titles less one.
    worksheet_set_column(sheet, 5, static_cast<lxw_col_t>(titles.size() - 1), 16, nullptr);
    worksheet_freeze_panes(sheet, 1, 2);
    lxw_row_t row = 1;
    for (const ParameterRow& p : table.rows) {
        // The order must match the first four titles of parameterHeader; the point count follows
        // as a number in column 4.
        const std::string texts[] = {p.kind, p.name, p.type, p.wells};
        for (lxw_col_t c = 0; c < 4; ++c)
            if (!texts[c].empty()) worksheet_write_string(sheet, row, c, texts[c].c_str(), nullptr);
        worksheet_write_number(sheet, row, 4, p.points, nullptr);
        // Value i goes to column 5 + i even when an earlier one is absent: the third value is in
        // column 7 whether or not the second exists.
        for (size_t i = 0; i < p.values.size(); ++i)
            if (p.values[i]) worksheet_write_number(sheet, row, static_cast<lxw_col_t>(5 + i), *p.values[i], nullptr);
        ++row;
    }
}

}  // namespace

ui::FileWrite writeXlsx(const Series& series, const std::string& path, const ExportExtras& extras) {
    core::AtomicFile file(path);
    if (!file.open()) return {false, file.error()};
    file.releaseDescriptor();
    // Rows go out in order, so the workbook keeps only the current one.
    lxw_workbook_options options{};
    // In this mode a row is written out as soon as a later one begins, and a cell for an earlier
    // row is then dropped. Titles must therefore come before data, and rows must never go back.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(file.temporaryPath().c_str(), &options);
    if (!book) return {false, "Cannot create the workbook"};
    // The format belongs to the workbook and is freed with it, so it can serve all three sheets
    // but not outlive the close.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    fillLong(series, workbook_add_worksheet(book, kLongSheet), bold, extras.programVersion);
    fillMatrix(series, workbook_add_worksheet(book, kMatrixSheet), bold, extras.programVersion);
    fillParameters(extras.parameters, workbook_add_worksheet(book, kParameterSheet), bold);
    // Closing is what assembles the .xlsx file, so write errors such as a full disk can show up
    // here. It also frees the workbook, on failure too, so `book` must not be used afterwards.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) return {false, lxw_strerror(closed)};
    return file.commit();
}

}  // namespace series
