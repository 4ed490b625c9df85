// Two simulated readers on two pseudo-terminals: the reader pinned to one
// adapter is found there whatever the order of the ports, the adapter last
// used is asked first, and a second program with --reader takes the other
// reader while the first holds its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <algorithm>

#include "cli/cli_run.h"
#include "support/e2e.h"

using namespace cli_test;

namespace {

int countOf(const std::vector<std::string>& commands, const std::string& command) {
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
}

class TwoReaders : public ::testing::Test {
protected:
    void SetUp() override {
        a_ = std::make_unique<e2e::Simulator>(scratch_.path("reader-a"));
        b_ = std::make_unique<e2e::Simulator>(scratch_.path("reader-b"));
        ASSERT_TRUE(a_->started());
        ASSERT_TRUE(b_->started());
    }
    QString memoryFile() const { return scratch_.path("config/PlateReader/Reader.conf"); }
    void remember(const QString& adapter, bool pinned) {
        QSettings memory(memoryFile(), QSettings::IniFormat);
        memory.setValue("adapter", adapter);
        memory.setValue("pinned", pinned ? "true" : "false");
    }
    QString remembered() const { return QSettings(memoryFile(), QSettings::IniFormat).value("adapter").toString(); }
    QStringList environment(const QStringList& ports) const {
        return {"PLATEREADER_PORTS=" + ports.join(':'), "XDG_CONFIG_HOME=" + scratch_.path("config"),
                "XDG_DATA_HOME=" + scratch_.path("data")};
    }
    // Which reader answered the filter check of a run.
    static bool checked(const e2e::Simulator& sim) { return countOf(sim.received(), "RLsf1") > 0; }

    e2e::Scratch scratch_;
    std::unique_ptr<e2e::Simulator> a_, b_;
};

}  // namespace

TEST_F(TwoReaders, ThePinnedReaderIsFoundWhateverTheOrderAndTheOtherIsNotAsked) {
    remember(b_->link(), true);
    for (const QStringList& ports : {QStringList{a_->link(), b_->link()}, QStringList{b_->link(), a_->link()}}) {
        SCOPED_TRACE(ports.join(':').toStdString());
        const Finished run = runCli({"filters"}, environment(ports));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(a_->received().empty());
    }
    EXPECT_EQ(countOf(b_->received(), "RLsf1"), 2);
    EXPECT_EQ(remembered(), b_->link());
}

TEST_F(TwoReaders, TheAdapterLastUsedIsAskedFirstAndRemembered) {
    Finished run = runCli({"filters"}, environment({a_->link(), b_->link()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(checked(*a_));
    EXPECT_FALSE(checked(*b_));
    EXPECT_EQ(remembered(), a_->link());

    // Listed last, the remembered adapter still comes first.
    run = runCli({"filters"}, environment({b_->link(), a_->link()}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(checked(*b_));
    EXPECT_EQ(countOf(a_->received(), "RLsf1"), 2);
}

TEST_F(TwoReaders, ASecondProgramWithReaderTakesTheOther) {
    remember(b_->link(), true);
    QSettings(memoryFile(), QSettings::IniFormat).setValue("name", "Reader B, room 114");
    const QStringList both = environment({a_->link(), b_->link()});
    CliProcess first({"measure", "--filter", "450"}, both);
    ASSERT_TRUE(b_->waitForCommand("MNaf450", 60s));
    // While the first program measures on B, the second takes A.
    const Finished second = runCli({"--reader", a_->link(), "filters"}, both);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(checked(*a_));
    EXPECT_EQ(countOf(b_->received(), "RS"), 2);   // the first program's probes only
    const Finished measured = first.wait(120s);
    ASSERT_EQ(measured.status, 0) << measured.err;
    EXPECT_FALSE(countOf(a_->received(), "MNaf450"));
    // The read keeps the name the reader was given.
    const Finished listed = runCli({"history", "--format", "json"}, both);
    ASSERT_EQ(listed.status, 0) << listed.err;
    const QJsonArray reads = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).array();
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0].toObject()["reader"].toString(), "Reader B, room 114");

    // PLATEREADER_READER does the same.
    const Finished third = runCli({"filters"}, both + QStringList{"PLATEREADER_READER=" + a_->link()});
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(countOf(a_->received(), "RLsf1"), 2);
    EXPECT_EQ(countOf(b_->received(), "RS"), 2);
}
