// A read goes into the archive file and comes back whole; the history finds
// it newest first through its filters; notes are kept with their changes.
#include <gtest/gtest.h>

#include "storage/archive_fixture.h"
#include "core/uuid.h"
#include "support/sample_read_out.h"

using namespace std::chrono;
using namespace std::chrono_literals;
using storage_test::ArchiveFolder;
using storage_test::RawConnection;
using testing_support::failedReadOut;
using testing_support::sampleReadOut;

namespace {

// Compares field by field, so a failure names the field that was lost. The id is left out and has
// to be checked by the caller.
void expectSameRead(const core::ReadOut& a, const core::ReadOut& b) {
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.failed, b.failed);
    EXPECT_EQ(a.measurementFilter, b.measurementFilter);
    EXPECT_EQ(a.referenceFilter, b.referenceFilter);
    EXPECT_EQ(a.shaking, b.shaking);
    // The clock is finer than the archive's milliseconds, so both sides are cut to milliseconds
    // before they are compared.
    EXPECT_EQ(time_point_cast<milliseconds>(a.started), time_point_cast<milliseconds>(b.started));
    EXPECT_EQ(time_point_cast<milliseconds>(a.arrived), time_point_cast<milliseconds>(b.arrived));
    EXPECT_EQ(a.utcOffsetSeconds, b.utcOffsetSeconds);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.stableName, b.stableName);
    EXPECT_EQ(a.raw, b.raw);
    EXPECT_EQ(a.dateLabel, b.dateLabel);
    EXPECT_EQ(a.filterLabel, b.filterLabel);
    EXPECT_EQ(a.referenceLabel, b.referenceLabel);
    EXPECT_EQ(a.seriesId, b.seriesId);
    EXPECT_EQ(a.cycle, b.cycle);
    EXPECT_DOUBLE_EQ(a.elapsedSeconds, b.elapsedSeconds);
    for (int i = 0; i < core::kWells; ++i) {
        // Adds the well's index to a failure message, which would otherwise not tell which of the
        // wells differs.
        SCOPED_TRACE("well " + std::to_string(i));
        const core::WellReading& x = a.wells[static_cast<size_t>(i)];
        const core::WellReading& y = b.wells[static_cast<size_t>(i)];
        EXPECT_EQ(x.measurement, y.measurement);
        EXPECT_EQ(x.reference, y.reference);
        EXPECT_EQ(x.value, y.value);
        EXPECT_EQ(x.text, y.text);
    }
}

// A fixed instant on a whole second: results do not depend on the day of the run, and an added 123
// ms shows whether fractions of a second survive.
const system_clock::time_point kDay = system_clock::time_point(seconds(1766000000));

}  // namespace

TEST_F(ArchiveFolder, WholeReadOutComesBackWithItsProvenance) {
    auto archive = openArchive();
    core::ReadOut read = sampleReadOut(7, true, kDay + 123ms);
    // Series id, cycle and elapsed time are given values of their own here, so that a column
    // dropped on the way shows up in the comparison.
    read.seriesId = core::newUuid();
    read.cycle = 3;
    read.elapsedSeconds = 120.5;
    const storage::Result<std::string> stored = archive->store(read, storage_test::testProvenance());
    ASSERT_TRUE(stored.ok()) << stored.fault.detail;
    // The read had no id, so store() made one and returned it.
    EXPECT_TRUE(core::isUuid(stored.value));

    const storage::Result<archive_qt::StoredRead> back = archive->loadStored(stored.value);
    ASSERT_TRUE(back.ok()) << back.fault.detail;
    read.id = stored.value;
    expectSameRead(read, back.value.readOut);
    EXPECT_EQ(back.value.readOut.id, stored.value);
    EXPECT_EQ(back.value.provenance.programVersion, "0.1-test");
    EXPECT_EQ(back.value.provenance.login, "operator");
    EXPECT_EQ(back.value.provenance.host, "bench-3");

    // The 96 raw counts are there for any tool that reads the file.
    RawConnection raw(path());
    // count(column) skips NULL, so 96 means that no well lacks its number, not merely that there
    // are 96 rows.
    EXPECT_EQ(raw.value("SELECT count(measurement) FROM wells").toInt(), 96);
    EXPECT_EQ(raw.value("SELECT count(reference) FROM wells").toInt(), 96);
    // WAL mode is recorded in the database file itself, so a second connection sees it too.
    EXPECT_EQ(raw.value("PRAGMA journal_mode").toString(), "wal");
}

TEST_F(ArchiveFolder, GivenIdIsKeptAndStoringItAgainIsRefused) {
    auto archive = openArchive();
    core::ReadOut read = sampleReadOut(1);
    read.id = core::newUuid();
    // An id that is already set is used as it is, which is what makes the second store collide
    // with the first.
    ASSERT_EQ(archive->store(read, {}).value, read.id);
    const storage::Result<std::string> again = archive->store(read, {});
    EXPECT_FALSE(again.ok());
    // The refused store must leave no second row behind.
    EXPECT_EQ(archive->count({}).value, 1);
}

TEST_F(ArchiveFolder, FailedReadIsKeptWithItsRawText) {
    auto archive = openArchive();
    // The escape ends at the g, which is no hex digit, so the text holds the control byte 1. That
    // byte and the runs of spaces have to come back unchanged.
    const std::string raw = "RNer00   0123  0456 \x01garbled";
    const core::ReadOut failed = failedReadOut(raw, kDay);
    const storage::Result<std::string> stored = archive->store(failed, {});
    ASSERT_TRUE(stored.ok()) << stored.fault.detail;
    const storage::Result<core::ReadOut> back = archive->load(stored.value);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value.failed);
    EXPECT_EQ(back.value.raw, raw);
    EXPECT_EQ(back.value.shaking, failed.shaking);
    // A failed read appears in the history like other reads and is marked there as failed.
    const storage::HistoryPage page = archive->history({}, std::nullopt, 0, 10).value;
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_TRUE(page.rows[0].failed);
}

TEST_F(ArchiveFolder, UnknownIdIsNotFound) {
    auto archive = openArchive();
    // A fresh random id stands for a read that was not stored; loading it and noting it must both
    // report NotFound rather than succeed with nothing done.
    EXPECT_EQ(archive->load(core::newUuid()).fault.kind, storage::FaultKind::NotFound);
    EXPECT_EQ(archive->setNote(core::newUuid(), "x", kDay).kind, storage::FaultKind::NotFound);
}

// Reads an hour apart, read i with filter 405 when i % 3 == 0, else 450.
class FilledArchive : public ArchiveFolder {
protected:
    void SetUp() override {
        ArchiveFolder::SetUp();
        archive = openArchive();
        for (int i = 0; i < 30; ++i) {
            core::ReadOut read = sampleReadOut(i, i % 2 == 0, kDay + hours(i));
            // Only read 17 has the LIKE wildcards % and _ in its port. Since 17 % 3 is 2, its
            // filter is 450, which the combined filter case below relies on.
            if (i == 17) read.port = "ttyACM%_1";
            // The id of read i ends up at ids[i], so the tests can name reads by their number.
            ids.push_back(archive->store(read, {}).value);
        }
    }
    // The default limit of 100 exceeds the 30 stored reads, so one page holds all matches.
    std::vector<std::string> idsOf(const storage::HistoryFilter& filter, int limit = 100) {
        std::vector<std::string> out;
        for (const storage::HistoryRow& row : archive->history(filter, std::nullopt, 0, limit).value.rows)
            out.push_back(row.id);
        return out;
    }

    std::unique_ptr<archive_qt::SqlArchive> archive;
    std::vector<std::string> ids;
};

TEST_F(FilledArchive, HistoryIsNewestFirstAndPagesJoinWithoutGaps) {
    std::vector<std::string> walked;
    std::optional<storage::HistoryKey> after;
    for (;;) {
        // Thirty reads in pages of 7 come as 7, 7, 7, 7 and 2 rows, and an empty sixth page ends
        // the loop.
        const storage::HistoryPage page = archive->history({}, after, 0, 7).value;
        if (page.rows.empty()) break;
        for (const auto& row : page.rows) walked.push_back(row.id);
        // The key of the last row is where the next page goes on; a wrong key would repeat or skip
        // rows, and `walked` would differ from the expected list.
        after = page.keys.back();
    }
    const std::vector<std::string> newestFirst(ids.rbegin(), ids.rend());
    EXPECT_EQ(walked, newestFirst);
    // The same order by offset.
    const storage::HistoryPage third = archive->history({}, std::nullopt, 14, 7).value;
    ASSERT_EQ(third.rows.size(), 7u);
    // Offset 14 skips two pages of 7, so the page begins with read 29 - 14 = 15.
    EXPECT_EQ(third.rows[0].id, newestFirst[14]);
}

TEST_F(FilledArchive, FiltersNarrowTheHistory) {
    struct Case {
        const char* name;
        storage::HistoryFilter filter;
        std::vector<int> reads;   // newest first
    };
    // A range includes its start and leaves out its end: hours 5 to 8 give reads 5, 6 and 7. In
    // the last case hours 10 to 20 hold reads 10 to 19, filter 450 drops 12, 15 and 18, and the
    // text leaves only the odd ones of the rest.
    const Case cases[] = {
        {"date range", {kDay + hours(5), kDay + hours(8), "", ""}, {7, 6, 5}},
        {"filter", {std::nullopt, kDay + hours(10), "405", ""}, {9, 6, 3, 0}},
        {"text in the port, its % and _ taken literally", {std::nullopt, std::nullopt, "", "acm%_"}, {17}},
        {"wildcard alone finds nothing", {std::nullopt, std::nullopt, "", "%%"}, {}},
        {"all together", {kDay + hours(10), kDay + hours(20), "450", "MEDIUM"}, {19, 17, 13, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        for (int i : c.reads) expected.push_back(ids[static_cast<size_t>(i)]);
        EXPECT_EQ(idsOf(c.filter), expected);
        // The count has to apply the same conditions as the history, or the two would disagree
        // about the same filter.
        EXPECT_EQ(archive->count(c.filter).value, static_cast<std::int64_t>(expected.size()));
    }
    EXPECT_EQ(archive->measurementFilters().value, (std::vector<std::string>{"405", "450"}));
}

TEST_F(FilledArchive, NoteIsSearchableAndEveryChangeIsKeptWithItsTime) {
    const std::string& id = ids[4];
    // setNote returns a fault that tests true when something went wrong, so ASSERT_FALSE stands
    // for success.
    ASSERT_FALSE(archive->setNote(id, "Plate 7 ELISA", kDay + days(2)));
    ASSERT_FALSE(archive->setNote(id, "Plate 7b ELISA, repeat", kDay + days(3)));
    EXPECT_EQ(idsOf({std::nullopt, std::nullopt, "", "7b elisa"}), std::vector<std::string>{id});
    // The search looks at the current note only; the replaced text is found in note_changes but no
    // longer through the history.
    EXPECT_TRUE(idsOf({std::nullopt, std::nullopt, "", "Plate 7 ELISA"}).empty());
    EXPECT_EQ(archive->loadStored(id).value.note, "Plate 7b ELISA, repeat");

    RawConnection raw(path());
    EXPECT_EQ(raw.value("SELECT count(*) FROM note_changes").toInt(), 2);
    EXPECT_EQ(raw.value("SELECT note FROM note_changes ORDER BY changed_ms LIMIT 1").toString(), "Plate 7 ELISA");
    EXPECT_EQ(raw.value("SELECT max(changed_ms) FROM note_changes").toLongLong(), storage::toMs(kDay + days(3)));
}

// The search folds case in every script, in the note as in what is typed.
TEST_F(FilledArchive, SearchFoldsCaseBeyondAscii) {
    const std::string& id = ids[2];
    ASSERT_FALSE(archive->setNote(id, "Ärger mit Öl, ΔOD", kDay + days(2)));
    // SQLite's own LIKE and lower() fold only ASCII letters by default, so these matches need
    // folding done by the archive. The last text mixes both cases.
    for (const char* typed : {"ärger", "ÄRGER MIT ÖL", "δod", "öl, Δod"})
        EXPECT_EQ(idsOf({std::nullopt, std::nullopt, "", typed}), std::vector<std::string>{id}) << typed;
}
