// The program as a user installs it: `cmake --install` into a scratch
// DESTDIR and the Debian package from `cpack -G DEB`, each checked with the
// desktop's own validators and run from where it was put; the German
// catalogue complete against the sources.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <set>

#include "support/e2e.h"

namespace {

using namespace std::chrono_literals;

// The desktop entry, the metainfo and the icons are all named after this id, so every path to them
// in this file is built from it.
const QString kAppId = QStringLiteral("org.platereader.PlateReader");

// The folder of the built program, from the path compiled into the test. It is what gets installed
// and packed, and the optional programs are looked for in it.
QString buildDir() { return QFileInfo(QStringLiteral(PLATEREADER_APP_PATH)).absolutePath(); }

// The result of one program run. status is the exit code, -1 for a program that could not be
// started and -2 for one that did not exit normally, so comparing it with 0 catches all three
// kinds of failure.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a program to its end. `bare` leaves out the display, the session bus
// and the Qt platform, as in a shell without a desktop.
Outcome run(const QString& program, const QStringList& args, bool bare = false, const QString& dir = {},
        int timeoutMs = 120000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (bare)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    p.start(program, args);
    Outcome r;
    // Nothing can be read from a program that did not start, so the reason goes into err, where
    // the callers' failure messages show it, and status keeps its -1.
    if (!p.waitForStarted(10000)) {
        r.err = "could not start " + program.toStdString();
        return r;
    }
    p.waitForFinished(timeoutMs);
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    // An exit code has no meaning after a crash. The -2 keeps a crash apart from both a real exit
    // code and the -1 of a failed start.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    return r;
}

// Whether the optional programs were built is read from the build folder, so the expected files
// and the man page count follow the build's configuration.
bool hasCliTarget() { return QFileInfo::exists(buildDir() + QStringLiteral("/platereader-cli")); }
bool hasSilaTarget() { return QFileInfo::exists(buildDir() + QStringLiteral("/platereader-sila")); }

// The files every install holds, relative to the prefix.
QStringList expectedFiles() {
    // The paths have no leading slash, because one caller puts a prefix and '/' in front and
    // another the "./usr/" of a package listing.
    QStringList files{
        "bin/platereader", "bin/plate-reader-sim",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man1/platereader.1.gz", "share/man/man1/plate-reader-sim.1.gz",
        "share/platereader/translations/platereader_de.qm",
        "share/doc/platereader/manual/index.html",
        "share/doc/platereader/manual/screenshots/main.png",
        "share/doc/platereader/LICENSE",
    };
    // arg() replaces both %1 with the size, and the next arg() fills %2: 16 gives
    // share/icons/hicolor/16x16/apps/org.platereader.PlateReader.png.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    if (hasCliTarget()) files << "bin/platereader-cli" << "share/man/man1/platereader-cli.1.gz";
    if (hasSilaTarget())
        files << "bin/platereader-sila" << "share/man/man1/platereader-sila.1.gz"
              << "lib/systemd/user/platereader-sila.service";
    return files;
}

// The checks an installed tree passes wherever it was put.
void expectRunnableTree(const QString& prefix) {
    // EXPECT rather than ASSERT, so that one run names every missing file.
    for (const QString& file : expectedFiles())
        EXPECT_TRUE(QFileInfo(prefix + u'/' + file).isFile()) << file.toStdString();

    // The last argument takes the desktop's variables away: the options must be answered without a
    // display or a session bus.
    const Outcome version = run(prefix + "/bin/platereader", {"--version"}, true);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "platereader 0.1\n");
    const Outcome help = run(prefix + "/bin/platereader", {"--help"}, true);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("dialout"), std::string::npos) << help.out;
    const Outcome sim = run(prefix + "/bin/plate-reader-sim", {"--help"}, true);
    EXPECT_EQ(sim.status, 0) << sim.err;
}

// The installed packages and what each depends on ("a | b" kept as one
// entry of alternatives), from the host's package database.
std::map<std::string, std::vector<std::string>> installedDepends() {
    // Each line has three fields parted by tabs. Pre-Depends and Depends are joined by a comma
    // into the third, which is just ", " for a package that has neither.
    const Outcome query = run("dpkg-query", {"-W", "-f", "${db:Status-Abbrev}\t${Package}\t${Pre-Depends}, ${Depends}\n"});
    std::map<std::string, std::vector<std::string>> packages;
    for (const QString& line : QString::fromStdString(query.out).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // "ii" marks a package that is wanted and fully installed. Others, such as "rc" for one
        // removed with its configuration left behind, must not count as present.
        if (fields.size() < 3 || !fields[0].startsWith(QLatin1String("ii"))) continue;
        // operator[] makes the entry even when the package depends on nothing.
        // hardDependencyClosure() relies on that, as it looks up every reached package with at().
        auto& depends = packages[fields[1].toStdString()];
        // "libc6 (>= 2.34), a | b" becomes the entries "libc6 (>= 2.34)" and "a | b"; the blank
        // pieces of an empty Pre-Depends or Depends are dropped.
        for (const QString& entry : fields[2].split(u',', Qt::SkipEmptyParts))
            if (!entry.trimmed().isEmpty()) depends.push_back(entry.trimmed().toStdString());
    }
    return packages;
}

// What `apt-get install --no-install-recommends` brings for a Depends
// field: every package reached through Pre-Depends and Depends alone, each
// alternative taken by its first installed choice.
std::set<std::string> hardDependencyClosure(const std::string& dependsField) {
    const auto packages = installedDepends();
    std::set<std::string> reached;
    std::vector<std::string> todo;
    // Takes one entry, such as "libfoo6 (>= 1.2) | bar". The version and the architecture suffix
    // are cut off, then the choices are tried from left to right. An entry with no installed
    // choice adds nothing.
    auto add = [&](const std::string& entry) {
        for (const QString& choice : QString::fromStdString(entry).split(u'|')) {
            // "libfoo6 (>= 1.2)", "python3:any"
            const std::string name = choice.trimmed().section(u' ', 0, 0).section(u':', 0, 0).toStdString();
            if (!packages.count(name)) continue;
            // insert() reports true only the first time, so packages that depend on each other are
            // queued once and the walk ends. The return below comes even for a package already
            // reached, or a later alternative would be taken as well.
            if (reached.insert(name).second) todo.push_back(name);
            return;
        }
    };
    for (const QString& entry : QString::fromStdString(dependsField).split(u',', Qt::SkipEmptyParts))
        add(entry.trimmed().toStdString());
    while (!todo.empty()) {
        // The name is copied because pop_back() destroys the element. at() cannot throw here,
        // since add() queues only names that are keys of packages.
        const std::string name = todo.back();
        todo.pop_back();
        for (const std::string& entry : packages.at(name)) add(entry);
    }
    return reached;
}

// Installed without recommends, the program finds the Qt plug-ins that the
// package's hard dependencies bring and no others: a root's plug-in folder
// holds exactly those, and a qt.conf beside the program points Qt there.
// Started from that root, the program opens its archive.
void expectArchiveOpensWithDependsOnly(const std::string& dependsField, const QString& prefix) {
    const std::set<std::string> closure = hardDependencyClosure(dependsField);
    // A guard on the parsing and on the host: without the widgets library in the closure, the
    // plug-ins gathered below would prove nothing.
    ASSERT_TRUE(closure.count("libqt6widgets6")) << dependsField;
    const QString plugins = prefix + "/lib/qt6-plugins";
    int copied = 0;
    for (const std::string& package : closure) {
        // The plug-ins come from the host's copy of each package. dpkg -L lists folders as well as
        // files, hence the isFile() test below.
        const Outcome files = run("dpkg", {"-L", QString::fromStdString(package)});
        for (const QString& file : QString::fromStdString(files.out).split(u'\n', Qt::SkipEmptyParts)) {
            const int at = file.indexOf(QLatin1String("/qt6/plugins/"));
            if (at < 0 || !QFileInfo(file).isFile()) continue;
            // Only the part after the plug-in folder is kept, so
            // /usr/lib/qt6/plugins/platforms/x.so lands in lib/qt6-plugins/platforms/x.so. Qt
            // searches by such subfolders and would not find a plug-in in a flat folder.
            const QString target = plugins + u'/' + file.mid(at + int(strlen("/qt6/plugins/")));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            // QFile::copy() does not overwrite, so a plug-in listed by two packages would stop the
            // test here.
            ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
            ++copied;
        }
    }
    ASSERT_GT(copied, 0) << "the platform plug-ins come with the Qt libraries";
    QFile conf(prefix + "/bin/qt.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Plugins is relative to Prefix, so Qt resolves it to the folder filled above. The file must
    // be closed, and so flushed, before the program starts and reads it.
    conf.write(QStringLiteral("[Paths]\nPrefix=%1\nPlugins=lib/qt6-plugins\n").arg(prefix).toUtf8());
    conf.close();

    e2e::Application::Options options;
    options.program = prefix + "/bin/platereader";
    e2e::Application app(options);
    // The first alert is that there is no reader, not that reads cannot be archived.
    const auto alert = app.waitForAlert(30s);
    // The lambda runs only if the assertion fails; it then gathers the program's lines and its
    // standard error to show why no alert came.
    ASSERT_TRUE(alert) << [&] {
        std::string out;
        for (const std::string& line : app.lines()) out += line + "\n";
        return out + app.process().readAllStandardError().toStdString();
    }();
    // The title is the part of the alert before the first tab; without a tab the whole text is
    // compared.
    EXPECT_EQ(alert->substr(0, alert->find('\t')), "No Reader found") << *alert;
    ASSERT_EQ(app.request("answer 1"), "ok");   // Continue Without Reader
    EXPECT_TRUE(app.waitForAnswer("text InitInfo", "No reader connected")) << app.request("text InitInfo");
    EXPECT_TRUE(QFileInfo(app.dataHome() + "/PlateReader/archive.sqlite").isFile());
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(20s), 0);
}

// One installation serves the whole suite: it is made before the first test and deleted after the
// last. The tests share that tree, so none of them may change it.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        destdir_ = new QTemporaryDir;
        // DESTDIR goes through the environment.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESTDIR", destdir_->path());
        p.setProcessEnvironment(env);
        // The install goes to DESTDIR followed by the prefix, which is why prefix() is the scratch
        // folder plus "/usr" while the installed files are configured for plain /usr.
        p.start("cmake", {"--install", buildDir(), "--prefix", "/usr"});
        p.waitForFinished(120000);
        installStatus_ = p.exitCode();
        installLog_ = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the installed tree from the disk.
        delete destdir_;
        destdir_ = nullptr;
    }
    // A fatal failure in SetUp() keeps the test body from running, so a failed install shows its
    // own log in each test instead of a trail of missing files.
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installLog_; }
    static QString prefix() { return destdir_->path() + QStringLiteral("/usr"); }

    static QTemporaryDir* destdir_;
    static int installStatus_;
    static std::string installLog_;
};
QTemporaryDir* Installed::destdir_ = nullptr;
int Installed::installStatus_ = -1;
std::string Installed::installLog_;

TEST_F(Installed, RunsFromThePrefixWithoutADesktop) { expectRunnableTree(prefix()); }

TEST_F(Installed, DesktopEntryAndMetainfoValidate) {
    const Outcome entry = run("desktop-file-validate", {prefix() + "/share/applications/" + kAppId + ".desktop"});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(entry.out + entry.err, "");
    // --no-net keeps the result from depending on whether the links in the metainfo can be
    // reached.
    const Outcome meta = run("appstreamcli", {"validate", "--no-net", prefix() + "/share/metainfo/" + kAppId + ".metainfo.xml"});
    EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
    // The metainfo names the desktop entry and the icon is that of the entry.
    const Outcome grep = run("grep", {"-c", "Icon=" + kAppId, prefix() + "/share/applications/" + kAppId + ".desktop"});
    // grep -c prints the number of matching lines, so this asks for exactly one.
    EXPECT_EQ(grep.out, "1\n");
}

TEST_F(Installed, ManPagesAreWellFormedRoff) {
    QDirIterator pages(prefix() + "/share/man/man1", {"*.1.gz"});
    int count = 0;
    while (pages.hasNext()) {
        const QString page = pages.next();
        SCOPED_TRACE(page.toStdString());
        ++count;
        QProcess man;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A fixed width and locale keep the caller's terminal and language settings out of the
        // formatted text that is searched below.
        env.insert("MANWIDTH", "80");
        env.insert("LC_ALL", "C.UTF-8");
        man.setProcessEnvironment(env);
        // -l formats the given file rather than looking up a page by name, and --warnings sends
        // the formatter's complaints to standard error, which must stay empty.
        man.start("man", {"--warnings", "-l", page});
        ASSERT_TRUE(man.waitForFinished(30000));
        EXPECT_EQ(man.exitCode(), 0);
        EXPECT_EQ(man.readAllStandardError().toStdString(), "");
        const std::string text = man.readAllStandardOutput().toStdString();
        EXPECT_NE(text.find("NAME"), std::string::npos);
        if (!page.contains(QStringLiteral("plate-reader-sim"))) {   // the programs that open a real port
            EXPECT_NE(text.find("dialout"), std::string::npos) << "the serial-port permission";
        }
    }
    // A missing folder would give no pages and the loop would check nothing. The count rules that
    // out: two pages always, and one more for each optional program that was built.
    EXPECT_EQ(count, 2 + (hasCliTarget() ? 1 : 0) + (hasSilaTarget() ? 1 : 0));
}

TEST_F(Installed, StartsAgainstTheSimulatedReaderInGerman) {
    e2e::Scratch scratch;
    // The simulator must have started before the application does, because the application is
    // given its link as the port to open.
    e2e::Simulator reader(scratch.path("reader"));
    ASSERT_TRUE(reader.started());
    e2e::Application::Options options;
    options.ports << reader.link();
    options.program = prefix() + "/bin/platereader";
    // The catalogue is the installed one, found from the prefix.
    options.extraEnvironment << "LANGUAGE=de";
    e2e::Application app(options);
    ASSERT_TRUE(app.waitForAnswer("text WL4button", "620nm", 30s)) << app.request("alert");
    // This text can come only from the German catalogue, so it shows that the catalogue was found;
    // the & marks the shortcut letter.
    EXPECT_EQ(app.request("text MeasureButton"), "&Messen");
    EXPECT_TRUE(app.waitForAnswer("text InitInfo", "", 20s));
    ASSERT_EQ(app.request("close window"), "ok");
    EXPECT_EQ(app.waitForExit(20s), 0);
}

TEST(DebianPackage, BuildsWithItsDependenciesAndRunsWhereUnpacked) {
    QTemporaryDir out;
    // cpack reads its configuration from the working folder, hence buildDir(); -B puts the package
    // into the scratch folder instead. Packing gets five minutes rather than the usual two.
    const Outcome pack = run("cpack", {"-G", "DEB", "-B", out.path()}, false, buildDir(), 300000);
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    // The pattern leaves the version and architecture open. Exactly one match is needed, as
    // debs.front() is what the rest of the test examines.
    const QStringList debs = QDir(out.path()).entryList({"platereader_*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << pack.out;
    const QString deb = out.filePath(debs.front());

    // Dependencies as dpkg-shlibdeps found them in the programs.
    const Outcome depends = run("dpkg-deb", {"-f", deb, "Depends"});
    for (const char* library : {"libqt6widgets6", "libqt6serialport6", "libqt6dbus6", "libc6", "libqt6sql6-sqlite"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;
    const Outcome description = run("dpkg-deb", {"-f", deb, "Description"});
    EXPECT_NE(description.out.find("dialout"), std::string::npos) << description.out;

    const Outcome contents = run("dpkg-deb", {"--contents", deb});
    for (const QString& file : expectedFiles())
        EXPECT_NE(contents.out.find("./usr/" + file.toStdString()), std::string::npos) << file.toStdString();

    // Unpacked, its programs run from there.
    QTemporaryDir unpacked;
    // -x only extracts the files: no package database is involved and no dependency is checked.
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, unpacked.path()}).status, 0);
    expectRunnableTree(unpacked.path() + "/usr");

    // Installed with dpkg into an empty root: the package is well formed.
    QTemporaryDir root;
    // dpkg expects its administrative folders and files to exist in the root it is given. Empty
    // status and available files stand for a system with nothing installed.
    for (const char* dir : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(dir)));
    for (const char* file : {"var/lib/dpkg/status", "var/lib/dpkg/available"}) {
        QFile f(root.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The libraries are the host's; an empty root does not have them.
    const Outcome install = run("dpkg", {"--root=" + root.path(), "--force-depends", "--force-not-root", "--log=/dev/null",
                                     "--install", deb});
    // --force-not-root allows an ordinary user to do this, and the log is sent to /dev/null
    // instead of the system's own.
    EXPECT_EQ(install.status, 0) << install.out << install.err;
    const Outcome status = run("dpkg", {"--root=" + root.path(), "--status", "platereader"});
    EXPECT_NE(status.out.find("Status: install ok installed"), std::string::npos) << status.out;
    expectRunnableTree(root.path() + "/usr");
    // This comes last because it adds plug-ins and a qt.conf to the tree, while the check before
    // it has to see the package as shipped. dpkg-deb prints a single requested field without its
    // name, so depends.out can be parsed as it is.
    expectArchiveOpensWithDependsOnly(depends.out, root.path() + "/usr");
}

// The German catalogue against the sources: nothing new to translate,
// nothing unfinished.
TEST(GermanCatalogue, CompleteForEveryTextOfTheSources) {
    QTemporaryDir dir;
    const QString ts = dir.filePath("platereader_de.ts");
    // lupdate rewrites the catalogue it is given, so it works on a copy and the source tree stays
    // unchanged.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLATEREADER_SOURCE_DIR "/translations/platereader_de.ts"), ts));
    // The copy takes over the permissions of its source, which may be read-only; lupdate has to
    // write to it.
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    const QString tools = QLibraryInfo::path(QLibraryInfo::BinariesPath);
    // Every folder of a Qt realisation: qtcore and the *_qt folders.
    QStringList arguments{"-I", PLATEREADER_SOURCE_DIR "/src", "-no-obsolete", "-locations", "none"};
    const QDir sources(QStringLiteral(PLATEREADER_SOURCE_DIR "/src"));
    for (const QString& folder : sources.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder == QLatin1String("qtcore") || folder.endsWith(QLatin1String("_qt"))) arguments << sources.filePath(folder);
    // lupdate takes the files after -ts as catalogues, so the source folders have to come before
    // it.
    arguments << "-ts" << ts;
    const Outcome update = run(tools + "/lupdate", arguments);
    ASSERT_EQ(update.status, 0) << update.err;
    // The opening parenthesis matters: "(10 new and " does not match, whereas a search for "0 new"
    // would accept it.
    EXPECT_NE(update.out.find(" (0 new and "), std::string::npos) << update.out;
    // With -no-obsolete, lupdate reports the entries it drops, so the word appears when the
    // catalogue still holds a text that the sources no longer have.
    EXPECT_EQ(update.out.find("obsolete"), std::string::npos) << update.out;

    const Outcome release = run(tools + "/lrelease", {ts, "-qm", dir.filePath("de.qm")});
    ASSERT_EQ(release.status, 0) << release.err;
    // The "and " before the 0 keeps a count such as "10 unfinished" from matching.
    EXPECT_NE(release.out.find(" finished and 0 unfinished)"), std::string::npos) << release.out;
    EXPECT_EQ(release.out.find("untranslated"), std::string::npos) << release.out;
}

// --help and --version from the build tree, with no display and no bus.
TEST(CommandLine, HelpAndVersionNeedNoDisplayBadArgumentsAreRefused) {
    const Outcome version = run(PLATEREADER_APP_PATH, {"-v"}, true);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "platereader 0.1\n");
    // Standard error must be empty as well, so not even a warning about the absent desktop is let
    // through.
    EXPECT_EQ(version.err, "");
    const Outcome help = run(PLATEREADER_APP_PATH, {"-h"}, true);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("PLATEREADER_PORTS"), std::string::npos);

    QProcess german;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("LANGUAGE", "de");
    german.setProcessEnvironment(env);
    german.start(PLATEREADER_APP_PATH, {"--help"});
    ASSERT_TRUE(german.waitForFinished(10000));
    // indexOf() gives -1 when the word is absent; finding it shows that the help is translated
    // even without DISPLAY.
    EXPECT_NE(german.readAllStandardOutput().indexOf("Schnittstelle"), -1);

    QProcess bad;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so a failure to open one cannot be mistaken for the
    // refusal of the option.
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    bad.setProcessEnvironment(offscreen);
    bad.start(PLATEREADER_APP_PATH, {"--frobnicate"});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_NE(bad.readAllStandardError().indexOf("unknown option '--frobnicate'"), -1);
}

}  // namespace
