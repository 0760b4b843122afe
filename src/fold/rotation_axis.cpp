/*
 * Reads a fold line's two points and keeps a dashed copy lying along it. Start must cache the line
 * renderer first, because both getters read it and return zero vectors until then. Part takes its
 * pivot, turning axis and swing side from these getters and SignedAngle.
 */
#include "fold/rotation_axis.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kTowardViewer{0.0f, 0.0f, -1.0f};
}  // namespace

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  // Avoids dividing by zero; Part::SwingSense treats the resulting 0 as no side and turns with
  // sense +1.
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past ±1, where acos gives NaN.
  const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
  const float angle = glm::degrees(std::acos(cosine));
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 RotationAxis::GetPosition() const {
  const eng::LineRenderer* line = _lineRend.get();
  return (line && !line->positions.empty()) ? line->positions[0] : glm::vec3(0.0f);
}

glm::vec3 RotationAxis::GetDirection() const {
  const eng::LineRenderer* line = _lineRend.get();
  return (line && line->positions.size() >= 2) ? line->positions[1] - line->positions[0] : glm::vec3(0.0f);
}

void RotationAxis::SetVisible(bool visible) {
  // Stays false when Start found neither a child nor a template, so the call does nothing.
  if (!_hasDashedLine) return;
  if (eng::SpriteRenderer* rend = _dashedLineRend.get()) rend->SetEnabled(visible);
}

void RotationAxis::Start() {
  eng::GameObject& self = gameObject();
  _lineRend = self.GetComponent<eng::LineRenderer>();
  if (!_lineRend || _lineRend->positions.size() < 2) {
    eng::LogError("Fold line " + eng::QuoteForLog(self.name()) + " needs a line drawing of two points");
  }
  const float a = SignedAngle(kUp, GetDirection(), kTowardViewer);

  // A child already present keeps its own placement; only a new copy is positioned below.
  eng::GameObject* clone = self.FindChild(kDashedLineName);
  if (!clone) {
    const eng::GameObject* original = dashedLine.get();
    if (!original) {
      eng::LogError("Fold line " + eng::QuoteForLog(self.name()) +
                    " has no dashed-line template; it shows no dashed line");
      return;
    }
    clone = &world().Instantiate(*original, &self);
    clone->SetName(kDashedLineName);
    const glm::vec3 midpoint = GetPosition() + GetDirection() * 0.5f;
    clone->transform().SetPosition(midpoint);
    // The angle runs clockwise from up as the viewer sees it, while this rotation starts from the
    // x axis: a line pointing right has a = 90 and turns 0°, one pointing up has a = 0 and turns
    // 90°.
    clone->transform().SetRotation(glm::angleAxis(glm::radians(90.0f - a), glm::vec3(0.0f, 0.0f, 1.0f)));
  }
  _dashLineClone = clone;
  _dashedLineRend = clone->GetComponentInChildren<eng::SpriteRenderer>(true);
  _hasDashedLine = true;
}

void RotationAxis::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(dashedLine);
  visitor.Visit(_lineRend);
  visitor.Visit(_dashLineClone);
  visitor.Visit(_dashedLineRend);
}
