#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "platform/sdl/gl.hpp"

namespace tinfold::platform::sdl {

// Vertex layout shared by every shader: target pixels, texture coordinates, the
// position inside the quad (0..1 from its top-left corner), tint and the quad's
// pixel size (rounded rectangles need it).
struct Vertex {
  float X, Y;
  float U, V;
  float LocalX, LocalY;
  float R, G, B, A;
  float Width, Height;
};

// A plain fill of the tint, which the graphics draws in place of a sprite of one white
// texel (the toolkit's plates): nothing to sample.
inline constexpr const char* SolidShader = "Solid";

struct ShaderProgram {
  std::string Name;
  // Covers what is behind it when drawn at full tint (its alpha is the tint's).
  bool OpaqueAtFullTint = false;
  GLuint Program = 0;
  GLint TargetSize = -1;
  // Samplers in unit order (unit i = Samplers[i]) and float properties, by name.
  std::vector<std::string> Samplers;
  std::map<std::string, GLint, std::less<>> Floats;
};

// Compiles the game's shaders once per GL context. GLSL ES 3.00 sources; the preamble
// says "#version 300 es" on GLES and "#version 330 core" on desktop GL.
class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  ~ShaderLibrary();
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;

  Result<void> Build(bool gles);
  const ShaderProgram* Find(std::string_view name) const;

 private:
  std::vector<ShaderProgram> programs;
};

}  // namespace tinfold::platform::sdl
