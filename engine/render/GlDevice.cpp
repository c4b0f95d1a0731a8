/*
 * Draws a RenderFrame with OpenGL: the camera passes in list order, opaque items before
 * transparent ones, then the blur if a pass has one. DrawScene decides where the picture goes (the
 * window, an off-screen frame or a multisampled buffer), Resize makes the buffers that choice
 * needs, and DrawItems uploads meshes and textures on first use and when their version changes.
 * BindFrame, ShowFrame and ReadFrame rely on the size and off-screen choice the last DrawScene
 * left behind. The GL context must be current from construction to destruction.
 */
#include "engine/render/GlDevice.h"

#include <cmath>
#include <cstring>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/render/Gui.h"

namespace engine {

namespace {

// The attribute locations 0 to 3 match the pointers set in Upload. The world position is passed on
// for the lamps, which are lit per pixel; uUVScaleOffset holds the scale in xy and the offset in
// zw.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUVScaleOffset;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUV = aUV * uUVScaleOffset.xy + uUVScaleOffset.zw;
}
)";

// The lamp arrays hold kMaxDrawnLights entries.
static_assert(kMaxDrawnLights == 8, "MAX_LIGHTS in the mesh shader");
// Lit colour is the albedo times the sum of ambient, directional light and lamps; glow is added on
// top, lit or not. At half a lamp's range x is 0.5, the window 0.9375 and the falloff about 0.44.
// A surface edge-on to a lamp still gets 0.4 / 1.4, about 0.29, of it. A zero normal means the
// mesh has none: it then takes the directional light and lamps in full, whatever their direction.
const char* kMeshFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uOpaque;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uGlow;
uniform int uLampCount;
uniform vec4 uLampPosition[MAX_LIGHTS];   // xyz, w: range
uniform vec4 uLampSpot[MAX_LIGHTS];       // xyz: direction; w: cosine of the half cone (-2: a point light)
uniform vec4 uLampColor[MAX_LIGHTS];      // rgb, w: cosine where the cone's soft edge begins
out vec4 fragColor;

vec3 Lamps(vec3 n, bool hasNormal) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLampCount; ++i) {
    vec3 toLamp = uLampPosition[i].xyz - vWorld;
    float d = length(toLamp);
    float x = d / uLampPosition[i].w;
    if (x >= 1.0) continue;
    vec3 l = toLamp / max(d, 1e-4);
    // Falls off with distance and reaches 0 at the range, with no step at the edge.
    float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    float falloff = window * window / (1.0 + 4.0 * x * x);
    float cone = 1.0;
    if (uLampSpot[i].w > -1.5) cone = smoothstep(uLampSpot[i].w, uLampColor[i].w, dot(-l, uLampSpot[i].xyz));
    // Wrapped a little round the surface: lamps low over the ground (headlights) still light the
    // road they skim.
    float shade = hasNormal ? clamp((dot(n, l) + 0.4) / 1.4, 0.0, 1.0) : 1.0;
    sum += uLampColor[i].rgb * (falloff * cone * shade);
  }
  return sum;
}

void main() {
  // Picture rows are stored top first; v runs up from the bottom.
  vec4 albedo = uColor * vColor * texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  vec3 rgb = albedo.rgb;
  if (uLit == 1) {
    float shade = 1.0;
    bool hasNormal = dot(vNormal, vNormal) > 1e-8;
    vec3 n = hasNormal ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    if (hasNormal) shade = max(dot(n, -uLightDirection), 0.0);
    rgb = albedo.rgb * (uAmbient + uLightColor * shade + Lamps(n, hasNormal));
  }
  rgb += albedo.rgb * uGlow;
  fragColor = vec4(rgb, uOpaque == 1 ? 1.0 : albedo.a);
}
)";

// A triangle that covers the viewport, from gl_VertexID alone.
const char* kFullScreenVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a two-step blur: uStep is in pixels and points along x or y. The centre weight
// plus twice the other four comes to about 1, so blurring neither brightens nor darkens the
// picture.
const char* kBlurFragment = R"(#version 330 core
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec2 size = vec2(textureSize(uSource, 0));
  vec2 uv = gl_FragCoord.xy / size;
  vec2 step = uStep / size;
  float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec4 c = texture(uSource, uv) * w[0];
  for (int i = 1; i < 5; ++i) {
    c += (texture(uSource, uv + step * float(i)) + texture(uSource, uv - step * float(i))) * w[i];
  }
  fragColor = c;
}
)";

// texelFetch reads the pixel at the same window position, so the copy is exact and needs source
// and target to share one coordinate origin.
const char* kCopyFragment = R"(#version 330 core
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0); }
)";

// Returns 0 on failure, with the compiler's log, cut to fit the buffer, in error. The failed
// shader is deleted here, so the caller has nothing to free.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = fmt::format("shader does not compile: {}", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  // The fragment shader is not tried after a failed vertex shader, so error keeps the first
  // failure.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A deleted shader that is still attached lives on until its program goes, so both can be
  // released here whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = fmt::format("shaders do not link: {}", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// A name the linker dropped as unused gives -1, which the glUniform calls ignore, so callers need
// no check.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// One interleaved vertex as it lies in the buffer: 12 floats, 48 bytes, no padding. A change here
// must be matched by the attribute pointers in Upload and the inputs of the mesh shader.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

}  // namespace

// GPU copy of one mesh. The weak pointer does not keep the mesh alive; it lets Prune see that the
// mesh is gone and free the buffers.
struct GlDevice::GpuMesh {
  std::weak_ptr<const Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

// Same scheme as GpuMesh: weak source for Prune, version for re-upload, and the GL name freed with
// the struct.
struct GlDevice::GpuTexture {
  std::weak_ptr<Texture> source;
  uint64_t version = 0;
  GLuint id = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

// A colour texture with an optional depth buffer, as a frame buffer.
struct GlDevice::Target {
  GLuint fbo = 0, color = 0, depth = 0;
  // Leaves the new frame buffer bound, so whoever makes a Target must bind the one to draw into
  // afterwards, as DrawScene does after Resize.
  Target(int width, int height, bool withDepth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and without them the texture would be
    // incomplete. Linear filtering also lets blur taps fall between pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur taps beyond the edge repeat the edge pixel instead of bringing in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }
  ~Target() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    // Zero marks a target made without depth.
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

// A multisampled colour and depth buffer, resolved into a Target to be seen.
struct GlDevice::MultisampleTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int samples = 1;
  // Colour and depth must have the same sample count for the frame buffer to be complete. The
  // formats match those of Target, so that DrawScene can resolve both colour and depth into a blur
  // target.
  MultisampleTarget(int width, int height, int count) : samples(count) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  ~MultisampleTarget() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
};

GlDevice::GlDevice() {
  // epoxy gives the version as major times ten plus minor, so 3.3 is 33. On this return, and on a
  // failed link below, ok_ is not set and error_ holds the reason.
  if (epoxy_gl_version() < 33) {
    error_ = fmt::format("OpenGL 3.3 is needed; this context has {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return;
  }
  meshProgram_ = Link(kMeshVertex, kMeshFragment, error_);
  if (!meshProgram_) return;
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes, as the full-screen triangle does not.
  glGenVertexArrays(1, &emptyVao_);
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  // Stands in for a missing texture: multiplying by white leaves the material's and the vertices'
  // colours as they are.
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Starts at 1 so that a query that writes nothing leaves multisampling off.
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::max(1, static_cast<int>(maxSamples));
  ok_ = true;
}

GlDevice::~GlDevice() {
  if (fontTexture_) {
    glDeleteTextures(1, &fontTexture_);
    // The atlas belongs to Gui, not to this device, so it would otherwise keep the name of a
    // deleted texture.
    Gui::Atlas().SetTexID(nullptr);
  }
  meshes_.clear();
  textures_.clear();
  frame_.reset();
  blurA_.reset();
  blurB_.reset();
  multisample_.reset();
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  for (GLuint p : {meshProgram_, blurProgram_, copyProgram_}) {
    if (p) glDeleteProgram(p);
  }
}

bool GlDevice::BlurReady() {
  // The copy program is linked only after the blur program, so having it means both are there.
  if (copyProgram_) return true;
  if (blurFailed_) return false;
  std::string error;
  if (!blurProgram_) blurProgram_ = Link(kFullScreenVertex, kBlurFragment, error);
  if (blurProgram_) copyProgram_ = Link(kFullScreenVertex, kCopyFragment, error);
  if (!copyProgram_) {
    // Remembered so that a failure is neither compiled again nor reported again in later frames.
    blurFailed_ = true;
    Log::EngineWarning(fmt::format("the blur is drawn as a sharp picture: {}", error));
  }
  return copyProgram_ != 0;
}

// The off-screen targets are made when first needed: a game that never blurs never holds them.
void GlDevice::Resize(int width, int height, bool offScreen, bool blur, int samples, bool multisampled) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    // Every off-screen buffer has the size of the picture, so a new size drops them all; those
    // needed are made again below.
    frame_.reset();
    blurA_.reset();
    blurB_.reset();
    multisample_.reset();
  }
  // Asking for one sample frees the buffer. A frame that asks for more but draws nothing leaves it
  // as it is, so it need not be built again when drawing resumes.
  if (samples <= 1) {
    multisample_.reset();
  } else if (multisampled && (!multisample_ || multisample_->samples != samples)) {
    // Released before the new one is made, so the two are not held in video memory together.
    multisample_.reset();
    multisample_ = std::make_unique<MultisampleTarget>(width, height, samples);
    ++multisampleBuilds_;
  }
  if (offScreen && !frame_) frame_ = std::make_unique<Target>(width, height, true);
  if (blur && !blurA_) {
    // The scene is drawn into the first target, which therefore needs depth; the second only
    // receives the sideways blur step.
    blurA_ = std::make_unique<Target>(width, height, true);
    blurB_ = std::make_unique<Target>(width, height, false);
  }
}

bool GlDevice::UploadFontAtlas() {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Without pixels nothing is changed, so an atlas texture uploaded earlier stays in use.
  if (!Gui::AtlasPixels(pixels, w, h)) return false;
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The atlas has one channel of coverage. The swizzle makes it read as white with that coverage
  // as alpha, so one byte per pixel is enough.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // Rows are w bytes long; with the default alignment of 4, a width that is not a multiple of 4
  // would shear the glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  Gui::Atlas().SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The texture holds the glyphs now; the atlas builds its pixels again when they are next
  // wanted (a rebuild, another window).
  Gui::DropAtlasPixels();
  return true;
}

// Finds or makes the GPU copy of a mesh, then refills it if the mesh's version has moved on. The
// mesh must not be null. The reference stays good while other meshes are added, as the map holds
// pointers, but not past Prune.
GlDevice::GpuMesh& GlDevice::Upload(const std::shared_ptr<const Mesh>& mesh) {
  std::unique_ptr<GpuMesh>& slot = meshes_[mesh->id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->source = mesh;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    // The vertex array has to be bound first: it records the index buffer, and each attribute
    // pointer records the vertex buffer bound at that moment. Drawing later needs just the vertex
    // array.
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  }
  GpuMesh& gpu = *slot;
  if (gpu.version != mesh->version()) {
    gpu.version = mesh->version();
    size_t n = mesh->vertices().size();
    // An array whose length differs from the vertex count is treated as absent, which also keeps
    // the loop from reading past its end. The defaults are a zero normal, which the shader lights
    // without direction, white, and uv 0.
    bool hasNormals = mesh->normals().size() == n, hasColors = mesh->colors().size() == n, hasUV = mesh->uv().size() == n;
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
      Vertex& v = vertices[i];
      std::memcpy(v.position, &mesh->vertices()[i], sizeof v.position);
      Vec3 normal = hasNormals ? mesh->normals()[i] : Vec3(0.0f);
      Vec4 color = hasColors ? mesh->colors()[i] : Vec4(1.0f);
      Vec2 uv = hasUV ? mesh->uv()[i] : Vec2(0.0f);
      std::memcpy(v.normal, &normal, sizeof v.normal);
      std::memcpy(v.color, &color, sizeof v.color);
      std::memcpy(v.uv, &uv, sizeof v.uv);
    }
    // Widened to 32 bits to match the GL_UNSIGNED_INT in DrawItems.
    std::vector<GLuint> indices(mesh->triangles().begin(), mesh->triangles().end());
    glBindVertexArray(gpu.vao);
    // The array buffer binding is not part of the vertex array, so it is set again here; the index
    // buffer came back with the vertex array above.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_DYNAMIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
  }
  return gpu;
}

// Gives a GL name to bind, with white for no texture and for a font atlas not uploaded yet. Other
// textures are uploaded when their version differs from the stored one. Filter and wrap modes are
// set in that same step, so changing them takes effect at the next version.
unsigned GlDevice::TextureFor(const std::shared_ptr<Texture>& texture) {
  if (!texture) return whiteTexture_;
  if (texture->isFontAtlas()) {
    // The GUI renderer uploads the atlas and keeps its name in the atlas.
    ImTextureID id = Gui::Atlas().TexID;
    return id ? static_cast<unsigned>(reinterpret_cast<intptr_t>(id)) : whiteTexture_;
  }
  std::unique_ptr<GpuTexture>& slot = textures_[texture->id()];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->source = texture;
    glGenTextures(1, &slot->id);
  }
  if (slot->version != texture->version()) {
    slot->version = texture->version();
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    bool point = texture->filterMode == TextureFilter::Point;
    // Mipmaps keep a shrunken picture from shimmering; point filtering reads the full-size picture
    // to keep its pixels hard.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = texture->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return slot->id;
}

void GlDevice::SetLamps(const CameraPass& pass, const RenderFrame& frame) {
  Vec4 position[kMaxDrawnLights], spot[kMaxDrawnLights], color[kMaxDrawnLights];
  int count = 0;
  for (int index : pass.lights) {
    // Bad indices and lamps beyond the shader's array size are passed over, so the arrays are
    // filled without gaps and count matches what the shader loops over.
    if (count == kMaxDrawnLights || index < 0 || static_cast<size_t>(index) >= frame.lights.size()) continue;
    const FrameLight& l = frame.lights[static_cast<size_t>(index)];
    // A cosine is never below -1, so -2 marks a point light; the shader applies a cone only above
    // -1.5.
    float outer = -2.0f, inner = -2.0f;
    if (l.type == LightType::Spot) {
      // The cone's outer quarter fades out: a soft edge, not a cut.
      float half = glm::radians(l.spotAngle) * 0.5f;
      // For a 60 degree cone the half angle is 30: light starts at cosine 0.866 and is full from
      // 0.924, at 22.5 degrees off the axis.
      outer = std::cos(half);
      inner = std::cos(half * 0.75f);
    }
    position[count] = Vec4(l.position, l.range);
    spot[count] = Vec4(glm::normalize(l.direction), outer);
    color[count] = Vec4(l.color, inner);
    ++count;
  }
  glUniform1i(Uniform(meshProgram_, "uLampCount"), count);
  if (count == 0) return;
  glUniform4fv(Uniform(meshProgram_, "uLampPosition"), count, glm::value_ptr(position[0]));
  glUniform4fv(Uniform(meshProgram_, "uLampSpot"), count, glm::value_ptr(spot[0]));
  glUniform4fv(Uniform(meshProgram_, "uLampColor"), count, glm::value_ptr(color[0]));
}

// Sets what the whole pass shares once, then draws the items in the order given. Each item must
// have a material and a mesh. Blending and depth writes are put back at the end for the code that
// follows.
void GlDevice::DrawItems(const CameraPass& pass, const RenderFrame& frame, const std::vector<DrawItem>& items,
                         bool transparent) {
  if (items.empty()) return;
  glUseProgram(meshProgram_);
  Mat4 viewProjection = pass.projection * pass.view;
  glUniformMatrix4fv(Uniform(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(Uniform(meshProgram_, "uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
  // Without a directional light its colour is black, so the shader needs no separate case.
  Vec3 lightColor = frame.hasLight ? frame.lightColor : Vec3(0.0f);
  glUniform3fv(Uniform(meshProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(Uniform(meshProgram_, "uAmbient"), 1, glm::value_ptr(frame.ambient));
  SetLamps(pass, frame);
  glUniform1i(Uniform(meshProgram_, "uTexture"), 0);
  GLint model = Uniform(meshProgram_, "uModel"), normalMatrix = Uniform(meshProgram_, "uNormalMatrix");
  GLint color = Uniform(meshProgram_, "uColor"), uvScaleOffset = Uniform(meshProgram_, "uUVScaleOffset");
  GLint lit = Uniform(meshProgram_, "uLit"), opaque = Uniform(meshProgram_, "uOpaque"), glow = Uniform(meshProgram_, "uGlow");
  glActiveTexture(GL_TEXTURE0);
  // Transparent items are still tested against depth but do not write it, so one does not hide
  // another drawn after it.
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  for (const DrawItem& item : items) {
    const Material& m = *item.material;
    if (transparent) {
      glEnable(GL_BLEND);
      // Both modes weigh the item by its alpha: additive keeps what is behind in full, the other
      // fades it by one minus alpha.
      glBlendFunc(GL_SRC_ALPHA, m.blendMode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    GpuMesh& gpu = Upload(item.mesh);
    if (gpu.indexCount == 0) continue;
    // The inverse transpose keeps normals at right angles to the surface when the scale differs by
    // axis; the shader brings them back to length 1.
    glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform4fv(color, 1, glm::value_ptr(m.color));
    Vec4 so(m.mainTextureScale, m.mainTextureOffset);
    glUniform4fv(uvScaleOffset, 1, glm::value_ptr(so));
    glUniform1i(lit, m.lit ? 1 : 0);
    glUniform1i(opaque, transparent ? 0 : 1);
    glUniform1f(glow, m.GetFloat("_Intensity"));
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  // glClear obeys the depth mask, so leaving it off would stop the next camera from clearing
  // depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Blurs what lies in the first blur target and draws it into picture. The caller's viewport and
// scissor stay in force, so the result lands in this camera's rectangle. The depth test is left
// off; DrawScene turns it on again for the next pass.
void GlDevice::BlurPass(const CameraPass& pass, unsigned picture) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glUseProgram(blurProgram_);
  glUniform1i(Uniform(blurProgram_, "uSource"), 0);
  GLint step = Uniform(blurProgram_, "uStep");
  glActiveTexture(GL_TEXTURE0);
  // With a spread of 0.6 the spacing is 1, 1.6 and 2.2 pixels, and the outermost tap reaches four
  // times that. Sideways goes from the first target to the second and upright goes back, since a
  // texture must not be read while it is drawn into. The result is thus in the first target after
  // any number of rounds, even none.
  for (int i = 0; i < pass.blurIterations; ++i) {
    // Each pass reaches further, so a few passes make a wide, smooth blur.
    float spacing = 1.0f + pass.blurSpread * static_cast<float>(i);
    glBindFramebuffer(GL_FRAMEBUFFER, blurB_->fbo);
    glBindTexture(GL_TEXTURE_2D, blurA_->color);
    glUniform2f(step, spacing, 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA_->fbo);
    glBindTexture(GL_TEXTURE_2D, blurB_->color);
    glUniform2f(step, 0.0f, spacing);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  // The blurred picture replaces the camera's viewport in the frame.
  glBindFramebuffer(GL_FRAMEBUFFER, picture);
  glUseProgram(copyProgram_);
  glUniform1i(Uniform(copyProgram_, "uSource"), 0);
  glBindTexture(GL_TEXTURE_2D, blurA_->color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlDevice::DrawScene(const RenderFrame& frame, int width, int height, bool offScreen) {
  bool blur = false;
  for (const CameraPass& pass : frame.passes) blur = blur || pass.blur;
  // The shaders are built when a pass first asks for blur; if that fails the cameras are drawn
  // sharp.
  blur = blur && BlurReady();
  // A request for 16 where the driver allows 8 gives 8, and 0 gives 1, which means no
  // multisampling.
  int samples = std::clamp(frame.samples, 1, maxSamples_);
  // Multisampling smooths the edges of what is drawn: a frame of nothing but clears (the GUI
  // alone, a black screen) is the same picture without it, and needs no multisampled buffer yet.
  bool drawsSomething = false;
  for (const CameraPass& pass : frame.passes) {
    drawsSomething = drawsSomething || !pass.opaque.empty() || !pass.transparent.empty();
  }
  bool multisampled = samples > 1 && drawsSomething;
  samples_ = multisampled ? samples : 1;
  // A multisampled picture is resolved straight into the window, unless the window once refused
  // it: then into the off-screen frame, which goes to the window. A blurring camera starts from
  // a copy of what is under it, depth and all; a multisampled buffer is ours to copy from, but
  // the window's depth buffer has the window system's format, which a copy need not take: a
  // blurred picture that is not multisampled is drawn off screen.
  offScreen_ = offScreen || (blur && !multisampled) || (multisampled && !resolveToWindow_);
  Resize(std::max(width, 1), std::max(height, 1), offScreen_, blur, samples, multisampled);
  // Before drawing, so GPU copies of meshes and textures released since the last frame go before
  // new ones are uploaded.
  Prune();
  // Where the finished picture ends up, with 0 as the window; `picture` is what the cameras draw
  // into and differs from it only with multisampling.
  GLuint seen = offScreen_ ? frame_->fbo : 0;
  GLuint picture = multisampled ? multisample_->fbo : seen;
  glBindFramebuffer(GL_FRAMEBUFFER, picture);
  glViewport(0, 0, width_, height_);
  // Both clears and blits are cut by the scissor, so it must be off here and is turned off again
  // after each pass. The clear then reaches the whole picture, and parts no camera covers are
  // black.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  for (const CameraPass& pass : frame.passes) {
    GLuint target = picture;
    bool blurred = pass.blur && blur;
    if (blurred) {
      // Blur what is under this camera too, as an effect on the finished picture would.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blurA_->fbo);
      // Resolves the samples too when the picture is multisampled. Depth comes along so that a
      // camera that does not clear it is still hidden by what earlier cameras drew.
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      target = blurA_->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    // glClear ignores the viewport, so the scissor is what keeps a camera's clear inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
      glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, pass.clearColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    // With less-or-equal, a surface drawn again at exactly the same depth replaces the earlier
    // one.
    glDepthFunc(GL_LEQUAL);
    DrawItems(pass, frame, pass.opaque, false);
    DrawItems(pass, frame, pass.transparent, true);
    if (blurred) BlurPass(pass, picture);
    glDisable(GL_SCISSOR_TEST);
  }
  // A later index buffer binding would otherwise be recorded in the vertex array of the last mesh
  // drawn.
  glBindVertexArray(0);
  glUseProgram(0);
  if (multisampled) {
    // A window whose pixel format differs from the picture's may refuse the resolve (OpenGL
    // allows a driver to): the first resolve into the window is checked, and if refused, this
    // frame and every later one go through the off-screen frame.
    bool check = seen == 0 && !resolveChecked_;
    // Takes older errors out of the queue, so that one of them is not mistaken for a refused
    // resolve. The cap keeps the loop finite if errors go on being reported.
    for (int i = 0; check && i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, seen);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (check) {
      resolveChecked_ = true;
      if (glGetError() != GL_NO_ERROR) {
        resolveToWindow_ = false;
        Log::EngineWarning("the window takes no multisampled picture; it is resolved off screen first");
        // Draws the same frame again. With resolveToWindow_ now false, `seen` is the off-screen
        // frame and no check is made, so this goes one level deep.
        DrawScene(frame, width, height, offScreen);
        return;
      }
    }
  }
  // Leaves the whole finished picture bound, so drawing that follows lands on top of it and is not
  // confined to the last camera's viewport.
  glBindFramebuffer(GL_FRAMEBUFFER, seen);
  glViewport(0, 0, width_, height_);
  drawn_ = true;
}

void GlDevice::BindFrame() {
  if (!drawn_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, offScreen_ ? frame_->fbo : 0);
  glViewport(0, 0, width_, height_);
}

void GlDevice::ShowFrame() {
  // Without an off-screen frame the picture is already in the window and there is nothing to copy.
  if (!drawn_ || !offScreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Works for a picture drawn off screen; otherwise it returns false and leaves the outputs
// untouched. The result is width * height * 4 bytes.
bool GlDevice::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!drawn_ || !offScreen_) return false;
  width = width_;
  height = height_;
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // GL gives the bottom row first and callers get the top row first: with a height of 3, output
    // row 0 comes from row 2.
    std::memcpy(&rgba[row * y], &bottomUp[row * (height - 1 - y)], row);
  }
  // Blended drawing leaves alpha below one; a screenshot is of an opaque window.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Frees GPU copies whose mesh or texture no longer exists. Doing it here means the last owner of a
// mesh makes no GL call when letting it go. erase hands back the next entry, so the loops do not
// step past one.
void GlDevice::Prune() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    it = it->second->source.expired() ? meshes_.erase(it) : std::next(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second->source.expired() ? textures_.erase(it) : std::next(it);
  }
}

}  // namespace engine
