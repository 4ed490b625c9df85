// The set-up scripts as a user runs them on a fresh machine, with the
// package manager and the build tool replaced by recorders on PATH: what they
// would have been asked to do.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// A copy of scripts/ in a scratch tree, and a folder of recorders put in
// front of PATH. Each recorder appends its arguments, one call per line, to
// calls.log.
class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree_.isValid());
        ASSERT_TRUE(QDir(tree_.path()).mkpath("scripts"));
        ASSERT_TRUE(QDir(tree_.path()).mkpath("stubs"));
        for (const char* name : {"install-deps.sh", "run.sh"}) {
            const QString target = tree_.filePath(QStringLiteral("scripts/%1").arg(QLatin1String(name)));
            ASSERT_TRUE(QFile::copy(QStringLiteral(PLATEREADER_SOURCE_DIR "/scripts/%1").arg(QLatin1String(name)), target));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Nothing is installed yet; sudo just runs the command.
        stub("stubs/dpkg-query", "echo -n 'install ok not-installed'");
        stub("stubs/sudo", "\"$@\"");
        stub("stubs/apt-get", "");
        stub("stubs/cmake", "");
    }

    // A recorder at `path` (relative to the tree) that logs its name and
    // arguments and then runs `body`.
    void stub(const QString& path, const QString& body) {
        QFile f(tree_.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '%1'\n%2\n")
                    .arg(tree_.filePath("calls.log"), body).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    int runScript(const QString& name) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", tree_.filePath("stubs") + u':' + env.value("PATH"));
        env.insert("XDG_RUNTIME_DIR", tree_.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tree_.path());
        p.start("bash", {tree_.filePath("scripts/" + name)});
        if (!p.waitForFinished(60000)) return -1;
        output_ = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
        return p.exitCode();
    }

    // The recorded calls of one program, each as its argument line.
    QStringList calls(const QString& program) const {
        QFile f(tree_.filePath("calls.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList found;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(program + u' ')) found << line.mid(program.size() + 1);
        return found;
    }

    QTemporaryDir tree_;
    std::string output_;
};

// Another package manager (the desktop's automatic updates) may hold the
// lock: every apt-get call waits for it instead of failing at once.
TEST_F(Scripts, InstallDepsWaitsForThePackageLockOnEveryAptCall) {
    ASSERT_EQ(runScript("install-deps.sh"), 0) << output_;
    const QStringList apt = calls("apt-get");
    ASSERT_GE(apt.size(), 2) << "update and install";
    for (const QString& call : apt)
        EXPECT_TRUE(call.contains("-o DPkg::Lock::Timeout=600")) << call.toStdString();
    EXPECT_TRUE(apt.back().contains("--no-install-recommends")) << apt.back().toStdString();
}

// run.sh builds every program the README then uses, not only the window.
TEST_F(Scripts, RunBuildsEveryProgram) {
    stub("stubs/dpkg-query", "echo -n 'install ok installed'");
    ASSERT_TRUE(QDir(tree_.path()).mkpath("build/sim"));
    // The simulated reader makes its link and waits to be ended; the window closes at once.
    stub("build/sim/plate-reader-sim", "touch \"$2\"; exec sleep 60");
    stub("build/platereader", "");
    ASSERT_EQ(runScript("run.sh"), 0) << output_;
    const QStringList builds = calls("cmake").filter("--build");
    ASSERT_EQ(builds.size(), 1) << calls("cmake").join('\n').toStdString();
    const QString build = builds.front();
    // Either everything is built, or each program is named.
    if (build.contains("--target")) {
        for (const char* program : {"platereader", "platereader-cli", "plate-reader-sim"})
            EXPECT_TRUE(build.split(u' ').contains(QLatin1String(program))) << program << " in " << build.toStdString();
    }
    EXPECT_EQ(calls("platereader").size(), 1);
}

}  // namespace
