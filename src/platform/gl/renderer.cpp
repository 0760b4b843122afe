/*
 * Draws a render list in two stages: BuildDrawBatch fills batch_ on the CPU, then Submit uploads
 * it and walks its commands, changing GL state where a command differs from the one before. Draw
 * runs PrepareFont ahead of both, because the batch is built from font_. DrawChanges sits on top
 * and compares the new list with drawn_ to choose no draw, a scissored one or a whole one. Each
 * Draw also sets drewStandIns_, which makes the next comparison answer whole.
 */
#include "platform/gl/renderer.h"

#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/font_atlas.h"
#include "engine/log.h"
#include "platform/gl/sprite_shader_source.h"

namespace eng {
namespace {

// A mask covers the pixels where its picture is at least this opaque, so a mask shaped by a
// picture with soft transparent edges still clips cleanly.
constexpr float kMaskAlphaCutoff = 0.2f;
// Alpha is never below 0, so a threshold of -1 lets every pixel through.
constexpr float kNoCutoff = -1.0f;

constexpr int kPreloadedUploadsPerFrame = 1;

}  // namespace

Renderer::Renderer(std::string contentRoot) : textures_(std::move(contentRoot)) {}

std::unique_ptr<Renderer> Renderer::Create(std::string contentRoot) {
  std::unique_ptr<Renderer> r(new Renderer(std::move(contentRoot)));
  r->program_ = ShaderProgram::Build(kSpriteVertexShader, kSpriteFragmentShader, "sprite");
  if (!r->program_.valid()) return nullptr;
  r->matrixUniform_ = r->program_.Uniform("u_matrix");
  r->cutoffUniform_ = r->program_.Uniform("u_alphaCutoff");
  glUseProgram(r->program_.id());
  // glUniform1i writes to the program in use, hence glUseProgram first. The sampler stays on unit
  // 0, the unit Submit makes active.
  glUniform1i(r->program_.Uniform("u_texture"), 0);

  glGenVertexArrays(1, &r->vertexArray_);
  glGenBuffers(1, &r->vertexBuffer_);
  glGenBuffers(1, &r->indexBuffer_);
  glBindVertexArray(r->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, r->vertexBuffer_);
  // The vertex array records this index buffer binding, so it must be bound before the buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indexBuffer_);
  const GLsizei stride = sizeof(DrawVertex);
  glEnableVertexAttribArray(0);
  // The call captures the buffer bound to GL_ARRAY_BUFFER at this moment, so vertexBuffer_ has to
  // be bound already. A new field in DrawVertex needs its own attribute here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0. Red is in the lowest byte,
  // which comes first in memory on a little-endian machine.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
  glBindVertexArray(0);

  GLint stencilBits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  if (stencilBits == 0) {
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    // A framebuffer object reports its own bits when bound; only the window's matters here.
    if (drawFramebuffer == 0) LogWarning("the GL context has no stencil buffer: sprite masks will not clip");
  }
  return r;
}

// Members such as textures_ are destroyed after this body, so the context must stay current until
// the destructor has returned.
Renderer::~Renderer() {
  if (font_.texture) glDeleteTextures(1, &font_.texture);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void Renderer::PrepareFont(const RenderList& list) {
  // A new default font (another language) is uploaded in place of the old.
  if (fontTried_ && fontGeneration_ != DefaultFontGeneration()) {
    if (font_.texture) glDeleteTextures(1, &font_.texture);
    font_ = {};
    fontTried_ = false;
  }
  if (fontTried_) return;
  bool hasText = false;
  for (const UiDraw& u : list.ui) hasText = hasText || u.kind == UiDraw::Kind::Text;
  // fontTried_ is still false here, so the font is looked for again with each list until one holds
  // a text.
  if (!hasText) return;
  fontTried_ = true;  // a font that fails to load has logged why; texts then stay undrawn
  fontGeneration_ = DefaultFontGeneration();
  font_.atlas = DefaultFont();
  if (!font_.atlas) return;
  const std::vector<uint8_t>& coverage = font_.atlas->bitmap();
  // White glyphs with their coverage as alpha, at two bytes a texel rather than four.
  std::vector<uint8_t> luminanceAlpha(coverage.size() * 2, 255);
  // Only the odd bytes are overwritten: a coverage of 128 gives the pair 255, 128.
  for (size_t i = 0; i < coverage.size(); ++i) luminanceAlpha[i * 2 + 1] = coverage[i];
  font_.texture =
      CreateWhiteCoverageTexture(font_.atlas->width(), font_.atlas->height(), luminanceAlpha.data());
}

void Renderer::Draw(const RenderList& list, int width, int height, const PixelRect* clip) {
  PrepareFont(list);
  const uint64_t standInsBefore = textures_.standInsGiven();
  BuildDrawBatch(list, textures_, font_, batch_);
  drewStandIns_ = textures_.standInsGiven() != standInsBefore;
  Submit(list, width, height, clip);
  // A picture decoded ahead (the next level's, read while the end sequence plays) becomes a
  // texture now, one per frame, rather than all at once in the frame that first shows them.
  textures_.UploadPreloaded(kPreloadedUploadsPerFrame);
  textures_.EndFrame();
}

Damage::Kind Renderer::DrawChanges(const RenderList& list, int width, int height, bool framebufferKept) {
  Damage damage;  // whole unless the framebuffer still holds drawn_ at this size
  if (framebufferKept && haveDrawn_ && drawn_.screenWidth == width && drawn_.screenHeight == height &&
      list.screenWidth == width && list.screenHeight == height) {
    damage = Changes(drawn_, list);
  }
  // The whole batch is still built and submitted for a region; the scissor limits only which
  // pixels are touched.
  if (damage.kind == Damage::Kind::Region) Draw(list, width, height, &damage.region);
  if (damage.kind == Damage::Kind::Whole) Draw(list, width, height);
  // Copied even when nothing was drawn, so the next comparison starts from the newest list.
  drawn_ = list;
  haveDrawn_ = true;
  return damage.kind;
}

Damage Renderer::Changes(const RenderList& shown, const RenderList& next) const {
  if (drewStandIns_) return Damage{};  // whole
  return ChangedRegion(shown, next);
}

void Renderer::Submit(const RenderList& list, int width, int height, const PixelRect* clip) {
  stats_ = RenderStats{};
  stats_.vertices = batch_.vertices.size();
  stats_.stencilClears = batch_.stencilClears;

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  if (clip) {  // the clear, the stencil's and every draw stay inside it
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom while the clip counts from the top. With height 600,
    // y 100 and a clip 50 high, the lower edge is 600 - 100 - 50 = 450.
    glScissor(clip->x, height - clip->y - clip->height, clip->width, clip->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // glClear obeys the colour and stencil masks, so both must be open before it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (batch_.commands.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }

  glEnable(GL_BLEND);
  // Alpha gets its own factors so that it accumulates as coverage. A half-opaque sprite over alpha
  // 1 leaves 0.5 + 1 * 0.5 = 1; with the colour factors it would leave 0.25 + 0.5 = 0.75 and make
  // the frame partly transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(DrawVertex)),
               batch_.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(uint32_t)),
               batch_.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);

  const glm::mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  bool screenSpace = false;
  glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
  float cutoff = kNoCutoff;
  glUniform1f(cutoffUniform_, cutoff);
  GLuint boundTexture = 0;
  // Forces the full set-up for the first command with geometry, whatever value state starts with.
  bool first = true;
  DrawOp state = DrawOp::World;

  for (const DrawCommand& c : batch_.commands) {
    if (c.op == DrawOp::ClearStencil) {
      glStencilMask(0xFF);
      glClear(GL_STENCIL_BUFFER_BIT);
      // The clear changes neither the tests nor state, so a following command with the same op
      // needs no new set-up.
      continue;
    }
    if (first || c.op != state) {
      switch (c.op) {
        case DrawOp::World:
        case DrawOp::Screen:
          glDisable(GL_STENCIL_TEST);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          break;
        case DrawOp::WriteMask:
        case DrawOp::EraseMask:
          glEnable(GL_STENCIL_TEST);
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glStencilFunc(GL_ALWAYS, c.op == DrawOp::WriteMask ? 1 : 0, 0xFF);
          // With the depth test off, a fragment that reaches the stencil stage takes the last
          // action and writes the reference value, 1 or 0. Fragments the shader discards leave the
          // stencil as it was.
          glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
          break;
        case DrawOp::WorldInsideMask:
        case DrawOp::WorldOutsideMask:
          glEnable(GL_STENCIL_TEST);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glStencilFunc(c.op == DrawOp::WorldInsideMask ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
          // Keeping the stencil unchanged lets later commands of the run test against the same
          // mask.
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          break;
        case DrawOp::ClearStencil:
          break;
      }
      const float wantCutoff = c.op == DrawOp::WriteMask ? kMaskAlphaCutoff : kNoCutoff;
      if (wantCutoff != cutoff) {
        cutoff = wantCutoff;
        glUniform1f(cutoffUniform_, cutoff);
      }
      const bool wantScreen = c.op == DrawOp::Screen;
      if (wantScreen != screenSpace) {
        screenSpace = wantScreen;
        glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE,
                           glm::value_ptr(screenSpace ? screen : list.viewProjection));
      }
      state = c.op;
      first = false;
    }
    if (c.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, c.texture);
      boundTexture = c.texture;
    }
    // With an index buffer bound, the pointer argument is a byte offset: firstIndex 6 becomes 6 *
    // 4 = 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  glDisable(GL_STENCIL_TEST);
  // Left on, the scissor would also cut clears and blits made after this call, such as
  // FrameTarget::CopyToWindow.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace eng
