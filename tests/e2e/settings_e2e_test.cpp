// The operator's choices in the settings file of a private configuration
// folder, across restarts of the real program; a damaged file is no reason
// to stop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>

#include "e2e/e2e_checks.h"

using namespace e2e;

namespace {

QString storeFile(const QString& configHome) { return configHome + "/PlateReader/PlateReader.conf"; }

bool readerReady(Application& app) { return app.waitForAnswer("text WL4button", "620nm", 30s); }

// Opens the measurement set-up window as the operator does.
bool openSetup(Application& app) {
    // The order matters: the click goes out only once the button is enabled, and the window counts
    // as open only once its own start button is. The first step that fails ends the chain and
    // gives false.
    return app.waitForAnswer("state MeasureButton", "enabled=1 visible=1 checked=0") &&
           app.request("click MeasureButton") == "ok" &&
           app.waitForAnswer("state MeasNaow", "enabled=1 visible=1 checked=0");
}

struct Choices {
    std::string measure, reference, mode, time;
    // Compares all four texts, so a single EXPECT_EQ covers the whole window.
    bool operator==(const Choices&) const = default;
};

// GoogleTest prints through this operator, so a mismatch reads like "405 / --- / --- / 30" and not
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Choices& c) {
    return out << c.measure << " / " << c.reference << " / " << c.mode << " / " << c.time;
}

Choices shownChoices(Application& app) {
    return {app.request("text WaveLengthDropButton"), app.request("text ReferenceWLbutton"),
            app.request("text shakingMode"), app.request("text shakingTime")};
}

// What the window shows when nothing is stored.
const Choices kUntouched{"405", "---", "---", "30"};

}  // namespace

// The choices are written behind the dialogue's back; they are in the file
// however the run ends: Quit, or SIGTERM from a service manager.
class EndToEndSettingsKept : public ::testing::TestWithParam<const char*> {};

TEST_P(EndToEndSettingsKept, ChoicesComeBackAfterARestart) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    const QString configHome = scratch.path("config");
    // Each of the four differs from its counterpart in kUntouched, so a choice that was lost would
    // show as the default and fail the comparison.
    const Choices chosen{"492", "405", "wide", "7"};
    {
        Application first({.ports = {reader.link()}, .configHome = configHome});
        ASSERT_TRUE(readerReady(first));
        ASSERT_TRUE(openSetup(first));
        // Shows that the folder starts empty of choices; without this the values found after the
        // restart might not be this run's.
        ASSERT_EQ(shownChoices(first), kUntouched);
        for (const auto& [control, value] : {std::pair{"WaveLengthDropButton", chosen.measure},
                                              {"ReferenceWLbutton", chosen.reference},
                                              {"shakingMode", chosen.mode},
                                              {"shakingTime", chosen.time}})
            ASSERT_EQ(first.request(std::string("set ") + control + " " + value), "ok");
        ASSERT_EQ(first.request("click Doit"), "ok");
        ASSERT_TRUE(first.waitForAnswer("text RefFilter", "Reference: 405", 30s));
        // Calibrate at every start from now on.
        ASSERT_EQ(first.request("click SettingsButton"), "ok");
        ASSERT_EQ(first.request("click calibOnStart"), "ok");
        // The line tells that the tick was handled, not that it reached the file: it also comes in
        // NotStoredSaysSoOnce, where nothing can be written. The second program is what shows that
        // the value was kept.
        ASSERT_TRUE(first.waitForLine("calib-start 1 stored"));
        if (std::string(GetParam()) == "Sigterm")
            ASSERT_EQ(::kill(pid_t(first.process().processId()), SIGTERM), 0);
        else
            ASSERT_EQ(first.request("close window"), "ok");
        ASSERT_EQ(first.waitForExit(), 0);
    }
    ASSERT_TRUE(QFile::exists(storeFile(configHome)));
    // The windows' places too, written as the program ended.
    QFile places(configHome + "/PlateReader/WindowState.conf");
    ASSERT_TRUE(places.open(QIODevice::ReadOnly));
    const QByteArray written = places.readAll();
    for (const char* section : {"[main]", "[setup]", "[settings]"})
        EXPECT_NE(written.indexOf(section), -1) << section << "\n" << written.toStdString();

    // The simulator outlives both programs and its record runs on, so the count taken here marks
    // where the second program's commands begin. With 40 commands before, its first three are at
    // 40, 41 and 42.
    const size_t before = reader.received().size();
    Application second({.ports = {reader.link()}, .configHome = configHome});
    // The second "RLsf6" is meant, as the first program's own filter check has already left one in
    // the record.
    ASSERT_TRUE(reader.waitForCommand("RLsf6", 30s, 2));
    const auto commands = reader.received();
    // Must hold before the iterators below are formed, since begin + before + 3 may not pass the
    // end.
    ASSERT_GE(commands.size(), before + 3);
    // "PI" among the first commands is the effect of the stored tick; the damaged-settings test
    // expects none when the tick is absent.
    EXPECT_EQ(std::vector<std::string>(commands.begin() + long(before), commands.begin() + long(before) + 3),
              (std::vector<std::string>{"RS", "RS", "PI"}));
    // The settings window is not open in this run, hence visible=0, yet its box already carries
    // the stored tick.
    EXPECT_EQ(second.request("state calibOnStart"), "enabled=1 visible=0 checked=1");
    ASSERT_TRUE(readerReady(second));
    ASSERT_TRUE(openSetup(second));
    EXPECT_EQ(shownChoices(second), chosen);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndToEndSettingsKept, ::testing::Values("Quit", "Sigterm"),
                         [](const auto& info) { return std::string(info.param); });

enum class Damage { GarbageBytes, FolderInItsPlace, WrongTypes };

struct DamageCase {
    const char* title;
    Damage damage;
    // What the set-up window must show for this damage: the default for each value that cannot be
    // used, and the stored one where it is good.
    Choices shown;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.title; }

class EndToEndDamagedSettings : public ::testing::TestWithParam<DamageCase> {};

TEST_P(EndToEndDamagedSettings, ProgramStartsMeasuresAndTakesDamagedKeysAsAbsent) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    const QString configHome = scratch.path("config");
    ASSERT_TRUE(QDir().mkpath(configHome + "/PlateReader"));
    const QString path = storeFile(configHome);
    if (GetParam().damage == Damage::FolderInItsPlace) {
        // Makes a directory with the settings file's own name, so the path exists but can be
        // neither read nor written as a file.
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        QByteArray content;
        if (GetParam().damage == Damage::GarbageBytes) {
            static const unsigned char bytes[] = {0x00, 0xff, 0xfe, '[', '[', 0x80, '=', 0xc3, 0x28, '\n', '=',
                                                  '=', 0x01, '\r', 0xe2, 0x82, '\n', '[', 'G', 0x00, 'e', 0xff};
            // The length is given because the bytes include zeros, at which a plain C string would
            // end.
            content = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
        } else {
            // Values that no writer of these keys gives (a point, a list, a
            // size, a rectangle) beside one good value.
            content = "[General]\n"
                      "stored%20Measure%20WL=@Point(450 492)\n"
                      "stored%20Ref%20WL=450, 620\n"
                      "stored%20shakemode=high\n"
                      "stored%20shaketime=@Size(1 1)\n"
                      "calibOnStart=@Rect(1 2 3 4)\n";
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write would leave a different kind of damage from the one named in the case.
        ASSERT_EQ(file.write(content), content.size());
    }
    Application app({.ports = {reader.link()}, .configHome = configHome});

    ASSERT_TRUE(reader.waitForCommand("RLsf6", 30s));
    // Calibration at the start comes ahead of the filter check, as the restart test shows, so once
    // "RLsf6" has arrived a missing "PI" is final.
    EXPECT_EQ(countOf(reader.received(), "PI"), 0);
    ASSERT_TRUE(readerReady(app));
    ASSERT_TRUE(openSetup(app));
    EXPECT_EQ(shownChoices(app), GetParam().shown);
    // One case comes up with "high" here, the good value beside the damaged ones. Turning shaking
    // off lets all the cases go on to the same plain read.
    ASSERT_EQ(app.request("set shakingMode ---"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");
    if (GetParam().damage == Damage::FolderInItsPlace) {
        // Nothing can be stored there, and the operator is told once.
        const auto alert = app.waitForAlert(30s);
        ASSERT_TRUE(alert);
        EXPECT_EQ(textsOf(*alert).message, "Could not store the setting");
        // The driver's answer is one line in which a line break stands as a backslash and an n,
        // hence the doubled backslash. Only the start is compared: the path, then the system's
        // reason.
        EXPECT_EQ(textsOf(*alert).informative.rfind(path.toStdString() + "\\nIs a directory\\n", 0), 0u) << *alert;
        ASSERT_EQ(app.request("answer 0"), "ok");
    }
    // 405 is the measuring filter expected in every case, so this one line shows that each run
    // reached its read in spite of the damage.
    EXPECT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: 405", 30s));
    // The alert, where there was one, has been answered; another at this point would mean that the
    // operator is told again.
    EXPECT_EQ(app.request("alert"), "none");
    EXPECT_TRUE(app.running());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EndToEndDamagedSettings,
    ::testing::Values(DamageCase{"GarbageBytes", Damage::GarbageBytes, kUntouched},
                      DamageCase{"FolderInItsPlace", Damage::FolderInItsPlace, kUntouched},
                      DamageCase{"WrongTypes", Damage::WrongTypes, {"405", "---", "high", "30"}}),
    [](const auto& info) { return std::string(info.param.title); });

// A configuration folder that cannot be made (its parent is a file): the
// first value that cannot be stored raises one alert with the path and the
// reason; the run goes on, later values do not raise it again, and the
// choices hold for the run.
TEST(EndToEndSettings, NotStoredSaysSoOnce) {
    Scratch scratch;
    Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    {
        // An empty file is enough. The block closes it before the program is given a folder
        // beneath it, and a path that goes through a plain file fails with "Not a directory".
        QFile file(scratch.path("notes"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString configHome = scratch.path("notes/config");
    Application app({.ports = {reader.link()}, .configHome = configHome});
    ASSERT_TRUE(readerReady(app));
    ASSERT_TRUE(openSetup(app));
    ASSERT_EQ(app.request("set WaveLengthDropButton 492"), "ok");
    ASSERT_EQ(app.request("click Doit"), "ok");

    // Nothing was reported while the window was merely open: the choices are stored when the read
    // is confirmed, so the alert follows the click on Doit.
    const auto alert = app.waitForAlert(30s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(textsOf(*alert).message, "Could not store the setting");
    EXPECT_EQ(textsOf(*alert).informative.rfind(storeFile(configHome).toStdString() + "\\nNot a directory\\n", 0), 0u)
        << *alert;
    ASSERT_EQ(app.request("answer 0"), "ok");
    ASSERT_TRUE(app.waitForAnswer("text MeasFilter", "Filter: 492", 30s));

    ASSERT_EQ(app.request("click SettingsButton"), "ok");
    // A second value that cannot be stored, and the reason for the last check: with the first
    // alert answered, this one must not raise another.
    ASSERT_EQ(app.request("click calibOnStart"), "ok");
    ASSERT_TRUE(app.waitForLine("calib-start 1 stored"));
    ASSERT_TRUE(openSetup(app));
    // The file never came to be, so the 492 in the reopened window can only come from what the
    // running program holds itself.
    EXPECT_EQ(shownChoices(app).measure, "492");
    EXPECT_EQ(app.request("alert"), "none");
}
