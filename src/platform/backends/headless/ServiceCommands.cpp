/*
 * Handles the script commands that set how the outside services behave and that play the viewer's
 * part in an advertisement. The setting commands check their words, store the choice in the
 * session and call ApplyConditions; the advertisement command instead acts on the one now on show
 * and then runs a frame.
 */
#include "platform/backends/headless/RunnerSession.h"
#include "platform/services/Ads.h"
#include "platform/services/Network.h"

namespace sk::runner {

void Session::NetworkCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& v = t[1].text;
    if (v == "none")
        network = NetworkReachability::NotReachable;
    else if (v == "carrier")
        network = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (v == "lan")
        network = NetworkReachability::ReachableViaLocalAreaNetwork;
    else
        Fail("network: none, carrier or lan, not " + v);
    ApplyConditions();
}

void Session::AdsCommand(const std::string&, const std::vector<Token>& t) {
    // kind gets no value on the last branch, so this relies on Fail not returning.
    AdKind kind;
    if (t[1].text == "interstitial")
        kind = AdKind::Interstitial;
    else if (t[1].text == "rewarded")
        kind = AdKind::Rewarded;
    else
        Fail("ads: interstitial or rewarded, not " + t[1].text);
    if (t[2].text != "fill" && t[2].text != "nofill") Fail("ads: fill or nofill, not " + t[2].text);
    AdFill f;
    f.fill = t[2].text == "fill";
    if (t.size() > 3) f.latency = float(ParseSeconds(t[3].text, "the ad latency"));
    // The whole entry for this kind is replaced, so an earlier latency does not carry over: "ads
    // rewarded nofill" after "ads rewarded fill 2" goes back to the default latency.
    adFills[kind] = f;
    ApplyConditions();
}

void Session::AdShowCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Game(cmd);
    HeadlessAdNetwork& ads = HeadlessAdNetwork::Current();
    if (!ads.AdOnShow()) Fail(cmd + ": no advertisement is on show");
    if (cmd == "ad-watch")
        ads.WatchToEnd();
    else
        ads.CloseEarly();
    // The reward and the close reach the game on the main loop.
    RunFrames(1);
}

void Session::ReviewCommand(const std::string&, const std::vector<Token>& t) {
    if (t[1].text != "ok" && t[1].text != "error") Fail("review: ok or error, not " + t[1].text);
    reviewOk = t[1].text == "ok";
    ApplyConditions();
}

}  // namespace sk::runner
