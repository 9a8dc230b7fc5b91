#pragma once
// Coins and stamina ("brawns"). Values are read from the preference store on
// first use and written through, and saved, on every change. Both stay
// within 0..kCeiling: sums saturate instead of wrapping, and a negative
// stored balance reads as 0.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class Engine;
}

namespace shell {

class BrawnManager {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static BrawnManager& Instance();

  int coins = 0;  // 0 also means "not read yet"
  std::string CoinsPPName = "ZoripCoins";
  int brawns = -1;  // -1: not read yet
  int BrawnsMax = 10;
  int BrawnsTime = 300;  // seconds per stamina point
  std::string getBrawnsTime;  // empty: not read yet

  int Coins();
  void Coins(int value);
  void AddCoins(int coinsNum);
  // No floor: callers check the balance before they spend.
  void DelCoins(int coinsNum);

  int Brawns();
  void Brawns(int value);
  // Rewards may lift stamina above BrawnsMax.
  void AddBrawns(int brawnNum);
  // The time refill: up to BrawnsMax, never lowering a stamina above it.
  void AddBrawnByTime(int brawnNum);

  // The refill reference time, as stored text.
  std::string GetBrawnsTime();
  void GetBrawnsTime(std::string value);

  // Seconds from the reference time to now. A reference that cannot be read,
  // or lies in the future (the clock was set back), is reset to now and
  // gives 0: no refill, no negative timer.
  double SecondsSinceReference();
  // The refill step for `seconds` since the reference (run once per frame
  // by the main panel): more than BrawnsTime credits the whole intervals and
  // moves the reference to now. True when it ran (stamina may be unchanged
  // at the ceiling).
  bool RefillByTime(double seconds);

  // The reference time's one text form, the same whatever the locale: local
  // date and time with its offset from UTC, to the millisecond
  // ("2024-05-01T08:30:00.000+02:00").
  static std::string TimeText(TimePoint t);
  static std::optional<TimePoint> ParseTime(std::string_view text);

  // Forgets the held values; the next reads come from the store (a new
  // store, tests).
  void Forget();

  static constexpr long long kCeiling = 999'999'999;

  static constexpr std::string_view kBrawnsKey = "Brawns";
  static constexpr std::string_view kBrawnsTimeKey = "BrawnsTime";

 private:
  friend class core::Engine;  // one per engine
  BrawnManager() = default;
  static int Bounded(long long value);
  void ResetReference(TimePoint now);
  double lastResetSave_ = -1;  // real time of the last reset written to the file
};

}  // namespace shell
