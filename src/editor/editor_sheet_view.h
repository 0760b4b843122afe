// The sheet as the editor shows it in the world: each part's face and outline, each flap's
// fold line with its place in the fold order on a label over it, the picture faintly at the
// middle of the base (where the level will put it), and the line a drag is drawing. The camera
// frames the area between the editor's bars, so the whole sheet fits whatever the screen.
//
//   if (FrameSheetCamera(world, canvas, topBar, bottomBar)) redraw();  // labels sit on the canvas
//   eng::GameObject& stroke = DrawSheet(world, sheet, labels, canvas, model, &textures);
#pragma once

namespace eng {
class Canvas;
class GameObject;
class World;
}  // namespace eng

namespace ui {
class Textures;
}

namespace editor {

class LevelEditor;

// Replaces what `sheet` (world objects) and `labels` (on `canvas`) hold with `model`'s sheet.
// Returns the stroke preview, a line under `sheet`, inactive.
eng::GameObject& DrawSheet(eng::World& world, eng::GameObject& sheet, eng::GameObject& labels,
                           const eng::Canvas& canvas, const LevelEditor& model, const ui::Textures* textures);

// Sets the camera so the sheet fills the space between a top and a bottom bar (canvas units).
// True when the camera's centre moved: the order labels, placed on the canvas, must be drawn
// again.
bool FrameSheetCamera(eng::World& world, const eng::Canvas& canvas, float topBar, float bottomBar);

}  // namespace editor
