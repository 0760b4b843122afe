#include "settings/popup_credits.h"

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text.h"
#include "locale/language.h"
#include "settings/credits_list.h"

namespace {

constexpr glm::vec2 kPanelSize{980.0f, 1560.0f};
constexpr float kFirstRowY = -210.0f;  // below the panel's top, under the title
constexpr float kRowStep = 96.0f;
constexpr float kTextWidth = 860.0f;

// "Simple DirectMedia Layer (SDL2)" reads "Simple DirectMedia Layer" on a phone-wide line.
std::string ShortName(const std::string& name) {
  const size_t bracket = name.find(" (");
  return bracket == std::string::npos ? name : name.substr(0, bracket);
}

// "A AND B" reads "A, B": every part applies, and the line stays short enough for a phone.
std::string ReadableLicence(std::string licence) {
  for (size_t at = licence.find(" AND "); at != std::string::npos; at = licence.find(" AND ", at)) {
    licence.replace(at, 5, ", ");
  }
  return licence;
}

// The kind of work in the player's language; a kind the list adds later shows as written.
std::string KindText(const std::string& kind) {
  static const struct {
    const char* kind;
    TextKey text;
  } kKinds[] = {
      {"picture set", TextKey::CreditKindPictures},
      {"icon set", TextKey::CreditKindIcons},
      {"font", TextKey::CreditKindFont},
      {"sound font", TextKey::CreditKindSoundFont},
      {"library", TextKey::CreditKindLibrary},
      {"runtime", TextKey::CreditKindRuntime},
  };
  for (const auto& k : kKinds) {
    if (kind == k.kind) return Tr(k.text);
  }
  return kind;
}

std::string ProjectLine(const std::string& name, const std::string& licence) {
  return FillSlot(TrName(TextKey::CreditsProject, name), 1, licence);
}

// A text of up to `lines` lines centred on `y`; one that takes more than a line wraps.
void Line(eng::GameObject& panel, const std::string& name, const std::string& text, float y, float size,
          glm::vec4 color, int lines = 1) {
  eng::GameObject& line = ui::Child(panel, name);
  ui::Place(line, {0.5f, 1.0f}, {0.0f, y}, {kTextWidth, size * 1.3f * static_cast<float>(lines)});
  ui::AddText(line, text, size, color, eng::TextAlign::Left).wrap = lines > 1;
}

void FillLines(eng::GameObject& panel, const std::string& creditsFile) {
  const credits::ReadResult read = credits::ReadCreditsFile(creditsFile);
  float y = kFirstRowY;
  if (!read.ok()) {
    eng::LogWarning("credits: " + read.error);
    Line(panel, "Project", ProjectLine("Creasely", "Apache-2.0"), y, 40.0f, ui::kInk, 2);
  } else {
    const credits::Entry& project = read.list.project;
    Line(panel, "Project", ProjectLine(project.name, project.licence), y, 40.0f, ui::kInk, 2);
    y -= kRowStep + 14.0f;  // below the project's second line
    Line(panel, "Made with", Tr(TextKey::CreditsMadeWith), y, 34.0f, ui::kSoftInk);
    for (const credits::Entry& entry : read.list.components) {
      y -= kRowStep;
      Line(panel, "Credit " + entry.id,
           FillSlot(TrName(TextKey::CreditsEntry, ShortName(entry.name)), 1, KindText(entry.kind)), y + 18.0f,
           34.0f, ui::kInk);
      Line(panel, "Licence " + entry.id, ReadableLicence(entry.licence), y - 22.0f, 30.0f, ui::kSoftInk);
    }
  }
  Line(panel, "Where", Tr(TextKey::CreditsWhere), -kPanelSize.y + 90.0f, 30.0f, ui::kSoftInk, 2);
}

}  // namespace

PopupCredits& BuildPopupCredits(eng::GameObject& canvas, const ui::Textures& textures,
                                const std::string& contentRoot) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup Credits", textures, kPanelSize, Tr(TextKey::CreditsTitle));
  PopupCredits& credits = popup.AddComponent<PopupCredits>();
  credits.creditsFile = contentRoot + "/credits/credits.json";
  ui::CloseButton(popup, textures).AddListener([&credits] { credits.Close(); });
  return credits;
}

void PopupCredits::Open() {
  if (!_filled) FillLines(ui::PanelOf(gameObject()), creditsFile);
  _filled = true;
  gameObject().SetActive(true);
}

void PopupCredits::Close() {
  gameObject().SetActive(false);
}
