// The Feature Definitions as the program carries them (built in from the
// XML files).
#include <QFile>

#include "sila/feature_ids.h"

// Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside `sila`.
static void loadFeatureResources() { Q_INIT_RESOURCE(sila_features); }

namespace sila {

namespace {
struct Known {
    const char* identifier;
    const char* file;
};
// Both functions below read this table: its order is the order in which the features are listed,
// and each file must exist under that name in the resources.
constexpr Known kKnown[] = {
    {kSiLAService, "SiLAService.sila.xml"},
    {kLockController, "LockController.sila.xml"},
    {kCancelController, "CancelController.sila.xml"},
    {kSimulationController, "SimulationController.sila.xml"},
    {kAbsorbanceReader, "AbsorbanceReader.sila.xml"},
};
}  // namespace

std::vector<std::string> implementedFeatures() {
    std::vector<std::string> out;
    for (const Known& k : kKnown) out.emplace_back(k.identifier);
    return out;
}

std::string featureDefinition(const std::string& identifier) {
    // A static local is initialised once, even with several threads calling, so the resources are
    // registered before the first file is opened.
    static const bool loaded = (loadFeatureResources(), true);
    (void)loaded;
    for (const Known& k : kKnown) {
        if (identifier != k.identifier) continue;
        QFile file(QStringLiteral(":/features/") + QString::fromLatin1(k.file));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }
    // An unknown identifier gives an empty text, just as a resource that cannot be opened does.
    return {};
}

}  // namespace sila
