// Network reachability: whether the device can reach the internet, and how. Headless
// the state is set by tests and the scenario runner; the desktop reads it from the
// system's network interfaces.
#pragma once

#include <filesystem>

#include "platform/scene/Engine.h"

namespace sk {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Network {
public:
    static NetworkReachability reachability();
    // The state reported while system readings are off.
    static void SetReachability(NetworkReachability state);
    // On: every read asks the system's interfaces.
    static void UseSystemReadings(bool use);
    static bool usingSystemReadings();
};

// Reads a Linux interface directory (sysfs class/net): any interface other than
// the loopback whose operstate is "up" counts as a local network.
NetworkReachability ReadSystemReachability(const std::filesystem::path& interfacesDir);
// The same for the running system.
NetworkReachability ReadSystemReachability();

// The per-engine state behind Network.
class NetworkModule : public EngineModule {
public:
    NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool useSystem = false;
};

}  // namespace sk
