// The order in which ports are asked for the reader: kept to the one named
// by PLATEREADER_READER / --reader or pinned, or the remembered one first.
#include <gtest/gtest.h>

#include "link/reader_choice.h"

namespace {

// A port with three fixed names and no working connection, so the probing order can depend on
// nothing but the names.
struct NamedPort : serial::Port {
    NamedPort(std::string n, std::string p, std::string s) : name_(std::move(n)), path_(std::move(p)), stable_(std::move(s)) {}
    std::string name() const override { return name_; }
    std::string path() const override { return path_; }
    std::string stableName() const override { return stable_; }
    bool isOpen() const override { return false; }
    void open() override {}
    void close() override {}
    bool send(std::string_view) override { return true; }
    void setDelegate(serial::PortDelegate*) override {}
    serial::PortDelegate* delegate() const override { return nullptr; }
    std::string name_, path_, stable_;
};

// The third port has no stable name and a path outside /dev, which makes its path the one thing
// left to recognize it by between runs.
serial::PortList ports() {
    return {std::make_shared<NamedPort>("ttyUSB0", "/dev/ttyUSB0", "usb-FTDI_FT232R_A1-if00-port0"),
            std::make_shared<NamedPort>("ttyACM0", "/dev/ttyACM0", "pci-0000:00:14.0-usb-0:2:1.0"),
            std::make_shared<NamedPort>("reader1", "/tmp/lab/reader1", "")};
}

std::vector<std::string> names(const serial::PortList& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p->name());
    return out;
}

struct Case {
    // The name becomes part of the test name. A null variable means that it is not set.
    const char* name;
    const char* variable;
    std::string remembered;
    bool pinned;
    std::vector<std::string> expected;
};

class ProbeOrder : public ::testing::TestWithParam<Case> {};

TEST_P(ProbeOrder, FollowsTheChoice) {
    const Case& c = GetParam();
    // Comparing names instead of pointers keeps the order readable when a row fails.
    EXPECT_EQ(names(serial::orderForProbing(ports(), serial::readerChoice(c.variable, c.remembered, c.pinned))),
              c.expected);
}

// A remembered port moves to the front and the others keep their order, so a missing one changes
// nothing. A pinned port or a set variable restricts the list instead: a pinned port that is gone
// gives an empty list, not a fallback to the others. The variable wins over a pinned choice and
// matches the stable name as well as the terminal name.
INSTANTIATE_TEST_SUITE_P(
    Reader, ProbeOrder,
    ::testing::Values(
        Case{"NothingKnown", nullptr, "", false, {"ttyUSB0", "ttyACM0", "reader1"}},
        Case{"RememberedFirst", nullptr, "pci-0000:00:14.0-usb-0:2:1.0", false, {"ttyACM0", "ttyUSB0", "reader1"}},
        Case{"RememberedGone", nullptr, "usb-Prolific-if00", false, {"ttyUSB0", "ttyACM0", "reader1"}},
        Case{"PinnedOnly", nullptr, "/tmp/lab/reader1", true, {"reader1"}},
        Case{"PinnedAndGone", nullptr, "usb-Prolific-if00", true, {}},
        Case{"VariableByStableName", "usb-FTDI_FT232R_A1-if00-port0", "/tmp/lab/reader1", true, {"ttyUSB0"}},
        Case{"VariableByTerminalName", "ttyACM0", "", false, {"ttyACM0"}},
        Case{"EmptyVariableIsUnset", "", "ttyACM0", false, {"ttyACM0", "ttyUSB0", "reader1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// This is the form in which a reader is remembered, so it has to match what the ordering accepts:
// "/tmp/lab/reader1" is also the pinned value in the table above.
TEST(ReaderIdentity, TheStableNameElseThePath) {
    const auto list = ports();
    EXPECT_EQ(serial::adapterIdentity(*list[0]), "usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(serial::adapterIdentity(*list[2]), "/tmp/lab/reader1");
}

}  // namespace
