#pragma once
// The outcome of an export, as a value: written, refused (a read that holds
// no values) or failed (the file could not be written), with the reason.
#include <string>

namespace exports {

struct ExportResult {
    enum class Status { Written, Refused, Failed };
    Status status = Status::Written;
    std::string error;   // the reason when not written
    int reads = 0;       // reads written

    bool ok() const { return status == Status::Written; }
    static ExportResult refused(std::string why) { return {Status::Refused, std::move(why), 0}; }
    static ExportResult failed(std::string why) { return {Status::Failed, std::move(why), 0}; }
};

}  // namespace exports
