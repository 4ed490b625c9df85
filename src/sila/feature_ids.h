#pragma once
// The fully qualified identifiers of the features this server implements.
#include <string>
#include <vector>

namespace sila {

inline constexpr const char* kSiLAService = "org.silastandard/core/SiLAService/v1";
inline constexpr const char* kLockController = "org.silastandard/core/LockController/v1";
inline constexpr const char* kSimulationController = "org.silastandard/core/SimulationController/v1";
inline constexpr const char* kCancelController = "org.silastandard/core.commands/CancelController/v1";
inline constexpr const char* kAbsorbanceReader = "org.platereader/instruments/AbsorbanceReader/v1";

// "<feature>/DefinedExecutionError/<error>"
inline std::string errorId(const char* feature, const std::string& error) {
    return std::string(feature) + "/DefinedExecutionError/" + error;
}

// The implemented features, in the order they are listed.
std::vector<std::string> implementedFeatures();
// The Feature Definition's XML of an implemented feature, "" for any other.
std::string featureDefinition(const std::string& identifier);

}  // namespace sila
