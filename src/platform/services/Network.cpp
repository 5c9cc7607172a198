/*
 * Answers reachability queries from one of two sources: the state stored on the engine's module,
 * or a fresh scan of the system's interfaces when useSystem is on.
 */
#include "platform/services/Network.h"

#include <fstream>
#include <string>
#include <system_error>

namespace sk {

namespace {
NetworkModule& State() {
    return Engine::Current().Module<NetworkModule>();
}
}  // namespace

NetworkReachability Network::reachability() {
    NetworkModule& m = State();
    return m.useSystem ? ReadSystemReachability() : m.state;
}

void Network::SetReachability(NetworkReachability state) {
    State().state = state;
}
void Network::UseSystemReadings(bool use) {
    State().useSystem = use;
}
bool Network::usingSystemReadings() {
    return State().useSystem;
}

NetworkReachability ReadSystemReachability(const std::filesystem::path& interfacesDir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(interfacesDir, ec), end;
    // Errors end the loop instead of throwing, so a missing or unreadable directory gives
    // NotReachable.
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == "lo") continue;
        std::ifstream in(it->path() / "operstate");
        std::string state;
        // Extraction with >> drops the newline after the word, so the comparison sees plain "up".
        if (in >> state && state == "up") return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability ReadSystemReachability() {
    return ReadSystemReachability("/sys/class/net");
}

}  // namespace sk
