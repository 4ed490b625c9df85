/*
 * Writes reads from a source into one workbook: a long table of wells, and for each read a
 * plate-shaped sheet plus its extra tables. exportXlsx checks a read, adds its sheets, appends its
 * wells to the long table and only then asks for the next. The library flushes a row once a later
 * row of the same sheet is begun, so each sheet is filled from top to bottom, while different
 * sheets may take turns. The workbook goes to a temporary path and must be closed before the
 * commit; a return or exception before that commits nothing.
 */
#include "exports/xlsx_writer.h"

#include <cerrno>
#include <cmath>
#include <utility>
#include <charconv>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include "core/atomic_file.h"
#include "core/iso_time.h"
#include "core/plate.h"
#include "exports/read_fields.h"

namespace exports {

namespace {

// In constant-memory mode the library keeps one temporary file open per
// sheet until the workbook is closed: a long export needs more descriptors
// than a desktop's usual soft limit of 1024. The soft limit is raised
// towards the hard one as sheets are added.
bool roomForSheets(int sheets) {
    // Descriptors left over for whatever else the process has open.
    constexpr rlim_t kSpare = 64;
    rlimit limit{};
    // With the limit unknown the export goes on; a real shortage then shows as a library error.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    const rlim_t needed = static_cast<rlim_t>(sheets) + kSpare;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) return false;
    // Doubling saves a system call per sheet: at a soft limit of 1024, sheet 961 needs 1025 and
    // raises it to 2048, or to the hard limit if that is lower.
    rlim_t raised = limit.rlim_cur * 2 > needed ? limit.rlim_cur * 2 : needed;
    if (limit.rlim_max != RLIM_INFINITY && raised > limit.rlim_max) raised = limit.rlim_max;
    limit.rlim_cur = raised;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// In constant-memory mode the library gives every sheet a 128 KiB row
// array from calloc, of which it touches only the first few columns. glibc
// serves such blocks from fresh mappings (never touched, so never resident)
// until its threshold for that has risen after earlier frees; then they
// come from the heap and are cleared whole: 1,000 sheets cost 125 MB. The
// threshold is held at glibc's own starting value, 128 KiB.
void keepLargeBlocksMapped() {
    // The setting holds for the whole process, so once is enough; setting it also stops glibc from
    // adjusting the threshold by itself.
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); });
}

// Owns the library's workbook and the two shared formats. The formats belong to the workbook and
// must not be used after close().
class Workbook {
public:
    explicit Workbook(const std::string& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // Without ZIP64 the package and the parts inside it are limited to 4 GB.
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(path.c_str(), &options);
        if (!book_) return;
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        value_ = workbook_add_format(book_);
        format_set_num_format(value_, "0.000");
    }
    ~Workbook() {
        if (book_) workbook_close(book_);   // only after a failure: the file is discarded
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_worksheet* addSheet(const std::string& name) { return workbook_add_worksheet(book_, name.c_str()); }
    // The library frees the workbook even when closing fails, so the pointer is cleared either way
    // and the destructor does not close it a second time.
    lxw_error close() {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        return error;
    }

    lxw_format* bold_ = nullptr;
    lxw_format* value_ = nullptr;

private:
    lxw_workbook* book_ = nullptr;
};

// A wavelength "450" as the number 450; other text as it is.
void writeFilter(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& filter) {
    int number = 0;
    const auto [end, error] = std::from_chars(filter.data(), filter.data() + filter.size(), number);
    // The number must take up the whole text: "450" is stored as 450, while "450nm" stops early
    // and stays text, as does a number too large for int. An empty filter leaves the cell blank.
    if (!filter.empty() && error == std::errc() && end == filter.data() + filter.size())
        worksheet_write_number(sheet, row, col, number, nullptr);
    else if (!filter.empty())
        worksheet_write_string(sheet, row, col, filter.c_str(), nullptr);
}

void writeText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text,
               lxw_format* format = nullptr) {
    if (!text.empty()) worksheet_write_string(sheet, row, col, text.c_str(), format);
}

// A missing count leaves the cell blank, so it can't be mistaken for a count of 0.
void writeOptional(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::optional<int>& count) {
    if (count) worksheet_write_number(sheet, row, col, *count, nullptr);
}

void writeValue(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::optional<double>& value,
                lxw_format* format) {
    // NaN and infinity have no number form in a sheet, so such a well stays blank like one without
    // a value.
    if (value && std::isfinite(*value)) worksheet_write_number(sheet, row, col, *value, format);
}

// The order is tied to the column indexes 0 to 10 in writeLongRows. The count of 11, where the
// added columns begin, is repeated in writeLongHeader and writeLongRows and must change with this
// list.
const char* const kLongColumns[] = {"read_id",          "time",           "well",
                                    "row",              "column",         "measurement_filter",
                                    "reference_filter", "measurement_count", "reference_count",
                                    "value",            "note"};

// Numbers get the three-decimal format even in a header row; textFormat applies to text alone. A
// cell holding neither type is left blank.
void writeExtraCell(Workbook& book, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ExtraCell& cell,
                    lxw_format* textFormat = nullptr) {
    if (const auto* number = std::get_if<double>(&cell))
        writeValue(sheet, row, col, *number, book.value_);
    else if (const auto* text = std::get_if<std::string>(&cell))
        writeText(sheet, row, col, *text, textFormat);
}

void writeLongHeader(Workbook& book, lxw_worksheet* sheet, const std::vector<std::string>& added) {
    for (lxw_col_t c = 0; c < 11; ++c) worksheet_write_string(sheet, 0, c, kLongColumns[c], book.bold_);
    for (size_t j = 0; j < added.size(); ++j)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(11 + j), added[j].c_str(), book.bold_);
    worksheet_set_column(sheet, 0, 1, 26, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
}

// `next` is the caller's running row and moves on by one per well: with 96 wells the first read
// fills 0-based rows 1 to 96 and the second starts at 97. `columns` is the number of added columns
// in the header.
void writeLongRows(Workbook& book, lxw_worksheet* sheet, lxw_row_t& next, const core::ReadOut& read,
                   const ReadExtras* extras, size_t columns) {
    const std::string time = isoTime(read);
    for (int i = 0; i < core::kWells; ++i, ++next) {
        const int r = core::wellRow(i);
        const int c = core::wellColumn(i);
        const core::WellReading& well = read.wells[static_cast<size_t>(i)];
        writeText(sheet, next, 0, read.id);
        writeText(sheet, next, 1, time);
        writeText(sheet, next, 2, core::wellName(r, c));
        writeText(sheet, next, 3, std::string(1, static_cast<char>('A' + r)));
        worksheet_write_number(sheet, next, 4, c + 1, nullptr);
        writeFilter(sheet, next, 5, read.measurementFilter);
        writeFilter(sheet, next, 6, read.referenceFilter);
        writeOptional(sheet, next, 7, well.measurement);
        writeOptional(sheet, next, 8, well.reference);
        writeValue(sheet, next, 9, well.value, book.value_);
        writeText(sheet, next, 10, read.note);
        // The loop header advances `next`, so skipping the extras still moves to a new row.
        if (!extras) continue;
        const auto& cells = extras->wells[static_cast<size_t>(i)];
        // Cells beyond the header's columns are dropped, since they would stand under no name; a
        // shorter list leaves the rest blank.
        for (size_t j = 0; j < columns && j < cells.size(); ++j)
            writeExtraCell(book, sheet, next, static_cast<lxw_col_t>(11 + j), cells[j]);
    }
}

void writeExtraSheet(Workbook& book, lxw_worksheet* sheet, const ExtraSheet& table) {
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size(); ++c)
            writeExtraCell(book, sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), table.rows[r][c],
                           r == 0 ? book.bold_ : nullptr);
    worksheet_set_column(sheet, 0, 0, 18, nullptr);
}

std::string isoStart(const core::ReadOut& read) {
    // The clock's zero point stands for an unknown start and gives an empty cell instead of a date
    // in 1970.
    if (read.started == std::chrono::system_clock::time_point{}) return {};
    return core::isoTime(read.started, read.utcOffsetSeconds);
}

// "12 2024-03-05 14.07.09": unique by its number, at most 31 characters,
// none of the characters a sheet name may not hold.
std::string sheetName(int number, const core::ReadOut& read) {
    std::string name = std::to_string(number);
    const std::string time = isoTime(read);
    // The first 19 characters of "2024-03-05T14:07:09" have the T at 10 and the colons at 13 and
    // 16. Date and space take 20 of the 31 characters, leaving 11 for the number. With a shorter
    // time the number alone is the name.
    if (time.size() >= 19) {
        std::string date = time.substr(0, 19);
        date[10] = ' ';
        date[13] = '.';
        date[16] = '.';
        name += " " + date;
    }
    return name;
}

void writePlateSheet(Workbook& book, lxw_worksheet* sheet, const core::ReadOut& read) {
    worksheet_write_string(sheet, 0, 0, "Plate Reader", book.bold_);
    // The filters have no text here because the loop writes them by row number, as numbers where
    // possible. A line added or moved means adjusting the 4 and 5 below, and kPlateSheetGridRow if
    // the block gets longer than its seven rows.
    const std::pair<const char*, std::string> block[] = {
        {"Read id", read.id},
        {"Time", isoTime(read)},
        {"Started", isoStart(read)},
        {"Measurement filter", {}},
        {"Reference filter", {}},
        {"Shaking", shakingText(read.shaking)},
        {"Note", read.note},
    };
    lxw_row_t row = 1;
    for (const auto& [label, text] : block) {
        worksheet_write_string(sheet, row, 0, label, book.bold_);
        if (row == 4)
            writeFilter(sheet, row, 1, read.measurementFilter);
        else if (row == 5)
            writeFilter(sheet, row, 1, read.referenceFilter);
        else
            writeText(sheet, row, 1, text);
        ++row;
    }
    const auto gridRow = static_cast<lxw_row_t>(kPlateSheetGridRow);
    for (int c = 0; c < core::kColumns; ++c)
        worksheet_write_number(sheet, gridRow, static_cast<lxw_col_t>(c + 1), c + 1, book.bold_);
    for (int r = 0; r < core::kRows; ++r) {
        // Plate row A lands on 0-based row 9, which is row 10 of the sheet.
        const auto line = static_cast<lxw_row_t>(gridRow + 1 + r);
        worksheet_write_string(sheet, line, 0, std::string(1, static_cast<char>('A' + r)).c_str(), book.bold_);
        for (int c = 0; c < core::kColumns; ++c)
            writeValue(sheet, line, static_cast<lxw_col_t>(c + 1), read.well(r, c).value, book.value_);
    }
    worksheet_set_column(sheet, 0, 0, 20, nullptr);
}

}  // namespace

ExportResult exportXlsx(const ReadOutSource& reads, const std::string& path, const ExtrasOf& extrasOf) {
    core::AtomicFile file(path);
    if (!file.open()) return ExportResult::failed(file.error());
    // The library opens the temporary path itself and writes through its own handle.
    file.releaseDescriptor();

    keepLargeBlocksMapped();
    // Declared after `file`, so on an early return the workbook is closed before the AtomicFile is
    // destroyed.
    Workbook book(file.temporaryPath());
    if (!book.ok()) return ExportResult::failed("The spreadsheet could not be started");
    lxw_worksheet* longSheet = book.addSheet("All wells");
    // The header waits for the first read: its extras name the added columns.
    const core::ReadOut* read = reads();
    std::optional<ReadExtras> extras;
    // A refused read is not handed to extrasOf; the loop below meets the same read and returns the
    // refusal.
    if (read && extrasOf && !refusal(*read)) extras = extrasOf(*read);
    // Fixed by the first read for the whole table, as the header row can't be changed once later
    // rows are written.
    const size_t columns = extras ? extras->longColumns.size() : 0;
    writeLongHeader(book, longSheet, extras ? extras->longColumns : std::vector<std::string>{});
    lxw_row_t next = 1;
    int count = 0;
    int sheets = 1;
    // A read is valid until the next reads() call, so everything taken from it is written within
    // one pass. A source without reads skips the loop and gives a workbook with just the header,
    // reported as written with count 0.
    for (; read; read = reads()) {
        if (const auto why = refusal(*read)) return ExportResult::refused(*why);
        // The first read's extras were made before the loop, so they are not computed twice.
        if (count > 0 && extrasOf) extras = extrasOf(*read);
        const size_t added = extras ? extras->sheets.size() : 0;
        // Room is checked for the plate sheet and all extra tables together: with 10 sheets so far
        // and 2 tables, for 13.
        if (!roomForSheets(sheets + 1 + static_cast<int>(added)))
            return ExportResult::failed("Too many reads for one spreadsheet: " + std::to_string(count + 1));
        ++count;
        lxw_worksheet* sheet = book.addSheet(sheetName(count, *read));
        if (!sheet) return ExportResult::failed("The spreadsheet could not take another sheet");
        ++sheets;
        writePlateSheet(book, sheet, *read);
        for (size_t t = 0; t < added; ++t) {
            const ExtraSheet& table = extras->sheets[t];
            // The read's number keeps equal table names of different reads apart, and 31 is the
            // longest sheet name allowed. The library rejects a name already in use, which ends
            // the export.
            lxw_worksheet* extra = book.addSheet((std::to_string(count) + " " + table.name).substr(0, 31));
            if (!extra) return ExportResult::failed("The spreadsheet could not take another sheet");
            ++sheets;
            writeExtraSheet(book, extra, table);
        }
        writeLongRows(book, longSheet, next, *read, extras ? &*extras : nullptr, columns);
    }

    // Cleared so that a value left by an earlier call is not reported as the reason why closing
    // failed.
    errno = 0;
    const lxw_error error = book.close();
    if (error != LXW_NO_ERROR) {
        // Saved at once, because the calls that build the message may change errno.
        const int system = errno;
        std::string why = lxw_strerror(error);
        if (system != 0) why = std::string(std::strerror(system)) + " (" + why + ")";
        return ExportResult::failed(why);
    }
    if (!file.commit().ok) return ExportResult::failed(file.error());
    return {ExportResult::Status::Written, {}, count};
}

ExportResult exportXlsx(const core::ReadOut& read, const std::string& path, const ExtrasOf& extrasOf) {
    // The source hands out the read once and null after that, which ends the loop.
    const core::ReadOut* one = &read;
    return exportXlsx([one]() mutable { return std::exchange(one, nullptr); }, path, extrasOf);
}

}  // namespace exports
