// The Feature Definitions the server ships: valid against the standard's
// schema, served as they are, and every command, property and error of
// each one has its rpc and messages in the compiled .proto.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <google/protobuf/descriptor.h>

#include "AbsorbanceReader.grpc.pb.h"
#include "CancelController.grpc.pb.h"
#include "LockController.grpc.pb.h"
#include "SiLAService.grpc.pb.h"
#include "sila/feature_ids.h"

namespace {

// Ties one shipped feature to its definition file and its compiled service, so that one row of
// kFeatures drives the three parameterized tests below.
struct FeatureFile {
    const char* identifier;
    const char* path;      // from the source folder
    const char* service;   // the gRPC service's full name
};

// The last test compares the number of rows with sila::implementedFeatures().size(), so a feature
// added to the server needs a row here too, or that test fails.
const FeatureFile kFeatures[] = {
    {sila::kSiLAService, "third_party/sila/feature_definitions/SiLAService.sila.xml",
     "sila2.org.silastandard.core.silaservice.v1.SiLAService"},
    {sila::kLockController, "third_party/sila/feature_definitions/LockController.sila.xml",
     "sila2.org.silastandard.core.lockcontroller.v1.LockController"},
    {sila::kCancelController, "third_party/sila/feature_definitions/CancelController.sila.xml",
     "sila2.org.silastandard.core.commands.cancelcontroller.v1.CancelController"},
    {sila::kSimulationController, "third_party/sila/feature_definitions/SimulationController.sila.xml",
     "sila2.org.silastandard.core.simulationcontroller.v1.SimulationController"},
    {sila::kAbsorbanceReader, "src/sila/features/AbsorbanceReader.sila.xml",
     "sila2.org.platereader.instruments.absorbancereader.v1.AbsorbanceReader"},
};

// GoogleTest prints a parameter through this operator when a test fails. Without it the report
// would show the raw bytes of three pointers.
std::ostream& operator<<(std::ostream& out, const FeatureFile& f) { return out << f.identifier; }

// The slash is joined to the macro by literal concatenation, so PLATEREADER_SOURCE_DIR must expand
// to a string literal.
QString sourcePath(const char* relative) { return QString(PLATEREADER_SOURCE_DIR "/") + relative; }

// What a Feature Definition declares.
struct Declared {
    struct Command {
        std::string id;
        bool observable = false;
        // The lists keep the order of the XML. expectFields turns that order into field numbers,
        // so sorting them would break the comparison.
        std::vector<std::string> parameters, responses, intermediates, errors;
    };
    struct Property {
        std::string id;
        bool observable = false;
    };
    std::string originator, category, identifier;
    std::vector<Command> commands;
    std::vector<Property> properties;
    // These errors are the ones the feature itself defines; Command::errors holds the names a
    // command refers to, which must be found here.
    std::vector<std::string> metadata, errors;
};

// Reads the XML as a stream of tokens and keeps the names of the open elements in a stack, so that
// depth and ancestors tell what a piece of text belongs to. For a parameter's name the stack is
// Feature, Command, Parameter, Identifier: size 4, top "Command", parent "Parameter". A file that
// can't be opened or parsed is reported as a test failure, and the caller still gets what was
// gathered.
Declared declared(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    Declared d;
    std::vector<std::string> stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const std::string name = xml.name().toString().toStdString();
            if (name == "Feature") {
                d.originator = xml.attributes().value("Originator").toString().toStdString();
                d.category = xml.attributes().value("Category").toString().toStdString();
            }
            // Tested before the push, so size 1 means a direct child of the root. An element of
            // the same name deeper down opens no new entry.
            if (name == "Command" && stack.size() == 1) d.commands.emplace_back();
            if (name == "Property" && stack.size() == 1) d.properties.emplace_back();
            stack.push_back(name);
            continue;
        }
        if (xml.isEndElement()) {
            stack.pop_back();
            continue;
        }
        // Indentation between elements also arrives as characters; taken as text, it could
        // overwrite an identifier with an empty string. The check for an empty stack protects the
        // call to back() below.
        if (!xml.isCharacters() || xml.isWhitespace() || stack.empty()) continue;
        const std::string text = xml.text().toString().trimmed().toStdString();
        const std::string& here = stack.back();
        const std::string parent = stack.size() >= 2 ? stack[stack.size() - 2] : "";
        // The root is stack[0], so stack[1] names the declaration that the text lies in, however
        // deep it is.
        const std::string top = stack.size() >= 2 ? stack[1] : "";
        if (stack.size() == 2 && here == "Identifier") d.identifier = text;
        if (top == "Command") {
            // The entry exists already: the start tag of this same Command element appended it.
            Declared::Command& c = d.commands.back();
            // Depth separates identifiers of the same name: the command's own is at 3, those of
            // its parameters, responses and errors at 4. Identifiers nested deeper, as inside a
            // data type, match neither.
            if (stack.size() == 3 && here == "Identifier") c.id = text;
            if (stack.size() == 3 && here == "Observable") c.observable = text == "Yes";
            if (stack.size() == 4 && here == "Identifier" && parent == "Parameter") c.parameters.push_back(text);
            if (stack.size() == 4 && here == "Identifier" && parent == "Response") c.responses.push_back(text);
            if (stack.size() == 4 && here == "Identifier" && parent == "IntermediateResponse")
                c.intermediates.push_back(text);
            if (stack.size() == 4 && here == "Identifier" && parent == "DefinedExecutionErrors") c.errors.push_back(text);
        }
        if (top == "Property") {
            if (stack.size() == 3 && here == "Identifier") d.properties.back().id = text;
            if (stack.size() == 3 && here == "Observable") d.properties.back().observable = text == "Yes";
        }
        if (top == "Metadata" && stack.size() == 3 && here == "Identifier") d.metadata.push_back(text);
        if (top == "DefinedExecutionError" && stack.size() == 3 && here == "Identifier") d.errors.push_back(text);
    }
    // atEnd() also becomes true after a parse error, so the loop ends in the same way for a broken
    // file. This check tells the two cases apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return d;
}

using google::protobuf::Descriptor;
using google::protobuf::MethodDescriptor;
using google::protobuf::ServiceDescriptor;

// Gives null for a name the pool does not know. The caller must check for that before it uses the
// descriptor.
const ServiceDescriptor* service(const char* name) {
    return google::protobuf::DescriptorPool::generated_pool()->FindServiceByName(name);
}

// Demands an exact match: the count must agree, and field i + 1 must bear the name fields[i]. For
// {"A", "B"} that is A = 1 and B = 2. A failed ASSERT leaves this helper alone; the calling test
// goes on with its next check.
void expectFields(const Descriptor* message, const std::vector<std::string>& fields, const std::string& where) {
    ASSERT_NE(message, nullptr) << where;
    ASSERT_EQ(message->field_count(), static_cast<int>(fields.size())) << where;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Named by the identifier, numbered from 1 in the definition's order.
        const auto* field = message->FindFieldByNumber(static_cast<int>(i) + 1);
        ASSERT_NE(field, nullptr) << where;
        EXPECT_EQ(field->name(), fields[i]) << where;
    }
}

// Needs a non-null service. The streaming flag is compared in both directions, so a unary rpc that
// became a stream fails just as the reverse does.
void expectRpc(const ServiceDescriptor* s, const std::string& name, const std::string& input, const std::string& output,
               bool streams) {
    const MethodDescriptor* m = s->FindMethodByName(name);
    ASSERT_NE(m, nullptr) << s->full_name() << " has no rpc " << name;
    EXPECT_EQ(m->input_type()->full_name(), input) << name;
    EXPECT_EQ(m->output_type()->full_name(), output) << name;
    EXPECT_EQ(m->server_streaming(), streams) << name;
}

class FeatureDefinitions : public ::testing::TestWithParam<FeatureFile> {};

TEST_P(FeatureDefinitions, ValidAgainstTheSchema) {
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--schema", sourcePath("third_party/sila/schema/FeatureDefinition.xsd"),
                              sourcePath(GetParam().path)});
    // False if xmllint could not be started as well as after 60 seconds, so the tool has to be
    // installed where the tests run.
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

TEST_P(FeatureDefinitions, TheProgramServesTheFileAsItIs) {
    QFile file(sourcePath(GetParam().path));
    // Opened without the Text flag, so line endings are not converted and the comparison is byte
    // for byte.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(sila::featureDefinition(GetParam().identifier), file.readAll().toStdString());
    const Declared d = declared(sourcePath(GetParam().path));
    // Rebuilds the identifier from the file's own content, for instance "org.silastandard" +
    // "/core" + "/SiLAService" + "/v1". The major version is fixed here, so a feature at v2 needs
    // a change in this line.
    EXPECT_EQ(d.originator + "/" + d.category + "/" + d.identifier + "/v1", GetParam().identifier);
}

TEST_P(FeatureDefinitions, EveryCommandPropertyAndErrorHasItsRpcAndMessages) {
    const Declared d = declared(sourcePath(GetParam().path));
    const ServiceDescriptor* s = service(GetParam().service);
    ASSERT_NE(s, nullptr) << GetParam().service;
    EXPECT_EQ(s->name(), d.identifier);
    const std::string ns = s->file()->package() + ".";
    const std::string fw = "sila2.org.silastandard.";
    // Counts the rpcs the definition calls for: 1 for a plain command, 3 for an observable one, 4
    // if it also has intermediate responses, and 1 for each property and each metadata entry.
    int rpcs = 0;
    for (const Declared::Command& c : d.commands) {
        SCOPED_TRACE(c.id);
        const auto* parameters = s->file()->pool()->FindMessageTypeByName(ns + c.id + "_Parameters");
        const auto* responses = s->file()->pool()->FindMessageTypeByName(ns + c.id + "_Responses");
        expectFields(parameters, c.parameters, c.id + "_Parameters");
        expectFields(responses, c.responses, c.id + "_Responses");
        if (!c.observable) {
            expectRpc(s, c.id, ns + c.id + "_Parameters", ns + c.id + "_Responses", false);
            rpcs += 1;
            continue;
        }
        // An observable command answers with a confirmation instead of its responses. The UUID is
        // then the input of the other rpcs: _Info streams the state, _Result gives the responses
        // in a single reply.
        expectRpc(s, c.id, ns + c.id + "_Parameters", fw + "CommandConfirmation", false);
        expectRpc(s, c.id + "_Info", fw + "CommandExecutionUUID", fw + "ExecutionInfo", true);
        expectRpc(s, c.id + "_Result", fw + "CommandExecutionUUID", ns + c.id + "_Responses", false);
        rpcs += 3;
        if (!c.intermediates.empty()) {
            expectRpc(s, c.id + "_Intermediate", fw + "CommandExecutionUUID", ns + c.id + "_IntermediateResponses", true);
            expectFields(s->file()->pool()->FindMessageTypeByName(ns + c.id + "_IntermediateResponses"), c.intermediates,
                         c.id + "_IntermediateResponses");
            rpcs += 1;
        }
        // Every error a command names is defined by the feature.
        for (const std::string& e : c.errors)
            EXPECT_NE(std::find(d.errors.begin(), d.errors.end(), e), d.errors.end()) << e;
    }
    for (const Declared::Property& p : d.properties) {
        SCOPED_TRACE(p.id);
        // The prefix and the streaming flag both follow from observable: a property X is served by
        // the stream Subscribe_X or by the unary Get_X.
        const std::string rpc = (p.observable ? "Subscribe_" : "Get_") + p.id;
        expectRpc(s, rpc, ns + rpc + "_Parameters", ns + rpc + "_Responses", p.observable);
        expectFields(s->file()->pool()->FindMessageTypeByName(ns + rpc + "_Responses"), {p.id}, rpc + "_Responses");
        rpcs += 1;
    }
    for (const std::string& m : d.metadata) {
        expectFields(s->file()->pool()->FindMessageTypeByName(ns + "Metadata_" + m), {m}, "Metadata_" + m);
        const std::string rpc = "Get_FCPAffectedByMetadata_" + m;
        expectRpc(s, rpc, ns + rpc + "_Parameters", ns + rpc + "_Responses", false);
        rpcs += 1;
    }
    // Nothing in the .proto that the definition does not declare.
    EXPECT_EQ(s->method_count(), rpcs);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FeatureDefinitions, ::testing::ValuesIn(kFeatures),
                         [](const auto& info) {
                             // "org.silastandard/core/SiLAService/v1" → "SiLAService"
                             const std::string id = info.param.identifier;
                             // In the example the last slash is at 33 and the one before it at 21,
                             // so start is 22 and the name is the 11 characters from there. A test
                             // name may not contain the dots and slashes of the full identifier.
                             const size_t end = id.rfind('/');
                             const size_t start = id.rfind('/', end - 1) + 1;
                             return id.substr(start, end - start);
                         });

TEST(FeatureDefinitions, EveryImplementedFeatureIsServedAndNoOther) {
    for (const std::string& feature : sila::implementedFeatures())
        EXPECT_FALSE(sila::featureDefinition(feature).empty()) << feature;
    EXPECT_EQ(sila::implementedFeatures().size(), std::size(kFeatures));
    // A well-formed identifier of a feature that is not implemented gives an empty string, which
    // is what makes the emptiness check in the loop above meaningful.
    EXPECT_TRUE(sila::featureDefinition("org.silastandard/core/PauseController/v1").empty());
}

}  // namespace
