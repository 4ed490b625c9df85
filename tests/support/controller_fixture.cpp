/*
 * Runs a controller against in-memory ports. start() fills the registry and builds the controller;
 * after that, replies go in through a port and its commands come out of sent(), which remembers
 * per port how far it has read. start() must come first, because the port calls index into what it
 * fills.
 */
#include "support/controller_fixture.h"

#include "support/readout_builder.h"

namespace testing_support {

void ControllerFixture::start(int portCount, std::function<void()> beforeConstruction) {
    MyVariables::reset();
    for (int i = 0; i < portCount; ++i) {
        ports.push_back(std::make_shared<serial::MemoryPort>("ttyUSB" + std::to_string(i)));
        registry.ports.push_back(ports.back());
    }
    readOffsets_.assign(static_cast<size_t>(portCount), 0);
    // The hook runs once the ports are registered but before the constructor probes them, so a
    // test can still prepare either.
    if (beforeConstruction) beforeConstruction();
    controller = std::make_unique<app::SerialPortDemoController>(registry, services.platform());
    controller->connectOutlets(windows.outlets());
}

void ControllerFixture::adopt(int index) {
    reply("RSer00\r", index);
    sent(index);
}

std::vector<std::string> ControllerFixture::sent(int index) {
    const std::string& all = port(index).written;
    size_t& from = readOffsets_.at(static_cast<size_t>(index));
    std::vector<std::string> commands;
    size_t start = from;
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i] != '\r') continue;
        commands.push_back(all.substr(start, i - start));
        start = i + 1;
    }
    // Only finished commands are consumed: "AB\rCD" returns "AB" and leaves the offset at 3, so
    // "CD" follows once its "\r" is written.
    from = start;
    return commands;
}

std::vector<std::string> ControllerFixture::alertMessages() const {
    std::vector<std::string> messages;
    for (const auto& a : services.alerts.shown) messages.push_back(a.message);
    return messages;
}

void ControllerFixture::reportFilters(const std::vector<std::string>& wavelengths) {
    for (size_t i = 0; i < wavelengths.size(); ++i)
        reply(filterReply(static_cast<char>('1' + i), wavelengths[i]));
}

}  // namespace testing_support
