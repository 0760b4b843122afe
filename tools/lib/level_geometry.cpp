/*
 * Replays a fold order on copies of the part outlines, testing each folding part where it lies
 * before its fold and then mirroring it. Problems are collected and the replay goes on past them,
 * so later folds are still checked.
 */
#include "level_geometry.h"

namespace level_tools {

// Splits the offset from the line's start into a piece along the line and a piece across it, then
// flips the second: for a line from (0,0) to (1,0), the point (2,3) becomes (2,-3). The line's
// ends must differ, or normalising divides by zero.
glm::vec2 ReflectAcross(const levels::LineDef& line, glm::vec2 point) {
  const glm::dvec2 from(line.from), d = glm::normalize(glm::dvec2(line.to) - from);
  const glm::dvec2 v = glm::dvec2(point) - from;
  const glm::dvec2 along = d * glm::dot(v, d);
  return glm::vec2(from + along - (v - along));
}

std::vector<std::string> CheckFoldGeometry(const levels::LevelFile& level,
                                           const std::vector<int>& groupOrder) {
  std::vector<std::string> problems;
  std::vector<std::vector<glm::vec2>> outlines;
  for (const levels::PartDef& part : level.parts) outlines.push_back(part.polygon);

  for (size_t step = 0; step < groupOrder.size(); ++step) {
    const levels::GroupDef& group = level.groups[static_cast<size_t>(groupOrder[step])];
    const levels::LineDef& line = level.lines[static_cast<size_t>(group.line)];
    const std::string where =
        "fold " + std::to_string(step + 1) + " (group '" + group.id + "', line '" + line.id + "')";
    for (int p : group.parts) {
      const std::vector<glm::vec2>& outline = outlines[static_cast<size_t>(p)];
      bool left = false, right = false;
      for (const glm::vec2& v : outline) {
        const float side = levels::SideOfLine(line, v);
        // A vertex within the tolerance sets neither flag, so a part may touch the line.
        left = left || side > levels::kOnLineTolerance;
        right = right || side < -levels::kOnLineTolerance;
      }
      const std::string& id = level.parts[static_cast<size_t>(p)].id;
      if (left && right)
        problems.push_back(where + ": part '" + id + "' lies on both sides of the fold line");
      if (levels::DistanceToLine(line, levels::PolygonCenter(outline)) < levels::kOnLineTolerance) {
        problems.push_back(where + ": the centre of part '" + id + "' lies on the fold line");
      }
    }
    for (int p : group.parts) {
      for (glm::vec2& v : outlines[static_cast<size_t>(p)]) v = ReflectAcross(line, v);
    }
  }
  return problems;
}

}  // namespace level_tools
