#pragma once
// Ports that live in memory: what the controller wrote, and callbacks the
// test fires by hand.
#include <string>
#include <vector>

#include "link/port.h"

namespace serial {

class MemoryPort : public Port {
public:
    explicit MemoryPort(std::string name, std::string path = {}) : name_(std::move(name)), path_(std::move(path)) {}

    std::string name() const override { return name_; }
    std::string path() const override { return path_.empty() ? "/dev/" + name_ : path_; }
    std::string stableName() const override { return stableName_; }
    bool isOpen() const override { return open_; }
    void open() override;
    void close() override { open_ = false; ++closeCount; }
    bool send(std::string_view bytes) override;
    void setDelegate(PortDelegate* delegate) override { delegate_ = delegate; }
    PortDelegate* delegate() const override { return delegate_; }

    // Test controls
    void failOpenWith(PortError error) { openError_ = std::move(error); failOpen_ = true; }
    void setStableName(std::string name) { stableName_ = std::move(name); }
    // Delivers a chunk to the delegate, as a read would.
    void deliver(std::string_view bytes);
    void vanish();

    std::string written;          // every byte sent, in order
    std::vector<std::string> writes;
    int openAttempts = 0;
    int closeCount = 0;

private:
    std::string name_, path_, stableName_;
    bool open_ = false;
    bool failOpen_ = false;
    PortError openError_;
    PortDelegate* delegate_ = nullptr;
};

class MemoryPortRegistry : public PortRegistry {
public:
    PortList availablePorts() override { return ports; }
    void addObserver(PortsObserver* observer) override { observers.push_back(observer); }
    void removeObserver(PortsObserver* observer) override;

    void plugIn(const PortList& added);
    void pull(const PortList& removed);

    PortList ports;
    std::vector<PortsObserver*> observers;
};

}  // namespace serial
