/*
 * Holds the GLSL sources and builds them into linked GL programs that are looked up by name. Build
 * compiles one vertex shader, links it with each fragment body from Sources, and records the
 * uniform locations. A shader's samplers are tied to texture units in the order they are listed,
 * so drawing must bind textures in that same order. Building and destroying the library both need
 * the GL context to be current.
 */
#include "platform/sdl/shader_library.hpp"

#include <cstddef>

#include "platform/graphics.hpp"

namespace tinfold::platform::sdl {
namespace {

// There is no version line here because Build puts one in front. The attribute locations 0 to 4
// are fixed, so the vertex layout set up for drawing must use the same numbers. On a 200x100
// target, the position (50, 25) becomes (-0.5, 0.5) in clip space.
constexpr const char* VertexSource = R"(
uniform vec2 uTargetSize;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aTint;
layout(location = 4) in vec2 aSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vTint;
out vec2 vSize;
void main() {
  // Target pixels with y down to clip space with y up.
  gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0,
                     1.0 - aPosition.y / uTargetSize.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vLocal = aLocal;
  vTint = aTint;
  vSize = aSize;
}
)";

// Goes before every fragment body. The inputs must match the vertex shader's outputs in name and
// type, or the program does not link.
constexpr const char* FragmentHead = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vTint;
in vec2 vSize;
out vec4 fragColor;
)";

// The picture shaders read a cell's palette index from the red byte of the index
// texture, its colour from the palette row and its paint mark from "_Process".
constexpr const char* CellColorCommon = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Palette;
int CellIndex() { return int(floor(texture(_MainTex, vUv).r * 255.0 + 0.5)); }
vec3 CellColor() { return texelFetch(_Palette, ivec2(CellIndex(), 0), 0).rgb; }
)";
// An alpha of at least one half marks a cell as painted. ReplayCommon defines its own CellPainted
// and also includes CellColorCommon, so a body can take one of the two but not both.
const std::string PictureCommon = std::string(CellColorCommon) + R"(
uniform sampler2D _Process;
bool CellPainted() { return texture(_Process, vUv).a >= 0.5; }
)";

// The replay's mask: a cell is painted before step _Step when its place in the order is
// below it. Places reach 2^24, which single-precision floats hold exactly.
const std::string ReplayCommon = std::string(CellColorCommon) + R"(
uniform sampler2D _Order;
uniform float _Step;
bool CellPainted() {
  vec3 o = floor(texture(_Order, vUv).rgb * 255.0 + 0.5);
  return o.r + o.g * 256.0 + o.b * 65536.0 < _Step;
}
float Grey(vec3 color) { return mix(dot(color, vec3(0.299, 0.587, 0.114)), 1.0, 0.55); }
)";

// HSV (each 0..1) to RGB, the hexcone model the picker's CPU side uses.
constexpr const char* HsvCommon = R"(
vec3 Hsv(vec3 c) {
  vec3 k = clamp(abs(mod(c.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
  return c.z * mix(vec3(1.0), k, c.y);
}
)";

// One fragment shader as Build needs it: the uniforms to look up, and a body without the version
// line and the shared inputs.
struct Source {
  const char* Name;
  // The position in this list is the texture unit: with "_MainTex" first and "_Palette" second,
  // they read units 0 and 1.
  std::vector<std::string> Samplers;
  // Only the names listed here get a location in the built program's Floats, so a new float
  // uniform must be added here as well as in the body.
  std::vector<std::string> Floats;
  std::string Body;
  // Its alpha is the tint's: at full tint it covers what is behind it.
  bool OpaqueAtFullTint = false;
};

// Makes the table anew on each call; Build goes through it once and keeps what it needs. A sampler
// that a body reads must also be in its list, since an unlisted one stays on unit 0 and would read
// whatever is bound there. Entries whose alpha also depends on a texture, a coverage or the paint
// mark leave the last field false.
std::vector<Source> Sources() {
  // Some values traced through the bodies. RoundedRect on a 100x40 quad cuts a radius of 30 to 20,
  // and at softness 1 the coverage is 0.5 on the edge and full half a pixel inside. Ring on a
  // 40x40 quad with thickness 4 has its middle at radius 18 and its outer edge at 20. In the
  // replays, order bytes 16, 39, 0 make place 10000, which shows as painted once _Step is above
  // 10000. Picture without a given look turns a brightness of 0.2 into 0.55 + 0.45 * 0.2 = 0.64.
  return {
      {shaders::Sprite,
       {"_MainTex"},
       {},
       R"(
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv) * vTint; }
)"},
      {SolidShader,
       {},
       {},
       R"(
void main() { fragColor = vTint; }
)",
       true},
      {shaders::Mask,
       {"_MainTex"},
       {},
       R"(
uniform sampler2D _MainTex;
void main() { fragColor = vec4(vTint.rgb, vTint.a * texture(_MainTex, vUv).a); }
)"},
      {shaders::RoundedRect,
       {},
       {"_Radius", "_Softness"},
       R"(
uniform float _Radius;
uniform float _Softness;
void main() {
  // Signed distance to a rounded box filling the quad, in pixels.
  float soft = max(_Softness, 0.001);
  vec2 half_ = vSize * 0.5;
  float radius = min(_Radius, min(half_.x, half_.y));
  vec2 p = abs((vLocal - 0.5) * vSize) - (half_ - vec2(radius));
  float d = length(max(p, 0.0)) + min(max(p.x, p.y), 0.0) - radius;
  float coverage = clamp(0.5 - d / soft, 0.0, 1.0);
  fragColor = vec4(vTint.rgb, vTint.a * coverage);
}
)"},
      {shaders::ColorSquare,
       {},
       {"_Hue"},
       std::string(HsvCommon) + R"(
uniform float _Hue;
void main() { fragColor = vec4(Hsv(vec3(_Hue, vUv.x, vUv.y)), 1.0) * vTint; }
)",
       true},
      {shaders::HueBar,
       {},
       {},
       std::string(HsvCommon) + R"(
void main() { fragColor = vec4(Hsv(vec3(vUv.x, 1.0, 1.0)), 1.0) * vTint; }
)",
       true},
      {shaders::Picture,
       {"_MainTex", "_Palette", "_Process"},
       {"_Selected", "_Mark", "_Hint", "_Pattern", "_Dark", "_OpenBase", "_OpenRange",
        "_PaintedAlpha"},
       std::string(PictureCommon) + R"(
uniform float _Selected;
uniform float _Mark;
uniform float _Hint;
uniform float _Pattern;
uniform float _Dark;
uniform float _OpenBase;
uniform float _OpenRange;
uniform float _PaintedAlpha;
void main() {
  int index = CellIndex();
  vec3 color = texelFetch(_Palette, ivec2(index, 0), 0).rgb;
  if (CellPainted()) {
    // With _PaintedAlpha the painted layer is drawn in the same pass: painted cells
    // take that alpha, not the grey's.
    fragColor = vec4(color * vTint.rgb, _PaintedAlpha > 0.0 ? _PaintedAlpha : vTint.a);
    return;
  }
  // Unpainted: the look's light or dark grey of the cell's colour, so the picture's
  // shapes show; without a look given, the light one.
  float base = _OpenRange > 0.0 ? _OpenBase : 0.55;
  float range = _OpenRange > 0.0 ? _OpenRange : 0.45;
  vec3 open = vec3(base + range * dot(color, vec3(0.299, 0.587, 0.114)));
  // The selected colour's open cells: a darker grey with a touch of the colour, light
  // enough that the dark numbers on them stay easy to read.
  if (_Mark > 0.0 && index == int(floor(_Selected + 0.5))) {
    if (_Dark > 0.5) {
      // Tinted with the colour but as dark as the greys, so the light numbers stay clear.
      open = mix(open, vec3(0.05) + color * 0.33, 0.75 * _Mark);
    } else {
      open = mix(open, mix(open * 0.74, color, 0.38), _Mark);
    }
    if (_Pattern > 0.0) {
      // Diagonal stripes across each cell, dark on the light look's greys and light on
      // the dark one's: a mark of lightness alone, which no kind of colour blindness
      // hides, thin enough to leave the number readable. They are drawn opaque over the
      // paint mode's faded greys, so they keep their contrast.
      vec2 inCell = fract(vUv * vec2(textureSize(_MainTex, 0)));
      if (fract((inCell.x + inCell.y) * 1.5) < 0.18) {
        vec3 stripe = vec3(_Dark > 0.5 ? 0.78 : 0.3);
        fragColor = vec4(mix(open, stripe, _Mark) * vTint.rgb, mix(vTint.a, 1.0, _Mark));
        return;
      }
    }
  }
  open = mix(open, vec3(0.36, 0.42, 0.96), 0.85 * clamp(_Hint, 0.0, 1.0));
  fragColor = vec4(open, 1.0) * vTint;
}
)",
       true},
      {shaders::PicturePainted, {"_MainTex", "_Palette", "_Process"}, {}, PictureCommon + R"(
void main() { fragColor = vec4(CellColor(), CellPainted() ? 1.0 : 0.0) * vTint; }
)"},
      {shaders::PictureShape,
       {"_MainTex", "_Palette", "_Shape"},
       {"_Width", "_Height"},
       PictureCommon + R"(
uniform sampler2D _Shape;
uniform float _Width;
uniform float _Height;
void main() {
  // The mask spans one cell; white shows between the shapes, as in the shared image.
  float mask = texture(_Shape, fract(vUv * vec2(_Width, _Height))).a;
  fragColor = vec4(mix(vec3(1.0), CellColor(), mask), 1.0) * vTint;
}
)",
       true},
      {shaders::PictureReplay,
       {"_MainTex", "_Palette", "_Order"},
       {"_Step"},
       ReplayCommon + R"(
void main() {
  vec3 color = CellColor();
  fragColor = vec4(CellPainted() ? color : vec3(Grey(color)), 1.0) * vTint;
}
)",
       true},
      {shaders::PictureShapeReplay,
       {"_MainTex", "_Palette", "_Order", "_Shape"},
       {"_Step", "_Width", "_Height"},
       ReplayCommon + R"(
uniform sampler2D _Shape;
uniform float _Width;
uniform float _Height;
void main() {
  vec3 color = CellColor();
  float mask = texture(_Shape, fract(vUv * vec2(_Width, _Height))).a;
  vec3 cell = CellPainted() ? color : vec3(Grey(color));
  fragColor = vec4(mix(vec3(1.0), cell, mask), 1.0) * vTint;
}
)",
       true},
      {shaders::Ring,
       {},
       {"_Thickness"},
       R"(
uniform float _Thickness;
void main() {
  // Distance from the line's middle, which runs half a line inside the quad's edge.
  vec2 p = (vLocal - 0.5) * vSize;
  float outer = 0.5 * min(vSize.x, vSize.y);
  float d = abs(length(p) - (outer - 0.5 * _Thickness)) - 0.5 * _Thickness;
  fragColor = vec4(vTint.rgb, vTint.a * clamp(0.5 - d, 0.0, 1.0));
}
)"},
      {shaders::Grid,
       {},
       {"_Width", "_Height"},
       R"(
uniform float _Width;
uniform float _Height;
void main() {
  // One-pixel lines where the cell coordinate crosses a whole number. The coordinate
  // comes from the texture rectangle, so strips of the grid drawn alone (with their part
  // of it) draw exactly what the whole grid draws there.
  vec2 cell = vUv * vec2(_Width, _Height);
  vec2 edge = min(fract(cell), 1.0 - fract(cell)) / max(fwidth(cell), vec2(1e-6));
  float line = 1.0 - clamp(min(edge.x, edge.y) - 0.5, 0.0, 1.0);
  fragColor = vec4(vTint.rgb, vTint.a * line);
}
)"},
  };
}

// On success the caller owns the shader and must delete it; on failure it is deleted here and the
// compiler's log goes into the error.
Result<GLuint> Compile(GLenum kind, const std::string& source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // GL cuts a longer log to fit and ends it with a zero; the zeroed array still reads as an
    // empty string if nothing is written.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Fail(std::string("shader did not compile: ") + log);
  }
  return shader;
}

}  // namespace

// Also frees the programs of a Build that failed partway, since each finished one is already in
// the list.
ShaderLibrary::~ShaderLibrary() {
  for (auto& p : programs) glDeleteProgram(p.Program);
}

// Stops at the first shader that fails and names it in the error. Call it once per library: it
// appends to the list, and Find returns the first match.
Result<void> ShaderLibrary::Build(bool gles) {
  // The version must be the first line of a GLSL source, so this goes before everything else. GLSL
  // ES has no default float precision in fragment shaders, so it is set here, and the bodies can
  // stay the same for both APIs.
  std::string preamble = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
  // This shader is shared by all the programs, so each way out of the loop below has to delete it.
  auto vertex = Compile(GL_VERTEX_SHADER, preamble + VertexSource);
  if (!vertex) return std::unexpected(vertex.error());
  for (auto& source : Sources()) {
    auto fragment = Compile(GL_FRAGMENT_SHADER, preamble + FragmentHead + source.Body);
    if (!fragment) {
      glDeleteShader(*vertex);
      return Fail(std::string(source.Name) + ": " + fragment.error().Message);
    }
    ShaderProgram program;
    program.Name = source.Name;
    program.Program = glCreateProgram();
    glAttachShader(program.Program, *vertex);
    glAttachShader(program.Program, *fragment);
    glLinkProgram(program.Program);
    // Deleting an attached shader only marks it; GL frees it once the program that holds it is
    // gone. It can therefore go before the link result is known, and the failure path need not
    // handle it.
    glDeleteShader(*fragment);
    GLint ok = 0;
    glGetProgramiv(program.Program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program.Program, sizeof log, nullptr, log);
      glDeleteProgram(program.Program);
      glDeleteShader(*vertex);
      return Fail(std::string(source.Name) + ": shader did not link: " + log);
    }
    // glUniform1i writes to the program in use, so this must come before the samplers are set. The
    // last program built stays in use afterwards.
    glUseProgram(program.Program);
    program.TargetSize = glGetUniformLocation(program.Program, "uTargetSize");
    program.Samplers = source.Samplers;
    program.OpaqueAtFullTint = source.OpaqueAtFullTint;
    for (std::size_t i = 0; i < source.Samplers.size(); ++i) {
      // The unit is stored in the program and holds for its lifetime. A name the compiler dropped
      // as unused has location -1, which GL ignores.
      glUniform1i(glGetUniformLocation(program.Program, source.Samplers[i].c_str()),
                  static_cast<GLint>(i));
    }
    for (auto& name : source.Floats) {
      // Looked up once here, so drawing needs no query by name. An unused uniform is kept as -1,
      // and setting it does nothing.
      program.Floats[name] = glGetUniformLocation(program.Program, name.c_str());
    }
    programs.push_back(std::move(program));
  }
  glDeleteShader(*vertex);
  return {};
}

// Returns null for an unknown name. The pointer leads into the library's own list, so take it
// after Build and do not keep it beyond the library's life.
const ShaderProgram* ShaderLibrary::Find(std::string_view name) const {
  for (auto& p : programs) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

}  // namespace tinfold::platform::sdl
