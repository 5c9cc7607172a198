// The table of saved-data key names. Only the coin-total base and the cashier keys
// are read; the stands key their data by item name instead.
#pragma once

#include <string>

namespace sk {

class prefs {
public:
    prefs() = delete;

    static inline const std::string totalcoinPref = "totalCoinPref";
    static inline const std::string lemonadeMachineLevel = "lemonadeMachineLevel";
    static inline const std::string lemonadeMachineMultiplier = "lemonadeMachineMultiplier";
    static inline const std::string donutMachineLevel = "donutMachineLevel";
    static inline const std::string donutMachineMultiplier = "donutMachineMultiplier";
    static inline const std::string friesMachineLevel = "firesMachineLevel";
    static inline const std::string friesMachineMultiplier = "friesMachineMultiplier";
    static inline const std::string icecreamMachineLevel = "IcecreamMachineLevel";
    static inline const std::string icreCreamMachinemultiplier = "icecreamMachineMultiplier";
    static inline const std::string burgerMachineLevel = "burgerMachineLevel";
    static inline const std::string burgerMachineMultiplier = "burgerMachineMultiplier";
    static inline const std::string shawarmaMachineLevel = "shawarmaMachineLevel";
    static inline const std::string shawarmaMachineMultiplier = "shawarmaMachineMultiplier";
    static inline const std::string numberOfCashier = "numberofcashiers";
    // Hired cashiers still in their crates: kept until the crate is tapped, so that a
    // cashier the player paid for survives a relaunch.
    static inline const std::string packedCashiers = "packedcashiers";
};

}  // namespace sk
