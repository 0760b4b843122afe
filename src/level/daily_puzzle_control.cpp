/*
 * Finds the day's level in the template already built, in the stored text or through `maker`, in
 * that order, and starts it as a side level. Open checks that play may start and TryOpen does the
 * work; while `maker` is pending, the day stays in _waitingDay and Update tries again each frame.
 */
#include "level/daily_puzzle_control.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/world.h"
#include "level/daily_streak.h"
#include "level/game_manager.h"
#include "level/level_builder.h"
#include "level/level_file.h"
#include "locale/language.h"

void DailyPuzzleControl::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(gameManager);
  visitor.Visit(streakLabel);
  visitor.Visit(_template);
}

std::string DailyPuzzleControl::StreakText(int streak) {
  if (streak <= 0) return Tr(TextKey::DailyButton);
  return Tr(TextKey::DailyStreak, streak);
}

void DailyPuzzleControl::Start() {
  ShowStreak();
}

void DailyPuzzleControl::Update() {
  // Retries the day that was asked for, so a request made just before midnight still opens that
  // day's puzzle.
  if (_waitingDay != 0) TryOpen(_waitingDay);
  // Past midnight the streak may have lapsed.
  if (today && today() != _shownDay) ShowStreak();
}

void DailyPuzzleControl::ShowStreak() {
  _shownDay = today ? today() : 0;
  if (eng::Text* label = streakLabel.get()) label->text = StreakText(DailyStreak::Current(_shownDay));
}

void DailyPuzzleControl::Open() {
  if (!today || !maker || !gameManager.get()) return;
  // A puzzle being won is left to finish; the level manager brings the main level back after it.
  if (gameManager->IsEnding()) return;
  TryOpen(today());
}

void DailyPuzzleControl::TryOpen(int day) {
  // Cleared first, so every way out except the pending one ends the retries.
  _waitingDay = 0;
  GameManager* manager = gameManager.get();
  if (!manager) return;
  eng::Preferences& store = eng::CurrentPreferences();
  if (!(_templateDay == day && _template.get())) {
    std::optional<levels::LevelFile> level;
    if (store.GetInt(LEVEL_DAY_KEY, 0) == day) {
      levels::LevelLoadResult kept =
          levels::ParseLevelFile(store.GetString(LEVEL_TEXT_KEY, ""), "daily.json");
      if (kept.ok()) level = std::move(kept.level);
    }
    if (!level) {
      const DailyLevelMade made = maker(day);
      if (made.pending) {
        _waitingDay = day;
        return;
      }
      levels::LevelLoadResult parsed = levels::ParseLevelFile(made.text, "daily.json");
      if (made.text.empty() || !parsed.ok()) {
        eng::LogError("no puzzle of the day: " + (made.text.empty() ? made.error : parsed.error));
        return;
      }
      level = std::move(parsed.level);
      // Stored only after it has parsed; the day key, written second, marks the text as belonging
      // to that day.
      store.SetString(LEVEL_TEXT_KEY, made.text);
      store.SetInt(LEVEL_DAY_KEY, day);
    }
    // The old template goes only once a new level has been read, so a failure above leaves it
    // usable.
    if (eng::GameObject* old = _template.get()) world().Destroy(*old);
    eng::GameObject& dash = levels::BuildDashedLineTemplate(world());
    _template = levels::BuildLevelTemplate(world(), *level, "Daily", dash);
    _templateDay = day;
  }
  // The win is recorded even if this control is gone by then, and for the puzzle's own day: day
  // 100's puzzle finished on day 101 counts for 100.
  eng::Ref<DailyPuzzleControl> self(this);
  manager->PlaySideLevel(*_template.get(), Tr(TextKey::DailyLevelLabel), [self, day] {
    DailyStreak::RecordWin(day);
    if (DailyPuzzleControl* control = self.get()) control->ShowStreak();
  });
}
