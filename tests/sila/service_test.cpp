// SiLAService over TLS: who the server is, kept across a restart.
#include "sila/sila_fixture.h"

#include <QFile>
#include <csignal>
#include <sys/stat.h>

using namespace sila_test;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// call the text is empty and the caller's comparison fails as well. The context is made anew
// because gRPC allows one call per context.
std::string name(ss::SiLAService::Stub& s) {
    ss::Get_ServerName_Responses r;
    auto c = context();
    EXPECT_TRUE(s.Get_ServerName(c.get(), {}, &r).ok());
    return r.servername().value();
}

std::string uuid(ss::SiLAService::Stub& s) {
    ss::Get_ServerUUID_Responses r;
    auto c = context();
    EXPECT_TRUE(s.Get_ServerUUID(c.get(), {}, &r).ok());
    return r.serveruuid().value();
}

}  // namespace

TEST_F(SilaTest, ServiceDescribesTheServerAndServesEachFeatureDefinition) {
    startReader();
    startServer();
    ss::SiLAService::Stub& s = *clients().service;
    {
        ss::Get_ServerType_Responses r;
        auto c = context();
        ASSERT_TRUE(s.Get_ServerType(c.get(), {}, &r).ok());
        EXPECT_EQ(r.servertype().value(), "PlateReader");
    }
    EXPECT_EQ(name(s), "Plate Reader");
    // 36 characters is the usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(uuid(s).size(), 36u);
    {
        ss::Get_ServerVersion_Responses r;
        auto c = context();
        ASSERT_TRUE(s.Get_ServerVersion(c.get(), {}, &r).ok());
        EXPECT_EQ(r.serverversion().value(), PLATEREADER_VERSION);
    }
    ss::Get_ImplementedFeatures_Responses features;
    {
        auto c = context();
        ASSERT_TRUE(s.Get_ImplementedFeatures(c.get(), {}, &features).ok());
    }
    std::vector<std::string> ids;
    for (const auto& f : features.implementedfeatures()) ids.push_back(f.value());
    // Compares whole lists, so a feature that is missing, added or moved to another place fails
    // the test.
    EXPECT_EQ(ids, (std::vector<std::string>{"org.silastandard/core/SiLAService/v1",
                                             "org.silastandard/core/LockController/v1",
                                             "org.silastandard/core.commands/CancelController/v1",
                                             "org.silastandard/core/SimulationController/v1",
                                             "org.platereader/instruments/AbsorbanceReader/v1"}));
    // Asks with the identifiers the server itself listed, so whatever it announces it must also be
    // able to describe.
    for (const std::string& id : ids) {
        ss::GetFeatureDefinition_Parameters p;
        p.mutable_featureidentifier()->set_value(id);
        ss::GetFeatureDefinition_Responses r;
        auto c = context();
        ASSERT_TRUE(s.GetFeatureDefinition(c.get(), p, &r).ok()) << id;
        EXPECT_NE(r.featuredefinition().value().find("<Feature "), std::string::npos) << id;
    }
    ss::GetFeatureDefinition_Parameters unknown;
    // Well formed, but absent from the list above, so the refusal is about an unimplemented
    // feature and not about the shape of the identifier.
    unknown.mutable_featureidentifier()->set_value("org.silastandard/core/PauseController/v1");
    ss::GetFeatureDefinition_Responses r;
    auto c = context();
    const Error e = errorOf(s.GetFeatureDefinition(c.get(), unknown, &r));
    EXPECT_EQ(e.kind, "defined");
    EXPECT_EQ(e.identifier, "org.silastandard/core/SiLAService/v1/DefinedExecutionError/UnimplementedFeature");
}

TEST_F(SilaTest, NameAndUuidAreKeptAcrossARestart) {
    startReader();
    startServer();
    const std::string first = uuid(*clients().service);
    ss::SetServerName_Parameters p;
    p.mutable_servername()->set_value("Reader bay 3");
    ss::SetServerName_Responses r;
    {
        auto c = context();
        ASSERT_TRUE(clients().service->SetServerName(c.get(), p, &r).ok());
    }
    EXPECT_EQ(name(*clients().service), "Reader bay 3");
    const QString certificate = configHome() + "/PlateReader/sila-certificate.pem";
    QFile pem(certificate);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    // Keeps the bytes themselves: a certificate made anew at the restart would differ even under
    // the same file name.
    const QByteArray made = pem.readAll();
    struct stat key {};
    ASSERT_EQ(::stat((configHome() + "/PlateReader/sila-key.pem").toLocal8Bit().constData(), &key), 0);
    // The mask 077 picks the group's and others' permission bits. Mode 0600 leaves 0 and passes;
    // 0640 leaves 040 and fails.
    EXPECT_EQ(key.st_mode & 077, 0u) << "the key is the owner's alone";

    // The clients let go of their channel first, so none of their connections is open when the
    // server is told to stop.
    clients_.reset();
    // Has to hold before the signal: processId() is 0 for a process that is not running, and
    // kill() with 0 would signal the test's own process group.
    ASSERT_EQ(server().process().state(), QProcess::Running);
    ::kill(static_cast<pid_t>(server().process().processId()), SIGTERM);
    // A timeout (no value) and a crash (-1) both differ from 0, so only an orderly exit passes.
    EXPECT_EQ(server().waitForExit(30s), 0);
    stopServer();
    // Same configuration folder, new process and port. The clients are made anew too, and read the
    // certificate from the file again.
    startServer();
    EXPECT_EQ(uuid(*clients().service), first);
    EXPECT_EQ(name(*clients().service), "Reader bay 3");
    QFile again(certificate);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), made) << "the certificate is made once";
}

TEST_F(SilaTest, ANameLongerThanTheStandardAllowsIsRefused) {
    startReader();
    startServer();
    ss::SetServerName_Parameters p;
    p.mutable_servername()->set_value(std::string(256, 'x'));
    ss::SetServerName_Responses r;
    auto c = context();
    const Error e = errorOf(clients().service->SetServerName(c.get(), p, &r));
    EXPECT_EQ(e.kind, "validation");
    EXPECT_EQ(e.identifier, "ServerName");
    // The refused call must leave the old name in place, which in a fresh configuration folder is
    // the default one.
    EXPECT_EQ(name(*clients().service), "Plate Reader");
}
