// DailyPuzzleControl: the puzzle of the day, opened from the game screen's control of its own.
// A press makes (or takes from the store) today's level and hands it to the level manager as a
// side level (GameManager::PlaySideLevel): the main level comes back after it, untouched. Its
// win counts toward the streak (daily_streak.h), which the label under the control shows.
//
// How the day's level is made is the composition's business: `maker` answers with the level
// file's text, or "not yet" while a host still fetches what making it reads (the control then
// asks again each frame), or an error, which is logged and leaves the main level in play.
// `today` gives the device's date as days since 1970-01-01. The day's text is kept under keys
// of its own, "DailyLevelDay" and "DailyLevel", so a second press that day builds it at once;
// a kept text the level reader refuses is made again.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Text;
}

class GameManager;

struct DailyLevelMade {
  bool pending = false;  // the host is still fetching what making it needs
  std::string text;      // the level file; "" with `error` when it could not be made
  std::string error;
};

class DailyPuzzleControl : public eng::ComponentOf<DailyPuzzleControl> {
 public:
  static constexpr const char* LEVEL_DAY_KEY = "DailyLevelDay";
  static constexpr const char* LEVEL_TEXT_KEY = "DailyLevel";

  eng::Ref<GameManager> gameManager;
  eng::Ref<eng::Text> streakLabel;
  std::function<DailyLevelMade(int day)> maker;
  std::function<int()> today;

  // Bound to the control: opens today's puzzle (at once, or as soon as it is made).
  void Open();
  bool IsWaiting() const { return _waitingDay != 0; }
  // The label's text for a streak: "Daily" with none, "Daily · 3" with three days in a row.
  static std::string StreakText(int streak);

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void TryOpen(int day);
  void ShowStreak();

  int _waitingDay = 0;
  int _shownDay = 0;
  eng::ObjectRef _template;
  int _templateDay = 0;
};
